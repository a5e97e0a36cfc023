// Writing animation payloads: version 5 whole or in part, and version 4.

#include "animation/Project.h"
#include "files/AnimationRecordIO.h"
#include "files/MvxRecords.h"
#include "files/StkFile.h"
#include "model/core/Common.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace AnimationIO;

namespace AnimationIO {
// Writes in the order ReadFigureRecord reads. The type goes through AMaps, the origin is the first
// vertex's point, and lengths and bends are each written for every segment after a non-zero count.
// This is because the reader only tests those counts for zero.
void WriteFigureRecord(TStreamWriter& AStream, const TFigure& AFigure, const TIndexMaps& AMaps) {
    const TFigureType& Type = AFigure.Type();
    AStream.WriteInt32(AFigure.ID);
    AStream.WriteUInt16(AMaps.Type(AFigure.FigType()));
    AStream.WriteSingle(AFigure.Scale());
    AStream.WriteUInt32(AFigure.Color());
    AStream.WriteUInt8(AFigure.Transparency());
    if (ShapeOf(Type).HasObjects)
        AStream.WriteBoolean(AFigure.Flipped);
    for (const TFigSegment& Pose : AFigure.FigSegments)
        AStream.WriteDouble(Pose.Angle);
    AStream.WritePointF(AFigure.FigVertices[0].Point);
    AStream.WriteUInt16(AFigure.NumSegVarLen);
    if (AFigure.NumSegVarLen != 0)
        for (const TFigSegment& Pose : AFigure.FigSegments)
            AStream.WriteSingle(Pose.Length);
    AStream.WriteUInt16(AFigure.NumSegVarBend);
    if (AFigure.NumSegVarBend != 0)
        for (const TFigSegment& Pose : AFigure.FigSegments)
            AStream.WriteDouble(Pose.Bend);
    AStream.WriteBoolean(AFigure.Attachment.Attached);
    if (AFigure.Attachment.Attached) {
        // The join figure is an index within the same frame, so it is written without a map.
        AStream.WriteUInt16(AFigure.Attachment.Figure);
        AStream.WriteUInt16(AFigure.Attachment.Vertex);
    }
}

// Entries below AFirst keep their own index, marked entries get consecutive numbers from AFirst,
// and unmarked ones become 0. For example, with AFirst 2, the map {0,0,1,0,1} becomes {0,1,2,0,3}.
void NumberUsed(std::vector<uint16_t>& AMap, uint16_t AFirst) {
    uint16_t Next = AFirst;
    for (std::size_t I = 0; I < AMap.size(); ++I)
        if (I >= AFirst)
            AMap[I] = AMap[I] != 0 ? Next++ : 0;
        else
            AMap[I] = uint16_t(I);
}

// The count includes the two built-in types, which are not stored, and the reader subtracts 2
// again. ATypes must be in the same order as the numbers NumberUsed gave. UsedIndexes provides
// that, since both run in ascending registry order.
void WriteFigureTypes(TStreamWriter& AStream, const TFigureTypeRegistry& ARegistry,
                      const std::vector<uint16_t>& ATypes) {
    AStream.WriteUInt16(uint16_t(2 + ATypes.size()));
    for (const uint16_t I : ATypes) {
        SaveToStream(ARegistry[I], AStream);
        AStream.WriteShortString(ARegistry.Name(I));
    }
}

// The reader takes one draw-order entry per figure, so DrawOrder is expected to hold NumFigures
// entries. The second background is written only for a blended frame, as ReadFrameRecord expects.
void WriteFrameRecord(TStreamWriter& AStream, const TFigures& AFrame, const TIndexMaps& AMaps) {
    AStream.WriteUInt16(AFrame.FrameTween());
    AStream.WriteUInt8(AFrame.BackgroundRatio());
    AStream.WriteUInt16(AMaps.Background(AFrame.Background()));
    if (AFrame.BackgroundRatio() != 0)
        AStream.WriteUInt16(AMaps.Background(AFrame.Background2()));
    AStream.WriteUInt16(AFrame.NumFigures());
    for (const TFigure& Figure : AFrame.Figures)
        WriteFigureRecord(AStream, Figure, AMaps);
    for (const uint16_t D : AFrame.DrawOrder)
        AStream.WriteUInt16(D);
    WriteCamera(AFrame.Camera, AStream);
}

// For example, with the map {0,1,2,0,3}, ACount 5 and AFirst 2, this gives {2,4}, which NumberUsed
// numbered 2 and 3.
std::vector<uint16_t> UsedIndexes(const std::vector<uint16_t>& AMap, uint16_t ACount, uint16_t AFirst) {
    std::vector<uint16_t> Indexes;
    for (uint16_t I = AFirst; I < ACount; ++I)
        if (AMap.empty() || AMap[I] != 0)
            Indexes.push_back(I);
    return Indexes;
}

// After the version byte and the size come the backgrounds from registry index 1, with a count
// that includes entry 0, and then the figure types from index 2. Background 0 and types 0 and 1
// are never stored.
void WriteHeaderV5(TStreamWriter& AStream, const TProject& AProject, const TIndexMaps& AMaps) {
    const TDocument& Doc = AProject.Doc;
    AStream.WriteUInt8(5);
    AStream.WriteInt32(Doc.AnimWidth);
    AStream.WriteInt32(Doc.AnimHeight);
    const std::vector<uint16_t> Backs = UsedIndexes(AMaps.Backgrounds, AProject.BackgroundCount(), 1);
    AStream.WriteUInt16(uint16_t(1 + Backs.size()));
    for (const uint16_t I : Backs) {
        SaveToStream(AProject.Backgrounds[I], AStream);
        AStream.WriteShortString(AProject.Backgrounds.Name(I));
    }
    WriteFigureTypes(AStream, AProject.FigureTypes, UsedIndexes(AMaps.Types, AProject.TypeCount(), 2));
}

// TweenLinear comes last because ReadAnimationV5 reads it only if bytes remain.
void WriteTrailerV5(TStreamWriter& AStream, const TDocument& ADoc) {
    AStream.WriteInt32(ADoc.FrameRate);
    AStream.WriteBoolean(ADoc.TweenLinear);
}

// The save call stands left of the || so that every type is still written after an earlier one
// reported a loss. The count includes the two built-in types.
bool WriteOldFigureTypes(TStreamWriter& AStream, const TFigureTypeRegistry& ARegistry,
                         const std::vector<uint16_t>& ATypes, TEdition AEdition) {
    bool Lost = false;
    AStream.WriteUInt16(uint16_t(ATypes.size() + 2));
    for (const uint16_t I : ATypes) {
        Lost = SaveToStreamOld(ARegistry[I], AStream, StkV4Version, AEdition) || Lost;
        AStream.WriteShortString(ARegistry.Name(I));
    }
    return Lost;
}

// Writes the version 4 layout and answers whether anything could not be kept. A loss is reported
// for a colour tag other than 255 on a multi-colour type, for more than 254 segments, for any
// bends (this layout has none), and for a join vertex above 254.
bool WriteOldFigureRecord(TStreamWriter& AStream, const TFigure& AFigure, const TIndexMaps& AMaps,
                          TEdition AEdition) {
    const TFigureType& Type = AFigure.Type();
    AStream.WriteInt32(AFigure.ID);
    AStream.WriteUInt16(AMaps.Type(AFigure.FigType()));
    AStream.WriteSingle(AFigure.Scale());
    // The earlier edition always draws a figure in one colour of its own.
    uint32_t Color = AFigure.Color() & 0x00FFFFFFu;
    const uint8_t Strength = GetColorTag(AFigure.Color());
    if (Strength < 128) {
        // Visible starts at the last segment, so a type whose segments are all invisible takes the
        // last one's colour. A type with no segments gives -1, and the colour becomes 0.
        int Visible = Type.NumSegments() - 1;
        for (uint16_t S = 0; S < Type.NumSegments(); ++S)
            if (!Type.IsSegmentInvisible(S)) {
                Visible = S;
                break;
            }
        Color = Visible >= 0 ? Type.Segments[Visible].Color & 0x00FFFFFFu : 0;
    }
    bool Lost = Strength != 255 && !Type.IsSingleColor;
    AStream.WriteInt32(int32_t(Color));
    AStream.WriteUInt8(AFigure.Transparency());
    if (OldRecordHasImages(Type, StkV4Version, AEdition))
        AStream.WriteBoolean(AFigure.Flipped);
    // At most 254 angles are written, and the lengths below use the same N.
    const uint16_t N = uint16_t(std::min<int>(Type.NumSegments(), 254));
    Lost = Lost || Type.NumSegments() > 254 || AFigure.NumSegVarBend != 0;
    for (uint16_t S = 0; S < N; ++S)
        AStream.WriteDouble(AFigure.FigSegments[S].Angle);
    AStream.WritePointF(AFigure.FigVertices[0].Point);
    // The length count is stored as a byte capped at 254. Whenever it is non-zero, lengths for the
    // first N segments follow.
    AStream.WriteUInt8(uint8_t(std::min<int>(AFigure.NumSegVarLen, 254)));
    if (AFigure.NumSegVarLen != 0)
        for (uint16_t S = 0; S < N; ++S)
            AStream.WriteSingle(AFigure.FigSegments[S].Length);
    AStream.WriteBoolean(AFigure.Attachment.Attached);
    if (AFigure.Attachment.Attached) {
        AStream.WriteUInt16(AFigure.Attachment.Figure);
        AStream.WriteUInt8(uint8_t(std::min<int>(AFigure.Attachment.Vertex, 254)));
        Lost = Lost || AFigure.Attachment.Vertex > 254;
    }
    return Lost;
}

// The caller supplies the one-byte background. This layout has no second background and no camera,
// so a blended frame or a non-default camera counts as a loss. Each figure call stands left of the
// || so that all figures are written.
bool WriteOldFrameRecord(TStreamWriter& AStream, const TFigures& AFrame, const TIndexMaps& AMaps,
                         uint8_t ABackground, TEdition AEdition) {
    bool Lost = AFrame.BackgroundRatio() != 0 || !AFrame.Camera.IsDefault();
    AStream.WriteUInt16(AFrame.FrameTween());
    AStream.WriteUInt8(ABackground);
    AStream.WriteUInt16(AFrame.NumFigures());
    for (const TFigure& Figure : AFrame.Figures)
        Lost = WriteOldFigureRecord(AStream, Figure, AMaps, AEdition) || Lost;
    for (const uint16_t D : AFrame.DrawOrder)
        AStream.WriteUInt16(D);
    return Lost;
}
} // namespace AnimationIO

// Writes the whole version 5 animation in one batch.
void WriteAnimationV5(TStreamWriter& AStream, const TProject& AProject) {
    TAnimationWriterV5(AStream, AProject).WriteFrames(AProject.Doc.NumFrames());
}

// The header and frame count are written at once, and FCount fixes the number of frames promised.
// When AEdited is given, it is written in place of frame AEditedFrame.
TAnimationWriterV5::TAnimationWriterV5(TStreamWriter& AStream, const TProject& AProject,
                                       const TFigures* AEdited, int32_t AEditedFrame)
    : FStream(AStream), FProject(AProject), FEdited(AEdited), FEditedFrame(AEditedFrame),
      FCount(AProject.Doc.NumFrames()) {
    WriteHeaderV5(FStream, FProject);
    FStream.WriteInt32(FCount);
}

// Writes up to ACount more frames from FNext. It answers false while frames remain, and true after
// writing the trailer. For example, with FCount 10 and batches of 4, the calls answer false,
// false, then true. If the document has shrunk below FCount, it throws, because the stream has
// already promised FCount frames.
bool TAnimationWriterV5::WriteFrames(int32_t ACount) {
    const TDocument& Doc = FProject.Doc;
    if (FCount > Doc.NumFrames())
        throw EStreamError("The frames changed while they were being written");
    for (const int32_t Last = std::min(FCount, FNext + ACount); FNext < Last; ++FNext)
        WriteFrameRecord(FStream, FNext == FEditedFrame && FEdited ? *FEdited : *Doc.Frames[FNext]);
    if (FNext < FCount)
        return false;
    WriteTrailerV5(FStream, Doc);
    return true;
}

// Writes only AFrames, in the order given. The types and backgrounds they use are marked with 1,
// renumbered by NumberUsed, and only those go into the header, while the records are translated
// through Maps. Frames.at checks each frame index before anything is written. The data ends after
// the frame rate, with no TweenLinear, which ReadAnimationV5 accepts.
void WriteSelectedFrames(TStreamWriter& AStream, const TProject& AProject,
                         const std::vector<int32_t>& AFrames) {
    const TDocument& Doc = AProject.Doc;
    // Only the types and backgrounds the frames use go in, numbered in registry order.
    TIndexMaps Maps;
    Maps.Types.assign(AProject.TypeCount(), 0);
    Maps.Backgrounds.assign(AProject.BackgroundCount(), 0);
    for (const int32_t F : AFrames) {
        const TFigures& Frame = *Doc.Frames.at(std::size_t(F));
        Maps.Backgrounds[Frame.Background()] = 1;
        if (Frame.BackgroundRatio() != 0)
            Maps.Backgrounds[Frame.Background2()] = 1;
        for (const TFigure& Figure : Frame.Figures)
            Maps.Types[Figure.FigType()] = 1;
    }
    NumberUsed(Maps.Types, 2);
    NumberUsed(Maps.Backgrounds, 1);
    WriteHeaderV5(AStream, AProject, Maps);
    AStream.WriteInt32(int32_t(AFrames.size()));
    for (const int32_t F : AFrames)
        WriteFrameRecord(AStream, *Doc.Frames[std::size_t(F)], Maps);
    AStream.WriteInt32(Doc.FrameRate);
}

namespace {
// The backgrounds a version 4 file can hold, entry 0 included: a one-byte count
// of pictures, so the first colour or gradient background ends them.
int WrittenBackgroundsV4(const TBackgroundRegistry& ABackgrounds) {
    // Stops at the first entry that is not a picture, or at 255, so the result lies between 1 and
    // 255 and fits the count byte. For example, entries [0, picture, picture, gradient, picture]
    // give 3, and the last picture is left out.
    int Count = 1;
    while (Count < std::min<int>(ABackgrounds.Count(), 255) &&
           IsPicture(ABackgrounds[uint16_t(Count)].Format()))
        ++Count;
    return Count;
}

// A picture as the earlier edition stores it: a JPEG with the offset of its end,
// or a BMP that says its own length. Answers whether transparency was lost.
bool WriteOldImage(const TImageGeneral& AImage, TStreamWriter& AStream) {
    // After the tag, the Int64 holds the position where the JPEG ends: the current position plus
    // the 8 offset bytes plus the data. For example, at position 100 with 5000 bytes, it writes
    // 5108.
    if (AImage.Format() == TImageFormat::ifJPG && !AImage.JPeg.isEmpty()) {
        AStream.WriteUInt8(1);
        AStream.WriteInt64(AStream.Position() + 8 + AImage.JPeg.size());
        AStream.WriteBytes(AImage.JPeg);
        return false;
    }
    // A JPEG image with no stored JPEG bytes also takes this path. RGB32 keeps no alpha, so the
    // image's transparency is answered as a loss.
    QByteArray Bmp;
    QBuffer Buffer(&Bmp);
    Buffer.open(QIODevice::WriteOnly);
    if (!AImage.Bitmap.convertToFormat(QImage::Format_RGB32).save(&Buffer, "BMP"))
        throw EStreamError("Could not write a background picture");
    AStream.WriteUInt8(0);
    AStream.WriteBytes(Bmp);
    return AImage.HasTransparency;
}
} // namespace

// Writes the whole project as version 4. The Legacy edition keeps the leading picture backgrounds,
// and any other edition writes only entry 0. A frame whose background is not written falls back to
// 0 and counts as a loss. The trailer holds the play interval for Legacy, and otherwise 1000
// divided by the frame rate, rounded, with a rate below 1 treated as 1. For example, 25 gives 40
// and 30 gives 33.
bool WriteAnimationV4(TStreamWriter& AStream, const TProject& AProject, TEdition AEdition) {
    const TDocument& Doc = AProject.Doc;
    const int Backs = AEdition == TEdition::Legacy ? WrittenBackgroundsV4(AProject.Backgrounds) : 1;
    bool Lost = AProject.BackgroundCount() > Backs;
    AStream.WriteUInt8(4);
    AStream.WriteInt32(Doc.AnimWidth);
    AStream.WriteInt32(Doc.AnimHeight);
    AStream.WriteUInt8(uint8_t(Backs));
    for (uint16_t I = 1; I < Backs; ++I) {
        Lost = WriteOldImage(AProject.Backgrounds[I], AStream) || Lost;
        AStream.WriteShortString(AProject.Backgrounds.Name(I));
    }
    // Types from index 2 are written in registry order, so each keeps its index and the frames
    // below need no map.
    std::vector<uint16_t> Types(std::size_t(std::max(AProject.TypeCount() - 2, 0)));
    std::iota(Types.begin(), Types.end(), uint16_t(2));
    Lost = WriteOldFigureTypes(AStream, AProject.FigureTypes, Types, AEdition) || Lost;
    AStream.WriteInt32(Doc.NumFrames());
    for (const auto& Frame : Doc.Frames) {
        const uint16_t Back = Frame->Background() < Backs ? Frame->Background() : 0;
        Lost = Lost || Back != Frame->Background();
        Lost = WriteOldFrameRecord(AStream, *Frame, {}, uint8_t(Back), AEdition) || Lost;
    }
    AStream.WriteInt32(AEdition == TEdition::Legacy
                           ? Doc.PlayInterval
                           : int32_t(std::lround(1000.0 / std::max(Doc.FrameRate, 1))));
    return Lost;
}

// Like WriteSelectedFrames, but in the version 4 layout, with no backgrounds and background 0 on
// every frame. Only the types in use are written, renumbered from 2.
void WriteSelectedFramesV4(TStreamWriter& AStream, const TProject& AProject,
                           const std::vector<int32_t>& AFrames) {
    const TDocument& Doc = AProject.Doc;
    TIndexMaps Maps;
    Maps.Types.assign(AProject.TypeCount(), 0);
    for (const int32_t F : AFrames)
        for (const TFigure& Figure : Doc.Frames.at(std::size_t(F))->Figures)
            Maps.Types[Figure.FigType()] = 1;
    NumberUsed(Maps.Types, 2);
    AStream.WriteUInt8(4);
    AStream.WriteInt32(Doc.AnimWidth);
    AStream.WriteInt32(Doc.AnimHeight);
    AStream.WriteUInt8(1);
    WriteOldFigureTypes(AStream, AProject.FigureTypes, UsedIndexes(Maps.Types, AProject.TypeCount(), 2),
                        TEdition::Legacy);
    AStream.WriteInt32(int32_t(AFrames.size()));
    for (const int32_t F : AFrames)
        WriteOldFrameRecord(AStream, *Doc.Frames[std::size_t(F)], Maps, 0, TEdition::Legacy);
    AStream.WriteInt32(Doc.PlayInterval);
}

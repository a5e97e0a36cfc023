/*
 * Builds and reads the clipboard forms of figures, frames and a camera, writing each into a
 * QByteArray through Written. Current figure and frame clips begin with the project's stamp and
 * the version byte 5, legacy ones with only the version byte 4, and a camera clip holds just the
 * camera. Figure clips take the selected figures through CopySelected, which drops joins to
 * unselected figures and renumbers the types in use from 2. Frame clips reuse the animation
 * writers and payload readers. ClipFormat pairs each edition's writers with the readers of the
 * same layout.
 */
#include "files/ClipboardData.h"

#include "animation/Project.h"
#include "files/AnimationRecordIO.h"
#include "files/MvxRecords.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QBuffer>

#include <algorithm>
#include <functional>
#include <map>

using namespace AnimationIO;

namespace {
constexpr uint8_t ClipVersion = 5;
constexpr uint8_t LegacyClipVersion = 4;

// Runs AWrite against a writer over an in-memory buffer and returns the bytes it wrote.
QByteArray Written(const std::function<void(TStreamWriter&)>& AWrite) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter Writer(Buffer);
    AWrite(Writer);
    return Bytes;
}

// Any byte other than 5 throws EClipVersion, so clips of another version are refused instead of
// being misread.
void ReadVersion(TStreamReader& AStream) {
    if (AStream.ReadUInt8() != ClipVersion)
        throw EClipVersion("Clipboard data of another version");
}
} // namespace

namespace {
// The selected figures of a frame as copies joined among themselves only, as
// duplicates are, with the types they use numbered from 2.
struct TCopiedFigures {
    std::vector<TFigure> Copies;
    std::vector<uint16_t> Types; // by registry index
    TIndexMaps Maps;
    std::vector<uint16_t> DrawOrder;
};

// Copies the selected figures in ascending index order. CopyOf maps each original index to its
// copy. A join to another selected figure is renumbered, and a join to an unselected one is
// dropped. The draw order keeps the frame's order, limited to the selection. For example, with
// selection {5,2} and figure 5 joined to 2, the copies are [2,5] and copy 1 is joined to copy 0. A
// frame order of 5,0,2 gives 1,0.
TCopiedFigures CopySelected(const TProject& AProject, const TFigures& AFrame) {
    TCopiedFigures C;
    std::vector<uint16_t> Selected(AFrame.EditSelected.begin(), AFrame.EditSelected.end());
    std::sort(Selected.begin(), Selected.end());
    std::map<uint16_t, uint16_t> CopyOf;
    for (std::size_t I = 0; I < Selected.size(); ++I)
        CopyOf[Selected[I]] = uint16_t(I);
    C.Copies.resize(Selected.size());
    C.Maps.Types.assign(AProject.TypeCount(), 0);
    for (std::size_t I = 0; I < Selected.size(); ++I) {
        TFigure& Copy = C.Copies[I];
        Copy.Assign(AFrame.Figures[Selected[I]]);
        C.Maps.Types[Copy.FigType()] = 1;
        if (Copy.Attachment.Attached) {
            const auto Parent = CopyOf.find(Copy.Attachment.Figure);
            if (Parent != CopyOf.end())
                Copy.Attachment.Figure = Parent->second;
            else
                Copy.Attachment.Attached = false;
        }
    }
    NumberUsed(C.Maps.Types, 2);
    // Built from the same marks, so the list's order matches the numbers NumberUsed assigned.
    C.Types = UsedIndexes(C.Maps.Types, AProject.TypeCount(), 2);
    for (const uint16_t Fig : AFrame.DrawOrder)
        if (const auto Copy = CopyOf.find(Fig); Copy != CopyOf.end())
            C.DrawOrder.push_back(Copy->second);
    return C;
}
} // namespace

// An empty selection gives empty bytes. Otherwise the layout is: stamp, version, figure count,
// types, records, then draw order. The count comes before the types, as ReadFigureClip expects.
QByteArray FigureClipBytes(const TProject& AProject, const TFigures& AFrame) {
    if (AFrame.EditSelected.empty())
        return {};
    const TCopiedFigures C = CopySelected(AProject, AFrame);
    return Written([&](TStreamWriter& AStream) {
        AStream.WriteDouble(AProject.Doc.ProjectStamp);
        AStream.WriteUInt8(ClipVersion);
        AStream.WriteUInt16(uint16_t(C.Copies.size()));
        WriteFigureTypes(AStream, AProject.FigureTypes, C.Types);
        for (const TFigure& Copy : C.Copies)
            WriteFigureRecord(AStream, Copy, C.Maps);
        for (const uint16_t Fig : C.DrawOrder)
            AStream.WriteUInt16(Fig);
    });
}

QByteArray FrameClipBytes(const TProject& AProject, const std::vector<int32_t>& AFrames) {
    return Written([&](TStreamWriter& AStream) {
        AStream.WriteDouble(AProject.Doc.ProjectStamp);
        WriteSelectedFrames(AStream, AProject, AFrames);
    });
}

QByteArray CameraClipBytes(const TCamera& ACamera) {
    return Written([&](TStreamWriter& AStream) { WriteCamera(ACamera, AStream); });
}

// The types are read before the records, so Shapes covers every type a record may name. A damaged
// order is rebuilt and bad joins are dropped without a report, while a circle of joins still
// throws.
TFigureClip ReadFigureClip(const QByteArray& ABytes) {
    TStreamReader Stream(ABytes.constData(), ABytes.size());
    TFigureClip Clip;
    Clip.Stamp = Stream.ReadDouble();
    ReadVersion(Stream);
    const uint16_t Count = Stream.ReadUInt16();
    std::vector<TTypeShape> Shapes = BuiltInShapes();
    ReadFigureTypes(Stream, std::max(int(Stream.ReadUInt16()) - 2, 0), Clip.FigureTypes, Clip.FigureTypeNames,
                    Shapes);
    TFrameRecord Frame;
    Stream.CheckCount(Count, 27, 0xFFFD, "figure");
    Frame.Figures.reserve(Count);
    for (int I = 0; I < Count; ++I)
        Frame.Figures.push_back(ReadFigureRecord(Stream, Shapes));
    bool OrderRebuilt = false;
    Frame.DrawOrder = ReadDrawOrder(Stream, Count, OrderRebuilt);
    MendJoins(Frame, Shapes);
    Clip.Figures = std::move(Frame.Figures);
    Clip.DrawOrder.assign(Frame.DrawOrder.begin(), Frame.DrawOrder.end());
    return Clip;
}

// ReadVersion consumes the byte that WriteHeaderV5 wrote, so ReadAnimationV5 starts at the size.
TFrameClip ReadFrameClip(const QByteArray& ABytes) {
    TStreamReader Stream(ABytes.constData(), ABytes.size());
    TFrameClip Clip;
    Clip.Stamp = Stream.ReadDouble();
    ReadVersion(Stream);
    Clip.Animation = ReadAnimationV5(Stream, ClipVersion);
    return Clip;
}

// A camera clip has no stamp and no version byte.
TCamera ReadCameraClip(const QByteArray& ABytes) {
    TStreamReader Stream(ABytes.constData(), ABytes.size());
    return ReadCamera(Stream);
}

// Has no stamp. The figures are stored as a version 4 frame record with tween 1 and background 0,
// so ReadOldFrame can read them back.
QByteArray LegacyFigureClipBytes(const TProject& AProject, const TFigures& AFrame) {
    if (AFrame.EditSelected.empty())
        return {};
    const TCopiedFigures C = CopySelected(AProject, AFrame);
    return Written([&](TStreamWriter& AStream) {
        AStream.WriteUInt8(LegacyClipVersion);
        WriteOldFigureTypes(AStream, AProject.FigureTypes, C.Types, TEdition::Legacy);
        // The figures as the record of a frame shown once, without a background.
        AStream.WriteUInt16(1);
        AStream.WriteUInt8(0);
        AStream.WriteUInt16(uint16_t(C.Copies.size()));
        for (const TFigure& Copy : C.Copies)
            WriteOldFigureRecord(AStream, Copy, C.Maps, TEdition::Legacy);
        for (const uint16_t Fig : C.DrawOrder)
            AStream.WriteUInt16(Fig);
    });
}

QByteArray LegacyFrameClipBytes(const TProject& AProject, const std::vector<int32_t>& AFrames) {
    return Written([&](TStreamWriter& AStream) { WriteSelectedFramesV4(AStream, AProject, AFrames); });
}

// A background count of 1 accepts only background 0, which is the only background the writer
// stores.
TFigureClip ReadLegacyFigureClip(const QByteArray& ABytes) {
    TStreamReader Stream(ABytes.constData(), ABytes.size());
    if (Stream.ReadUInt8() != LegacyClipVersion)
        throw EClipVersion("Clipboard data of another version");
    TFigureClip Clip;
    std::vector<TTypeShape> Shapes = BuiltInShapes();
    ReadOldFigureTypes(Stream, LegacyClipVersion, Clip.FigureTypes, Clip.FigureTypeNames, Shapes);
    bool OrderRebuilt = false;
    TFrameRecord Record = ReadOldFrame(Stream, LegacyClipVersion, Shapes, 1, OrderRebuilt);
    MendJoins(Record, Shapes);
    Clip.Figures = std::move(Record.Figures);
    Clip.DrawOrder.assign(Record.DrawOrder.begin(), Record.DrawOrder.end());
    return Clip;
}

TFrameClip ReadLegacyFrameClip(const QByteArray& ABytes) {
    TStreamReader Stream(ABytes.constData(), ABytes.size());
    if (Stream.ReadUInt8() != LegacyClipVersion)
        throw EClipVersion("Clipboard data of another version");
    TFrameClip Clip;
    Clip.Animation = ReadAnimationOld(Stream, LegacyClipVersion, TEdition::Legacy);
    return Clip;
}

// Both tables are built on the first call. The Legacy edition gets the version 4 functions, and
// any other edition gets the current ones.
const TClipFormat& ClipFormat(TEdition AEdition) {
    static const TClipFormat Current{FigureClipBytes, ReadFigureClip, FrameClipBytes, ReadFrameClip};
    static const TClipFormat Legacy{LegacyFigureClipBytes, ReadLegacyFigureClip, LegacyFrameClipBytes,
                                    ReadLegacyFrameClip};
    return AEdition == TEdition::Legacy ? Legacy : Current;
}

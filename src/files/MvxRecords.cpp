/*
 * The binary records of the animation format: figure types with their segments, sprites, texts and
 * polygons, backgrounds, and the camera. Each has a writer and a reader, and the reader must take
 * the fields in the writer's order. A figure type's flags byte lets it leave out the fields that
 * are at their defaults in every segment. Readers check counts, ranges, indexes and finiteness,
 * and throw EStreamError on damage, image decoding errors included. Embedded images are stored as
 * their encoded bytes behind the offset where they end.
 */
#include "files/MvxRecords.h"

#include "model/core/Common.h"
#include "model/core/ImageIO.h"
#include "model/figure/PathDataHelper.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace {
void WriteColor3(TStreamWriter& AStream, TColor AColor) {
    // Lowest byte first: 0x123456 is written as 56, 34, 12, and any higher byte is dropped.
    AStream.WriteUInt8(uint8_t(AColor));
    AStream.WriteUInt8(uint8_t(AColor >> 8));
    AStream.WriteUInt8(uint8_t(AColor >> 16));
}

TColor ReadColor3(TStreamReader& AStream) {
    const TColor Red = AStream.ReadUInt8();
    const TColor Green = AStream.ReadUInt8();
    return Red | (Green << 8) | (TColor(AStream.ReadUInt8()) << 16);
}

QByteArray EncodePng(const QImage& AImage) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    if (!AImage.save(&Buffer, "PNG"))
        throw EStreamError("Could not encode an image");
    return Bytes;
}

// An embedded image: its end offset, then its bytes.
void WriteEmbedded(TStreamWriter& AStream, const QByteArray& ABytes) {
    // The offset points just past the bytes, 8 for the Int64 itself plus their size: at position
    // 100 with 500 bytes it is 608. ReadEmbedded reads up to it.
    AStream.WriteInt64(AStream.Position() + 8 + ABytes.size());
    AStream.WriteBytes(ABytes);
}

// An embedded image that cannot be decoded is damage like any other.
QImage DecodeEmbedded(const QByteArray& ABytes) {
    try {
        return DecodeImage(ABytes);
    } catch (const EImageError& E) {
        throw EStreamError(E.what());
    }
}

QByteArray ReadEmbedded(TStreamReader& AStream) {
    return AStream.ReadBytesTo(AStream.ReadInt64());
}

bool HasKind(const TFigureType& AType, TSegmentKind AKind) {
    return std::any_of(AType.Segments.begin(), AType.Segments.end(),
                       [AKind](const TSegment& S) { return S.Kind == AKind; });
}
} // namespace

void CheckSegmentTree(const TFigureType& AType) {
    const uint16_t N = AType.NumSegments();
    // EndedBy[p] is the segment that ends at point p, or -1. Point 0 is never anyone's end.
    std::vector<int> EndedBy(std::size_t(N) + 1, -1);
    for (uint16_t I = 0; I < N; ++I) {
        const TSegment& S = AType.Segments[I];
        // Each segment must end at a point from 1 to N, and no point may be ended twice.
        if (S.EndPoint == 0 || S.EndPoint > N || EndedBy[S.EndPoint] >= 0)
            throw EStreamError("Invalid segment end in file");
        EndedBy[S.EndPoint] = I;
    }
    for (uint16_t I = 0; I < N; ++I) {
        const TSegment& S = AType.Segments[I];
        // An anchor is point 0 or the end of an earlier segment, so following anchors always comes
        // back to 0 without a loop. Example: segment 0 anchored at point 2, which segment 1 ends,
        // is rejected because 1 >= 0.
        if (S.Anchor > N || (S.Anchor != 0 && EndedBy[S.Anchor] >= int(I)))
            throw EStreamError("Invalid segment anchor in file");
    }
}

uint8_t FigureTypeFlags(const TFigureType& AType) {
    // Every omission flag starts set and is cleared by the first segment that needs the field;
    // tfDefaultOrder and tfOutline are added instead.
    uint8_t Flags = tfAllLines | tfNoStatic | tfNoColor | tfNoTransparency | tfSequentialEnds | tfNoGradient;
    for (uint16_t I = 0; I < AType.NumSegments(); ++I) {
        const TSegment& S = AType.Segments[I];
        if (S.Kind != TSegmentKind::line)
            Flags &= ~tfAllLines;
        if (S.Static)
            Flags &= ~tfNoStatic;
        // Only a colour above zero as a signed number clears the flag; when the flag stays, the
        // reader sets 0.
        if (int32_t(S.Color) > 0)
            Flags &= ~tfNoColor;
        if (S.Transparency != 0)
            Flags &= ~tfNoTransparency;
        // Example: segment 2 ending at point 5 instead of 3 clears the flag, so every segment's
        // end is written.
        if (S.EndPoint != I + 1)
            Flags &= ~tfSequentialEnds;
        if (S.HasGradient())
            Flags &= ~tfNoGradient;
    }
    // The order counts as default only with no polygons and with each segment drawn at its own
    // index.
    bool DefaultOrder = AType.NumPolygons() == 0;
    for (uint16_t I = 0; I < AType.NumSegments() && DefaultOrder; ++I)
        DefaultOrder = ObjectRefsEqual(AType.DrawOrder[I], MakeObjectRef(TObjectKind::segment, I));
    if (DefaultOrder)
        Flags |= tfDefaultOrder;
    if (AType.OutlineThickness > 0)
        Flags |= tfOutline;
    return Flags;
}

void SaveToStream(const TFigureType& AType, TStreamWriter& AStream) {
    // The fields written for each segment depend on these flags, and LoadFromStream reads the same
    // flags to skip the same fields.
    const uint8_t Flags = FigureTypeFlags(AType);
    AStream.WriteUInt8(Flags);
    AStream.WriteUInt16(AType.NumSegments());
    for (uint16_t I = 0; I < AType.NumSegments(); ++I) {
        const TSegment& S = AType.Segments[I];
        AStream.WriteUInt16(S.Anchor);
        if (!(Flags & tfSequentialEnds))
            AStream.WriteUInt16(S.EndPoint);
        AStream.WriteSingle(S.Len);
        AStream.WriteDouble(S.Angle);
        AStream.WriteSingle(S.Thickness);
        if (!(Flags & tfAllLines))
            AStream.WriteUInt8(uint8_t(S.Kind));
        if (!(Flags & tfNoStatic))
            AStream.WriteBoolean(S.Static);
        if (!(Flags & tfNoColor))
            WriteColor3(AStream, S.Color);
        if (!(Flags & tfNoTransparency))
            AStream.WriteUInt8(S.Transparency);
        if (!(Flags & tfNoGradient)) {
            AStream.WriteBoolean(S.HasGradient());
            if (S.HasGradient()) {
                WriteColor3(AStream, S.ColorGrad);
                AStream.WriteUInt8(S.TransparencyGrad);
            }
        }
        // Image and text segments share ImageIndex: it indexes SegImages for one and Text for the
        // other.
        if (S.Kind == TSegmentKind::image || S.Kind == TSegmentKind::text) {
            AStream.WriteUInt16(S.ImageIndex);
            AStream.WriteBoolean(S.Backwards);
            AStream.WriteBoolean(S.Mirror);
        }
    }
    // Only bends other than zero are stored, as index and value pairs.
    const auto Bent = std::count_if(AType.Segments.begin(), AType.Segments.end(),
                                    [](const TSegment& S) { return S.Bend != 0; });
    AStream.WriteUInt16(uint16_t(Bent));
    for (uint16_t I = 0; I < AType.NumSegments(); ++I)
        if (AType.Segments[I].Bend != 0) {
            AStream.WriteUInt16(I);
            AStream.WriteDouble(AType.Segments[I].Bend);
        }
    // The lists are written only when a segment of that kind exists. The reader tests the same
    // thing on the segments it has already read, so both sides stay in step.
    if (HasKind(AType, TSegmentKind::image)) {
        AStream.WriteUInt16(uint16_t(AType.SegImages.size()));
        for (const TSprite& Sprite : AType.SegImages)
            SaveToStream(Sprite, AStream);
    }
    if (HasKind(AType, TSegmentKind::text)) {
        AStream.WriteUInt16(uint16_t(AType.Text.size()));
        for (const TMovraText& Text : AType.Text)
            SaveToStream(Text, AStream);
    }
    AStream.WriteUInt16(AType.NumPolygons());
    for (const TIdxPolygon& Polygon : AType.Polygons)
        SaveToStream(Polygon, AStream);
    if (!(Flags & tfDefaultOrder)) {
        for (const TSegment& S : AType.Segments)
            AStream.WriteUInt16(S.DrawOrderIdx);
        for (const TIdxPolygon& Polygon : AType.Polygons)
            AStream.WriteUInt16(Polygon.DrawOrderIdx);
    }
    if (Flags & tfOutline) {
        AStream.WriteSingle(AType.OutlineThickness);
        WriteColor3(AStream, AType.OutlineColor);
        AStream.WriteUInt8(AType.OutlineTransparency);
    }
}

void LoadFromStream(TFigureType& AType, TStreamReader& AStream) {
    const uint8_t Flags = AStream.ReadUInt8();
    // The count is checked by the stream before anything is sized from it.
    const uint16_t N = uint16_t(AStream.CheckCount(AStream.ReadUInt16(), 18, MaxSegments, "segment"));
    if (N == 0)
        throw EStreamError("Figure type without segments");
    AType.SetNumSegments(N);
    for (uint16_t I = 0; I < N; ++I) {
        TSegment& S = AType.Segments[I];
        S.Anchor = AStream.ReadUInt16();
        S.EndPoint = (Flags & tfSequentialEnds) ? uint16_t(I + 1) : AStream.ReadUInt16();
        S.Len = AStream.ReadFiniteSingle();
        // Reduced modulo 2π before wrapping, so any finite angle lands in range.
        S.Angle = WrapAngle(std::fmod(AStream.ReadFiniteDouble(), 2 * Pi));
        S.Thickness = AStream.ReadFiniteSingle();
        if (!(Flags & tfAllLines)) {
            const uint8_t Kind = AStream.ReadUInt8();
            if (Kind > uint8_t(TSegmentKind::squareLine))
                throw EStreamError("Invalid segment kind in file");
            S.Kind = TSegmentKind(Kind);
        }
        S.Static = (Flags & tfNoStatic) ? false : AStream.ReadBoolean();
        S.Color = (Flags & tfNoColor) ? 0 : ReadColor3(AStream);
        S.Transparency = (Flags & tfNoTransparency) ? 0 : AStream.ReadUInt8();
        // Reset first, so a segment without a stored gradient has none.
        S.ColorGrad = NoGradient;
        S.TransparencyGrad = 0;
        if (!(Flags & tfNoGradient) && AStream.ReadBoolean()) {
            S.ColorGrad = ReadColor3(AStream);
            S.TransparencyGrad = AStream.ReadUInt8();
        }
        S.ImageIndex = 0;
        if (S.Kind == TSegmentKind::image || S.Kind == TSegmentKind::text) {
            S.ImageIndex = AStream.ReadUInt16();
            S.Backwards = AStream.ReadBoolean();
            S.Mirror = AStream.ReadBoolean();
        }
    }
    // Checked before the bends and the drawing order index into the segments.
    CheckSegmentTree(AType);
    const uint16_t Bends = uint16_t(AStream.CheckCount(AStream.ReadUInt16(), 10, N, "bend"));
    for (uint16_t K = 0; K < Bends; ++K) {
        const uint16_t Index = AStream.ReadUInt16();
        const double Bend = AStream.ReadFiniteDouble();
        if (Index >= N)
            throw EStreamError("Invalid bend in file");
        AType.Segments[Index].Bend = Bend;
    }
    if (HasKind(AType, TSegmentKind::image)) {
        AType.SetNumImages(int(AStream.CheckCount(AStream.ReadUInt16(), 24, NoIndex, "image")));
        for (TSprite& Sprite : AType.SegImages)
            LoadFromStream(Sprite, AStream);
    }
    if (HasKind(AType, TSegmentKind::text)) {
        const int64_t Count = AStream.CheckCount(AStream.ReadUInt16(), 10, 1, "text");
        AType.Text.resize(std::size_t(Count));
        for (TMovraText& Text : AType.Text)
            LoadFromStream(Text, AStream);
    }
    // The image and text lists are known only now, so each index is checked against the list for
    // its kind.
    for (const TSegment& S : AType.Segments)
        if ((S.Kind == TSegmentKind::image && S.ImageIndex >= AType.SegImages.size()) ||
            (S.Kind == TSegmentKind::text && S.ImageIndex >= AType.Text.size()))
            throw EStreamError("Invalid image index in file");
    const uint16_t P = uint16_t(AStream.CheckCount(AStream.ReadUInt16(), 6, MaxSegments, "polygon"));
    AType.SetNumPolygons(P);
    for (TIdxPolygon& Polygon : AType.Polygons) {
        // The slot SetNumPolygons gave is saved and put back around the load, because the polygon
        // record carries none.
        const uint16_t Slot = Polygon.DrawOrderIdx;
        LoadFromStream(Polygon, AStream);
        Polygon.DrawOrderIdx = Slot;
        for (const uint16_t V : Polygon.VertexIdx)
            if (V > N)
                throw EStreamError("Invalid polygon vertex in file");
    }
    if (!(Flags & tfDefaultOrder)) {
        // The slots 0 to N + P - 1 must each be used once. With N 2 and P 1, the order 2, 0, 1
        // passes and a second 2 is rejected.
        std::vector<bool> Used(std::size_t(N) + P, false);
        const auto ReadSlot = [&]() {
            const uint16_t Slot = AStream.ReadUInt16();
            if (Slot >= Used.size() || Used[Slot])
                throw EStreamError("Invalid drawing order in file");
            Used[Slot] = true;
            return Slot;
        };
        for (TSegment& S : AType.Segments)
            S.DrawOrderIdx = ReadSlot();
        for (TIdxPolygon& Polygon : AType.Polygons)
            Polygon.DrawOrderIdx = ReadSlot();
    } else {
        for (uint16_t I = 0; I < N; ++I)
            AType.Segments[I].DrawOrderIdx = I;
        for (uint16_t K = 0; K < P; ++K)
            AType.Polygons[K].DrawOrderIdx = uint16_t(N + K);
    }
    AType.SetDrawOrder(TObjectKind::segment, -1);
    if (Flags & tfOutline) {
        AType.OutlineThickness = AStream.ReadFiniteSingle();
        AType.OutlineColor = ReadColor3(AStream);
        AType.OutlineTransparency = AStream.ReadUInt8();
    } else {
        AType.OutlineThickness = 0;
        AType.OutlineColor = 0x808080;
        AType.OutlineTransparency = 0;
    }
    // Polygons with fewer than three vertices are dropped only after the drawing order is set.
    // Going from the last one down leaves the indexes still to be visited unmoved.
    for (int K = int(AType.NumPolygons()) - 1; K >= 0; --K)
        if (AType.Polygons[K].NumVertices() < 3)
            AType.DeletePolygon(uint16_t(K));
    AType.AssignVertexConnections();
    // When neither colours nor gradients are stored, the type is single-coloured without checking
    // its segments.
    if ((Flags & tfNoColor) && (Flags & tfNoGradient))
        AType.IsSingleColor = true;
    else
        AType.ComputeIsSingleColor();
}

void SaveToStream(const TSprite& ASprite, TStreamWriter& AStream) {
    AStream.WritePoint(ASprite.Anchor());
    AStream.WritePoint(ASprite.EndPt());
    WriteEmbedded(AStream, EncodePng(ASprite.Bitmap()));
}

void LoadFromStream(TSprite& ASprite, TStreamReader& AStream) {
    const TPoint Anchor = AStream.ReadPoint();
    const TPoint End = AStream.ReadPoint();
    ASprite.SetImage(DecodeEmbedded(ReadEmbedded(AStream)), Anchor, End);
}

void SaveToStream(const TMovraText& AText, TStreamWriter& AStream) {
    AStream.WriteWideString(AText.Layout.FontFamily);
    AStream.WriteUInt8(AText.Layout.FontStyle);
    AStream.WriteInt32(int32_t(AText.Layout.Alignment));
    AStream.WriteWideString(AText.Layout.Text);
    AStream.WriteUInt8(AText.PathCount());
    for (const TPathData& Path : AText.Paths())
        WritePathData(Path, AStream);
    // Positions are written only for characters whose outline exists and is not empty. The reader
    // expects exactly those and gives the others (-1, -1).
    for (const TPathRef& Ref : AText.Chars())
        if (Ref.Index < AText.PathCount() && !AText.Paths()[Ref.Index].IsEmpty())
            AStream.WritePointF(Ref.Pos);
}

void LoadFromStream(TMovraText& AText, TStreamReader& AStream) {
    AText.Layout.FontFamily = AStream.ReadWideString(1024);
    // Only the low four bits of the style are kept.
    AText.Layout.FontStyle = AStream.ReadUInt8() & 0x0F;
    const int32_t Align = AStream.ReadInt32();
    if (Align < 0 || Align > 2)
        throw EStreamError("Invalid text alignment in file");
    AText.Layout.Alignment = TTextAlign(Align);
    AText.Layout.Text = AStream.ReadWideString(1 << 16);
    AText.SetPathCount(AStream.ReadUInt8());
    for (uint8_t I = 0; I < AText.PathCount(); ++I)
        ReadPathData(AText.Path(I), AStream);
    AText.AssignCharIndices();
    for (TPathRef& Ref : AText.Chars()) {
        // After AssignCharIndices, every character must name an outline that was read.
        if (Ref.Index >= AText.PathCount())
            throw EStreamError("Text outlines do not match the text");
        Ref.Pos = AText.Paths()[Ref.Index].IsEmpty() ? TPointF{-1, -1} : AStream.ReadFinitePointF();
    }
    AText.UpdateExtent();
}

void SaveToStream(const TIdxPolygon& APolygon, TStreamWriter& AStream) {
    AStream.WriteUInt16(APolygon.NumVertices());
    WriteColor3(AStream, APolygon.Color());
    AStream.WriteUInt8(APolygon.Transparency());
    for (const uint16_t V : APolygon.VertexIdx)
        AStream.WriteUInt16(V);
}

void LoadFromStream(TIdxPolygon& APolygon, TStreamReader& AStream) {
    const uint16_t Count =
        uint16_t(AStream.CheckCount(AStream.ReadUInt16(), 2, MaxSegments + 1, "polygon vertex"));
    APolygon.SetColor(ReadColor3(AStream));
    APolygon.SetTransparency(AStream.ReadUInt8());
    APolygon.SetNumVertices(Count);
    for (uint16_t& V : APolygon.VertexIdx)
        V = AStream.ReadUInt16();
}

void SaveToStream(const TImageGeneral& AImage, TStreamWriter& AStream) {
    AStream.WriteUInt8(uint8_t(AImage.Format()));
    switch (AImage.Format()) {
    case TImageFormat::ifBMP:
        WriteEmbedded(AStream, EncodePng(AImage.Bitmap));
        break;
    case TImageFormat::ifJPG:
        // Bytes that were read as JPEG are written back unchanged; only a bitmap that has none is
        // encoded.
        WriteEmbedded(AStream, AImage.JPeg.isEmpty() ? EncodeJpeg(AImage.Bitmap, 80) : AImage.JPeg);
        break;
    case TImageFormat::ifSolid:
        AStream.WriteUInt32(AImage.Color1());
        break;
    case TImageFormat::ifLinear:
    case TImageFormat::ifRadial:
        AStream.WriteUInt32(AImage.Color1());
        AStream.WriteUInt32(AImage.Color2());
        AStream.WritePointF(AImage.Point1);
        AStream.WritePointF(AImage.Point2);
        break;
    }
}

void LoadFromStream(TImageGeneral& AImage, TStreamReader& AStream, int32_t AAnimWidth, int32_t AAnimHeight) {
    const uint8_t Format = AStream.ReadUInt8();
    if (Format > uint8_t(TImageFormat::ifRadial))
        throw EStreamError("Invalid background format in file");
    AImage.SetFormat(TImageFormat(Format));
    switch (AImage.Format()) {
    case TImageFormat::ifBMP:
    // Bitmap formats return before SetSize; the other formats are sized to the animation.
    case TImageFormat::ifJPG: {
        const QByteArray Bytes = ReadEmbedded(AStream);
        AImage.SetBitmap(DecodeEmbedded(Bytes));
        // The JPEG keeps the bytes it was read from, so saving it writes them again without
        // encoding.
        if (AImage.Format() == TImageFormat::ifJPG)
            AImage.JPeg = Bytes;
        AImage.UpdateTransparency();
        return;
    }
    case TImageFormat::ifSolid:
        AImage.SetColor1(AStream.ReadUInt32());
        break;
    case TImageFormat::ifLinear:
    case TImageFormat::ifRadial:
        AImage.SetColor1(AStream.ReadUInt32());
        AImage.SetColor2(AStream.ReadUInt32());
        AImage.Point1 = AStream.ReadFinitePointF();
        AImage.Point2 = AStream.ReadFinitePointF();
        break;
    }
    AImage.SetSize(AAnimWidth, AAnimHeight);
}

void WriteCamera(const TCamera& ACamera, TStreamWriter& AStream) {
    // A default camera is stored as the single boolean.
    const bool Default = ACamera.IsDefault();
    AStream.WriteBoolean(Default);
    if (Default)
        return;
    AStream.WritePointF(ACamera.Pos);
    AStream.WriteDouble(ACamera.Angle);
    AStream.WriteSingle(ACamera.Scale);
}

TCamera ReadCamera(TStreamReader& AStream) {
    TCamera Camera;
    if (AStream.ReadBoolean())
        return Camera;
    Camera.Pos = AStream.ReadFinitePointF();
    Camera.Angle = WrapAngle(std::fmod(AStream.ReadFiniteDouble(), 2 * Pi));
    // A scale below CameraMinScale is raised to it.
    Camera.Scale = std::max(AStream.ReadFiniteSingle(), CameraMinScale);
    return Camera;
}

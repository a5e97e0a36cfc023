#include "files/AnimationFile.h"

#include "animation/Document.h"
#include "files/MvxRecords.h"
#include "files/SafeFile.h"
#include "files/StkFile.h"
#include "model/app/MultiLanguage.h"
#include "model/core/BinaryStream.h"
#include "model/core/Common.h"
#include "model/core/Compression.h"
#include "model/core/ImageIO.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"
#include "model/objects/WinBitmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>
#include <functional>
#include <numeric>
#include <stdexcept>

namespace {
constexpr int32_t MaxAnimationSide = 32767;

// What a figure record needs to know of its type.
struct TTypeShape {
    uint16_t Segments = 0;
    bool HasObjects = false; // images or text, so a Flipped byte is stored
};

TTypeShape ShapeOf(const TFigureType& AType) {
    return {AType.NumSegments(), !AType.SegImages.empty() || !AType.Text.empty()};
}

std::vector<float> ReadSegmentLengths(TStreamReader& AStream, uint16_t ACount) {
    AStream.CheckCount(ACount, 4, MaxSegments, "figure segment");
    std::vector<float> Lengths(ACount);
    for (float& L : Lengths)
        L = AStream.ReadFiniteSingle();
    return Lengths;
}

TFigureRecord ReadFigureRecord(TStreamReader& AStream, const std::vector<TTypeShape>& ATypes) {
    TFigureRecord R;
    R.ID = AStream.ReadInt32();
    R.Type = AStream.ReadUInt16();
    if (R.Type == 0 || R.Type >= ATypes.size())
        throw EStreamError("Invalid figure type in file");
    const TTypeShape& Shape = ATypes[R.Type];
    const uint16_t N = Shape.Segments;
    R.Scale = AStream.ReadFiniteSingle();
    R.Color = AStream.ReadUInt32();
    R.Transparency = AStream.ReadUInt8();
    if (Shape.HasObjects)
        R.Flipped = AStream.ReadBoolean();
    AStream.CheckCount(N, 8, MaxSegments, "figure segment");
    R.Angles.resize(N);
    for (double& A : R.Angles)
        A = AStream.ReadFiniteDouble();
    R.Origin = AStream.ReadFinitePointF();
    if (AStream.ReadUInt16() != 0)
        R.Lengths = ReadSegmentLengths(AStream, N);
    if (AStream.ReadUInt16() != 0) {
        AStream.CheckCount(N, 8, MaxSegments, "figure segment");
        R.Bends.resize(N);
        for (double& B : R.Bends)
            B = AStream.ReadFiniteDouble();
    }
    R.Attached = AStream.ReadBoolean();
    if (R.Attached) {
        R.ParentFigure = AStream.ReadUInt16();
        R.ParentVertex = AStream.ReadUInt16();
    }
    return R;
}

// Joins must name another figure of the frame and one of its vertices, and form no cycle.
// Every parent is checked before any chain of joins is followed through it.
void CheckJoins(const TFrameRecord& AFrame, const std::vector<TTypeShape>& ATypes) {
    const std::size_t N = AFrame.Figures.size();
    for (std::size_t I = 0; I < N; ++I) {
        const TFigureRecord& R = AFrame.Figures[I];
        if (!R.Attached)
            continue;
        if (R.ParentFigure >= N || R.ParentFigure == I)
            throw EStreamError("Invalid join in file");
        const uint16_t ParentType = AFrame.Figures[R.ParentFigure].Type;
        if (ParentType >= ATypes.size() || R.ParentVertex > ATypes[ParentType].Segments)
            throw EStreamError("Invalid join in file");
    }
    for (std::size_t I = 0; I < N; ++I) {
        std::size_t Up = I, Steps = 0;
        while (AFrame.Figures[Up].Attached && Steps++ <= N)
            Up = AFrame.Figures[Up].ParentFigure;
        if (Steps > N)
            throw EStreamError("Figures joined in a circle in file");
    }
}

// A frame's drawing order: a permutation of its figures.
std::vector<uint16_t> ReadDrawOrder(TStreamReader& AStream, std::size_t ACount) {
    std::vector<uint16_t> Order(ACount);
    std::vector<bool> Seen(ACount, false);
    for (uint16_t& D : Order) {
        D = AStream.ReadUInt16();
        if (D >= ACount || Seen[D])
            throw EStreamError("Invalid drawing order in file");
        Seen[D] = true;
    }
    return Order;
}

TFrameRecord ReadFrameRecord(TStreamReader& AStream, const std::vector<TTypeShape>& ATypes,
                             uint16_t ABackgrounds) {
    TFrameRecord F;
    F.FrameTween = AStream.ReadUInt16();
    F.BackgroundRatio = AStream.ReadUInt8();
    F.Background = AStream.ReadUInt16();
    if (F.BackgroundRatio != 0)
        F.Background2 = AStream.ReadUInt16();
    if (F.Background >= ABackgrounds || F.Background2 >= ABackgrounds)
        throw EStreamError("Invalid background in file");
    const int64_t Count = AStream.CheckCount(AStream.ReadUInt16(), 27, 0xFFFE, "figure");
    F.Figures.reserve(std::size_t(Count));
    for (int64_t I = 0; I < Count; ++I)
        F.Figures.push_back(ReadFigureRecord(AStream, ATypes));
    F.DrawOrder = ReadDrawOrder(AStream, F.Figures.size());
    F.Camera = ReadCamera(AStream);
    CheckJoins(F, ATypes);
    return F;
}

void BuildFigure(TFigure& AFigure, const TFigureRecord& R) {
    AFigure.SetFigType(R.Type);
    const TFigureType& Type = AFigure.Type();
    AFigure.SetScale(R.Scale);
    AFigure.SetFigureColor(R.Color, R.Transparency, true, true);
    AFigure.Flipped = R.Flipped;
    for (uint16_t S = 0; S < Type.NumSegments(); ++S) {
        TFigSegment& Pose = AFigure.FigSegments[S];
        Pose.Length = R.Lengths.empty() ? Type.Segments[S].Len : R.Lengths[S];
        Pose.Bend = R.Bends.empty() ? Type.Segments[S].Bend : R.Bends[S];
        if (std::abs(R.Angles[S]) > 100)
            AFigure.SetRelativeAngle(S, Type.GetRelativeAngle(S));
        else
            Pose.Angle = WrapAngle(std::fmod(R.Angles[S], 2 * Pi));
    }
    // The counters are worked out afresh, whatever the file said.
    AFigure.NumSegVarLen = 0;
    AFigure.NumSegVarBend = 0;
    for (uint16_t S = 0; S < Type.NumSegments(); ++S) {
        AFigure.NumSegVarLen += !SameSingle(AFigure.FigSegments[S].Length, Type.Segments[S].Len);
        AFigure.NumSegVarBend += !SameDouble(AFigure.FigSegments[S].Bend, Type.Segments[S].Bend);
    }
    AFigure.Attachment = {R.Attached, R.ParentFigure, R.ParentVertex};
    AFigure.ID = R.ID;
    AFigure.CalcPointsFromAngles(R.Origin);
    AFigure.ComputeExtent(false);
}

// Registry indexes as a file numbers them: the same, or, when only part of the
// animation is written, renumbered over the types and backgrounds it uses.
struct TIndexMaps {
    std::vector<uint16_t> Types;       // empty: the same
    std::vector<uint16_t> Backgrounds; // empty: the same
    uint16_t Type(uint16_t AIndex) const { return Types.empty() ? AIndex : Types[AIndex]; }
    uint16_t Background(uint16_t AIndex) const { return Backgrounds.empty() ? AIndex : Backgrounds[AIndex]; }
};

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
        AStream.WriteUInt16(AFigure.Attachment.Figure);
        AStream.WriteUInt16(AFigure.Attachment.Vertex);
    }
}

void WriteFrameRecord(TStreamWriter& AStream, const TFigures& AFrame, const TIndexMaps& AMaps = {}) {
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

} // namespace

namespace {
void ReadAnimationSize(TLoadedAnimation& A, TStreamReader& AStream) {
    A.AnimWidth = AStream.ReadInt32();
    A.AnimHeight = AStream.ReadInt32();
    if (A.AnimWidth < 1 || A.AnimHeight < 1 || A.AnimWidth > MaxAnimationSide ||
        A.AnimHeight > MaxAnimationSide)
        throw EStreamError("Invalid animation size in file");
}

TLoadedAnimation ReadAnimationV5(TStreamReader& AStream, int AVersion) {
    TLoadedAnimation A;
    A.Version = AVersion;
    ReadAnimationSize(A, AStream);
    const uint16_t Backgrounds = AStream.ReadUInt16();
    AStream.CheckCount(std::max(int(Backgrounds) - 1, 0), 5, 0xFFFD, "background");
    for (int I = 1; I < Backgrounds; ++I) {
        auto Image = std::make_unique<TImageGeneral>();
        LoadFromStream(*Image, AStream, A.AnimWidth, A.AnimHeight);
        A.Backgrounds.push_back(std::move(Image));
        A.BackgroundNames << AStream.ReadShortString();
    }
    const uint16_t Types = AStream.ReadUInt16();
    AStream.CheckCount(std::max(int(Types) - 2, 0), 22, NoIndex - 3, "figure type");
    std::vector<TTypeShape> Shapes{ShapeOf(FigureTypes()[0]), ShapeOf(FigureTypes()[1])};
    for (int I = 2; I < Types; ++I) {
        auto Type = std::make_unique<TFigureType>();
        LoadFromStream(*Type, AStream);
        Shapes.push_back(ShapeOf(*Type));
        A.FigureTypes.push_back(std::move(Type));
        A.FigureTypeNames << AStream.ReadShortString();
    }
    const int64_t Frames = AStream.CheckCount(AStream.ReadInt32(), 8, MaxFrames, "frame");
    A.Frames.reserve(std::size_t(Frames));
    for (int64_t F = 0; F < Frames; ++F)
        A.Frames.push_back(ReadFrameRecord(AStream, Shapes, std::max<uint16_t>(Backgrounds, 1)));
    A.FrameRate = AStream.ReadInt32();
    if (AStream.Remaining() > 0)
        A.TweenLinear = AStream.ReadBoolean();
    return A;
}

// Older layouts: figures and frames of versions 2 to 4.
struct TOldReader {
    TStreamReader& Stream;
    int Version;
    std::vector<TTypeShape> Shapes;
    int32_t NextID = 0;

    TFigureRecord Figure() {
        TFigureRecord R;
        R.ID = Version >= 4 ? Stream.ReadInt32() : ++NextID;
        R.Type = Version >= 4 ? Stream.ReadUInt16() : Stream.ReadUInt8();
        if (R.Type >= Shapes.size())
            throw EStreamError("Invalid figure type in file");
        const TTypeShape& Shape = Shapes[R.Type];
        R.Scale = Stream.ReadFiniteSingle();
        const int32_t Color = Stream.ReadInt32();
        R.Color = SetColorTag(uint32_t(std::max(Color, 0)), 255);
        R.Transparency = Version >= 4 ? Stream.ReadUInt8() : 0;
        if (Shape.HasObjects)
            R.Flipped = Stream.ReadBoolean();
        Stream.CheckCount(Shape.Segments, 8, MaxSegments, "figure segment");
        R.Angles.resize(Shape.Segments);
        for (double& A : R.Angles)
            A = Stream.ReadFiniteDouble();
        R.Origin = Stream.ReadFinitePointF();
        if (Version >= 4) {
            if (Stream.ReadUInt8() != 0)
                R.Lengths = ReadSegmentLengths(Stream, Shape.Segments);
            R.Attached = Stream.ReadBoolean();
            if (R.Attached) {
                R.ParentFigure = Stream.ReadUInt16();
                R.ParentVertex = Stream.ReadUInt8();
            }
        }
        return R;
    }

    TFrameRecord Frame(uint16_t ABackgrounds) {
        TFrameRecord F;
        int Count = 0;
        if (Version >= 3) {
            F.FrameTween = Stream.ReadUInt16();
            F.Background = Stream.ReadUInt8();
            if (F.Background >= ABackgrounds)
                throw EStreamError("Invalid background in file");
            Count = Version >= 4 ? Stream.ReadUInt16() : Stream.ReadUInt8();
        } else {
            Count = Stream.ReadUInt8();
        }
        Stream.CheckCount(Count, 14, 0xFFFE, "figure");
        for (int I = 0; I < Count; ++I)
            F.Figures.push_back(Figure());
        if (Version >= 4) {
            F.DrawOrder = ReadDrawOrder(Stream, F.Figures.size());
        } else {
            F.DrawOrder.resize(F.Figures.size());
            std::iota(F.DrawOrder.begin(), F.DrawOrder.end(), uint16_t(0));
        }
        return F;
    }
};

// In old files a frame's count is how many ticks it is held, without in-betweens:
// a frame held T > 1 ticks becomes itself for T - 1 and a still copy for 1.
void SplitHeldFrames(std::vector<TFrameRecord>& AFrames) {
    std::vector<TFrameRecord> Result;
    Result.reserve(AFrames.size());
    for (TFrameRecord& Frame : AFrames) {
        const uint16_t Ticks = Frame.FrameTween;
        if (Ticks > 1 && Result.size() + 2 <= std::size_t(MaxFrames)) {
            Frame.FrameTween = uint16_t(Ticks - 1);
            Result.push_back(Frame);
            Frame.FrameTween = 1;
        }
        Result.push_back(std::move(Frame));
    }
    AFrames = std::move(Result);
}

int32_t RateFromInterval(int32_t AInterval, int32_t AFallback) {
    // Halves round to even, as the earlier edition rounded.
    return AInterval > 0 ? std::max<int32_t>(1, int32_t(std::nearbyint(1000.0 / AInterval))) : AFallback;
}

QImage DecodeOrThrow(const QByteArray& ABytes) {
    try {
        return DecodeImage(ABytes);
    } catch (const std::exception& E) {
        throw EStreamError(E.what());
    }
}

// A background of an old file: a self-delimiting BMP, or a JPEG after its end offset.
void ReadOldImage(TImageGeneral& AImage, TStreamReader& AStream, bool AIsBmp) {
    if (AIsBmp) {
        AImage.SetFormat(TImageFormat::ifBMP);
        try {
            AImage.SetBitmap(ReadEmbeddedBmp(AStream));
        } catch (const EImageError& E) {
            throw EStreamError(E.what());
        }
        AImage.HasTransparency = false;
        return;
    }
    const QByteArray Bytes = AStream.ReadBytesTo(AStream.ReadInt64());
    AImage.SetFormat(TImageFormat::ifJPG);
    AImage.SetBitmap(DecodeOrThrow(Bytes));
    AImage.JPeg = Bytes;
    AImage.HasTransparency = false;
}

TLoadedAnimation ReadAnimationOld(TStreamReader& AStream, int AVersion) {
    TLoadedAnimation A;
    A.Version = AVersion;
    ReadAnimationSize(A, AStream);
    const uint8_t Backgrounds = AStream.ReadUInt8();
    for (int I = 1; I < Backgrounds; ++I) {
        auto Image = std::make_unique<TImageGeneral>();
        ReadOldImage(*Image, AStream, AStream.ReadUInt8() == 0);
        A.Backgrounds.push_back(std::move(Image));
        A.BackgroundNames << AStream.ReadShortString();
    }
    const int Types = AVersion >= 4 ? AStream.ReadUInt16() : AStream.ReadUInt8();
    TOldReader Reader{AStream, AVersion, {ShapeOf(FigureTypes()[0]), ShapeOf(FigureTypes()[1])}};
    AStream.CheckCount(std::max(Types - 2, 0), 25, NoIndex - 3, "figure type");
    for (int I = 2; I < Types; ++I) {
        auto Type = std::make_unique<TFigureType>();
        LoadFromStreamOld(*Type, AStream, AVersion == 3);
        Reader.Shapes.push_back(ShapeOf(*Type));
        A.FigureTypes.push_back(std::move(Type));
        A.FigureTypeNames << AStream.ReadShortString();
    }
    const int64_t Frames = AStream.CheckCount(AStream.ReadInt32(), 4, MaxFrames, "frame");
    for (int64_t F = 0; F < Frames; ++F) {
        A.Frames.push_back(Reader.Frame(std::max<uint16_t>(Backgrounds, 1)));
        CheckJoins(A.Frames.back(), Reader.Shapes);
        for (TFigureRecord& R : A.Frames.back().Figures)
            if (R.Type == 0)
                throw EStreamError("Invalid figure type in file");
    }
    SplitHeldFrames(A.Frames);
    A.FrameRate = RateFromInterval(AStream.ReadInt32(), Document().FrameRate);
    return A;
}

// The stick figure of the earliest edition, which its files call type 1.
std::unique_ptr<TFigureType> MakeDefault2Type() {
    auto Type = std::make_unique<TFigureType>();
    struct TPart {
        uint16_t Anchor;
        float Len;
        double Angle;
        TSegmentKind Kind;
    };
    const TPart Parts[] = {{0, 60, 3 * Pi / 2, TSegmentKind::line}, {1, 36, 3 * Pi / 2, TSegmentKind::circle},
                           {1, 40, 3 * Pi / 4, TSegmentKind::line}, {1, 40, Pi / 4, TSegmentKind::line},
                           {3, 40, 2 * Pi / 3, TSegmentKind::line}, {4, 40, Pi / 3, TSegmentKind::line},
                           {0, 50, 5 * Pi / 8, TSegmentKind::line}, {0, 50, 3 * Pi / 8, TSegmentKind::line},
                           {7, 50, 5 * Pi / 8, TSegmentKind::line}, {8, 50, 3 * Pi / 8, TSegmentKind::line}};
    for (const TPart& P : Parts)
        Type->AddSegment(P.Anchor, P.Len, 7, P.Angle, P.Kind, false, 0, 0, 0);
    Type->IsSingleColor = true;
    return Type;
}

TLoadedAnimation ReadAnimationV2(TStreamReader& AStream) {
    TLoadedAnimation A;
    A.Version = 2;
    const bool HasBackground = AStream.ReadUInt8() != 0;
    ReadAnimationSize(A, AStream);
    if (HasBackground) {
        const bool Jpeg = AStream.ReadUInt8() == 1;
        auto Image = std::make_unique<TImageGeneral>();
        ReadOldImage(*Image, AStream, !Jpeg);
        A.Backgrounds.push_back(std::move(Image));
        A.BackgroundNames << MultiLang().GetStr(TPhraseType::MBackground) + (Jpeg ? "1.jpg" : "1.bmp");
    }
    const int Types = AStream.ReadUInt8();
    TOldReader Reader{AStream, 2, {ShapeOf(FigureTypes()[0])}};
    auto Default2 = MakeDefault2Type();
    // In these files type 1 is the earliest stick figure, appended after the file's own types.
    Reader.Shapes.push_back(ShapeOf(*Default2));
    for (int I = 2; I < Types; ++I) {
        auto Type = std::make_unique<TFigureType>();
        LoadFromStreamOld(*Type, AStream, false);
        Reader.Shapes.push_back(ShapeOf(*Type));
        A.FigureTypes.push_back(std::move(Type));
        A.FigureTypeNames << AStream.ReadShortString();
    }
    const uint16_t Default2Index = uint16_t(2 + A.FigureTypes.size());
    bool Default2Used = false;
    const int64_t Frames = AStream.CheckCount(AStream.ReadInt32(), 1, MaxFrames, "frame");
    for (int64_t F = 0; F < Frames; ++F) {
        TFrameRecord Frame = Reader.Frame(1);
        Frame.FrameTween = 1;
        Frame.Background = HasBackground ? 1 : 0;
        std::erase_if(Frame.Figures, [](const TFigureRecord& R) { return R.Type == 0; });
        Frame.DrawOrder.resize(Frame.Figures.size());
        for (std::size_t I = 0; I < Frame.Figures.size(); ++I) {
            TFigureRecord& R = Frame.Figures[I];
            Frame.DrawOrder[I] = uint16_t(I);
            R.Scale = std::min(R.Scale, 1000.0f);
            if (R.Type == 1) {
                R.Type = Default2Index;
                Default2Used = true;
            }
        }
        A.Frames.push_back(std::move(Frame));
    }
    if (Default2Used) {
        A.FigureTypes.push_back(std::move(Default2));
        A.FigureTypeNames << QStringLiteral("Default 2");
    }
    A.FrameRate = 13;
    return A;
}
} // namespace

TLoadedAnimation ReadAnimationPayload(TStreamReader& AStream, int AVersion) {
    switch (AVersion) {
    case 5:
        return ReadAnimationV5(AStream, AVersion);
    case 3:
    case 4:
        return ReadAnimationOld(AStream, AVersion);
    case 2:
        return ReadAnimationV2(AStream);
    default:
        throw EStreamError("Unsupported version");
    }
}

namespace {
// Everything but the frames: the document's settings and the registries.
void ApplyHeader(TLoadedAnimation& A) {
    TDocument& Doc = Document();
    const bool KeepTween = Doc.TweenLinear;
    Doc.Reset();
    Doc.AnimWidth = A.AnimWidth;
    Doc.AnimHeight = A.AnimHeight;
    Doc.FrameRate = A.FrameRate > 0 ? A.FrameRate : 13;
    Doc.TweenLinear = A.TweenLinear.value_or(KeepTween);
    for (std::size_t I = 0; I < A.Backgrounds.size(); ++I)
        Backgrounds().Add(std::move(A.Backgrounds[I]), A.BackgroundNames.value(qsizetype(I)));
    for (std::size_t I = 0; I < A.FigureTypes.size(); ++I)
        FigureTypes().Add(std::move(A.FigureTypes[I]), A.FigureTypeNames.value(qsizetype(I)));
}

// Poses a frame from its record, which is used up: it is let go, so that the
// stored and the built animation are not both held.
void BuildFrame(TFigures& AFrame, TFrameRecord& R) {
    AFrame.SetNumFigures(uint16_t(R.Figures.size()));
    for (std::size_t I = 0; I < R.Figures.size(); ++I)
        BuildFigure(AFrame.Figures[I], R.Figures[I]);
    AFrame.SetDrawOrder(R.DrawOrder);
    AFrame.PopulateAttachments(0);
    AFrame.SortByID();
    AFrame.SelectNone();
    AFrame.SetFrameTween(R.FrameTween);
    AFrame.SetBackground(R.Background);
    AFrame.SetBackground2(R.Background2);
    AFrame.SetBackgroundRatio(R.BackgroundRatio);
    AFrame.Camera = R.Camera;
    // A joined child sits on its parent's vertex.
    for (uint16_t I = 0; I < AFrame.NumFigures(); ++I)
        if (!AFrame.Figures[I].Attachment.Attached)
            AFrame.PositionAttachedFigure(I);
    R = TFrameRecord();
}

// Writes the header with the backgrounds and figure types given by registry
// index (from 1 and 2 on), or with all of them.
void WriteHeaderV5(TStreamWriter& AStream, const TIndexMaps& AMaps = {}) {
    const TDocument& Doc = Document();
    AStream.WriteUInt8(5);
    AStream.WriteInt32(Doc.AnimWidth);
    AStream.WriteInt32(Doc.AnimHeight);
    const auto Written = [](const std::vector<uint16_t>& AMap, uint16_t ACount, uint16_t AFirst) {
        std::vector<uint16_t> Indexes;
        for (uint16_t I = AFirst; I < ACount; ++I)
            if (AMap.empty() || AMap[I] != 0)
                Indexes.push_back(I);
        return Indexes;
    };
    const std::vector<uint16_t> Backs = Written(AMaps.Backgrounds, NumBackgrounds(), 1);
    AStream.WriteUInt16(uint16_t(1 + Backs.size()));
    for (const uint16_t I : Backs) {
        SaveToStream(Backgrounds()[I], AStream);
        AStream.WriteShortString(Backgrounds().Name(I));
    }
    const std::vector<uint16_t> Types = Written(AMaps.Types, NumFigureTypes(), 2);
    AStream.WriteUInt16(uint16_t(2 + Types.size()));
    for (const uint16_t I : Types) {
        SaveToStream(FigureTypes()[I], AStream);
        AStream.WriteShortString(FigureTypes().Name(I));
    }
}

void WriteTrailerV5(TStreamWriter& AStream) {
    AStream.WriteInt32(Document().FrameRate);
    AStream.WriteBoolean(Document().TweenLinear);
}

// Figure IDs this high are renumbered across the whole animation when it is opened.
bool NeedsCompactIDs(const TLoadedAnimation& A) {
    for (const TFrameRecord& F : A.Frames)
        for (const TFigureRecord& R : F.Figures)
            if (R.ID > 0x3FFFFFFF)
                return true;
    return false;
}
} // namespace

void ApplyLoadedAnimation(TLoadedAnimation&& A) {
    ApplyHeader(A);
    TDocument& Doc = Document();
    Doc.SetNumFrames(int32_t(A.Frames.size()));
    for (std::size_t F = 0; F < A.Frames.size(); ++F) {
        for (const TFigureRecord& R : A.Frames[F].Figures)
            Doc.LastFigureID = std::max(Doc.LastFigureID, R.ID);
        BuildFrame(*Doc.Frames[F], A.Frames[F]);
    }
    LinkAllFrames();
    if (Doc.LastFigureID > 0x3FFFFFFF)
        CompactFigureIDs();
}

void WriteAnimationV5(TStreamWriter& AStream) {
    const TDocument& Doc = Document();
    WriteHeaderV5(AStream);
    AStream.WriteInt32(Doc.NumFrames());
    for (const auto& Frame : Doc.Frames)
        WriteFrameRecord(AStream, *Frame);
    WriteTrailerV5(AStream);
}

void WriteSelectedFrames(TStreamWriter& AStream, const std::vector<int32_t>& AFrames) {
    const TDocument& Doc = Document();
    // Only the types and backgrounds the frames use go in, numbered in registry order.
    TIndexMaps Maps;
    Maps.Types.assign(NumFigureTypes(), 0);
    Maps.Backgrounds.assign(NumBackgrounds(), 0);
    Maps.Types[1] = 1;
    for (const int32_t F : AFrames) {
        const TFigures& Frame = *Doc.Frames.at(std::size_t(F));
        Maps.Backgrounds[Frame.Background()] = 1;
        if (Frame.BackgroundRatio() != 0)
            Maps.Backgrounds[Frame.Background2()] = 1;
        for (const TFigure& Figure : Frame.Figures)
            Maps.Types[Figure.FigType()] = 1;
    }
    for (auto [Map, First] : {std::pair{&Maps.Types, 2}, std::pair{&Maps.Backgrounds, 1}}) {
        uint16_t Next = uint16_t(First);
        (*Map)[0] = 0;
        for (std::size_t I = std::size_t(First); I < Map->size(); ++I)
            (*Map)[I] = (*Map)[I] != 0 ? Next++ : 0;
    }
    WriteHeaderV5(AStream, Maps);
    AStream.WriteInt32(int32_t(AFrames.size()));
    for (const int32_t F : AFrames)
        WriteFrameRecord(AStream, *Doc.Frames[std::size_t(F)], Maps);
    AStream.WriteInt32(Doc.FrameRate);
}

bool WriteAnimationV4(TStreamWriter& AStream) {
    const TDocument& Doc = Document();
    bool Lost = NumBackgrounds() > 1;
    AStream.WriteUInt8(4);
    AStream.WriteInt32(Doc.AnimWidth);
    AStream.WriteInt32(Doc.AnimHeight);
    AStream.WriteUInt8(1);
    AStream.WriteUInt16(NumFigureTypes());
    for (uint16_t I = 2; I < NumFigureTypes(); ++I) {
        Lost = SaveToStreamOld(FigureTypes()[I], AStream, 121) || Lost;
        AStream.WriteShortString(FigureTypes().Name(I));
    }
    AStream.WriteInt32(Doc.NumFrames());
    for (const auto& FramePtr : Doc.Frames) {
        const TFigures& Frame = *FramePtr;
        Lost = Lost || Frame.Background() != 0 || Frame.BackgroundRatio() != 0 || !Frame.Camera.IsDefault();
        AStream.WriteUInt16(Frame.FrameTween());
        AStream.WriteUInt8(0);
        AStream.WriteUInt16(Frame.NumFigures());
        for (const TFigure& Figure : Frame.Figures) {
            const TFigureType& Type = Figure.Type();
            AStream.WriteInt32(Figure.ID);
            AStream.WriteUInt16(Figure.FigType());
            AStream.WriteSingle(Figure.Scale());
            // The earlier edition always draws a figure in one colour of its own.
            uint32_t Color = Figure.Color() & 0x00FFFFFFu;
            const uint8_t Strength = GetColorTag(Figure.Color());
            if (Strength < 128) {
                int Visible = Type.NumSegments() - 1;
                for (uint16_t S = 0; S < Type.NumSegments(); ++S)
                    if (!Type.IsSegmentInvisible(S)) {
                        Visible = S;
                        break;
                    }
                Color = Visible >= 0 ? Type.Segments[Visible].Color & 0x00FFFFFFu : 0;
            }
            Lost = Lost || (Strength != 255 && !Type.IsSingleColor);
            AStream.WriteInt32(int32_t(Color));
            AStream.WriteUInt8(Figure.Transparency());
            const uint16_t N = uint16_t(std::min<int>(Type.NumSegments(), 254));
            Lost = Lost || Type.NumSegments() > 254 || Figure.NumSegVarBend != 0;
            for (uint16_t S = 0; S < N; ++S)
                AStream.WriteDouble(Figure.FigSegments[S].Angle);
            AStream.WritePointF(Figure.FigVertices[0].Point);
            AStream.WriteUInt8(uint8_t(std::min<int>(Figure.NumSegVarLen, 254)));
            if (Figure.NumSegVarLen != 0)
                for (uint16_t S = 0; S < N; ++S)
                    AStream.WriteSingle(Figure.FigSegments[S].Length);
            AStream.WriteBoolean(Figure.Attachment.Attached);
            if (Figure.Attachment.Attached) {
                AStream.WriteUInt16(Figure.Attachment.Figure);
                AStream.WriteUInt8(uint8_t(std::min<int>(Figure.Attachment.Vertex, 254)));
                Lost = Lost || Figure.Attachment.Vertex > 254;
            }
        }
        for (const uint16_t D : Frame.DrawOrder)
            AStream.WriteUInt16(D);
    }
    AStream.WriteInt32(int32_t(std::lround(1000.0 / std::max(Doc.FrameRate, 1))));
    return Lost;
}

TAnimationLoad LoadAnimationFile(const QString& APath) {
    TAnimationLoad Result;
    QFile File(APath);
    if (!File.exists()) {
        Result.Status = TFileResult::Failure(TFileError::NotFound, Phrase(TPhraseType::MFileNotExist));
        return Result;
    }
    if (!File.open(QIODevice::ReadOnly)) {
        Result.Status = TFileResult::Failure(TFileError::CannotOpen, File.errorString());
        return Result;
    }
    // The payload is inflated into a temporary file of its own, never into memory.
    QTemporaryFile Payload(QDir(QDir::tempPath()).filePath(QStringLiteral("movra_XXXXXX.tmp")));
    if (!Payload.open()) {
        Result.Status = TFileResult::Failure(TFileError::CannotOpen, Payload.errorString());
        return Result;
    }
    QString Reason;
    if (!DecompressStream(File, Payload, DefaultInflateLimit, &Reason)) {
        Result.Status = TFileResult::Failure(TFileError::Damaged, Phrase(TPhraseType::CorruptedFile), Reason);
        return Result;
    }
    try {
        // The inflated payload is read through a mapping of its file: the pages come and go as the system
        // needs.
        const qint64 Size = Payload.size();
        const uchar* Mapped = Size > 0 ? Payload.map(0, Size) : nullptr;
        Payload.seek(0);
        TStreamReader Reader =
            Mapped ? TStreamReader(reinterpret_cast<const char*>(Mapped), Size) : TStreamReader(Payload);
        const int Version = Reader.ReadUInt8();
        if (Version < 2 || Version > 5) {
            Result.Status = TFileResult::Failure(TFileError::WrongVersion, Phrase(TPhraseType::MvxWrongVer),
                                                 QStringLiteral("version %1").arg(Version));
            return Result;
        }
        Result.Animation = ReadAnimationPayload(Reader, Version);
    } catch (const std::exception& E) {
        Result.Animation.reset();
        Result.Status = TFileResult::Failure(TFileError::Damaged, Phrase(TPhraseType::CorruptedFile),
                                             QString::fromUtf8(E.what()));
    }
    return Result;
}

namespace {
// Writes a payload to APath safely, deflated as it is written, so a long
// animation is never held twice in memory.
void WriteCompressedFile(const QString& APath, const std::function<void(TStreamWriter&)>& AWrite) {
    SafeWriteFile(APath, true, [&](QIODevice& AFile) {
        TDeflateDevice Deflater(AFile, 9);
        TStreamWriter Writer(Deflater);
        AWrite(Writer);
        Deflater.Finish();
    });
}
} // namespace

bool WriteAnimationFile(const QString& APath, bool AsV4) {
    bool Lost = false;
    WriteCompressedFile(APath, [&](TStreamWriter& AWriter) {
        if (AsV4)
            Lost = WriteAnimationV4(AWriter);
        else
            WriteAnimationV5(AWriter);
    });
    return Lost;
}

void WriteSelectedFramesFile(const QString& APath, const std::vector<int32_t>& AFrames) {
    WriteCompressedFile(APath, [&](TStreamWriter& AWriter) { WriteSelectedFrames(AWriter, AFrames); });
}

bool ConvertAnimationFile(TLoadedAnimation&& A, const QString& APath, bool AsV4) {
    if (AsV4 || NeedsCompactIDs(A)) {
        ApplyLoadedAnimation(std::move(A));
        return WriteAnimationFile(APath, AsV4);
    }
    // Each frame is posed, written and let go in turn, as the editor would save
    // it after opening the file, without ever holding the posed animation.
    ApplyHeader(A);
    WriteCompressedFile(APath, [&](TStreamWriter& AWriter) {
        WriteHeaderV5(AWriter);
        AWriter.WriteInt32(int32_t(A.Frames.size()));
        for (TFrameRecord& R : A.Frames) {
            TFigures Frame;
            BuildFrame(Frame, R);
            WriteFrameRecord(AWriter, Frame);
        }
        WriteTrailerV5(AWriter);
    });
    return false;
}

QString RemoveExtention(const QString& APath) {
    const QFileInfo Info(APath);
    const QString Name = Info.fileName();
    const int Dot = Name.lastIndexOf('.');
    if (Dot < 0)
        return APath;
    return APath.left(APath.size() - (Name.size() - Dot));
}

// The payloads of versions 2 to 4, read into the same records as version 5.

#include "animation/Document.h"
#include "files/AnimationRecordIO.h"
#include "files/StkFile.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/core/ImageIO.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/WinBitmap.h"

#include <cmath>
#include <numeric>

namespace AnimationIO {
namespace {
// Older layouts: figures and frames of versions 2 to 4.
struct TOldReader {
    TStreamReader& Stream;
    int Version;
    // The shape at each registry index, looked up by a figure's Type to know its segment count and
    // whether it stores a flip byte.
    std::vector<TTypeShape> Shapes;
    // Versions before 4 store no figure IDs. Each figure read gets the next number, 1, 2, 3,
    // counting across every frame this reader reads.
    int32_t NextID = 0;
    bool OrderRebuilt = false; // in the last frame read

    // Version 4 adds a stored ID, a 16-bit type, transparency, optional lengths and a parent link;
    // older versions store an 8-bit type and leave the rest at defaults. Bends are never read, so
    // they stay empty and mean the type's bends.
    TFigureRecord Figure() {
        TFigureRecord R;
        R.ID = Version >= 4 ? Stream.ReadInt32() : ++NextID;
        R.Type = Version >= 4 ? Stream.ReadUInt16() : Stream.ReadUInt8();
        // Type indexes Shapes, so a type the registry lacks is refused before its shape is used.
        if (R.Type >= Shapes.size())
            throw EStreamError("Invalid figure type in file");
        const TTypeShape& Shape = Shapes[R.Type];
        R.Scale = Stream.ReadFiniteSingle();
        const int32_t Color = Stream.ReadInt32();
        // A negative stored color is clamped to 0 before the tag is set.
        R.Color = SetColorTag(uint32_t(std::max(Color, 0)), 255);
        R.Transparency = Version >= 4 ? Stream.ReadUInt8() : 0;
        // Only types whose shape has objects store the flip byte; for the others the stream goes
        // straight on to the angles.
        if (Shape.HasObjects)
            R.Flipped = Stream.ReadBoolean();
        // The segment count comes from the type, not the file, and is checked before resize
        // allocates one angle per segment.
        Stream.CheckCount(Shape.Segments, 8, MaxSegments, "figure segment");
        R.Angles.resize(Shape.Segments);
        for (double& A : R.Angles)
            A = Stream.ReadFiniteDouble();
        R.Origin = Stream.ReadFinitePointF();
        if (Version >= 4) {
            // A zero byte means no lengths follow, and the type's lengths apply.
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
        // Version 3 and later store the tween, an 8-bit background checked against ABackgrounds,
        // and a figure count that is 16-bit from version 4. Version 2 stores only an 8-bit count.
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
        // Only version 4 stores a draw order, which ReadDrawOrder may rebuild and flag. Older
        // frames draw in reading order, so three figures get {0, 1, 2}, and the flag is cleared so
        // an earlier frame's rebuild is not reported again.
        if (Version >= 4) {
            F.DrawOrder = ReadDrawOrder(Stream, F.Figures.size(), OrderRebuilt);
        } else {
            OrderRebuilt = false;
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
        // For example, a frame held 3 ticks becomes a copy held 2 and a still copy held 1, while a
        // frame held 1 tick stays one frame. Splitting stops once two more frames would pass
        // MaxFrames, and later frames are then kept whole.
        if (Ticks > 1 && Result.size() + 2 <= std::size_t(MaxFrames)) {
            Frame.FrameTween = uint16_t(Ticks - 1);
            Result.push_back(Frame);
            Frame.FrameTween = 1;
        }
        // Frame was copied above, so this moves either the still copy or, when no split happened,
        // the frame unchanged.
        Result.push_back(std::move(Frame));
    }
    AFrames = std::move(Result);
}

int32_t RateFromInterval(int32_t AInterval, int32_t AFallback) {
    // Halves round to even, as the earlier edition rounded.
    return AInterval > 0 ? std::max<int32_t>(1, int32_t(std::nearbyint(1000.0 / AInterval))) : AFallback;
}

// Any std::exception from decoding becomes EStreamError, the type the readers throw for damaged
// data.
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
            // The BMP's own header gives its length, so no size is read before it.
            AImage.SetBitmap(ReadEmbeddedBmp(AStream));
        } catch (const EImageError& E) {
            throw EStreamError(E.what());
        }
        AImage.HasTransparency = false;
        return;
    }
    // The int64 read is a position in the stream, and the bytes up to that position form the
    // image.
    const QByteArray Bytes = AStream.ReadBytesTo(AStream.ReadInt64());
    AImage.SetFormat(TImageFormat::ifJPG);
    AImage.SetBitmap(DecodeOrThrow(Bytes));
    // Both the decoded bitmap and the undecoded bytes are kept.
    AImage.JPeg = Bytes;
    AImage.HasTransparency = false;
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
    // Each Anchor names a vertex made by an earlier part, so the parts must stay in this order;
    // angles are in radians.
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
} // namespace

void ReadOldFigureTypes(TStreamReader& AStream, int AVersion,
                        std::vector<std::unique_ptr<TFigureType>>& ATypes, QStringList& ANames,
                        std::vector<TTypeShape>& AShapes) {
    // The stored count includes the two built-in entries, so file types start at index 2, and a
    // count under 2 reads none. Version 4 stores the count in 16 bits, older versions in 8.
    const int Types = AVersion >= 4 ? AStream.ReadUInt16() : AStream.ReadUInt8();
    AStream.CheckCount(std::max(Types - 2, 0), 25, NoIndex - 3, "figure type");
    for (int I = 2; I < Types; ++I) {
        auto Type = std::make_unique<TFigureType>();
        // The last argument selects the version 3 layout.
        LoadFromStreamOld(*Type, AStream, AVersion == 3);
        AShapes.push_back(ShapeOf(*Type));
        ATypes.push_back(std::move(Type));
        ANames << AStream.ReadShortString();
    }
}

TFrameRecord ReadOldFrame(TStreamReader& AStream, int AVersion, const std::vector<TTypeShape>& AShapes,
                          uint16_t ABackgrounds, bool& AOrderRebuilt) {
    // A fresh reader is made for each call, with its own copy of AShapes, so NextID restarts and
    // figure IDs before version 4 count from 1 in each frame.
    TOldReader Reader{AStream, AVersion, AShapes};
    TFrameRecord Frame = Reader.Frame(ABackgrounds);
    AOrderRebuilt = Reader.OrderRebuilt;
    return Frame;
}

TLoadedAnimation ReadAnimationOld(TStreamReader& AStream, int AVersion, TEdition AEdition) {
    TLoadedAnimation A;
    A.Version = AVersion;
    ReadAnimationSize(A, AStream);
    // The count includes entry 0, which has no image, so images are read for entries 1 on. Each
    // image starts with a byte: 0 for BMP, anything else for JPEG.
    const uint8_t Backgrounds = AStream.ReadUInt8();
    for (int I = 1; I < Backgrounds; ++I) {
        auto Image = std::make_unique<TImageGeneral>();
        ReadOldImage(*Image, AStream, AStream.ReadUInt8() == 0);
        A.Backgrounds.push_back(std::move(Image));
        A.BackgroundNames << AStream.ReadShortString();
    }
    // The reader starts with the built-in shapes, and ReadOldFigureTypes appends the file's, so
    // figure types index Reader.Shapes the same way they will index the registry.
    TOldReader Reader{AStream, AVersion, BuiltInShapes()};
    ReadOldFigureTypes(AStream, AVersion, A.FigureTypes, A.FigureTypeNames, Reader.Shapes);
    const int64_t Frames = AStream.CheckCount(AStream.ReadInt32(), 4, MaxFrames, "frame");
    for (int64_t F = 0; F < Frames; ++F) {
        ReadInFrame(F, Frames, [&] {
            // The limit is at least 1, so background 0 is accepted even when the stored count is
            // 0.
            A.Frames.push_back(Reader.Frame(std::max<uint16_t>(Backgrounds, 1)));
            // Type 0 is refused in these versions, while version 2 drops such figures.
            for (TFigureRecord& R : A.Frames.back().Figures)
                if (R.Type == 0)
                    throw EStreamError("Invalid figure type in file");
            // Repairs are noted under the frame's index: a rebuilt draw order and what MendJoins
            // returns for this frame.
            NoteRepairs(A.Repairs, std::size_t(F), Reader.OrderRebuilt,
                        MendJoins(A.Frames.back(), Reader.Shapes));
        });
    }
    // Only the current edition splits held frames; the earlier edition keeps the tick counts as
    // stored.
    if (AEdition == TEdition::Current)
        SplitHeldFrames(A.Frames);
    // The play interval follows the frames. With 0 as the fallback, a zero or negative interval
    // leaves FrameRate at 0.
    A.PlayInterval = AStream.ReadInt32();
    A.FrameRate = RateFromInterval(A.PlayInterval, 0);
    return A;
}

TLoadedAnimation ReadAnimationV2(TStreamReader& AStream) {
    TLoadedAnimation A;
    A.Version = 2;
    // Version 2 stores its background flag before the size, and at most one background.
    const bool HasBackground = AStream.ReadUInt8() != 0;
    ReadAnimationSize(A, AStream);
    if (HasBackground) {
        const bool Jpeg = AStream.ReadUInt8() == 1;
        auto Image = std::make_unique<TImageGeneral>();
        ReadOldImage(*Image, AStream, !Jpeg);
        A.Backgrounds.push_back(std::move(Image));
        // Version 2 stores no name, so the image is named from the translated background word plus
        // 1.jpg or 1.bmp.
        A.BackgroundNames << MultiLang().GetStr(TPhraseType::MBackground) + (Jpeg ? "1.jpg" : "1.bmp");
    }
    const int Types = AStream.ReadUInt8();
    // Shapes start with only built-in entry 0. Default2 takes index 1 and the file's types follow
    // from 2, matching the type numbers the file uses.
    TOldReader Reader{AStream, 2, {BuiltInShapes().front()}};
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
    // The index Default2 will have once appended after the file's types: with three file types it
    // is 5.
    const uint16_t Default2Index = uint16_t(2 + A.FigureTypes.size());
    bool Default2Used = false;
    const int64_t Frames = AStream.CheckCount(AStream.ReadInt32(), 1, MaxFrames, "frame");
    for (int64_t F = 0; F < Frames; ++F) {
        // Version 2 reads no background, so the limit of 1 passed here goes unused.
        TFrameRecord Frame = ReadInFrame(F, Frames, [&] { return Reader.Frame(1); });
        Frame.FrameTween = 1;
        Frame.Background = HasBackground ? 1 : 0;
        // Figures of type 0 are dropped, and the draw order is then rebuilt as 0, 1, 2 and so on
        // over the figures left.
        std::erase_if(Frame.Figures, [](const TFigureRecord& R) { return R.Type == 0; });
        Frame.DrawOrder.resize(Frame.Figures.size());
        for (std::size_t I = 0; I < Frame.Figures.size(); ++I) {
            TFigureRecord& R = Frame.Figures[I];
            Frame.DrawOrder[I] = uint16_t(I);
            // Scales are capped at 1000.
            R.Scale = std::min(R.Scale, 1000.0f);
            if (R.Type == 1) {
                R.Type = Default2Index;
                Default2Used = true;
            }
        }
        A.Frames.push_back(std::move(Frame));
    }
    // Default2 joins the registry only when a figure uses it, which keeps its index at 2 plus the
    // file's type count.
    if (Default2Used) {
        A.FigureTypes.push_back(std::move(Default2));
        A.FigureTypeNames << QStringLiteral("Default 2");
    }
    // Version 2 stores neither rate nor interval, so 13 is used.
    A.FrameRate = 13;
    return A;
}
} // namespace AnimationIO

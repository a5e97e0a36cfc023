// The version 5 payload: backgrounds, figure types, then frames of figure records.

#include "animation/Document.h"
#include "files/AnimationRecordIO.h"
#include "files/MvxRecords.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>

namespace AnimationIO {
// Reads one figure record in the order WriteFigureRecord writes it. The segment count N comes from
// the type's shape and not from the stream, so the type has to be checked before anything that
// depends on it is read. Join targets are not checked here: MendJoins does that once the whole
// frame is read.
TFigureRecord ReadFigureRecord(TStreamReader& AStream, const std::vector<TTypeShape>& ATypes) {
    TFigureRecord R;
    R.ID = AStream.ReadInt32();
    R.Type = AStream.ReadUInt16();
    // Type 0 is the builder's slot and is refused. For example, with the 2 built-in shapes and 3
    // file types, ATypes has 5 entries and only types 1 to 4 pass.
    if (R.Type == 0 || R.Type >= ATypes.size())
        throw EStreamError("Invalid figure type in file");
    const TTypeShape& Shape = ATypes[R.Type];
    const uint16_t N = Shape.Segments;
    R.Scale = AStream.ReadFiniteSingle();
    R.Color = AStream.ReadUInt32();
    R.Transparency = AStream.ReadUInt8();
    // The Flipped byte is present only for types with images or text, so this test must agree with
    // the writer's ShapeOf test or every later field is misread.
    if (Shape.HasObjects)
        R.Flipped = AStream.ReadBoolean();
    AStream.CheckCount(N, 8, MaxSegments, "figure segment");
    R.Angles.resize(N);
    for (double& A : R.Angles)
        A = AStream.ReadFiniteDouble();
    R.Origin = AStream.ReadFinitePointF();
    // The stored count is only tested for zero. When it is non-zero, exactly N lengths follow, one
    // per segment.
    if (AStream.ReadUInt16() != 0)
        R.Lengths = ReadSegmentLengths(AStream, N);
    if (AStream.ReadUInt16() != 0) {
        AStream.CheckCount(N, 8, MaxSegments, "figure segment");
        R.Bends.resize(N);
        for (double& B : R.Bends)
            B = AStream.ReadFiniteDouble();
    }
    // ParentFigure and ParentVertex are kept as stored here, even when they are out of range.
    R.Attached = AStream.ReadBoolean();
    if (R.Attached) {
        R.ParentFigure = AStream.ReadUInt16();
        R.ParentVertex = AStream.ReadUInt16();
    }
    return R;
}

// The default type takes index 0 and the stick figure index 1, so types read from a file start at
// index 2, the same numbering the writers use.
std::vector<TTypeShape> BuiltInShapes() {
    // The builder's slot, never used by a figure, and the stock figure.
    TFigureType Stick;
    CreateStickmanType(Stick);
    return {ShapeOf(TFigureType()), ShapeOf(Stick)};
}

// Shapes are appended in the same order as the types, so when AShapes starts as BuiltInShapes,
// AShapes[2 + I] describes the I-th type read.
void ReadFigureTypes(TStreamReader& AStream, int ACount, std::vector<std::unique_ptr<TFigureType>>& ATypes,
                     QStringList& ANames, std::vector<TTypeShape>& AShapes) {
    AStream.CheckCount(ACount, 22, NoIndex - 3, "figure type");
    for (int I = 0; I < ACount; ++I) {
        auto Type = std::make_unique<TFigureType>();
        LoadFromStream(*Type, AStream);
        AShapes.push_back(ShapeOf(*Type));
        ATypes.push_back(std::move(Type));
        ANames << AStream.ReadShortString();
    }
}

namespace {
// A.Frames.size() is this frame's index from 0, because the frame is appended only after this
// returns.
TFrameRecord ReadFrameRecord(TStreamReader& AStream, const std::vector<TTypeShape>& ATypes,
                             uint16_t ABackgrounds, TLoadedAnimation& A) {
    TFrameRecord F;
    F.FrameTween = AStream.ReadUInt16();
    F.BackgroundRatio = AStream.ReadUInt8();
    F.Background = AStream.ReadUInt16();
    // Only a blended frame, with a non-zero ratio, stores a second background.
    if (F.BackgroundRatio != 0)
        F.Background2 = AStream.ReadUInt16();
    // ABackgrounds counts entry 0, so a header count of 4 (three stored pictures) accepts indexes
    // 0 to 3.
    if (F.Background >= ABackgrounds || F.Background2 >= ABackgrounds)
        throw EStreamError("Invalid background in file");
    const int64_t Count = AStream.CheckCount(AStream.ReadUInt16(), 27, 0xFFFE, "figure");
    F.Figures.reserve(std::size_t(Count));
    for (int64_t I = 0; I < Count; ++I)
        F.Figures.push_back(ReadFigureRecord(AStream, ATypes));
    bool OrderRebuilt = false;
    // A damaged order is rebuilt instead of refusing the file, and OrderRebuilt carries that fact
    // on to NoteRepairs.
    F.DrawOrder = ReadDrawOrder(AStream, F.Figures.size(), OrderRebuilt);
    F.Camera = ReadCamera(AStream);
    NoteRepairs(A.Repairs, A.Frames.size(), OrderRebuilt, MendJoins(F, ATypes));
    return F;
}
} // namespace

TLoadedAnimation ReadAnimationV5(TStreamReader& AStream, int AVersion) {
    TLoadedAnimation A;
    A.Version = AVersion;
    ReadAnimationSize(A, AStream);
    const uint16_t Backgrounds = AStream.ReadUInt16();
    // The stored count includes entry 0, which is not in the stream, so 3 means two pictures
    // follow. That is also why the loop below starts at 1.
    AStream.CheckCount(std::max(int(Backgrounds) - 1, 0), 5, 0xFFFD, "background");
    for (int I = 1; I < Backgrounds; ++I) {
        auto Image = std::make_unique<TImageGeneral>();
        LoadFromStream(*Image, AStream, A.AnimWidth, A.AnimHeight);
        A.Backgrounds.push_back(std::move(Image));
        A.BackgroundNames << AStream.ReadShortString();
    }
    std::vector<TTypeShape> Shapes = BuiltInShapes();
    // The stored type count includes the two built-in types, so 2 is subtracted, with a floor of
    // 0. Shapes then lists the built-ins followed by each file type, in the numbering the figure
    // records use.
    ReadFigureTypes(AStream, std::max(int(AStream.ReadUInt16()) - 2, 0), A.FigureTypes, A.FigureTypeNames,
                    Shapes);
    const int64_t Frames = AStream.CheckCount(AStream.ReadInt32(), 8, MaxFrames, "frame");
    A.Frames.reserve(std::size_t(Frames));
    // ReadInFrame rethrows a stream error from frame F as EFrameDamage carrying F + 1 and the
    // total.
    for (int64_t F = 0; F < Frames; ++F)
        A.Frames.push_back(ReadInFrame(F, Frames, [&] {
            // A count of 0 is raised to 1, so background 0 stays valid.
            return ReadFrameRecord(AStream, Shapes, std::max<uint16_t>(Backgrounds, 1), A);
        }));
    A.FrameRate = AStream.ReadInt32();
    // TweenLinear is optional. Frame data from WriteSelectedFrames ends after the frame rate,
    // leaving it at its default.
    if (AStream.Remaining() > 0)
        A.TweenLinear = AStream.ReadBoolean();
    return A;
}
} // namespace AnimationIO

/*
 * Collects each figure's pose over the played frames into channels and writes them as Lottie
 * layers. Frame, called for each played frame in order, finds or makes a TFigureLayer per figure
 * id and type, and grows FOrder, the stacking of every figure seen so far, bottom first. A figure
 * none of whose key frames is see-through becomes a rig: a root layer for origin and scale, and
 * one layer per segment following the segment below it, with shapes kept in each segment's own
 * space. Other figures are baked, their shapes keyed in the animation's coordinates. Layers walks
 * FOrder from the top and hands each figure to TFigureWriter.
 */
#include "export/lottie/LottieFigures.h"

#include "export/lottie/LottieGroups.h"
#include "export/lottie/LottieShapes.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>

using namespace JsonText;

// A figure over the frames.
struct TFigureLayer {
    // Opacity reads Hidden in frames where the figure is absent. Segment tracks follow the
    // figure's own segments, and bones exist only for a rig.
    TFigureLayer(const std::vector<int64_t>& ABreaks, const TFigure& AFigure, bool ARigged)
        : ID(AFigure.ID), Type(AFigure.FigType()), Rigged(ARigged),
          Opacity(ABreaks, OpacityTolerance, NumbersJson, Hidden), X(ABreaks, PixelTolerance, NumbersJson),
          Y(ABreaks, PixelTolerance, NumbersJson), Scale(ABreaks, PixelTolerance, NumbersJson) {
        for (std::size_t S = 0; S < AFigure.FigSegments.size(); ++S) {
            Segments.emplace_back(ABreaks);
            if (Rigged)
                Bones.emplace_back(ABreaks);
        }
        for (std::size_t P = 0; P < AFigure.Type().Polygons.size(); ++P)
            Polygons.emplace_back(ABreaks);
    }
    int32_t ID;
    uint16_t Type;
    bool Rigged;
    // A rigged figure is at full opacity or hidden, the other as see-through as
    // the figure; hidden where the figure is not.
    TChannel Opacity;
    // A rig's origin and scale.
    TChannel X, Y, Scale;
    std::vector<TPlaceTracks> Bones;
    std::vector<TObjectTracks> Segments;
    std::vector<TObjectTracks> Polygons;
};

// Any key frame where this id and type has non-zero transparency marks it see-through, and such a
// figure is then baked, not rigged.
TLottieFigures::TLottieFigures(const TProject& AProject, const std::vector<int64_t>& ABreaks)
    : FProject(AProject), FBreaks(ABreaks) {
    // A figure's in-betweens are see-through only where a key frame's figure is.
    for (const auto& Frame : AProject.Doc.Frames)
        for (const TFigure& Figure : Frame->Figures)
            if (Figure.Transparency() != 0)
                FSeeThrough.insert({Figure.ID, Figure.FigType()});
}

TLottieFigures::~TLottieFigures() = default;

// ABelow is the place in FOrder just above the figure drawn before. A new figure is inserted
// there, and ABelow then moves past this figure. For example, with FOrder [A,B] and a frame
// drawing A, C, B: A gives Below 1, C is inserted at 1 giving [A,C,B] and Below 2, then B gives
// Below 3. Figures already placed keep their place.
TFigureLayer& TLottieFigures::LayerOf(const TFigure& AFigure, std::size_t& ABelow) {
    // The value is an index into FLayers, which owns the layers and only grows, so the index stays
    // valid while FOrder is reordered by inserts.
    const auto [Found, Added] = FByFigure.try_emplace({AFigure.ID, AFigure.FigType()}, FLayers.size());
    if (Added) {
        FLayers.push_back(std::make_unique<TFigureLayer>(
            FBreaks, AFigure, !FSeeThrough.contains({AFigure.ID, AFigure.FigType()})));
        // A figure that comes later goes just over the one it first comes over.
        FOrder.insert(FOrder.begin() + std::ptrdiff_t(ABelow), Found->second);
    }
    ABelow = std::size_t(std::find(FOrder.begin(), FOrder.end(), Found->second) - FOrder.begin()) + 1;
    return *FLayers[Found->second];
}

void TLottieFigures::Frame(const TFigures& APlayed, int64_t AFrame) {
    // Below restarts at the bottom in each frame, so a new figure drawn first goes under all the
    // others.
    std::size_t Below = 0;
    for (const uint16_t F : APlayed.DrawOrder) {
        const TFigure& Figure = APlayed.Figures[F];
        // A figure that fails FitsItsType gets no keys in this frame. Its opacity channel then
        // reads Hidden there.
        if (!FitsItsType(Figure))
            continue;
        const TFigureType& Type = Figure.Type();
        TFigureLayer& Layer = LayerOf(Figure, Below);
        const uint16_t Count = Type.NumSegments();
        if (!Layer.Rigged) {
            // Baked segments are recorded in animation coordinates, with an identity transform,
            // the figure's scale and its opacity.
            Layer.Opacity.Set(AFrame, OpacityValue(Figure.Transparency()));
            for (uint16_t S = 0; S < Count; ++S)
                RecordSegment(Layer.Segments[S], Figure, S, AFrame, QTransform(), Figure.Scale(),
                              OpacityValue(Figure.Transparency()).Numbers[0]);
        } else {
            // A zero or negative scale becomes 1e-4, so the root's scale track never reaches zero.
            const double Scale = std::max<double>(Figure.Scale(), 1e-4);
            const QPointF Origin = At(Figure, 0);
            Layer.Opacity.Set(AFrame, {{100}});
            Layer.X.Set(AFrame, {{Origin.x()}});
            Layer.Y.Set(AFrame, {{Origin.y()}});
            // The scale is a percentage on both axes: 1.5 gives 150,150.
            Layer.Scale.Set(AFrame, {{Scale * 100, Scale * 100}});
            for (uint16_t S = 0; S < Count; ++S) {
                const TSegment& T = Type.Segments[S];
                const int Parent = Type.SegmentBelow(S);
                const double Angle = Figure.FigSegments[S].Angle;
                // A segment with no parent (-1) hangs from the figure's origin at angle 0.
                const double Base = Parent < 0 ? 0 : Figure.FigSegments[Parent].Angle;
                const QPointF From = Parent < 0 ? Origin : At(Figure, Type.Segments[Parent].Anchor);
                // The bone's place is its anchor seen from the parent's anchor, turned by the
                // parent's angle and scaled. Its turn is the angle difference converted to
                // degrees, so each layer keys only its motion relative to its parent.
                const QPointF Place = SegmentSpace(From, Base, Scale).map(At(Figure, T.Anchor));
                Layer.Bones[S].Set(AFrame, Place, Degrees(Angle - Base));
                // Rig shapes are recorded in the segment's own space at scale 1 and full opacity,
                // because the bone and root layers carry the place, turn, scale and visibility.
                RecordSegment(Layer.Segments[S], Figure, S, AFrame,
                              SegmentSpace(At(Figure, T.Anchor), Angle, Scale), 1, 100);
            }
        }
        // Polygons with fewer than three vertices are not recorded, for rigs and baked figures
        // alike.
        for (uint16_t P = 0; P < Layer.Polygons.size(); ++P)
            if (Type.Polygons[P].NumVertices() >= 3)
                RecordPolygon(Layer.Polygons[P], Figure, P, AFrame);
    }
}

namespace {

// Writes the layers of figures, the top one first, numbering them on.
struct TLayerList {
    // The count of frames that every channel's JSON runs through.
    int64_t Frames;
    // What the layers that follow no other layer follow.
    int Parent;
    // Refers to the caller's counter, so numbering carries on across figures and back to the
    // caller.
    int& NextIndex;
    TLottieAssets& Assets;
    std::vector<TJson> Layers;
};

// One figure's objects, the top one first, then their outlines beneath them all.
class TFigureWriter {
public:
    // FOpacity is read once here; each layer of the figure reuses the same opacity JSON.
    TFigureWriter(TFigureLayer& AFigure, const TFigureType& AType, TLayerList& AList)
        : FFigure(AFigure), FType(AType), FList(AList), FName(QStringLiteral("figure %1").arg(AFigure.ID)),
          FOpacity(AFigure.Opacity.Json(AList.Frames)) {}

    // The figure as one layer, parted where a picture lies between its shapes.
    void WriteBaked() {
        // Shapes gather into one layer until a picture segment comes. The shapes above it are then
        // flushed as their own layer before the picture, which keeps draw order in the top-first
        // list.
        std::vector<TJson> Shapes;
        const auto Flush = [&] {
            if (!Shapes.empty())
                Add({FList.NextIndex++, FList.Parent, FName, LayerTransform(FOpacity), std::move(Shapes)});
            Shapes.clear();
        };
        ForEachObject([&](TObjectRef AObject, bool AOutline) {
            // Outlines are never pictures, so only fill passes ask PictureOf.
            if (const TJson Picture = AOutline ? TJson() : PictureOf(AObject, FList.Parent);
                !Picture.isEmpty()) {
                Flush();
                FList.Layers.push_back(Picture);
            } else if (TJson Group = GroupOf(AObject, AOutline); !Group.isEmpty()) {
                Shapes.push_back(std::move(Group));
            }
        });
        Flush();
    }

    // The figure as a rig: its origin, and a layer for each segment following
    // the one it hangs from, drawing the segment's shapes.
    void WriteRig() {
        // The root index is taken first, and segment S is given Root + 1 + S. This fixes all bone
        // numbers before any layer is written, so parents can be named ahead of time. For example,
        // NextIndex 5 with three segments gives root 5, bones 6 to 8, and NextIndex 9.
        const int Root = FList.NextIndex++;
        const auto SegmentIndex = [Root](int ASeg) { return ASeg < 0 ? Root : Root + 1 + ASeg; };
        FList.NextIndex += int(FFigure.Bones.size());
        const auto Bone = [&](uint16_t ASeg, const QString& AName, const TJson& AOpacity,
                              std::vector<TJson> AShapes) {
            TPlaceTracks& Place = FFigure.Bones[ASeg];
            Add({SegmentIndex(ASeg), SegmentIndex(FType.SegmentBelow(ASeg)), AName,
                 LayerTransform(AOpacity, SplitPosition(Place.X, Place.Y, FList.Frames),
                                Place.Turn.Json(FList.Frames)),
                 std::move(AShapes)});
        };
        // A bone with no shape layer of its own, including one whose segment is a picture, gets an
        // empty layer after the walk. This keeps the parent index that hangs from it valid.
        std::vector<bool> Placed(FFigure.Bones.size(), false);
        ForEachObject([&](TObjectRef AObject, bool AOutline) {
            const bool Segment = AObject.Kind == TObjectKind::segment;
            // A picture segment's layer follows its own bone index, and its bone stays unplaced.
            if (const TJson Picture = AOutline ? TJson() : PictureOf(AObject, SegmentIndex(AObject.Idx));
                !Picture.isEmpty()) {
                FList.Layers.push_back(Picture);
                return;
            }
            TJson Group = GroupOf(AObject, AOutline);
            if (Group.isEmpty())
                return;
            if (Segment && !AOutline) {
                // A segment's fill becomes the bone layer itself, at the figure's opacity.
                Bone(AObject.Idx, Part(AObject, false), FOpacity, {std::move(Group)});
                Placed[AObject.Idx] = true;
            } else {
                // Polygons lie in the animation's coordinates, outlines on their segments.
                Add({FList.NextIndex++,
                     Segment ? SegmentIndex(AObject.Idx) : FList.Parent,
                     Part(AObject, AOutline),
                     LayerTransform(FOpacity),
                     {std::move(Group)}});
            }
        });
        // Segments that draw nothing of their own still carry those hanging from them.
        for (uint16_t S = 0; S < Placed.size(); ++S)
            if (!Placed[S])
                Bone(S, FName + QStringLiteral(" segment %1").arg(S), Static("100"), {});
        // The root is added last, so it sits beneath all its segments in the list. It carries the
        // origin and scale, with no turn.
        Add({Root, FList.Parent, FName,
             LayerTransform(Static("100"), SplitPosition(FFigure.X, FFigure.Y, FList.Frames), {},
                            FFigure.Scale.Json(FList.Frames))});
    }

private:
    void Add(const TLayer& ALayer) { FList.Layers.push_back(LayerJson(ALayer, FList.Frames)); }

    template <typename TEach> void ForEachObject(const TEach& AEach) {
        // Outlines are drawn only when thick enough and not fully transparent; otherwise the
        // outline pass ends at once.
        const bool Outlined = FType.OutlineThickness > 0 && FType.OutlineTransparency < 255;
        // Fills come first, in reverse draw order so the top object leads, then all outlines,
        // which places every outline beneath the fills. Objects with an index past the recorded
        // tracks are skipped.
        for (const bool Outline : {false, true})
            for (auto It = FType.DrawOrder.rbegin(); It != FType.DrawOrder.rend() && (!Outline || Outlined);
                 ++It)
                if (It->Idx < (It->Kind == TObjectKind::segment ? FFigure.Segments : FFigure.Polygons).size())
                    AEach(*It, Outline);
    }

    TJson GroupOf(TObjectRef AObject, bool AOutline) {
        const bool Segment = AObject.Kind == TObjectKind::segment;
        TObjectTracks& Tracks = (Segment ? FFigure.Segments : FFigure.Polygons)[AObject.Idx];
        if (AOutline)
            return OutlineGroup(FType, AObject, Tracks, FList.Frames);
        return Segment ? SegmentGroup(FType.Segments[AObject.Idx], AObject.Idx, Tracks, FList.Frames)
                       : PolygonGroup(FType.Polygons[AObject.Idx], AObject.Idx, Tracks, FList.Frames);
    }

    // A picture segment's layer, numbered next; empty for other objects.
    TJson PictureOf(TObjectRef AObject, int AParent) {
        // PictureLayer returns empty for a segment that is not a picture; the index advances only
        // when a layer is made.
        if (AObject.Kind != TObjectKind::segment)
            return {};
        TJson Layer = PictureLayer(FType, AObject.Idx, FFigure.Segments[AObject.Idx], FList.NextIndex,
                                   AParent, Part(AObject, false), FList.Assets, FList.Frames);
        if (!Layer.isEmpty())
            ++FList.NextIndex;
        return Layer;
    }

    QString Part(TObjectRef AObject, bool AOutline) const {
        // For example, "figure 3 outline of segment 2" or "figure 3 polygon 0".
        return FName + QStringLiteral(" %1%2 %3")
                           .arg(AOutline ? QStringLiteral("outline of ") : QString(),
                                AObject.Kind == TObjectKind::segment ? QStringLiteral("segment")
                                                                     : QStringLiteral("polygon"))
                           .arg(AObject.Idx);
    }

    TFigureLayer& FFigure;
    const TFigureType& FType;
    TLayerList& FList;
    const QString FName;
    const TJson FOpacity;
};

} // namespace

std::vector<TJson> TLottieFigures::Layers(int64_t AFrames, int AParent, int& ANextIndex,
                                          TLottieAssets& AAssets) {
    TLayerList List{AFrames, AParent, ANextIndex, AAssets, {}};
    // FOrder is bottom first, so walking it in reverse writes the top figure first.
    for (auto It = FOrder.rbegin(); It != FOrder.rend(); ++It) {
        TFigureLayer& Figure = *FLayers[*It];
        TFigureWriter Writer(Figure, FProject.FigureTypes[Figure.Type], List);
        if (Figure.Rigged)
            Writer.WriteRig();
        else
            Writer.WriteBaked();
    }
    // The layers are moved out, and ANextIndex has already advanced through the reference in List.
    return std::move(List.Layers);
}

#include "export/lottie/LottieFigures.h"

#include "export/lottie/LottieGroups.h"
#include "export/lottie/LottieShapes.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>

using namespace JsonText;

// A figure over the frames.
struct TFigureLayer {
    TFigureLayer(const std::vector<int64_t>& ABreaks, const TFigure& AFigure, bool ARigged)
        : ID(AFigure.ID), Type(AFigure.FigType()), Rigged(ARigged),
          Opacity(ABreaks, OpacityTolerance, NumbersJson), X(ABreaks, PixelTolerance, NumbersJson),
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
    // A rigged figure is at full opacity or hidden, the other as see-through as the figure.
    TChannel Opacity;
    // A rig's origin and scale.
    TChannel X, Y, Scale;
    std::vector<TPlaceTracks> Bones;
    std::vector<TObjectTracks> Segments;
    std::vector<TObjectTracks> Polygons;
    int64_t LastSeen = -1;
};

TLottieFigures::TLottieFigures(const TProject& AProject, const std::vector<int64_t>& ABreaks)
    : FProject(AProject), FBreaks(ABreaks) {
    // A figure's in-betweens are see-through only where a key frame's figure is.
    for (const auto& Frame : AProject.Doc.Frames)
        for (const TFigure& Figure : Frame->Figures)
            if (Figure.Transparency() != 0)
                FSeeThrough.insert({Figure.ID, Figure.FigType()});
}

TLottieFigures::~TLottieFigures() = default;

TFigureLayer& TLottieFigures::LayerOf(const TFigure& AFigure, int64_t AFrame, std::size_t& ABelow) {
    const auto [Found, Added] = FByFigure.try_emplace({AFigure.ID, AFigure.FigType()}, FLayers.size());
    if (Added) {
        FLayers.push_back(std::make_unique<TFigureLayer>(
            FBreaks, AFigure, !FSeeThrough.contains({AFigure.ID, AFigure.FigType()})));
        if (AFrame > 0)
            FLayers.back()->Opacity.Set(0, {{0}});
        // A figure that comes later goes just over the one it first comes over.
        FOrder.insert(FOrder.begin() + std::ptrdiff_t(ABelow), Found->second);
    }
    ABelow = std::size_t(std::find(FOrder.begin(), FOrder.end(), Found->second) - FOrder.begin()) + 1;
    return *FLayers[Found->second];
}

void TLottieFigures::Frame(const TFigures& APlayed, int64_t AFrame) {
    std::size_t Below = 0;
    for (const uint16_t F : APlayed.DrawOrder) {
        const TFigure& Figure = APlayed.Figures[F];
        if (!FitsItsType(Figure))
            continue;
        const TFigureType& Type = Figure.Type();
        TFigureLayer& Layer = LayerOf(Figure, AFrame, Below);
        Layer.LastSeen = AFrame;
        const uint16_t Count = uint16_t(std::min(Figure.FigSegments.size(), Layer.Segments.size()));
        if (!Layer.Rigged) {
            Layer.Opacity.Set(AFrame, OpacityValue(Figure.Transparency()));
            for (uint16_t S = 0; S < Count; ++S)
                RecordSegment(Layer.Segments[S], Figure, S, AFrame, QTransform(), Figure.Scale(),
                              OpacityValue(Figure.Transparency()).Numbers[0]);
        } else {
            const double Scale = std::max<double>(Figure.Scale(), 1e-4);
            const QPointF Origin = At(Figure, 0);
            Layer.Opacity.Set(AFrame, {{100}});
            Layer.X.Set(AFrame, {{Origin.x()}});
            Layer.Y.Set(AFrame, {{Origin.y()}});
            Layer.Scale.Set(AFrame, {{Scale * 100, Scale * 100}});
            for (uint16_t S = 0; S < Count; ++S) {
                const TSegment& T = Type.Segments[S];
                const int Parent = ParentOf(Type, S);
                const double Angle = Figure.FigSegments[S].Angle;
                const double Base = Parent < 0 ? 0 : Figure.FigSegments[Parent].Angle;
                const QPointF From = Parent < 0 ? Origin : At(Figure, Type.Segments[Parent].Anchor);
                const QPointF Place = SegmentSpace(From, Base, Scale).map(At(Figure, T.Anchor));
                Layer.Bones[S].Set(AFrame, Place, Degrees(Angle - Base));
                RecordSegment(Layer.Segments[S], Figure, S, AFrame,
                              SegmentSpace(At(Figure, T.Anchor), Angle, Scale), 1, 100);
            }
        }
        for (uint16_t P = 0; P < Layer.Polygons.size(); ++P)
            if (Type.Polygons[P].NumVertices() >= 3)
                RecordPolygon(Layer.Polygons[P], Figure, P, AFrame);
    }
    // Figures that left the frame are hidden until they come back.
    for (const auto& Layer : FLayers)
        if (Layer->LastSeen < AFrame) {
            Layer->Opacity.Set(AFrame, {{0}});
            for (TObjectTracks& Segment : Layer->Segments)
                if (!Segment.PictureOpacity.Empty())
                    Segment.PictureOpacity.Set(AFrame, {{0}});
        }
}

std::vector<TJson> TLottieFigures::Layers(int64_t AFrames, int AParent, int& ANextIndex,
                                          TLottieAssets& AAssets) {
    std::vector<TJson> Layers;
    for (auto It = FOrder.rbegin(); It != FOrder.rend(); ++It) {
        const std::unique_ptr<TFigureLayer>& Figure = FLayers[*It];
        const TFigureType& Type = FProject.FigureTypes[Figure->Type];
        const QString Name = QStringLiteral("figure %1").arg(Figure->ID);
        const TJson Opacity = Figure->Opacity.Json(AFrames);
        const bool Outlined = Type.OutlineThickness > 0 && Type.OutlineTransparency < 255;
        // The objects from the top one down, then their outlines beneath them all.
        const auto Groups = [&](TObjectRef AObject, bool AOutline) {
            if (AObject.Kind == TObjectKind::segment)
                return AObject.Idx >= Figure->Segments.size() ? std::vector<TJson>()
                       : AOutline ? OutlineGroup(Type, AObject, Figure->Segments[AObject.Idx], AFrames)
                                  : SegmentGroup(Type.Segments[AObject.Idx], AObject.Idx,
                                                 Figure->Segments[AObject.Idx], AFrames);
            if (AObject.Idx >= Figure->Polygons.size())
                return std::vector<TJson>();
            return AOutline ? OutlineGroup(Type, AObject, Figure->Polygons[AObject.Idx], AFrames)
                            : PolygonGroup(Type.Polygons[AObject.Idx], AObject.Idx,
                                           Figure->Polygons[AObject.Idx], AFrames);
        };
        const auto Part = [&](TObjectRef AObject, bool AOutline) {
            return Name + QStringLiteral(" %1%2 %3")
                              .arg(AOutline ? QStringLiteral("outline of ") : QString(),
                                   AObject.Kind == TObjectKind::segment ? QStringLiteral("segment")
                                                                        : QStringLiteral("polygon"))
                              .arg(AObject.Idx);
        };
        const auto Picture = [&](TObjectRef AObject, int AParentIndex) {
            return AObject.Kind == TObjectKind::segment && AObject.Idx < Figure->Segments.size()
                       ? PictureLayer(Type, AObject.Idx, Figure->Segments[AObject.Idx], ANextIndex,
                                      AParentIndex, Part(AObject, false), AAssets, AFrames)
                       : std::vector<TJson>();
        };
        if (!Figure->Rigged) {
            // One layer, parted where a picture lies between its shapes.
            std::vector<TJson> Shapes;
            const auto Flush = [&] {
                if (!Shapes.empty())
                    Layers.push_back(LayerJson(
                        {ANextIndex++, AParent, Name, LayerTransform(Opacity), std::move(Shapes)}, AFrames));
                Shapes.clear();
            };
            for (const bool Outline : {false, true})
                for (auto It = Type.DrawOrder.rbegin(); It != Type.DrawOrder.rend() && (!Outline || Outlined);
                     ++It) {
                    if (std::vector<TJson> Layer = Outline ? std::vector<TJson>() : Picture(*It, AParent);
                        !Layer.empty()) {
                        Flush();
                        Layers.push_back(Layer.front());
                        ++ANextIndex;
                    }
                    for (TJson& Group : Groups(*It, Outline))
                        Shapes.push_back(std::move(Group));
                }
            Flush();
            continue;
        }
        const int Root = ANextIndex++;
        const auto SegmentIndex = [&](int ASeg) { return ASeg < 0 ? Root : Root + 1 + ASeg; };
        ANextIndex += int(Figure->Bones.size());
        std::vector<bool> Placed(Figure->Bones.size(), false);
        for (const bool Outline : {false, true})
            for (auto It = Type.DrawOrder.rbegin(); It != Type.DrawOrder.rend() && (!Outline || Outlined);
                 ++It) {
                const bool Segment = It->Kind == TObjectKind::segment;
                if (std::vector<TJson> Layer =
                        Outline ? std::vector<TJson>() : Picture(*It, SegmentIndex(It->Idx));
                    !Layer.empty()) {
                    Layers.push_back(Layer.front());
                    ++ANextIndex;
                    continue;
                }
                std::vector<TJson> Shapes = Groups(*It, Outline);
                if (Shapes.empty())
                    continue;
                if (!Segment) {
                    Layers.push_back(LayerJson({ANextIndex++, AParent, Part(*It, Outline),
                                                LayerTransform(Opacity), std::move(Shapes)},
                                               AFrames));
                } else if (Outline) {
                    Layers.push_back(LayerJson({ANextIndex++, SegmentIndex(It->Idx), Part(*It, Outline),
                                                LayerTransform(Opacity), std::move(Shapes)},
                                               AFrames));
                } else {
                    TPlaceTracks& Bone = Figure->Bones[It->Idx];
                    Layers.push_back(LayerJson(
                        {SegmentIndex(It->Idx), SegmentIndex(ParentOf(Type, It->Idx)), Part(*It, false),
                         LayerTransform(Opacity, SplitPosition(Bone.X, Bone.Y, AFrames),
                                        Bone.Turn.Json(AFrames)),
                         std::move(Shapes)},
                        AFrames));
                    Placed[It->Idx] = true;
                }
            }
        // Segments that draw nothing of their own still carry those hanging from them.
        for (uint16_t S = 0; S < Placed.size(); ++S)
            if (!Placed[S]) {
                TPlaceTracks& Bone = Figure->Bones[S];
                Layers.push_back(
                    LayerJson({SegmentIndex(S),
                               SegmentIndex(ParentOf(Type, S)),
                               Name + QStringLiteral(" segment %1").arg(S),
                               LayerTransform(Static("100"), SplitPosition(Bone.X, Bone.Y, AFrames),
                                              Bone.Turn.Json(AFrames)),
                               {}},
                              AFrames));
            }
        Layers.push_back(
            LayerJson({Root,
                       AParent,
                       Name,
                       LayerTransform(Static("100"), SplitPosition(Figure->X, Figure->Y, AFrames), {},
                                      Figure->Scale.Json(AFrames)),
                       {}},
                      AFrames));
    }
    return Layers;
}

#include "export/lottie/LottieFigures.h"

#include "export/lottie/LottieShapes.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/PolygonUnit.h"
#include "model/objects/MovraTextUnit.h"
#include "model/objects/SpriteUnit.h"

#include <algorithm>
#include <cmath>

using namespace JsonText;

namespace {

// Where a layer sits on the layer it follows: its position, turn and, for a
// picture, its scale.
struct TPlaceTracks {
    explicit TPlaceTracks(const std::vector<int64_t>& ABreaks)
        : X(ABreaks, PixelTolerance, NumbersJson), Y(ABreaks, PixelTolerance, NumbersJson),
          Turn(ABreaks, DegreeTolerance, NumbersJson), Scale(ABreaks, PixelTolerance, NumbersJson) {}
    void Set(int64_t AFrame, QPointF APosition, double ADegrees) {
        // The turn goes on from the last one, as the in-betweens turn the shorter way.
        ADegrees += 360 * std::round((LastTurn - ADegrees) / 360);
        LastTurn = ADegrees;
        X.Set(AFrame, {{APosition.x()}});
        Y.Set(AFrame, {{APosition.y()}});
        Turn.Set(AFrame, {{ADegrees}});
    }
    TChannel X, Y, Turn, Scale;
    double LastTurn = 0;
};

// One character of a text: its outlines, and where its gradient runs, from its
// foot to its top.
struct TGlyphTracks {
    explicit TGlyphTracks(const std::vector<int64_t>& ABreaks)
        : Start(ABreaks, PixelTolerance, NumbersJson), End(ABreaks, PixelTolerance, NumbersJson) {}
    std::vector<TChannel> Outlines;
    TChannel Start, End;
};

// One segment or polygon over the frames, in the coordinates of the layer it
// is drawn on; the width of its outline too, where the type has one.
struct TObjectTracks {
    explicit TObjectTracks(const std::vector<int64_t>& ABreaks)
        : Breaks(ABreaks), Shape(ABreaks, PixelTolerance, ShapeJson),
          Colour(ABreaks, ColourTolerance, NumbersJson), Width(ABreaks, PixelTolerance, NumbersJson),
          Opacity(ABreaks, OpacityTolerance, NumbersJson), OutlineWidth(ABreaks, PixelTolerance, NumbersJson),
          Stops(ABreaks, ColourTolerance, NumbersJson), Start(ABreaks, PixelTolerance, NumbersJson),
          End(ABreaks, PixelTolerance, NumbersJson), Picture(ABreaks),
          PictureOpacity(ABreaks, OpacityTolerance, NumbersJson) {}
    const std::vector<int64_t>& Breaks;
    TChannel Shape, Colour, Width, Opacity, OutlineWidth;
    // A text's characters, filled in its colour; Shape is not used.
    std::vector<TGlyphTracks> Glyphs;
    // A segment's gradient: its two stops, with their opacities, from the
    // anchor to the end vertex.
    TChannel Stops, Start, End;
    // A picture segment's layer: where its picture's anchor lies, and how see-through it is.
    TPlaceTracks Picture;
    TChannel PictureOpacity;
};

double Degrees(double ARadians) {
    return ARadians * 180 / Pi;
}

// AFrom as seen from the segment's anchor, along its angle, in the figure's own size.
QTransform SegmentSpace(QPointF AAnchor, double AAngle, double AScale) {
    return QTransform::fromTranslate(-AAnchor.x(), -AAnchor.y()) * QTransform().rotateRadians(-AAngle) *
           QTransform::fromScale(1 / AScale, 1 / AScale);
}

QPointF At(const TFigure& AFigure, uint16_t AVertex) {
    const TPointF P = AFigure.FigVertices[AVertex].Point;
    return {P.X, P.Y};
}

// The segment ASeg hangs from; -1: the figure's origin.
int ParentOf(const TFigureType& AType, uint16_t ASeg) {
    return AType.SegmentBelow(ASeg);
}

// A figure whose pose does not fit its type (which a file may hold) is not drawn.
bool FitsItsType(const TFigure& AFigure) {
    const std::size_t Count = AFigure.Type().Segments.size();
    return AFigure.FigSegments.size() == Count && AFigure.FigVertices.size() == Count + 1;
}

// The outline a segment is drawn along: a filled circle takes in its pen's width,
// as the canvas draws it without a pen.
QPainterPath SegmentShape(const TFigure& AFigure, uint16_t ASeg) {
    const TSegment& T = AFigure.Type().Segments[ASeg];
    if (T.Kind != TSegmentKind::circleFill)
        return AFigure.SegmentPath(ASeg);
    const QPointF P1 = At(AFigure, T.Anchor), P2 = At(AFigure, T.EndPoint);
    const double Radius = (AFigure.FigSegments[ASeg].Length + T.Thickness) * AFigure.Scale() / 2.0;
    QPainterPath Path;
    Path.addEllipse((P1 + P2) / 2, Radius, Radius);
    return Path;
}

bool Drawn(const TSegment& T) {
    const bool Line = T.Kind == TSegmentKind::line || T.Kind == TSegmentKind::squareLine;
    return ((Line || T.IsCircle()) && T.Thickness > 0) || T.Kind == TSegmentKind::circleFill ||
           T.Kind == TSegmentKind::text;
}

// A text's characters in one played frame, each placed as the canvas places it.
void RecordText(TObjectTracks& ATracks, const TFigure& AFigure, uint16_t ASeg, int64_t AFrame,
                const QTransform& AToLayer) {
    const TFigureType& Type = AFigure.Type();
    const TSegment& T = Type.Segments[ASeg];
    if (T.ImageIndex >= Type.Text.size())
        return;
    const TMovraText& Text = Type.Text[T.ImageIndex];
    const TRectF Extent = Text.Extent();
    if (Extent.Width() == 0)
        return;
    const QTransform Placement =
        Text.TextMatrix(AFigure.FigVertices[T.Anchor].Point, AFigure.FigVertices[T.EndPoint].Point,
                        AFigure.FigSegments[ASeg].Angle, AFigure.Scale(), T.Backwards,
                        T.Mirror != AFigure.Flipped) *
        AToLayer;
    std::size_t Glyph = 0;
    for (const TPathRef& Ref : Text.Chars()) {
        if (Ref.Index >= Text.Paths().size() || Text.Paths()[Ref.Index].IsEmpty())
            continue;
        if (Glyph == ATracks.Glyphs.size())
            ATracks.Glyphs.emplace_back(ATracks.Breaks);
        TGlyphTracks& Tracks = ATracks.Glyphs[Glyph++];
        const QPainterPath Local = Text.Paths()[Ref.Index].ToPainterPath();
        const QTransform Place =
            QTransform::fromTranslate(Ref.Pos.X - Extent.Left, Ref.Pos.Y - Extent.Top) * Placement;
        const std::vector<TChannelValue> Outlines = ShapeValues(Place.map(Local));
        for (std::size_t K = 0; K < Outlines.size(); ++K) {
            if (K == Tracks.Outlines.size())
                Tracks.Outlines.emplace_back(ATracks.Breaks, PixelTolerance, ShapeJson);
            Tracks.Outlines[K].Set(AFrame, Outlines[K]);
        }
        // The gradient runs up each character, as the canvas paints it.
        const QRectF Box = Local.boundingRect();
        Tracks.Start.Set(AFrame, PointValue(Place.map(Box.bottomLeft())));
        Tracks.End.Set(AFrame, PointValue(Place.map(Box.topLeft())));
    }
}

// Where a picture layer goes for AToLayer, which maps the picture's pixels:
// Lottie places a layer by an anchor, a position, a turn and a scale, which
// is negative across for a mirrored picture.
void RecordPlace(TPlaceTracks& ATracks, const QTransform& AToLayer, QPointF AAnchor, int64_t AFrame) {
    const QTransform& M = AToLayer;
    const bool Mirrored = M.m11() * M.m22() - M.m12() * M.m21() < 0;
    const double Along = std::hypot(M.m11(), M.m12()), Across = std::hypot(M.m21(), M.m22());
    ATracks.Set(AFrame, M.map(AAnchor),
                Degrees(Mirrored ? std::atan2(-M.m12(), -M.m11()) : std::atan2(M.m12(), M.m11())));
    ATracks.Scale.Set(AFrame, {{(Mirrored ? -100 : 100) * Along, 100 * Across}});
}

// A picture segment in one played frame: its layer, AOpacity in percent as
// see-through as the figure.
void RecordPicture(TObjectTracks& ATracks, const TFigure& AFigure, uint16_t ASeg, int64_t AFrame,
                   const QTransform& AToLayer, double AOpacity) {
    const TFigureType& Type = AFigure.Type();
    const TSegment& T = Type.Segments[ASeg];
    if (T.ImageIndex >= Type.SegImages.size() || Type.SegImages[T.ImageIndex].Bitmap().isNull())
        return;
    const TSprite& Sprite = Type.SegImages[T.ImageIndex];
    const QTransform Placement =
        Sprite.SpriteMatrix(AFigure.FigVertices[T.Anchor].Point, AFigure.FigVertices[T.EndPoint].Point,
                            AFigure.FigSegments[ASeg].Angle, T.Backwards, T.Mirror != AFigure.Flipped);
    RecordPlace(ATracks.Picture, Placement * AToLayer, QPointF(Sprite.Anchor().X, Sprite.Anchor().Y), AFrame);
    // Hidden until its figure first comes.
    if (ATracks.PictureOpacity.Empty() && AFrame > 0)
        ATracks.PictureOpacity.Set(0, {{0}});
    ATracks.PictureOpacity.Set(AFrame, {{AOpacity * (255 - T.Transparency) / 255}});
}

// A segment's look in one played frame, mapped by AToLayer; APen: how wide its
// layer draws a pen of one unit of the figure type; AOpacity: the figure's, in percent.
void RecordSegment(TObjectTracks& ATracks, const TFigure& AFigure, uint16_t ASeg, int64_t AFrame,
                   const QTransform& AToLayer, double APen, double AOpacity) {
    const TFigureType& Type = AFigure.Type();
    const TSegment& T = Type.Segments[ASeg];
    if (T.Kind == TSegmentKind::image) {
        RecordPicture(ATracks, AFigure, ASeg, AFrame, AToLayer, AOpacity);
        return;
    }
    const uint8_t Strength = GetColorTag(AFigure.Color());
    if (T.Kind == TSegmentKind::text)
        RecordText(ATracks, AFigure, ASeg, AFrame, AToLayer);
    else
        ATracks.Shape.Set(AFrame, ShapeValue(AToLayer.map(SegmentShape(AFigure, ASeg))));
    ATracks.Colour.Set(AFrame,
                       ColourValue(ColorToAlphaColor(BlendColor(AFigure.Color(), T.Color, Strength))));
    ATracks.Width.Set(AFrame, {{T.Thickness * APen}});
    ATracks.Opacity.Set(AFrame, OpacityValue(T.Transparency));
    // As the canvas: a figure colour at full strength covers the gradient.
    if (T.HasGradient() && Strength < 255) {
        const TAlphaColor From =
            WithAlpha(ColorToAlphaColor(BlendColor(AFigure.Color(), T.Color, Strength)), T.Transparency);
        const TAlphaColor To = WithAlpha(
            ColorToAlphaColor(BlendColor(AFigure.Color(), T.ColorGrad, Strength)), T.TransparencyGrad);
        ATracks.Stops.Set(AFrame, GradientStops(From, To));
        ATracks.Start.Set(AFrame, PointValue(AToLayer.map(At(AFigure, T.Anchor))));
        ATracks.End.Set(AFrame, PointValue(AToLayer.map(At(AFigure, T.EndPoint))));
    }
    if (Type.OutlineThickness > 0 && Drawn(T)) {
        // A text's outline is drawn along its characters' edges.
        const float Pen =
            T.Kind == TSegmentKind::circleFill || T.Kind == TSegmentKind::text ? 0 : T.Thickness;
        ATracks.OutlineWidth.Set(AFrame, {{(Pen + 2 * Type.OutlineThickness) * APen}});
    }
}

// A polygon in one played frame, in the animation's coordinates.
void RecordPolygon(TObjectTracks& ATracks, const TFigure& AFigure, uint16_t APolygon, int64_t AFrame) {
    const TFigureType& Type = AFigure.Type();
    const TIdxPolygon& Polygon = Type.Polygons[APolygon];
    TPathData Outline;
    Polygon.CreatePath(Outline, AFigure.FigVertices, AFigure.FigSegments, Type, AFigure.Scale(), 0);
    ATracks.Shape.Set(AFrame, ShapeValue(Outline.ToPainterPath()));
    ATracks.Colour.Set(AFrame, ColourValue(ColorToAlphaColor(BlendColor(AFigure.Color(), Polygon.Color(),
                                                                        GetColorTag(AFigure.Color())))));
    ATracks.Opacity.Set(AFrame, OpacityValue(Polygon.Transparency()));
    if (Type.OutlineThickness > 0)
        ATracks.OutlineWidth.Set(AFrame, {{2 * Type.OutlineThickness * AFigure.Scale()}});
}

} // namespace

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

namespace {

// The paint of a segment's stroke or fill: its colour, or its gradient, which
// runs from AStart to AEnd.
TMembers Paint(bool AStroke, TObjectTracks& ATracks, int64_t AFrames, TChannel& AStart, TChannel& AEnd) {
    if (ATracks.Stops.Empty())
        return {{"ty", String(AStroke ? "st" : "fl")},
                {"c", ATracks.Colour.Json(AFrames)},
                {"o", ATracks.Opacity.Json(AFrames)}};
    return {{"ty", String(AStroke ? "gs" : "gf")},
            {"o", Static("100")},
            {"g", Object({{"p", "2"}, {"k", ATracks.Stops.Json(AFrames)}})},
            {"s", AStart.Json(AFrames)},
            {"e", AEnd.Json(AFrames)},
            {"t", "1"}};
}

// A text's group: a group per character, its outlines filled even-odd as the
// canvas fills them, or with AOutline, stroked AOutline's width along them.
std::vector<TJson> TextGroup(uint16_t ASeg, TObjectTracks& ATracks, int64_t AFrames,
                             const TJson& AOutline = {}) {
    std::vector<TJson> Glyphs;
    for (TGlyphTracks& Glyph : ATracks.Glyphs) {
        std::vector<TJson> Items;
        for (TChannel& Outline : Glyph.Outlines)
            Items.push_back(Object({{"ty", String("sh")}, {"ks", Outline.Json(AFrames)}}));
        if (AOutline.isEmpty()) {
            TMembers Fill = Paint(false, ATracks, AFrames, Glyph.Start, Glyph.End);
            Fill.push_back({"r", "2"});
            Items.push_back(Object(Fill));
        } else {
            Items.push_back(AOutline);
        }
        Glyphs.push_back(Group(int(Glyphs.size()), QStringLiteral("character"), Items));
    }
    return {
        Group(ASeg, AOutline.isEmpty() ? QStringLiteral("text") : QStringLiteral("outline of text"), Glyphs)};
}

// A segment's group; empty when it draws nothing.
std::vector<TJson> SegmentGroup(const TSegment& T, uint16_t ASeg, TObjectTracks& ATracks, int64_t AFrames) {
    if (T.Kind == TSegmentKind::text && !ATracks.Glyphs.empty())
        return TextGroup(ASeg, ATracks, AFrames);
    if (!Drawn(T) || ATracks.Shape.Empty())
        return {};
    std::vector<TJson> Items{Object({{"ty", String("sh")}, {"ks", ATracks.Shape.Json(AFrames)}})};
    // The stroke first: an open circle's outline lies over its white inside.
    if (T.Kind != TSegmentKind::circleFill) {
        TMembers Stroke = Paint(true, ATracks, AFrames, ATracks.Start, ATracks.End);
        Stroke.insert(Stroke.end(), {{"w", ATracks.Width.Json(AFrames)},
                                     {"lc", T.Kind == TSegmentKind::squareLine ? "1" : "2"},
                                     {"lj", "2"}});
        Items.push_back(Object(Stroke));
    }
    if (T.Kind == TSegmentKind::circleFill) {
        TMembers Fill = Paint(false, ATracks, AFrames, ATracks.Start, ATracks.End);
        Fill.push_back({"r", "1"});
        Items.push_back(Object(Fill));
    } else if (T.Kind == TSegmentKind::circle) {
        Items.push_back(Object({{"ty", String("fl")},
                                {"c", Static("[1,1,1,1]")},
                                {"o", ATracks.Opacity.Json(AFrames)},
                                {"r", "1"}}));
    }
    return {Group(ASeg, QStringLiteral("segment"), Items)};
}

std::vector<TJson> PolygonGroup(const TIdxPolygon& APolygon, uint16_t AIndex, TObjectTracks& ATracks,
                                int64_t AFrames) {
    if (APolygon.NumVertices() < 3 || ATracks.Shape.Empty())
        return {};
    // Even-odd, as the canvas fills a polygon that crosses itself.
    return {Group(AIndex, QStringLiteral("polygon"),
                  {Object({{"ty", String("sh")}, {"ks", ATracks.Shape.Json(AFrames)}}),
                   Object({{"ty", String("fl")},
                           {"c", ATracks.Colour.Json(AFrames)},
                           {"o", ATracks.Opacity.Json(AFrames)},
                           {"r", "2"}})})};
}

// An object's outline, under the whole figure as the canvas draws it: stroked
// in the outline colour, wider by the outline on both sides; an open circle's
// white inside comes with it, and a filled circle's outline is filled.
std::vector<TJson> OutlineGroup(const TFigureType& AType, TObjectRef AObject, TObjectTracks& ATracks,
                                int64_t AFrames) {
    if (ATracks.OutlineWidth.Empty())
        return {};
    const bool Segment = AObject.Kind == TObjectKind::segment;
    const TJson Colour = Static(NumbersJson(ColourValue(ColorToAlphaColor(AType.OutlineColor))));
    const TJson Opacity = Static(NumbersJson(OpacityValue(AType.OutlineTransparency)));
    const TSegmentKind Kind = Segment ? AType.Segments[AObject.Idx].Kind : TSegmentKind::line;
    const TJson Stroke = Object({{"ty", String("st")},
                                 {"c", Colour},
                                 {"o", Opacity},
                                 {"w", ATracks.OutlineWidth.Json(AFrames)},
                                 {"lc", Kind == TSegmentKind::squareLine ? "1" : "2"},
                                 {"lj", "2"}});
    if (Kind == TSegmentKind::text)
        return ATracks.Glyphs.empty() ? std::vector<TJson>()
                                      : TextGroup(AObject.Idx, ATracks, AFrames, Stroke);
    std::vector<TJson> Items{Object({{"ty", String("sh")}, {"ks", ATracks.Shape.Json(AFrames)}}), Stroke};
    // A filled circle's outline is a whole disc, which a see-through inside shows.
    if (Kind == TSegmentKind::circle || Kind == TSegmentKind::circleFill)
        Items.push_back(Object({{"ty", String("fl")},
                                {"c", Kind == TSegmentKind::circle ? Static("[1,1,1,1]") : Colour},
                                {"o", Opacity},
                                {"r", "1"}}));
    return {Group(AObject.Idx,
                  Segment ? QStringLiteral("outline of segment") : QStringLiteral("outline of polygon"),
                  Items)};
}

TJson SplitPosition(TChannel& AX, TChannel& AY, int64_t AFrames) {
    return Object({{"s", "true"}, {"x", AX.Json(AFrames)}, {"y", AY.Json(AFrames)}});
}

} // namespace

TJson LayerTransform(const TJson& AOpacity, const TJson& APosition, const TJson& ARotation,
                     const TJson& AScale, const TJson& AAnchor) {
    return Object({{"o", AOpacity},
                   {"r", ARotation.isEmpty() ? Static("0") : ARotation},
                   {"p", APosition.isEmpty() ? Static("[0,0,0]") : APosition},
                   {"a", AAnchor.isEmpty() ? Static("[0,0,0]") : AAnchor},
                   {"s", AScale.isEmpty() ? Static("[100,100,100]") : AScale}});
}

TJson LayerJson(const TLayer& ALayer, int64_t AFrames) {
    TMembers Members{{"ty", !ALayer.Picture.isEmpty() ? "2"
                            : ALayer.Shapes.empty()   ? "3"
                                                      : "4"},
                     {"ddd", "0"},
                     {"ind", Number(ALayer.Index)},
                     {"nm", String(ALayer.Name)},
                     {"sr", "1"},
                     {"ks", ALayer.Transform},
                     {"ao", "0"}};
    if (ALayer.Parent > 0)
        Members.push_back({"parent", Number(ALayer.Parent)});
    if (!ALayer.Picture.isEmpty())
        Members.push_back({"refId", String(ALayer.Picture)});
    if (!ALayer.Shapes.empty())
        Members.push_back({"shapes", Array(ALayer.Shapes)});
    Members.insert(Members.end(), {{"ip", "0"}, {"op", Number(double(AFrames))}, {"st", "0"}, {"bm", "0"}});
    return Object(Members);
}

namespace {

// A picture segment's layer, following AParent; none when it never showed.
std::vector<TJson> PictureLayer(const TFigureType& AType, uint16_t ASeg, TObjectTracks& ATracks, int AIndex,
                                int AParent, const QString& AName, TLottieAssets& AAssets, int64_t AFrames) {
    const TSegment& T = AType.Segments[ASeg];
    if (T.Kind != TSegmentKind::image || ATracks.PictureOpacity.Empty())
        return {};
    const TSprite& Sprite = AType.SegImages[T.ImageIndex];
    TPlaceTracks& Place = ATracks.Picture;
    TLayer Layer{AIndex,
                 AParent,
                 AName,
                 LayerTransform(ATracks.PictureOpacity.Json(AFrames),
                                SplitPosition(Place.X, Place.Y, AFrames), Place.Turn.Json(AFrames),
                                Place.Scale.Json(AFrames),
                                Static(Array({Number(Sprite.Anchor().X), Number(Sprite.Anchor().Y)}))),
                 {}};
    Layer.Picture = AAssets.Add(Sprite.Bitmap());
    return {LayerJson(Layer, AFrames)};
}

} // namespace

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

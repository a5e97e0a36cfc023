/*
 * Samples how each segment and polygon of a figure looks in one played frame into its
 * TObjectTracks channels, which LottieGroups later turns into shapes and layers. RecordSegment
 * branches by kind: a picture gets only a place and an opacity, a text its characters' outlines,
 * and any other segment one path. Colour, width, opacity, gradient and outline width follow. Each
 * call keys its channels at AFrame, and the glyph and outline lists grow to the largest count
 * seen, never shrinking.
 */
#include "export/lottie/LottieObjects.h"

#include "export/lottie/LottieShapes.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/PolygonUnit.h"
#include "model/objects/MovraTextUnit.h"
#include "model/objects/SpriteUnit.h"

#include <cmath>

QTransform SegmentSpace(QPointF AAnchor, double AAngle, double AScale) {
    // Steps apply left to right. With anchor (10,0), angle 0 and scale 2, the point (14,0) moves
    // to (4,0) and then to (2,0).
    return QTransform::fromTranslate(-AAnchor.x(), -AAnchor.y()) * QTransform().rotateRadians(-AAngle) *
           QTransform::fromScale(1 / AScale, 1 / AScale);
}

QPointF At(const TFigure& AFigure, uint16_t AVertex) {
    const TPointF P = AFigure.FigVertices[AVertex].Point;
    return {P.X, P.Y};
}

bool FitsItsType(const TFigure& AFigure) {
    const std::size_t Count = AFigure.Type().Segments.size();
    // A pose needs one entry per segment and one vertex more than it has segments: five segments
    // need six vertices.
    return AFigure.FigSegments.size() == Count && AFigure.FigVertices.size() == Count + 1;
}

bool Drawn(const TSegment& T) {
    return T.Shows() && T.Kind != TSegmentKind::image;
}

namespace {

// The outline a segment is drawn along: a filled circle takes in its pen's width,
// as the canvas draws it without a pen.
QPainterPath SegmentShape(const TFigure& AFigure, uint16_t ASeg) {
    const TSegment& T = AFigure.Type().Segments[ASeg];
    if (T.Kind != TSegmentKind::circleFill)
        return AFigure.SegmentPath(ASeg);
    const QPointF P1 = At(AFigure, T.Anchor), P2 = At(AFigure, T.EndPoint);
    // The circle is centred midway between the two vertices. For example, length 40, thickness 10
    // and scale 1.5 give a radius of (40+10)*1.5/2 = 37.5.
    const double Radius = (AFigure.FigSegments[ASeg].Length + T.Thickness) * AFigure.Scale() / 2.0;
    QPainterPath Path;
    Path.addEllipse((P1 + P2) / 2, Radius, Radius);
    return Path;
}

// A text's characters in one played frame, each placed as the canvas places it.
void RecordText(TObjectTracks& ATracks, const TFigure& AFigure, uint16_t ASeg, int64_t AFrame,
                const QTransform& AToLayer) {
    const TSegment& T = AFigure.Type().Segments[ASeg];
    const TMovraText* Shown = AFigure.Type().ShownText(ASeg);
    if (!Shown)
        return;
    const TMovraText& Text = *Shown;
    const TRectF Extent = Text.Extent();
    // Mirror != Flipped: a flipped figure inverts the segment's own mirroring.
    const QTransform Placement =
        Text.TextMatrix(AFigure.FigVertices[T.Anchor].Point, AFigure.FigVertices[T.EndPoint].Point,
                        AFigure.FigSegments[ASeg].Angle, AFigure.Scale(), T.Backwards,
                        T.Mirror != AFigure.Flipped) *
        AToLayer;
    // Glyph counts only characters that have a path, so the k-th glyph track always follows the
    // k-th drawable character.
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
            // A character with more outlines than seen before gets one new channel per extra
            // outline.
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
    // A negative determinant means the map mirrors. Lottie shows that as a negative x scale, so
    // the turn is read from the negated x axis: a plain mirror diag(-1,1) gives a turn of 0 and a
    // scale of (-100, 100).
    const bool Mirrored = M.m11() * M.m22() - M.m12() * M.m21() < 0;
    // These are the lengths the map gives the picture's x and y axes, that is, its scale along and
    // across.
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
    // The figure's opacity times the segment's own: 80 percent with a transparency of 51 gives
    // 80*204/255 = 64.
    ATracks.PictureOpacity.Set(AFrame, {{AOpacity * (255 - T.Transparency) / 255}});
}

} // namespace

void RecordSegment(TObjectTracks& ATracks, const TFigure& AFigure, uint16_t ASeg, int64_t AFrame,
                   const QTransform& AToLayer, double APen, double AOpacity) {
    const TFigureType& Type = AFigure.Type();
    const TSegment& T = Type.Segments[ASeg];
    if (T.Kind == TSegmentKind::image) {
        RecordPicture(ATracks, AFigure, ASeg, AFrame, AToLayer, AOpacity);
        return;
    }
    // The figure colour's tag is the strength with which it is blended over each segment colour.
    const uint8_t Strength = GetColorTag(AFigure.Color());
    if (T.Kind == TSegmentKind::text)
        RecordText(ATracks, AFigure, ASeg, AFrame, AToLayer);
    else
        ATracks.Shape.Set(AFrame, ShapeValue(AToLayer.map(SegmentShape(AFigure, ASeg))));
    const TAlphaColor Main = ColorToAlphaColor(BlendColor(AFigure.Color(), T.Color, Strength));
    ATracks.Colour.Set(AFrame, ColourValue(Main));
    ATracks.Width.Set(AFrame, {{T.Thickness * APen}});
    ATracks.Opacity.Set(AFrame, OpacityValue(T.Transparency));
    // As the canvas: a figure colour at full strength covers the gradient.
    if (T.HasGradient() && Strength < 255) {
        // The stops carry the segment's two transparencies, and the gradient runs from the anchor
        // to the end vertex, mapped into the layer.
        const TAlphaColor From = WithAlpha(Main, T.Transparency);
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
        // A filled circle's pen is already in its radius. For example, thickness 4, outline 1 and
        // APen 2 give (4+2*1)*2 = 12.
        ATracks.OutlineWidth.Set(AFrame, {{(Pen + 2 * Type.OutlineThickness) * APen}});
    }
}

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

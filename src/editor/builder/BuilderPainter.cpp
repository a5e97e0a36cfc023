/*
 * Paints the builder canvas on each repaint. PaintBuilder fills the background at the overlay's
 * alpha. Then, in a saved painter translated by the offset and scaled by the zoom, it draws the
 * figure without handles and, unless previewing, the segment, duplicate or sprite being added, the
 * selection highlight and the handles. Because the painter is scaled, widths and radii meant in
 * screen pixels are divided by AZoom. The helpers only read the builder, and OverlayAlpha turns
 * the 0 to 8 overlay level into the background's alpha.
 */
#include "editor/builder/BuilderPainter.h"

#include "builder/FigureBuilder.h"
#include "model/core/Common.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Fixed colours, in 0x00BBGGRR, for the highlight and for static segments' handles; other handles
// take their colours from the draw options.
constexpr TColor HighlightDynamic = 0xFF0000;
constexpr TColor HighlightStatic = 0xCC4444;
constexpr TColor SelectedStatic = 0x4444CC;
constexpr TColor UnselectedStatic = 0x999999;

QColor Opaque(TColor AColor) {
    return QColor::fromRgba(ColorToAlphaColor(AColor));
}

QPointF Q(TPointF P) {
    return {P.X, P.Y};
}

// The selected segment drawn again over itself in one plain colour, and the
// chain from its start down to the origin.
void PaintHighlight(QPainter& APainter, const TFigureBuilder& B, float AZoom) {
    const TFigure& F = B.Figure();
    const TFigureType& T = B.Type();
    const uint16_t S = B.SelectedObject.Idx;
    const TSegment& Seg = T.Segments.at(S);
    // 1.5 screen pixels in page units: at zoom 2 this is 0.75, which the scaled painter draws 1.5
    // pixels wide.
    const float Thin = 1.5f / AZoom;
    // An image segment is shown only as a thin line between its two handle vertices.
    if (Seg.Kind == TSegmentKind::image) {
        APainter.setPen(QPen(Opaque(HighlightDynamic), Thin));
        APainter.drawLine(Q(F.FigVertices.at(Seg.Anchor).Point), Q(F.FigVertices.at(Seg.EndPoint).Point));
    } else {
        // A copy is recoloured so the real segment is untouched: red, or a duller red for static
        // segments, with no gradient and full opacity. A zero or negative thickness gets the thin
        // width divided by the figure's scale, with the scale floored at 0.001 so it is never
        // divided by zero.
        TSegment Look = Seg;
        Look.Color = Seg.Static ? HighlightStatic : HighlightDynamic;
        Look.ColorGrad = NoGradient;
        Look.Transparency = 0;
        if (Look.Thickness <= 0)
            Look.Thickness = Thin / std::max(F.Scale(), 0.001f);
        F.DrawSegmentAs(Look, S, APainter, false);
    }
    // A segment with nothing below it has no chain to draw.
    if (T.SegmentBelow(S) < 0)
        return;
    QPainterPath Chain(Q(F.FigVertices.at(Seg.Anchor).Point));
    // Walks down through SegmentBelow from the selected segment, adding each lower segment's
    // anchor until the index goes negative.
    for (int16_t Below = T.SegmentBelow(S); Below >= 0; Below = T.SegmentBelow(uint16_t(Below)))
        Chain.lineTo(Q(F.FigVertices.at(T.Segments[std::size_t(Below)].Anchor).Point));
    APainter.setBrush(Qt::NoBrush);
    APainter.setPen(QPen(Opaque(HighlightDynamic), Thin, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    APainter.drawPath(Chain);
    // The chain is stroked twice, solid red and then dotted white on top, so it shows as
    // alternating red and white.
    APainter.setPen(QPen(Qt::white, Thin, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin));
    APainter.drawPath(Chain);
}

void PaintHandle(QPainter& APainter, const TFigure& F, uint16_t AVertex, TColor AColor,
                 const TDrawOptions& AOptions, float AZoom) {
    // The radius is clamped in screen pixels and converted back to page units. A radius of 3 at
    // zoom 4 is 12 pixels; that is clamped to the handle limits and then divided by 4.
    const float R = std::clamp(F.GetHandleRadius(AVertex, AOptions) * AZoom, AOptions.HandleMinRadius,
                               AOptions.HandleMaxRadius) /
                    AZoom;
    APainter.setPen(QPen(Qt::black, 1 / AZoom));
    APainter.setBrush(Opaque(AColor));
    APainter.drawEllipse(Q(F.FigVertices.at(AVertex).Point), R, R);
}

void PaintHandles(QPainter& APainter, const TFigureBuilder& B, const TBuilderPaint& APaint, float AZoom) {
    const TFigure& F = B.Figure();
    const TFigureType& T = B.Type();
    const TDrawOptions& O = B.Options;
    // Which handles show as selected depends on the state. In polygon mode they are the vertices
    // picked for the polygon. With a polygon selected they are that polygon's vertices. Otherwise
    // they are the segments AddSegmentToQueue flags from the selected segment, with
    // BranchHighlighted passed through.
    const bool Polygon = B.Mode() == TBuilderMode::Polygon;
    const std::vector<bool>& InPolygon = B.PolyVertexSel();
    const auto Chosen = [&](uint16_t AVertex) { return AVertex < InPolygon.size() && InPolygon[AVertex]; };
    std::vector<bool> Marked;
    if (!Polygon && B.SegmentSelected())
        Marked = T.AddSegmentToQueue(B.SelectedObject.Idx, APaint.BranchHighlighted, true, false).SegFlags;
    const TIdxPolygon* SelectedPolygon =
        !Polygon && !B.SegmentSelected() ? &T.Polygons.at(B.SelectedObject.Idx) : nullptr;
    // The origin, vertex 0, is drawn first. It takes the unselected origin colour only in polygon
    // mode, when it has not been picked.
    const bool OriginOut = Polygon && !Chosen(0);
    PaintHandle(APainter, F, 0, OriginOut ? O.HandleColOriginU : O.HandleColOrigin, O, AZoom);
    // Handles follow DrawOrder, so later segments' handles cover earlier ones; entries that are
    // not segments are skipped.
    for (const TObjectRef& Slot : T.DrawOrder) {
        if (Slot.Kind != TObjectKind::segment)
            continue;
        const TSegment& Seg = T.Segments.at(Slot.Idx);
        bool Selected;
        if (Polygon)
            Selected = Chosen(Seg.EndPoint);
        else if (SelectedPolygon)
            Selected = SelectedPolygon->FindVertex(Seg.EndPoint) >= 0;
        else
            Selected = Slot.Idx < Marked.size() && Marked[Slot.Idx];
        const TColor Colour = Selected ? (Seg.Static ? SelectedStatic : O.HandleColSeg)
                                       : (Seg.Static ? UnselectedStatic : O.HandleColSegU);
        PaintHandle(APainter, F, Seg.EndPoint, Colour, O, AZoom);
    }
    // While a polygon is being built, a thick black dot is drawn on the first vertex of the last
    // polygon.
    if (Polygon && !T.Polygons.empty() && T.Polygons.back().NumVertices() > 0) {
        APainter.setPen(QPen(Qt::black, 3 / AZoom, Qt::SolidLine, Qt::RoundCap));
        APainter.drawPoint(Q(F.FigVertices.at(T.Polygons.back().VertexIdx.front()).Point));
    }
}

// The segment being added, from its start vertex to the pointer, in its parent's look.
void PaintNewSegment(QPainter& APainter, const TFigureBuilder& B, TPointF AMouse, float AZoom) {
    const TFigureType& T = B.Type();
    // The new segment takes its look from the segment that ends at its anchor vertex, or from
    // segment 0 when none does.
    const int16_t Below = T.Vertices.at(B.SegmentAnchor()).SegmentsEndPoint;
    const TSegment& Parent = T.Segments.at(Below < 0 ? 0 : std::size_t(Below));
    QColor Colour = Opaque(Parent.Color);
    Colour.setAlpha(255 - Parent.Transparency);
    // The width is the parent's thickness times the figure's scale, but never less than one screen
    // pixel.
    const float Width = std::max(1 / AZoom, B.Figure().Scale() * Parent.Thickness);
    const QPointF A = Q(B.Figure().FigVertices.at(B.SegmentAnchor()).Point);
    const QPointF E = Q(AMouse);
    APainter.setPen(QPen(Colour, Width, Qt::SolidLine, Qt::RoundCap));
    APainter.setBrush(Qt::NoBrush);
    const double D = std::hypot(E.x() - A.x(), E.y() - A.y());
    // A circle is previewed with the anchor-to-pointer distance as its diameter, centred halfway
    // between them: anchor (0,0) and pointer (10,0) give centre (5,0) and radius 5.
    if (B.NewSegmentKind() == TSegmentKind::line)
        APainter.drawLine(A, E);
    else
        APainter.drawEllipse((A + E) / 2, D / 2, D / 2);
}

} // namespace

// Uses integer division: level 4 gives 255 - 1020/8 = 128, and level 8 gives 0, which is raised to
// 1. Levels outside 0 to 8 are clamped first.
int OverlayAlpha(int ALevel) {
    return std::max(1, 255 - (std::clamp(ALevel, 0, 8) * 255) / 8);
}

void PaintBuilder(QPainter& APainter, const TFigureBuilder& B, const TBuilderPaint& APaint, float AZoom,
                  TPointF AOffset) {
    QColor Back = Opaque(APaint.Background);
    Back.setAlpha(OverlayAlpha(APaint.OverlayLevel));
    APainter.save();
    // Source mode writes the alpha into the pixels instead of blending onto what was there, so a
    // translucent background leaves the surface translucent. The mode is restored before the
    // figure is drawn normally.
    APainter.setCompositionMode(QPainter::CompositionMode_Source);
    APainter.fillRect(APainter.window(), Back);
    APainter.restore();
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing);
    APainter.translate(AOffset.X, AOffset.Y);
    APainter.scale(AZoom, AZoom);
    const TFigure& F = B.Figure();
    // The figure is drawn with handles off; PaintHandles draws them afterwards in the builder's
    // own colours.
    TDrawOptions Plain;
    Plain.ShowHandles = false;
    F.Draw(APainter, Plain);
    // Preview skips every overlay. In End mode the new segment follows the pointer, in Duplicate
    // mode the selected branch is drawn at the pointer, and in Image mode the sprite being placed
    // is drawn there.
    if (!APaint.Preview) {
        const TBuilderMode Mode = B.Mode();
        if (Mode == TBuilderMode::End)
            PaintNewSegment(APainter, B, APaint.Mouse, AZoom);
        else if (Mode == TBuilderMode::Duplicate)
            F.DrawBranch(B.SelectedObject.Idx, APaint.Mouse, APainter, AZoom, B.WholeBranch(),
                         B.FlipDuplicated());
        else if (Mode == TBuilderMode::Image && B.AddingSprite())
            B.AddingSprite()->DrawBasic(APainter, APaint.Mouse);
        // The highlight shows only when no mode is active and a segment is selected. It is drawn
        // before the handles so they stay on top.
        if (APaint.Highlight && Mode == TBuilderMode::None && B.SegmentSelected())
            PaintHighlight(APainter, B, AZoom);
        PaintHandles(APainter, B, APaint, AZoom);
    }
    APainter.restore();
}

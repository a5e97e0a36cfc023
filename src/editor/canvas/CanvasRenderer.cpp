/*
 * Draws the editor canvas into two images: a ghost back-buffer, holding the background, the
 * shading beyond the animation area and the frame before, and the canvas, which copies the ghost
 * and then draws onions, in-between outlines, figures, the motion path, handles and overlays
 * through FView. Playback skips the ghost and draws the player's frames straight onto the canvas.
 * After one figure changes, a partial redraw gathers every figure linked by overlap to the changed
 * area and repaints only those, clipped, over a copy of the ghost. It falls back to DrawFigures
 * when the frame's state rules a partial redraw out. Both drawing paths copy FGhost, so DrawGhost
 * must run first for the copy to be current.
 */
#include "editor/canvas/CanvasRenderer.h"

#include "animation/FrameDraw.h"
#include "animation/Player.h"
#include "animation/Project.h"
#include "editor/canvas/MotionOverlay.h"
#include "model/core/Common.h"
#include "model/objects/BackgroundRegistry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Closed intervals: rectangles that only share an edge, such as A.Right == B.Left, count as
// intersecting.
bool Intersect(const TRectF& A, const TRectF& B) {
    return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

TRectF ToF(const TRect& R) {
    return {float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)};
}

void StartPainter(QPainter& APainter) {
    APainter.setRenderHint(QPainter::Antialiasing);
}
} // namespace

// A zero or negative size is raised to 1x1, so the images are never null. An unchanged size keeps
// both images and their pixels. Any other size rebuilds both, cleared to OutsideColor, so a redraw
// must follow.
void TCanvasRenderer::SetSize(QSize ASize) {
    ASize = ASize.expandedTo(QSize(1, 1));
    if (FCanvas.size() == ASize)
        return;
    FCanvas = QImage(ASize, QImage::Format_ARGB32_Premultiplied);
    FGhost = QImage(ASize, QImage::Format_ARGB32_Premultiplied);
    FCanvas.fill(Options.OutsideColor);
    FGhost.fill(Options.OutsideColor);
}

TDrawOptions TCanvasRenderer::Drawing() {
    // The copy's Layers points at FLayers, so it stays valid only as long as the renderer does.
    TDrawOptions Result = Options;
    Result.Layers = &FLayers;
    return Result;
}

bool TCanvasRenderer::PlayTick(TPlayer& APlayer, bool AClear) {
    if (AClear)
        FCanvas.fill(Options.OutsideColor);
    const TDocument& Doc = FProject.Doc;
    // NextFrame advances the player, and its answer is returned whether or not anything is drawn.
    // A repeated frame is drawn again only when the canvas was just cleared.
    const bool More = APlayer.NextFrame();
    // A held frame is already on the canvas.
    if (APlayer.Frame && !(APlayer.Repeated && !AClear)) {
        // Options, clip and view are set again on every tick, so a zoom or settings change during
        // play shows on the next frame.
        FPlayback.Options = Options;
        FPlayback.ClipRect = TRectF{0, 0, float(Doc.AnimWidth), float(Doc.AnimHeight)};
        FPlayback.Transform = FView;
        FPlayback.Render(FCanvas, *APlayer.Frame);
    }
    return More;
}

void TCanvasRenderer::DrawGhostBackground(const TFigures& AEditFrame) {
    DrawGhost(AEditFrame, nullptr);
}

void TCanvasRenderer::DrawGhost(const TFigures& AEditFrame, const TFigures* AGhostFrame) {
    FGhost.fill(Options.OutsideColor);
    QPainter Painter(&FGhost);
    StartPainter(Painter);
    Painter.setWorldTransform(FView);
    const TDrawOptions Drawn = Drawing();
    DrawFrameBackground(Painter, FProject, AEditFrame, false, Drawn);
    // Shade what a picture background lays outside the animation area.
    const TDocument& Doc = FProject.Doc;
    const TRectF Area{0, 0, float(Doc.AnimWidth), float(Doc.AnimHeight)};
    const QColor Shade = QColor::fromRgba(Options.OutsideColor);
    // AreaOutsideRect gives the part of the background picture lying beyond Area. A rectangle with
    // no width or height draws nothing.
    const auto ShadeOutside = [&](uint16_t ABackground) {
        bool IsRight = false;
        const TRectF Outside = FProject.Backgrounds[ABackground].AreaOutsideRect(Area, IsRight);
        if (Outside.Width() > 0 && Outside.Height() > 0) {
            Painter.setOpacity(0.7);
            Painter.fillRect(QRectF(Outside.Left, Outside.Top, Outside.Width(), Outside.Height()), Shade);
            Painter.setOpacity(1);
        }
    };
    ShadeOutside(AEditFrame.Background());
    // The second background is shaded only while it blends in and differs from the first; shading
    // the same rectangle twice at 0.7 opacity would darken it further.
    if (AEditFrame.BackgroundRatio() > 0 && AEditFrame.Background2() != AEditFrame.Background())
        ShadeOutside(AEditFrame.Background2());
    if (AGhostFrame) {
        AGhostFrame->Draw(Painter, true, Drawn);
        // The ghost frame's camera is drawn at 0.4 strength, and only when ShowCamera is set.
        if (ShowCamera)
            AGhostFrame->Camera.Draw(Painter, 0.4f, true, FProject.Doc.Area());
    }
}

// True when a border line (x = 0 or W, y = 0 or H) lies within the rectangle's span on one axis
// and the rectangle overlaps the area on the other axis. Example with W = 640, H = 480: Left 600,
// Right 700, Top 10, Bottom 20 gives CrossesX (600 <= 640 <= 700) and WithinY, so the answer is
// true; with Left 700 instead, neither test holds and the answer is false.
bool TCanvasRenderer::TouchesBorders(const TRectF& ARect) const {
    const TDocument& Doc = FProject.Doc;
    const float W = float(Doc.AnimWidth), H = float(Doc.AnimHeight);
    const auto Spans = [](float ALow, float AHigh, float AValue) {
        return ALow <= AValue && AValue <= AHigh;
    };
    const bool CrossesX = Spans(ARect.Left, ARect.Right, 0) || Spans(ARect.Left, ARect.Right, W);
    const bool CrossesY = Spans(ARect.Top, ARect.Bottom, 0) || Spans(ARect.Top, ARect.Bottom, H);
    const bool WithinX = ARect.Right >= 0 && ARect.Left <= W;
    const bool WithinY = ARect.Bottom >= 0 && ARect.Top <= H;
    return (CrossesX && WithinY) || (CrossesY && WithinX);
}

void TCanvasRenderer::DrawAnimBorderLines(QPainter& APainter) const {
    const TDocument& Doc = FProject.Doc;
    const QTransform View = APainter.worldTransform();
    // Corners are mapped to device pixels, rounded, and moved half a pixel outward, so the
    // one-pixel pen without antialiasing lands on pixel centres just outside the area.
    const auto Corner = [&View](double AX, double AY, double ADx, double ADy) {
        const QPointF P = View.map(QPointF(AX, AY));
        return QPointF(std::round(P.x()) + ADx, std::round(P.y()) + ADy);
    };
    const QPointF TopLeft = Corner(0, 0, -0.5, -0.5);
    const QPointF TopRight = Corner(Doc.AnimWidth, 0, 0.5, -0.5);
    const QPointF BottomRight = Corner(Doc.AnimWidth, Doc.AnimHeight, 0.5, 0.5);
    const QPointF BottomLeft = Corner(0, Doc.AnimHeight, -0.5, 0.5);
    APainter.save();
    // With the transform reset, the pen width and the dash lengths are device pixels at any zoom.
    // save and restore return the transform and hints for the overlays drawn next.
    APainter.resetTransform();
    APainter.setRenderHint(QPainter::Antialiasing, false);
    QPen Pen(QColor::fromRgba(0xFF808080), 1);
    Pen.setDashPattern({2, 4});
    APainter.setPen(Pen);
    APainter.drawPolyline(QPolygonF({TopLeft, TopRight, BottomRight, BottomLeft, TopLeft}));
    APainter.restore();
}

void TCanvasRenderer::DrawOverlays(QPainter& APainter, const TFigures& AEditFrame, bool ABorders) const {
    if (ABorders)
        DrawAnimBorderLines(APainter);
    // A camera still at its default draws no outline unless ShowCamera is set.
    if (ShowCamera)
        AEditFrame.Camera.Draw(APainter, 1, false, FProject.Doc.Area());
    else if (!AEditFrame.Camera.IsDefault())
        AEditFrame.Camera.Draw(APainter, 0.4f, false, FProject.Doc.Area());
}

void TCanvasRenderer::DrawFigures(const TFigures& AEditFrame) {
    QPainter Painter(&FCanvas);
    StartPainter(Painter);
    // When the background has transparency, the canvas is first cleared to transparent with Source
    // mode. Otherwise the ghost, drawn with SourceOver, would blend over the previous picture.
    if (FProject.Backgrounds[AEditFrame.Background()].HasTransparency) {
        Painter.setCompositionMode(QPainter::CompositionMode_Source);
        Painter.fillRect(FCanvas.rect(), Qt::transparent);
        Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // The ghost is copied before the world transform is set, so it lands pixel for pixel.
    Painter.drawImage(0, 0, FGhost);
    Painter.setWorldTransform(FView);
    DrawGhosts(Painter, Ghosts);
    const TDrawOptions Drawn = Drawing();
    for (const uint16_t F : AEditFrame.DrawOrder) {
        // Onions go just before the selected figure in draw order: under it, over the figures
        // before it. F is promoted to int, so an OnionFigure of -1 never matches.
        if (F == OnionFigure)
            for (const TOnion& Onion : Onions)
                Onion.Figure->Draw(Painter, Drawn, Onion.GreyTrans, Onion.Tint);
        AEditFrame.Figures[F].Draw(Painter, Drawn);
    }
    DrawMotionPath(Painter, Path, PathToPage * FView);
    AEditFrame.DrawHandles(Painter, Drawn);
    DrawOverlays(Painter, AEditFrame, true);
}

bool TCanvasRenderer::RecursiveReDraw(const TFigures& AEditFrame, uint16_t AFig, const TRectF& ADirty,
                                      std::vector<bool>& AMarked, int& ALevel, bool& ABorders) const {
    // ALevel is the current nesting depth. Going deeper than MaxRecursion answers false, and the
    // caller then falls back to a full redraw.
    if (++ALevel > MaxRecursion)
        return false;
    const TFigure& Figure = AEditFrame.Figures[AFig];
    const TRectF Extent = ToF(Figure.Extent());
    if (TouchesBorders(Extent))
        ABorders = true;
    // What lies over an opaque figure must be repainted with it; under a translucent one too.
    // A figure wholly outside the repainted area draws nothing there and is left out.
    const std::size_t From = Figure.Transparency() > 0 ? 0 : std::size_t(Figure.DrawOrderIdx) + 1;
    for (std::size_t K = From; K < AEditFrame.DrawOrder.size(); ++K) {
        const uint16_t Other = AEditFrame.DrawOrder[K];
        const TRectF OtherExtent = ToF(AEditFrame.Figures[Other].Extent());
        // AMarked lets each figure be visited and drawn once. Only figures touching both this
        // figure and the dirty area spread the repaint further.
        if (AMarked[Other] || !Intersect(OtherExtent, Extent) || !Intersect(OtherExtent, ADirty))
            continue;
        AMarked[Other] = true;
        if (!RecursiveReDraw(AEditFrame, Other, ADirty, AMarked, ALevel, ABorders))
            return false;
    }
    --ALevel;
    return true;
}

bool TCanvasRenderer::ReDrawFigure(const TFigures& AEditFrame, uint16_t AFig, const TRect& AOldExtent) {
    const bool Joins = std::any_of(AEditFrame.Figures.begin(), AEditFrame.Figures.end(),
                                   [](const TFigure& F) { return F.NumSegAttach > 0; });
    // Any onion, in-between ghost or motion path, more than one selected figure, a horizontal
    // scale below 1, any segment attachment, handles larger than ExtentHandleRadius, or a figure
    // index out of range forces the full redraw.
    if (!Onions.empty() || !Ghosts.empty() || !Path.empty() || AEditFrame.NumSelected() > 1 ||
        FView.m11() < 1 || Joins || Options.HandleMaxRadius > ExtentHandleRadius ||
        AFig >= AEditFrame.NumFigures()) {
        DrawFigures(AEditFrame);
        return false;
    }
    const TRect New = AEditFrame.Figures[AFig].Extent();
    // The dirty area is the union of the old and new extents. Example: old (10,10,50,50) and new
    // (30,20,80,60) give (10,10,80,60).
    const TRectF Dirty{float(std::min(AOldExtent.Left, New.Left)), float(std::min(AOldExtent.Top, New.Top)),
                       float(std::max(AOldExtent.Right, New.Right)),
                       float(std::max(AOldExtent.Bottom, New.Bottom))};
    const TRect Device = OuterRect(TransformRectF(Dirty, FView));
    // A QRect built from two points includes both, so the minus one keeps Right and Bottom
    // exclusive. If the change lies wholly off the canvas, nothing is painted and the partial
    // redraw still counts as used.
    const QRect Clip = QRect(QPoint(Device.Left, Device.Top), QPoint(Device.Right - 1, Device.Bottom - 1))
                           .intersected(FCanvas.rect());
    if (Clip.isEmpty())
        return true;

    std::vector<bool> Marked(AEditFrame.Figures.size(), false);
    // AFig is pre-marked, so it is always repainted; the loop below starts no walk from it.
    Marked[AFig] = true;
    bool Borders = TouchesBorders(Dirty);
    for (uint16_t F = 0; F < AEditFrame.NumFigures(); ++F) {
        if (Marked[F] || !Intersect(ToF(AEditFrame.Figures[F].Extent()), Dirty))
            continue;
        Marked[F] = true;
        int Level = 0;
        // Each figure touching the dirty area starts a walk with its own depth count. Any walk
        // that gives up triggers the full redraw.
        if (!RecursiveReDraw(AEditFrame, F, Dirty, Marked, Level, Borders)) {
            DrawFigures(AEditFrame);
            return false;
        }
    }

    QPainter Painter(&FCanvas);
    StartPainter(Painter);
    Painter.setClipRect(Clip);
    if (FProject.Backgrounds[AEditFrame.Background()].HasTransparency) {
        Painter.setCompositionMode(QPainter::CompositionMode_Source);
        Painter.fillRect(Clip, Qt::transparent);
        Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // Only the clipped part of the ghost is restored. Then the marked figures are drawn in draw
    // order, their handles only, and the dashed border only if a visited extent touched it.
    Painter.drawImage(Clip.topLeft(), FGhost, Clip);
    Painter.setWorldTransform(FView);
    const TDrawOptions Drawn = Drawing();
    for (const uint16_t F : AEditFrame.DrawOrder)
        if (Marked[F])
            AEditFrame.Figures[F].Draw(Painter, Drawn);
    AEditFrame.DrawHandles(Painter, Drawn, &Marked);
    DrawOverlays(Painter, AEditFrame, Borders);
    return true;
}

#pragma once

// The editor canvas's three layers: the ghost back-buffer (background, the frame
// before as grey ghosts, camera outlines), the canvas picture, and the live
// figures with their handles. A full redraw repaints everything; a partial redraw
// repaints only the area one changed figure touched, and gives the same picture.

#include "animation/FiguresUnit.h"
#include "animation/FrameRenderer.h"
#include "animation/MotionPreview.h"
#include "editor/canvas/MotionOverlay.h"

#include <QImage>
#include <QPainterPath>
#include <QTransform>

class TPlayer;
class TProject;

class TCanvasRenderer {
public:
    // Draws frames of AProject, which must outlive the renderer.
    explicit TCanvasRenderer(const TProject& AProject) : FProject(AProject), FPlayback(AProject) {}

    // Figures overlapping one another deeper than this make a partial redraw give up.
    static constexpr int MaxRecursion = 15;

    // How figures and handles are drawn; the owner keeps them in step with the settings.
    TDrawOptions Options;
    // The camera's frame at full strength, and the ghost frame's camera too.
    bool ShowCamera = false;

    void SetSize(QSize ASize);
    QSize Size() const { return FCanvas.size(); }
    const QImage& Canvas() const { return FCanvas; }
    const QImage& Ghost() const { return FGhost; }

    // AView maps page coordinates to canvas pixels.
    void SetView(const QTransform& AView) { FView = AView; }
    const QTransform& View() const { return FView; }

    // Background only, or with a frame's figures as grey ghosts under the live ones.
    void DrawGhostBackground(const TFigures& AEditFrame);
    void DrawGhost(const TFigures& AEditFrame, const TFigures* AGhostFrame);

    // Onion skins: neighbouring frames' counterparts of the one selected figure, with
    // their transparency and tint (0 for the figure's own colours, greyed), drawn
    // just under it. Set before drawing.
    struct TOnion {
        const TFigure* Figure;
        uint8_t GreyTrans;
        TAlphaColor Tint = 0;
    };
    std::vector<TOnion> Onions;
    int OnionFigure = -1;
    // The in-betweens after the edit frame, as outlines in page coordinates,
    // drawn under the figures.
    std::vector<TGhost> Ghosts;
    // A vertex's path through the played frames, as their cameras show it, drawn
    // over the figures; PathToPage maps it onto the page (the edit frame's camera).
    std::vector<TMotionPathPoint> Path;
    QTransform PathToPage;

    void DrawFigures(const TFigures& AEditFrame);
    // One tick of playback: the player's next frame drawn over the canvas, which
    // is first cleared when AClear; answers whether frames remain.
    bool PlayTick(TPlayer& APlayer, bool AClear);
    // Repaints what figure AFig touched before (AOldExtent) and now. Falls back to a
    // full redraw when the conditions for a partial one do not hold; answers
    // whether the partial redraw was used.
    bool ReDrawFigure(const TFigures& AEditFrame, uint16_t AFig, const TRect& AOldExtent);

private:
    // Options with the renderer's own layers for semi-transparent figures.
    TDrawOptions Drawing();
    void DrawOverlays(QPainter& APainter, const TFigures& AEditFrame, bool ABorders) const;
    void DrawAnimBorderLines(QPainter& APainter) const;
    bool RecursiveReDraw(const TFigures& AEditFrame, uint16_t AFig, const TRectF& ADirty,
                         std::vector<bool>& AMarked, int& ALevel, bool& ABorders) const;
    bool TouchesBorders(const TRectF& ARect) const;

    const TProject& FProject;
    QImage FCanvas;
    QImage FGhost;
    QTransform FView;
    TDrawLayers FLayers;
    TFrameRenderer FPlayback;
};

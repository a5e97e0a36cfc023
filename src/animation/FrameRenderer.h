#pragma once

// Draws whole frames onto a canvas through their camera: clipped to the
// animation when asked, and super-sampled for smoother edges. The canvas's
// playback, the timeline's thumbnails and the exporters all draw through it.

#include "animation/FiguresUnit.h"
#include "model/figure/DrawOptions.h"

#include <QImage>
#include <QTransform>

#include <optional>

class TProject;

class TFrameRenderer {
public:
    // Draws frames of AProject, which must outlive the renderer.
    explicit TFrameRenderer(const TProject& AProject) : FProject(&AProject) {}

    TDrawOptions Options;
    // Drawn this many times larger and shrunk; below 2, straight onto the canvas.
    int SuperSample = 1;
    // Smooth edges; off draws the fastest, jagged way.
    bool Antialias = true;
    // Clip rectangle in animation coordinates, if any.
    std::optional<TRectF> ClipRect;
    // Animation coordinates to canvas pixels.
    QTransform Transform;

    // Draws AFrame over what ACanvas holds.
    void Render(QImage& ACanvas, const TFigures& AFrame);

private:
    void Paint(QPainter& APainter, const QTransform& ATransform, const TFigures& AFrame);

    const TProject* FProject;
    TDrawLayers FLayers;
    // Super-sampling surfaces, kept from frame to frame.
    QImage FBmp, FShrinkBmp;
};

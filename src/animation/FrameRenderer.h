#pragma once

// Draws whole frames onto a canvas through their camera: clipped to the
// animation when asked, and super-sampled for smoother edges. The canvas's
// playback, the timeline's thumbnails and the exporters all draw through it.

#include "animation/FiguresUnit.h"
#include "model/figure/DrawOptions.h"

#include <QImage>
#include <QTransform>

#include <array>
#include <memory>
#include <optional>

class QThreadPool;
class TProject;

class TFrameRenderer {
public:
    // Draws frames of AProject, which must outlive the renderer.
    explicit TFrameRenderer(const TProject& AProject);
    ~TFrameRenderer();
    TFrameRenderer(const TFrameRenderer&) = delete;
    TFrameRenderer& operator=(const TFrameRenderer&) = delete;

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
    void RenderSuperSampled(QImage& ACanvas, const TFigures& AFrame);
    void Paint(QPainter& APainter, const QTransform& ATransform, const TFigures& AFrame,
               TDrawLayers& ALayers);

    const TProject* FProject;
    // A super-sampled frame is drawn in two bands at once, the lower one by a
    // helper thread; each band has its own layers.
    std::array<TDrawLayers, 2> FLayers;
    std::unique_ptr<QThreadPool> FHelper;
    // The enlarged canvas, kept from frame to frame.
    QImage FBmp;
};

/*
 * Renders a frame onto the caller's image, either straight onto it or, with SuperSample at 2 or
 * more, through the kept FBmp. In that case each part of the canvas is enlarged into FBmp, drawn
 * over at the larger scale and shrunk back. Render picks the path and converts canvases of other
 * pixel formats in and out. RenderSuperSampled splits the canvas into one or two horizontal bands
 * and runs the second on a one-thread pool. Paint sets the painter's antialiasing, transform and
 * clip and hands the frame to DrawFrame with that band's own layers.
 */
#include "animation/FrameRenderer.h"

#include "animation/FrameDraw.h"
#include "model/core/Bitmaps.h"
#include "model/core/ErrorLog.h"

#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <exception>

TFrameRenderer::TFrameRenderer(const TProject& AProject) : FProject(&AProject) {}

TFrameRenderer::~TFrameRenderer() = default;

void TFrameRenderer::Paint(QPainter& APainter, const QTransform& ATransform, const TFigures& AFrame,
                           TDrawLayers& ALayers) {
    APainter.setRenderHint(QPainter::Antialiasing, Antialias);
    APainter.setTransform(ATransform);
    // Intersected, so a clip the caller's painter already holds stays in force; since the
    // transform is set first, the rectangle is given in animation coordinates.
    if (ClipRect)
        APainter.setClipRect(QRectF(ClipRect->Left, ClipRect->Top, ClipRect->Width(), ClipRect->Height()),
                             Qt::IntersectClip);
    // A copy, so that Options itself never points at one band's layers.
    TDrawOptions Drawing = Options;
    Drawing.Layers = &ALayers;
    DrawFrame(APainter, *FProject, AFrame, true, Drawing);
}

void TFrameRenderer::Render(QImage& ACanvas, const TFigures& AFrame) {
    Guarded("TFrameRenderer.Render", [&] {
        if (SuperSample < 2) {
            // Drawing directly, the super-sampling buffer is dropped so that its memory is not
            // held.
            FBmp = QImage();
            QPainter Painter(&ACanvas);
            Paint(Painter, Transform, AFrame, FLayers[0]);
        } else if (ACanvas.format() == QImage::Format_ARGB32_Premultiplied) {
            RenderSuperSampled(ACanvas, AFrame);
        } else {
            // The bands wrap raw premultiplied ARGB32 rows, so any other format is converted in
            // and converted back afterwards.
            QImage Work = ACanvas.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            RenderSuperSampled(Work, AFrame);
            ACanvas = Work.convertToFormat(ACanvas.format());
        }
    });
}

// Each band of the canvas is enlarged into its rows of FBmp, drawn over there and
// shrunk back in place, so the bands share nothing but the frame they draw.
void TFrameRenderer::RenderSuperSampled(QImage& ACanvas, const TFigures& AFrame) {
    const int Scale = SuperSample;
    // Reallocated only when the canvas size or the factor changes; e.g. a 200×100 canvas at 3
    // needs a 600×300 FBmp.
    if (FBmp.size() != ACanvas.size() * Scale)
        FBmp = QImage(ACanvas.size() * Scale, QImage::Format_ARGB32_Premultiplied);
    // Two bands only with more than one core and at least two rows, so neither band is ever empty.
    const int Bands = QThread::idealThreadCount() > 1 && ACanvas.height() > 1 ? 2 : 1;
    // Taken here, once: the bands write through these and must not detach.
    uchar* const Canvas = ACanvas.bits();
    uchar* const Large = FBmp.bits();
    const auto DrawBand = [&](int ABand) {
        // Integer split: for a 5-row canvas, band 0 gets Top 0 and Rows 2, and band 1 gets Top 2
        // and Rows 3.
        const int Top = ACanvas.height() * ABand / Bands;
        const int Rows = ACanvas.height() * (ABand + 1) / Bands - Top;
        // Small and Big wrap the existing buffers without copying, so drawing into them writes
        // ACanvas and FBmp directly.
        QImage Small(Canvas + qsizetype(Top) * ACanvas.bytesPerLine(), ACanvas.width(), Rows,
                     ACanvas.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        QImage Big(Large + qsizetype(Top) * Scale * FBmp.bytesPerLine(), FBmp.width(), Rows * Scale,
                   FBmp.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        EnlargeBitmap(Small, Big, Scale);
        {
            QPainter Painter(&Big);
            // The translation moves the band's first enlarged row to y 0, so each band draws only
            // its own slice of the frame.
            Paint(Painter,
                  Transform * QTransform::fromScale(Scale, Scale) *
                      QTransform::fromTranslate(0, -Top * Scale),
                  AFrame, FLayers[std::size_t(ABand)]);
        }
        ResampleBitmap(Big, Small);
    };
    // One slot per band: a failure is held until both bands have finished, and only then rethrown
    // to Render's Guarded wrapper.
    std::array<std::exception_ptr, 2> Failures;
    const auto RunBand = [&](int ABand) {
        try {
            DrawBand(ABand);
        } catch (...) {
            Failures[std::size_t(ABand)] = std::current_exception();
        }
    };
    if (Bands > 1) {
        // Made on the first two-band render and reused for every later one.
        if (!FHelper) {
            FHelper = std::make_unique<QThreadPool>();
            FHelper->setMaxThreadCount(1);
            // Kept for the renderer's life: Qt caches gradients per thread.
            FHelper->setExpiryTimeout(-1);
        }
        // The helper draws the lower band while this thread draws the upper one.
        FHelper->start([&] { RunBand(1); });
    }
    RunBand(0);
    // Must finish before returning, as the helper's task captures this function's locals by
    // reference.
    if (Bands > 1)
        FHelper->waitForDone();
    // If both bands failed, band 0's failure is the one rethrown.
    for (const std::exception_ptr& Failure : Failures)
        if (Failure)
            std::rethrow_exception(Failure);
}

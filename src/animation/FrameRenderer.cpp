#include "animation/FrameRenderer.h"

#include "animation/FrameDraw.h"
#include "model/core/Bitmaps.h"
#include "model/core/ErrorLog.h"

#include <QPainter>

void TFrameRenderer::Paint(QPainter& APainter, const QTransform& ATransform, const TFigures& AFrame) {
    APainter.setRenderHint(QPainter::Antialiasing, Antialias);
    APainter.setTransform(ATransform);
    if (ClipRect)
        APainter.setClipRect(QRectF(ClipRect->Left, ClipRect->Top, ClipRect->Width(), ClipRect->Height()),
                             Qt::IntersectClip);
    TDrawOptions Drawing = Options;
    Drawing.Layers = &FLayers;
    DrawFrame(APainter, *FProject, AFrame, true, Drawing);
}

void TFrameRenderer::Render(QImage& ACanvas, const TFigures& AFrame) {
    Guarded("TFrameRenderer.Render", [&] {
        if (SuperSample < 2) {
            FBmp = QImage();
            FShrinkBmp = QImage();
            QPainter Painter(&ACanvas);
            Paint(Painter, Transform, AFrame);
            return;
        }
        if (FBmp.size() != ACanvas.size() * SuperSample)
            FBmp = QImage(ACanvas.size() * SuperSample, QImage::Format_ARGB32_Premultiplied);
        if (FShrinkBmp.size() != ACanvas.size())
            FShrinkBmp = QImage(ACanvas.size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter Painter(&FBmp);
            Painter.drawImage(QRect(QPoint(), FBmp.size()), ACanvas);
            Paint(Painter, Transform * QTransform::fromScale(SuperSample, SuperSample), AFrame);
        }
        ResampleBitmap(FBmp, FShrinkBmp);
        QPainter(&ACanvas).drawImage(0, 0, FShrinkBmp);
    });
}

/*
 * Draws one project frame. DrawFrame can fold the inverse of the frame's camera into the painter's
 * matrix, then paints the backgrounds and then the figures in colour. DrawFrameBackground can also
 * be called alone: it takes both backgrounds from the project's registry and lays the second over
 * the first by the frame's ratio.
 */
#include "animation/FrameDraw.h"

#include "animation/FiguresUnit.h"
#include "animation/Project.h"
#include "model/core/ErrorLog.h"

#include <QPainter>

void DrawFrame(QPainter& ACanvas, const TProject& AProject, const TFigures& AFrame, bool UseCamera,
               const TDrawOptions& AOptions) {
    Guarded("DrawFrame", [&] {
        // QTransform products apply the left factor first, so points pass through the inverse
        // camera before the painter's existing matrix; nothing restores the old matrix afterwards.
        if (UseCamera)
            ACanvas.setWorldTransform(AFrame.Camera.Inverse(AProject.Doc.Area()) * ACanvas.worldTransform());
        DrawFrameBackground(ACanvas, AProject, AFrame, UseCamera, AOptions);
        AFrame.Draw(ACanvas, false, AOptions);
    });
}

void DrawFrameBackground(QPainter& ACanvas, const TProject& AProject, const TFigures& AFrame, bool UseCamera,
                         const TDrawOptions& AOptions) {
    Guarded("DrawFrameBackground", [&] {
        const TDocument& Doc = AProject.Doc;
        const TBackgroundRegistry& Backgrounds = AProject.Backgrounds;
        const TRectF Area{0, 0, float(Doc.AnimWidth), float(Doc.AnimHeight)};
        // With UseCamera off, or a default camera, the backgrounds get no matrix.
        const bool ThroughCamera = UseCamera && !AFrame.Camera.IsDefault();
        const QTransform Camera = ThroughCamera ? AFrame.Camera.Transform(Doc.Area()) : QTransform();
        const QTransform* CamMat = ThroughCamera ? &Camera : nullptr;
        const TImageGeneral& First = Backgrounds[AFrame.Background()];
        // A background with transparency would blend with whatever the device already holds. So
        // the whole device is overwritten first, in device coordinates, where Source mode replaces
        // pixels instead of blending them.
        if (First.HasTransparency) {
            ACanvas.save();
            ACanvas.resetTransform();
            ACanvas.setCompositionMode(QPainter::CompositionMode_Source);
            const QRect Whole(0, 0, ACanvas.device()->width(), ACanvas.device()->height());
            ACanvas.fillRect(Whole, ACanvas.hasClipping() ? QColor::fromRgba(AOptions.OutsideColor)
                                                          : QColor(Qt::transparent));
            ACanvas.restore();
        }
        First.Draw(ACanvas, Area, 1, CamMat);
        // A ratio of 0 skips the second background; otherwise the ratio times InvByte is its
        // weight.
        if (AFrame.BackgroundRatio() > 0)
            Backgrounds[AFrame.Background2()].Draw(ACanvas, Area, AFrame.BackgroundRatio() * InvByte, CamMat);
    });
}

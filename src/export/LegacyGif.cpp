/*
 * Renders every stored frame once and feeds it to WriteAnimatedGif through a callback that draws
 * on request. Size limits are checked before the renderer exists. Each frame is drawn on white at
 * the resized size, supersampled, and its delay is derived from its tween and the play interval.
 */
#include "export/LegacyGif.h"

#include "animation/FrameRenderer.h"
#include "animation/Project.h"
#include "export/gif/GifWriter.h"

#include <algorithm>
#include <cmath>

bool ExportLegacyGif(const TProject& AProject, const TLegacyGifJob& AJob, QString& AError,
                     const std::function<void(int)>& AProgress) {
    const TDocument& Doc = AProject.Doc;
    // Resize 150 gives a scale of 1.5; values outside 1 to 1000 are clamped first.
    const double Scale = std::clamp(AJob.Resize, 1, 1000) / 100.0;
    const int Width = std::max(1, int(std::lround(Doc.AnimWidth * Scale)));
    const int Height = std::max(1, int(std::lround(Doc.AnimHeight * Scale)));
    // The limit counts supersampling: 1280 pixels at factor 2 is 2560, well under 16000.
    if (std::max(Width, Height) * std::clamp(AJob.SuperSample, 1, 4) > 16000) {
        AError = QStringLiteral("The resized animation is too large");
        return false;
    }
    TFrameRenderer Renderer(AProject);
    Renderer.SuperSample = std::clamp(AJob.SuperSample, 1, 4);
    // Uses the rounded sizes, so the drawing fills the picture exactly.
    Renderer.Transform =
        QTransform::fromScale(double(Width) / Doc.AnimWidth, double(Height) / Doc.AnimHeight);
    const int Count = Doc.NumFrames();
    // Each pass asks for every frame in turn; progress follows the last pass.
    const TGifFrameSource Source = [&](int AIndex) {
        TGifFrame Frame;
        Frame.Picture = QImage(Width, Height, QImage::Format_ARGB32_Premultiplied);
        Frame.Picture.fill(Qt::white);
        const TFigures& Stored = *Doc.Frames[std::size_t(AIndex)];
        Renderer.Render(Frame.Picture, Stored);
        // A FrameTween of 3 with a PlayInterval of 40 gives 3 * 40 / 10 = 12. A result of 0 is
        // raised to 1.
        const int64_t Hundredths = int64_t(Stored.FrameTween()) * Doc.PlayInterval / 10;
        Frame.Delay = int(std::clamp<int64_t>(Hundredths, 1, 65535));
        if (AProgress)
            AProgress((AIndex + 1) * 100 / std::max(Count, 1));
        return Frame;
    };
    // Checked only here; the lambda above merely captures, so nothing has been drawn yet.
    if (Count == 0) {
        AError = QStringLiteral("There are no frames to export");
        return false;
    }
    return WriteAnimatedGif(AJob.Path, Count, Source, AJob.Gif, AError);
}

/*
 * Scales the animation so that its longer side becomes ASide pixels. It fills a white picture of
 * the scaled size, then has a frame renderer draw the frame through that scale, clipped to the
 * animation's own area.
 */
#include "animation/FramePicture.h"

#include "animation/FrameRenderer.h"
#include "animation/Project.h"

#include <algorithm>
#include <cmath>

QImage FramePicture(const TProject& AProject, const TFigures& AFrame, int ASide) {
    const TDocument& Doc = AProject.Doc;
    // The 1 keeps a zero-size animation from dividing by zero; e.g. 640×480 with ASide 120 gives
    // Scale 0.1875 and a 120×90 picture.
    const int Longer = std::max({Doc.AnimWidth, Doc.AnimHeight, 1});
    const double Scale = double(ASide) / Longer;
    const QSize Size(std::max(1, int(std::lround(Doc.AnimWidth * Scale))),
                     std::max(1, int(std::lround(Doc.AnimHeight * Scale))));
    QImage Picture(Size, QImage::Format_ARGB32_Premultiplied);
    Picture.fill(Qt::white);
    TFrameRenderer Renderer(AProject);
    Renderer.Transform = QTransform::fromScale(Scale, Scale);
    Renderer.ClipRect = TRectF{0, 0, float(Doc.AnimWidth), float(Doc.AnimHeight)};
    Renderer.Render(Picture, AFrame);
    return Picture;
}

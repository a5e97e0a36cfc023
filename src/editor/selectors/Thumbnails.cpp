/*
 * Builds the pictures and hint lines for the selector entries. A figure type is drawn through a
 * temporary TFigure in its default pose on a transparent image, scaled so its extent's longer side
 * becomes the selector's source size. A background is drawn stretched over a white image that has
 * its aspect ratio, or the animation's when the background has no size. An index outside the
 * project's range gives an empty image or string.
 */
#include "editor/selectors/Thumbnails.h"

#include "animation/Project.h"
#include "editor/selectors/ImageSelector.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureUnit.h"
#include "model/objects/BackgroundRegistry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double Source = TImageSelector::SourceSize;

// The size that brings AWidth x AHeight to the source size on its longer side.
QSize SourceSizeOf(double AWidth, double AHeight, int AMinSide) {
    // Clamping to at least 1.0 keeps the scale finite for an empty size. A 200 x 100 box comes out
    // Source wide and half of Source high, rounded up so that no fractional pixel of the drawing
    // is cut off.
    const double Scale = Source / std::max({AWidth, AHeight, 1.0});
    return {std::max(AMinSide, int(std::ceil(AWidth * Scale))),
            std::max(AMinSide, int(std::ceil(AHeight * Scale)))};
}
} // namespace

QImage FigureTypeThumbnail(const TProject& AProject, uint16_t AType) {
    if (AType >= AProject.TypeCount())
        return {};
    TFigure Figure;
    Figure.SetFigType(AProject.FigureTypes, AType);
    Figure.ComputeExtent(true);
    const TRectF Box = Figure.ExtentF();
    // Clamped to 1 so a figure with zero width or height, such as a straight line, still gets a
    // finite scale; the values therefore match what SourceSizeOf computes.
    const double Width = std::max(1.0, double(Box.Width()));
    const double Height = std::max(1.0, double(Box.Height()));
    const double Scale = Source / std::max(Width, Height);
    QImage Picture(SourceSizeOf(Width, Height, 1), QImage::Format_ARGB32_Premultiplied);
    // Transparent, so the selector's cell colour shows around the figure.
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    // QPainter applies the later translate first: a point is shifted by the box's top-left and
    // then scaled, so the extent's corner lands at (0, 0).
    Painter.scale(Scale, Scale);
    Painter.translate(-Box.Left, -Box.Top);
    TDrawOptions Options;
    Options.ShowHandles = false;
    Figure.Draw(Painter, Options);
    return Picture;
}

QString FigureTypeInfo(const TProject& AProject, uint16_t AType) {
    if (AType >= AProject.TypeCount())
        return {};
    // The count is the number of entries in the type's DrawOrder, followed by the translated word.
    return QStringLiteral("%1 %2")
        .arg(AProject.FigureTypes[AType].DrawOrder.size())
        .arg(Phrase(TPhraseType::BObjects));
}

QImage BackgroundThumbnail(const TProject& AProject, uint16_t ABack) {
    if (ABack >= AProject.BackgroundCount())
        return {};
    const TImageGeneral& Back = AProject.Backgrounds[ABack];
    // A background whose width or height is 0 takes its proportions from the animation's size
    // instead.
    const bool Sized = Back.Width() > 0 && Back.Height() > 0;
    const double Width = Sized ? Back.Width() : AProject.Doc.AnimWidth;
    const double Height = Sized ? Back.Height() : AProject.Doc.AnimHeight;
    QImage Picture(SourceSizeOf(Width, Height, 3), QImage::Format_ARGB32_Premultiplied);
    // White underneath, so any transparent parts of the background show as white.
    Picture.fill(Qt::white);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Back.Draw(Painter, TRectF{0, 0, float(Picture.width()), float(Picture.height())}, 1, nullptr);
    return Picture;
}

QString BackgroundInfo(const TProject& AProject, uint16_t ABack) {
    if (ABack >= AProject.BackgroundCount())
        return {};
    const TImageGeneral& Back = AProject.Backgrounds[ABack];
    QString Info = Back.FormatStr();
    // The pixel size is added only for BMP and JPG backgrounds.
    if (Back.Format() == TImageFormat::ifBMP || Back.Format() == TImageFormat::ifJPG)
        Info += QStringLiteral(" (%1x%2)").arg(Back.Width()).arg(Back.Height());
    return Info;
}

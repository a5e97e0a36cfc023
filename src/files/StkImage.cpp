/*
 * Renders a figure type file to an image without any window. DrawStkFigure loads the file, puts
 * the type into a registry of its own, builds a figure of it, takes its extent and fits that into
 * the target size, then draws at twice that size and halves the result into the output. StkPreview
 * turns each failure into a message image, while StkPicture answers nothing on failure.
 * WriteStkPreview encodes the preview as PNG through a QSaveFile, so the file in the folder is
 * replaced only when commit succeeds.
 */
#include "files/StkImage.h"

#include "files/StkFile.h"
#include "model/core/Bitmaps.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureUnit.h"

#include <QDir>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace {
// A white image with the text in a 110 by 12 box at (10,10); TextDontClip lets a longer text run
// past that box.
QImage Message(int AWidth, int AHeight, const QString& AText, QColor AColor) {
    QImage Image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setPen(AColor);
    Painter.drawText(QRect(10, 10, 110, 12), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, AText);
    return Image;
}

// Versions without a label, 0 among them, give an empty string, so nothing shows in the corner.
QString VersionLabel(int AVersion) {
    switch (AVersion) {
    case 1:
        return QStringLiteral("V2");
    case 120:
        return QStringLiteral("V3");
    case 121:
        return QStringLiteral("V4");
    case 122:
        return QStringLiteral("V5");
    default:
        return {};
    }
}
} // namespace

namespace {
// The outcome of drawing, which StkPreview turns into the matching message image.
enum class TStkDrawn { Drawn, LoadFailed, Unsupported };

// The figure in its default pose, fitted and centred, on transparent; with
// AVersionLabel, the file's version in the corner.
TStkDrawn DrawStkFigure(const QString& APath, int AWidth, int AHeight, bool AVersionLabel, QImage& AImage) {
    auto Type = std::make_unique<TFigureType>();
    int Version = 0;
    // A version below 1 counts as a failed load even when the loader reports success.
    if (!LoadFigureTypeFile(APath, *Type, &Version).Ok() || Version < 1)
        return TStkDrawn::LoadFailed;
    // The type goes into a registry of its own for as long as the figure needs it.
    TFigureTypeRegistry Types;
    const uint16_t Slot = Types.Add(std::move(Type));
    TFigure Figure;
    Figure.SetFigType(Types, Slot);
    Figure.ComputeExtent(true);
    const TRectF Box = Figure.ExtentF();
    // Besides versions newer than the current one, an extent under one unit on either side is
    // rejected, which also keeps the divisions in Scale away from zero.
    if (Version > StkCurrentVersion || Box.Width() < 1 || Box.Height() < 1)
        return TStkDrawn::Unsupported;
    // Fits by the tighter side. For a 200 by 100 target and a 50 by 50 box, 2 > 1 picks 100 / 50,
    // so Scale is 2, the figure is 100 by 100, OffsetX is 50 and OffsetY is 0.
    const double Scale = double(AWidth) / AHeight > double(Box.Width()) / Box.Height()
                             ? AHeight / Box.Height()
                             : AWidth / Box.Width();
    const int OffsetX = int((AWidth - Box.Width() * Scale) / 2);
    const int OffsetY = int((AHeight - Box.Height() * Scale) / 2);
    QImage Large(2 * AWidth, 2 * AHeight, QImage::Format_ARGB32_Premultiplied);
    Large.fill(Qt::transparent);
    {
        QPainter Painter(&Large);
        Painter.setRenderHint(QPainter::Antialiasing);
        // The outer scale by 2 comes first, so the offsets, computed at target size, also double;
        // the last translate moves the box's top left corner to the origin.
        Painter.scale(2, 2);
        Painter.translate(OffsetX, OffsetY);
        Painter.scale(Scale, Scale);
        Painter.translate(-Box.Left, -Box.Top);
        Figure.Draw(Painter);
        // The label is drawn in the large image's own pixels, free of the figure's transform.
        Painter.resetTransform();
        if (AVersionLabel) {
            // The smaller side of the large image is held between 200 and 480, then divided by 16,
            // so the label is 12 to 30 pixels tall before halving; a 100 by 100 preview gives 200
            // / 16 = 12.
            const int S = std::max(std::min({Large.width(), Large.height(), 480}), 200) / 16;
            QFont Font(QStringLiteral("DejaVu Sans"));
            Font.setPixelSize(S);
            Painter.setFont(Font);
            Painter.setPen(Qt::black);
            Painter.drawText(QRect(0, 0, 3 * S, S), Qt::AlignLeft | Qt::AlignTop, VersionLabel(Version));
        }
    }
    // The target is allocated at the final size for HalveBitmap to fill from the double size
    // image.
    AImage = QImage(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
    HalveBitmap(Large, AImage);
    return TStkDrawn::Drawn;
}
} // namespace

QImage StkPreview(const QString& APath, int AWidth, int AHeight) {
    // Sizes are clamped to 1 through 4096, so zero, negative or huge requests still give a valid
    // image.
    AWidth = std::clamp(AWidth, 1, 4096);
    AHeight = std::clamp(AHeight, 1, 4096);
    QImage Preview;
    switch (DrawStkFigure(APath, AWidth, AHeight, true, Preview)) {
    case TStkDrawn::LoadFailed:
        return Message(AWidth, AHeight, QStringLiteral("Error loading STK File"),
                       QColor::fromRgba(0xFFED1C24));
    case TStkDrawn::Unsupported:
        return Message(AWidth, AHeight, QStringLiteral("Unsupported STK File"), Qt::black);
    case TStkDrawn::Drawn:
        break;
    }
    return Preview;
}

std::optional<QImage> StkPicture(const QString& APath, int ASide) {
    QImage Picture;
    if (DrawStkFigure(APath, ASide, ASide, false, Picture) != TStkDrawn::Drawn)
        return std::nullopt;
    return Picture;
}

// Answers false when the folder is missing, the file cannot be opened or the PNG cannot be
// encoded; without commit, QSaveFile leaves any existing preview.png untouched.
bool WriteStkPreview(const QString& APath, int AWidth, int AHeight, const QString& AFolder) {
    if (!QDir(AFolder).exists())
        return false;
    QSaveFile File(QDir(AFolder).filePath(QStringLiteral("preview.png")));
    if (!File.open(QIODevice::WriteOnly))
        return false;
    if (!StkPreview(APath, AWidth, AHeight).save(&File, "PNG"))
        return false;
    return File.commit();
}

/*
 * Renders one animation frame as an SVG text document. SaveFrameSvg opens the root element and
 * wraps the content in optional scale and camera groups. It then asks the writer for the
 * backgrounds and for each figure in draw order, closes the groups in reverse and saves. The
 * writer gathers every element as a line in Lines and touches the disk only in Save and
 * PictureFile. PictureFile writes background pictures beside the document as PNG and remembers
 * their names by stem, so a picture used twice by one writer is encoded and written once.
 */
#include "files/SvgWriter.h"

#include "animation/Project.h"
#include "files/SafeFile.h"
#include "model/core/Common.h"
#include "model/objects/BackgroundRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <stdexcept>

namespace {
// The longest picture file stem, in bytes.
constexpr int MaxStemBytes = 100;

// No folders, no way up, nothing unprintable, and not too long.
QString SafeStem(const QString& AStem) {
    // Each disallowed character becomes one underscore, then each ".." pair collapses to one
    // underscore: "../pic" becomes ".._pic" and then "__pic".
    QString Stem;
    for (const QChar C : AStem)
        Stem += (C.isPrint() && C != '/' && C != '\\' && C != ':') ? C : QChar('_');
    Stem.replace(QStringLiteral(".."), QStringLiteral("_"));
    // Trims whole characters from the end until the UTF-8 form fits, so a stem of multibyte
    // characters can end up well under 100 characters.
    while (Stem.toUtf8().size() > MaxStemBytes)
        Stem.chop(1);
    // An empty stem would give a bare ".png", and a leading dot makes a hidden file on Unix-like
    // systems; both get "image" in front, so ".x" becomes "image.x".
    if (Stem.isEmpty() || Stem.startsWith('.'))
        Stem.prepend(QStringLiteral("image"));
    return Stem;
}

// Encodes into memory rather than to a file, so PictureFile can compare the bytes with an existing
// file before deciding to write.
QByteArray PngBytes(const QImage& APicture) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    if (!APicture.save(&Buffer, "PNG"))
        throw std::runtime_error("The picture could not be encoded");
    return Bytes;
}

// A missing or unreadable file yields an empty array, which compares unequal to any nonempty
// encoding.
QByteArray FileBytes(const QString& APath) {
    QFile File(APath);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// "rgb(r,g,b)" and the opacity of a 0xAARRGGBB colour.
QString ArgbRgb(TAlphaColor AColor) {
    // Red comes from bits 16 to 23 and blue from the low byte, the reverse of Rgb: 0x00FF0000
    // gives "rgb(255,0,0)". The alpha byte is ignored here; WriteStops reads it separately.
    return QStringLiteral("rgb(%1,%2,%3)")
        .arg((AColor >> 16) & 0xFF)
        .arg((AColor >> 8) & 0xFF)
        .arg(AColor & 0xFF);
}
} // namespace

TSvgWriter::TSvgWriter(const TProject& AProject, const QString& AFolder)
    : FProject(AProject), FFolder(AFolder) {}

// The low byte is red, so 0x0000FF gives "rgb(255,0,0)".
QString TSvgWriter::Rgb(TColor AColor) {
    return QStringLiteral("rgb(%1,%2,%3)")
        .arg(AColor & 0xFF)
        .arg((AColor >> 8) & 0xFF)
        .arg((AColor >> 16) & 0xFF);
}

// Text of "-0" is normalized so a value that formats to zero is written the same whatever its
// sign.
QString TSvgWriter::Number(double AValue, int ADigits) {
    const QString Text = FormatNumber(ADigits, AValue);
    return Text == QLatin1String("-0") ? QStringLiteral("0") : Text;
}

// toHtmlEscaped handles &, <, > and the double quote; the second step splits "--" because XML
// comments may not contain it.
QString TSvgWriter::Escaped(const QString& AText) {
    QString Text = AText.toHtmlEscaped();
    Text.replace(QStringLiteral("--"), QStringLiteral("- -"));
    return Text;
}

QString TSvgWriter::PictureFile(const QString& AStem, const QImage& APicture) {
    // The cache is keyed by the caller's stem, not the sanitized one, and lasts as long as this
    // writer.
    if (const auto Known = FPictures.find(AStem); Known != FPictures.end())
        return Known->second;
    const QString Stem = SafeStem(AStem);
    const QByteArray Bytes = PngBytes(APicture);
    const QDir Folder(FFolder);
    // Tries "stem.png", then "stem-2.png", "stem-3.png" and so on, stopping at the first name that
    // is free or already holds exactly these bytes.
    QString Name = Stem + QStringLiteral(".png");
    // A file left from an earlier export is used again only when it holds this picture.
    for (int N = 2; QFileInfo::exists(Folder.filePath(Name)) && FileBytes(Folder.filePath(Name)) != Bytes;
         ++N)
        Name = Stem + QStringLiteral("-%1.png").arg(N);
    // An existing file with identical bytes is reused without being rewritten; only a free name is
    // written, and a short write throws.
    if (!QFileInfo::exists(Folder.filePath(Name)))
        SafeWriteFile(Folder.filePath(Name), false, [&](QIODevice& AFile) {
            if (AFile.write(Bytes) != Bytes.size())
                throw std::runtime_error(AFile.errorString().toStdString());
        });
    // Recorded only after a successful write, so a throw leaves no cache entry.
    FPictures[AStem] = Name;
    return Name;
}

void TSvgWriter::Open(double AWidth, double AHeight) {
    Lines << QStringLiteral(
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                 "version=\"1.1\" width=\"%1\" height=\"%2\">")
                 .arg(Number(AWidth), Number(AHeight));
    Lines << QStringLiteral("<!-- Created with Movra Animator (https://movra.app) -->");
}

void TSvgWriter::WriteStops(TAlphaColor AFirst, TAlphaColor ASecond) {
    // Two stops at 0 % and 100 %; the opacity is the alpha byte over 255, so 0x80 gives about
    // 0.502.
    for (const auto& [Offset, Color] : {std::pair{0, AFirst}, std::pair{100, ASecond}})
        Lines << QStringLiteral("<stop offset=\"%1%\" style=\"stop-color:%2;stop-opacity:%3\"/>")
                     .arg(Offset)
                     .arg(ArgbRgb(Color), Number(((Color >> 24) & 0xFF) / 255.0));
}

void TSvgWriter::WriteBackground(const TFigures& AFrame, uint16_t ABack, double AOpacity,
                                 const QString& AId) {
    const TImageGeneral& Back = FProject.Backgrounds[ABack];
    const TDocument& Doc = FProject.Doc;
    // The animation's rectangle in its own units is the default fill area R.
    const TRectF Area{0, 0, float(Doc.AnimWidth), float(Doc.AnimHeight)};
    TRectF R = Area;
    TPointF P1 = Back.Point1, P2 = Back.Point2;
    // When the camera shows more than the animation rectangle, gradients and solid fills are
    // stretched over the whole view, while a picture stays on the animation rectangle with black
    // behind it. A view wholly inside the area, or one with no width or height, keeps R at the
    // area.
    if (!AFrame.Camera.IsDefault()) {
        const TRectF View = TransformRectF(Area, AFrame.Camera.Transform(Doc.Area()));
        const bool Contained = View.Left >= Area.Left && View.Top >= Area.Top && View.Right <= Area.Right &&
                               View.Bottom <= Area.Bottom;
        if (!Contained && View.Width() > 0 && View.Height() > 0) {
            if (IsPicture(Back.Format())) {
                // What the picture leaves of the view is black, as the player shows it.
                Lines << QStringLiteral(
                             "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" style=\"fill:rgb(0,0,0)\"/>")
                             .arg(Number(View.Left), Number(View.Top), Number(View.Width()),
                                  Number(View.Height()));
            } else {
                R = View;
                // Gradient points are fractions of R; they are remapped so they keep their place
                // when R becomes the view.
                P1 = RelativeToRect(Back.Point1, Area, View);
                if (Back.Format() == TImageFormat::ifLinear)
                    P2 = RelativeToRect(Back.Point2, Area, View);
                else
                    P2 = {Back.Point2.X * Area.Height() / View.Height(),
                          Back.Point2.Y * Area.Height() / View.Height()};
            }
        }
    }
    const QString Rect = QStringLiteral("x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                             .arg(Number(R.Left), Number(R.Top), Number(R.Width()), Number(R.Height()));
    const QString Opacity = Number(AOpacity);
    // A plain fill of the first colour; a radial gradient without a radius is one too.
    const auto WriteSolid = [&] {
        Lines << QStringLiteral("<rect %1 style=\"fill:%2%3\"/>")
                     .arg(Rect, ArgbRgb(Back.Color1()),
                          AOpacity < 1 ? QStringLiteral(";fill-opacity:%1").arg(Opacity) : QString());
    };
    switch (Back.Format()) {
    case TImageFormat::ifBMP:
    case TImageFormat::ifJPG: {
        // A picture without pixels writes nothing, though the black rectangle above may already be
        // in Lines.
        if (Back.Width() < 1 || Back.Height() < 1 || Back.Bitmap.isNull())
            return;
        double W = R.Width(), H = R.Height();
        // Compares aspect ratios by cross-multiplying, without division, and grows the picture to
        // cover R from its top left corner. R 800×600 with a 400×400 picture gives Lhs 320000 >
        // Rhs 240000, so H becomes 800 and the picture runs past R's bottom.
        const double Lhs = W * Back.Height(), Rhs = H * Back.Width();
        if (Lhs < Rhs)
            W = H * Back.Width() / Back.Height();
        else if (Lhs > Rhs)
            H = W * Back.Height() / Back.Width();
        // The registry index is appended so two backgrounds with the same name get different
        // stems; completeBaseName drops any folder and the last extension.
        const QString File = PictureFile(QFileInfo(FProject.Backgrounds.Name(ABack)).completeBaseName() +
                                             QString::number(ABack),
                                         Back.Bitmap);
        Lines << QStringLiteral("<image xlink:href=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\"%6/>")
                     .arg(Escaped(File), Number(R.Left), Number(R.Top), Number(W), Number(H),
                          AOpacity < 1 ? QStringLiteral(" opacity=\"%1\"").arg(Opacity) : QString());
        return;
    }
    case TImageFormat::ifSolid:
        WriteSolid();
        return;
    case TImageFormat::ifLinear:
        Lines << QStringLiteral("<defs>");
        Lines << QStringLiteral("<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" "
                                "y1=\"%3\" x2=\"%4\" y2=\"%5\">")
                     .arg(AId, Number(R.Left + R.Width() * P1.X), Number(R.Top + R.Height() * P1.Y),
                          Number(R.Left + R.Width() * P2.X), Number(R.Top + R.Height() * P2.Y));
        WriteStops(Back.Color1(), Back.Color2());
        Lines << QStringLiteral("</linearGradient>");
        break;
    case TImageFormat::ifRadial: {
        // X is the inner radius and Y the outer one, both as fractions of R's height.
        const double Inner = R.Height() * P2.X, Outer = R.Height() * P2.Y;
        if (Outer <= 0) {
            WriteSolid();
            return;
        }
        Lines << QStringLiteral("<defs>");
        Lines << QStringLiteral("<radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" cx=\"%2\" "
                                "cy=\"%3\"%4 r=\"%5\">")
                     .arg(AId, Number(R.Left + R.Width() * P1.X), Number(R.Top + R.Height() * P1.Y),
                          Inner > 0 ? QStringLiteral(" fr=\"%1\"").arg(Number(std::min(Inner, 0.99 * Outer)))
                                    : QString(),
                          Number(Outer));
        // Color2 sits at the centre and Color1 at the rim, the reverse of the linear order.
        WriteStops(Back.Color2(), Back.Color1());
        Lines << QStringLiteral("</radialGradient>");
        break;
    }
    }
    // Reached only by the two gradient cases, which leave <defs> open. AId must be unique in the
    // document, or the second rectangle would use the first gradient.
    Lines << QStringLiteral("</defs>");
    Lines << QStringLiteral("<rect %1 fill=\"url(#%2)\"%3/>")
                 .arg(Rect, AId,
                      AOpacity < 1 ? QStringLiteral(" style=\"fill-opacity:%1\"").arg(Opacity) : QString());
}

void TSvgWriter::Save(const QString& APath) const {
    // A trailing CR LF ends the last line too.
    const QByteArray Bytes = (Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    SafeWriteFile(APath, false, [&](QIODevice& AFile) {
        if (AFile.write(Bytes) != Bytes.size())
            throw std::runtime_error(AFile.errorString().toStdString());
    });
}

void SaveFrameSvg(const TProject& AProject, const TFigures& AFrame, const QString& APath, double AScale) {
    const TDocument& Doc = AProject.Doc;
    // Pictures go into the output file's folder, so their relative href names resolve beside it.
    TSvgWriter Svg(AProject, QFileInfo(APath).absolutePath());
    const double W2 = Doc.AnimWidth / 2.0, H2 = Doc.AnimHeight / 2.0;
    Svg.Open(Doc.AnimWidth * AScale, Doc.AnimHeight * AScale);
    // The root size is already scaled; this group scales the content, drawn in animation units, to
    // match it.
    if (AScale != 1)
        Svg.Lines << QStringLiteral("<g transform=\"scale(%1)\">").arg(TSvgWriter::Number(AScale, 4));
    const TCamera& Camera = AFrame.Camera;
    const bool ThroughCamera = !Camera.IsDefault();
    // The transform applies right to left. The camera's point, Pos plus the centre, moves to the
    // origin, turns by minus the camera angle in degrees and scales by 1/Scale, then moves to the
    // document centre, so the camera's view fills the page.
    if (ThroughCamera) {
        QString Transform =
            QStringLiteral("translate(%1 %2)").arg(TSvgWriter::Number(W2), TSvgWriter::Number(H2));
        // A scale within a relative 1e-4 of 1, and an angle near zero, are left out.
        if (std::abs(Camera.Scale - 1) > 1e-4 * std::abs(Camera.Scale))
            Transform += QStringLiteral(" scale(%1)").arg(TSvgWriter::Number(1 / Camera.Scale, 4));
        if (std::abs(Camera.Angle) > 1e-12)
            Transform += QStringLiteral(" rotate(%1)").arg(TSvgWriter::Number(-Camera.Angle * 180 / Pi));
        Transform +=
            QStringLiteral(" translate(%1 %2)")
                .arg(TSvgWriter::Number(-(Camera.Pos.X + W2)), TSvgWriter::Number(-(Camera.Pos.Y + H2)));
        Svg.Lines << QStringLiteral("<g id=\"cam\" transform=\"%1\">").arg(Transform);
    }
    // The second background is laid over the first at BackgroundRatio/255 opacity, so 128 gives
    // about 0.502; a ratio of 0 omits it.
    Svg.WriteBackground(AFrame, AFrame.Background(), 1, QStringLiteral("igrad1"));
    if (AFrame.BackgroundRatio() > 0)
        Svg.WriteBackground(AFrame, AFrame.Background2(), AFrame.BackgroundRatio() / 255.0,
                            QStringLiteral("igrad2"));
    for (const uint16_t Fig : AFrame.DrawOrder)
        Svg.WriteFigure(AFrame.Figures[Fig], Fig);
    // The groups close in the reverse order of their opening.
    if (ThroughCamera)
        Svg.Lines << QStringLiteral("</g>");
    if (AScale != 1)
        Svg.Lines << QStringLiteral("</g>");
    Svg.Lines << QStringLiteral("</svg>");
    Svg.Save(APath);
}

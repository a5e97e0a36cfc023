/*
 * Holds a sprite bitmap with two marked pixels and places it on a canvas along a segment. Every
 * way of taking an image ends in TakeBitmap, which fixes the format to ARGB32 and resets the
 * points to the bottom corners. SetPoints stores the angle and distance between the marked points,
 * and SpriteMatrix uses them to map the image so its anchor and end pixels land on the segment's
 * two vertices. Draw, BoundingRect and AtPosition all go through that matrix, and AtPosition uses
 * its inverse to find the pixel under a point.
 */
#include "model/objects/SpriteUnit.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/core/ImageIO.h"
#include "model/objects/ImageArrayUnit.h"

#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace {

// The smallest rectangle holding every pixel with alpha above 0; empty when none.
QRect VisibleArea(const QImage& AImage) {
    // Left and Top start past the image and Right and Bottom at -1, so a fully transparent image
    // leaves Right at -1 and yields an empty rectangle; one visible pixel at (3,5) gives a 1 by 1
    // rectangle, since QRect corners are inclusive.
    int Left = AImage.width(), Top = AImage.height(), Right = -1, Bottom = -1;
    for (int Y = 0; Y < AImage.height(); ++Y) {
        // Reading rows as QRgb relies on a 32-bit layout; each caller in this file passes an
        // ARGB32 image.
        const auto* Row = reinterpret_cast<const QRgb*>(AImage.constScanLine(Y));
        for (int X = 0; X < AImage.width(); ++X)
            if (qAlpha(Row[X]) > 0) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
            }
    }
    return Right < 0 ? QRect() : QRect(QPoint(Left, Top), QPoint(Right, Bottom));
}

bool IsOpaque(const QImage& AImage) {
    for (int Y = 0; Y < AImage.height(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(AImage.constScanLine(Y));
        for (int X = 0; X < AImage.width(); ++X)
            if (qAlpha(Row[X]) < 255)
                return false;
    }
    return true;
}

// Compares every pixel with the top-left one, so it needs a non-empty image; AssignFromBitmap
// checks for a null image before calling it.
bool IsOneColour(const QImage& AImage) {
    const QRgb First = AImage.pixel(0, 0);
    for (int Y = 0; Y < AImage.height(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(AImage.constScanLine(Y));
        for (int X = 0; X < AImage.width(); ++X)
            if (Row[X] != First)
                return false;
    }
    return true;
}
} // namespace

void TSprite::SetPoints(TPoint AAnchor, TPoint AEndPt) {
    FAnchor = AAnchor;
    FEndPt = AEndPt;
    // For an anchor at (0,30) and an end at (40,30), this gives an angle offset of 0 and a length
    // of 40.
    const double Dx = double(AEndPt.X) - AAnchor.X;
    const double Dy = double(AEndPt.Y) - AAnchor.Y;
    FAngleOffset = std::atan2(Dy, Dx);
    FLength = float(std::hypot(Dx, Dy));
}

void TSprite::Assign(const TSprite& ASprite) {
    FWidth = ASprite.FWidth;
    FHeight = ASprite.FHeight;
    // Going through SetPoints derives the angle and length again from the copied points.
    SetPoints(ASprite.FAnchor, ASprite.FEndPt);
    FBitmap = ASprite.FBitmap;
}

bool TSprite::IsEqual(const TSprite& ASprite) const {
    // Two sprites without a bitmap never compare equal, not even to each other.
    return FWidth == ASprite.FWidth && FHeight == ASprite.FHeight && FAnchor == ASprite.FAnchor &&
           FEndPt == ASprite.FEndPt && !FBitmap.isNull() && !ASprite.FBitmap.isNull() &&
           FBitmap == ASprite.FBitmap;
}

void TSprite::TakeBitmap(QImage ABitmap) {
    // The size check comes before the conversion, so an oversized image throws before any copy is
    // made.
    if (ABitmap.width() > MaxImageSide || ABitmap.height() > MaxImageSide)
        throw EImageError("Sprite image is too large");
    FBitmap = ABitmap.convertToFormat(QImage::Format_ARGB32);
    FWidth = int16_t(FBitmap.width());
    FHeight = int16_t(FBitmap.height());
    // The default points are the bottom corners: an image of 40 by 30 stands on the line from
    // (0,30) to (40,30).
    SetPoints({0, FHeight}, {FWidth, FHeight});
}

void TSprite::AssignFromBitmap(const QImage& ABitmap) {
    Guarded("TSprite.AssignFromBitmap", [&] {
        QImage Image = ABitmap.convertToFormat(QImage::Format_ARGB32);
        if (Image.isNull())
            throw EImageError("No image");
        // Only a fully opaque image of more than one colour is keyed: every pixel matching the
        // bottom-left colour becomes 0, fully transparent. A single-colour image is left alone, as
        // keying would erase all of it.
        if (IsOpaque(Image) && !IsOneColour(Image)) {
            const QRgb Key = Image.pixel(0, Image.height() - 1);
            for (int Y = 0; Y < Image.height(); ++Y) {
                auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
                for (int X = 0; X < Image.width(); ++X)
                    if (Row[X] == Key)
                        Row[X] = 0;
            }
        }
        const QRect Visible = VisibleArea(Image);
        // An invisible image only warns and is kept uncropped.
        if (Visible.isNull())
            ShowMessage(QStringLiteral("Sprite is invisible!"));
        else if (Visible != Image.rect())
            Image = Image.copy(Visible);
        TakeBitmap(Image);
    });
}

TColor TSprite::AssignFromImageArray(const TImageArray& AImage) {
    // The transparent colour is also the fallback answer when building the image fails inside
    // Guarded.
    return Guarded("TSprite.AssignFromImageArray", AImage.TransparentColor(), [&] {
        QImage Image(AImage.Width(), AImage.Height(), QImage::Format_ARGB32);
        // After the pixel-by-pixel copy, TakeBitmap resets the points to the bottom corners.
        for (int X = 0; X < AImage.Width(); ++X)
            for (int Y = 0; Y < AImage.Height(); ++Y)
                Image.setPixel(X, Y, AImage.PixelColor(X, Y));
        TakeBitmap(Image);
        return AImage.TransparentColor();
    });
}

void TSprite::SetImage(const QImage& ABitmap, TPoint AAnchor, TPoint AEndPt) {
    // TakeBitmap resets the points, so SetPoints must come after it to keep the stored ones.
    TakeBitmap(ABitmap);
    SetPoints(AAnchor, AEndPt);
}

void TSprite::ReplaceColor(TAlphaColor AColor) {
    // Whole ARGB values are compared, so only an exact match of colour and alpha is cleared.
    for (int Y = 0; Y < FBitmap.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(FBitmap.scanLine(Y));
        for (int X = 0; X < FBitmap.width(); ++X)
            if (Row[X] == AColor)
                Row[X] = 0;
    }
}

QTransform TSprite::SpriteMatrix(TPointF AAnchor, TPointF AEndPoint, double AAngle, bool IsBackwards,
                                 bool IsMirror, QTransform* APInverse) const {
    // Coinciding marked points give no length to scale by, so the identity is returned.
    if (FLength == 0)
        return {};
    // Segment length over marked length: a sprite length of 40 on a segment from (0,0) to (80,0)
    // gives a scale of 2.
    const double Scale =
        std::hypot(double(AEndPoint.X) - AAnchor.X, double(AEndPoint.Y) - AAnchor.Y) / FLength;
    // Mirroring turns the marked line's angle from offset to Pi minus offset, so rotating by
    // AAngle plus offset minus Pi lays it along AAngle. Backwards turns it half round and places
    // the image at the end point instead.
    double Turn = IsMirror ? AAngle + FAngleOffset - Pi : AAngle - FAngleOffset;
    if (IsBackwards)
        Turn += Pi;
    const TPointF Place = IsBackwards ? AEndPoint : AAnchor;
    const QTransform Mirror = QTransform::fromScale(IsMirror ? -1 : 1, 1);
    QTransform Rotation;
    Rotation.rotateRadians(Turn);
    // QTransform products apply left to right: move the anchor pixel to the origin, mirror, scale,
    // rotate, then move to the placement point.
    const QTransform Matrix = QTransform::fromTranslate(-FAnchor.X, -FAnchor.Y) * Mirror *
                              QTransform::fromScale(Scale, Scale) * Rotation *
                              QTransform::fromTranslate(Place.X, Place.Y);
    // The inverse reverses each step in the opposite order, the mirror being its own inverse; at
    // zero scale it is not set, leaving *APInverse as passed.
    if (APInverse && Scale > 0) {
        QTransform Unrotation;
        Unrotation.rotateRadians(-Turn);
        *APInverse = QTransform::fromTranslate(-Place.X, -Place.Y) * Unrotation *
                     QTransform::fromScale(1 / Scale, 1 / Scale) * Mirror *
                     QTransform::fromTranslate(FAnchor.X, FAnchor.Y);
    }
    return Matrix;
}

void TSprite::Draw(QPainter& ACanvas, TPointF AAnchor, TPointF AEndPoint, double AAngle, bool IsBackwards,
                   bool IsMirror, uint8_t ATransparency) const {
    Guarded("TSprite.Draw", [&] {
        if (FBitmap.isNull())
            return;
        ACanvas.save();
        ACanvas.setTransform(SpriteMatrix(AAnchor, AEndPoint, AAngle, IsBackwards, IsMirror), true);
        // Opacity scales down as ATransparency rises, on top of whatever opacity the painter
        // already has.
        ACanvas.setOpacity(ACanvas.opacity() * (255 - ATransparency) * InvByte);
        // Without smoothing, scaled pixels keep hard edges.
        ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
        ACanvas.drawImage(QRectF(0, 0, FWidth, FHeight), FBitmap);
        ACanvas.restore();
    });
}

void TSprite::DrawBasic(QPainter& ACanvas, TPointF AAnchor) const {
    ACanvas.drawImage(QPointF(AAnchor.X - FAnchor.X, AAnchor.Y - FAnchor.Y), FBitmap);
}

TRectF TSprite::BoundingRect(double AAngle, float AScale, TPointF AAnchor, TPointF AEndPoint,
                             bool IsBackwards, bool IsMirror, QTransform* APInverse) const {
    return Guarded("TSprite.BoundingRect", TRectF{}, [&] {
        QTransform Matrix = SpriteMatrix(AAnchor, AEndPoint, AAngle, IsBackwards, IsMirror, APInverse);
        // AScale is applied after the placement, so it scales canvas coordinates about the origin.
        if (AScale != 1)
            Matrix *= QTransform::fromScale(AScale, AScale);
        const QRectF Box = Matrix.mapRect(QRectF(0, 0, FWidth, FHeight));
        // The box is widened by one unit up and left and two down and right; the fields are left,
        // top, right and bottom, as AtPosition reads them.
        return TRectF{float(Box.left() - 1), float(Box.top() - 1), float(Box.right() + 2),
                      float(Box.bottom() + 2)};
    });
}

bool TSprite::AtPosition(double AAngle, float AScale, TPointF AAnchor, TPointF AEndPoint, TPointF APoint,
                         bool IsBackwards, bool IsMirror) const {
    return Guarded("TSprite.AtPosition", false, [&] {
        QTransform Inverse;
        const TRectF Box = BoundingRect(AAngle, AScale, AAnchor, AEndPoint, IsBackwards, IsMirror, &Inverse);
        // The box test rejects most points before any inverse mapping.
        if (APoint.X < Box.Left || APoint.X >= Box.Right || APoint.Y < Box.Top || APoint.Y >= Box.Bottom)
            return false;
        const QPointF Mapped = Inverse.map(QPointF(APoint.X, APoint.Y));
        // The mapped point is rounded to the nearest pixel before the bounds check below.
        const TPoint Pixel = RoundPoint({float(Mapped.x()), float(Mapped.y())});
        if (Pixel.X < 0 || Pixel.X >= FWidth || Pixel.Y < 0 || Pixel.Y >= FHeight || FBitmap.isNull())
            return false;
        return qAlpha(FBitmap.pixel(Pixel.X, Pixel.Y)) > 0;
    });
}

TPictureLoad LoadSpriteImage(QImage& ABitmap, const QString& AFileName) {
    // The suffix is lowered first, so ".PNG" passes; any other suffix is reported as Unreadable
    // without opening the file.
    const QString Extension = QFileInfo(AFileName).suffix().toLower();
    if (Extension != QLatin1String("gif") && Extension != QLatin1String("png") &&
        Extension != QLatin1String("bmp"))
        return TPictureLoad::Unreadable;
    return LoadPictureFile(AFileName, ABitmap);
}

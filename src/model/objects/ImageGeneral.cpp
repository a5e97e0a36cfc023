/*
 * Implements backgrounds that are a picture, a solid colour or a gradient: format changes,
 * copying, equality, transparency tracking, loading, resizing and drawing. SetFormat drops the
 * bitmap and JPEG bytes, so loaders call it before storing new data. SetBitmap converts to
 * premultiplied ARGB, records the size and recomputes HasTransparency, which the colour setters
 * and SetSize also refresh. Draw fills a rectangle, optionally mapped through a camera transform,
 * and scales pictures to cover it with their aspect ratio kept. AreaOutsideRect reports the strip
 * of that cover that spills past the rectangle.
 */
#include "model/objects/ImageGeneral.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/core/ImageIO.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {
// Reads each scanline as 32-bit QRgb values, so the image must be in a 32-bit format, which
// SetBitmap ensures. Stops at the first pixel with alpha below 255; an empty image gives false.
bool HasTranslucentPixel(const QImage& AImage) {
    for (int Y = 0; Y < AImage.height(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(AImage.constScanLine(Y));
        for (int X = 0; X < AImage.width(); ++X)
            if (qAlpha(Row[X]) < 255)
                return true;
    }
    return false;
}

} // namespace

bool IsPicture(TImageFormat AFormat) {
    return AFormat == TImageFormat::ifBMP || AFormat == TImageFormat::ifJPG;
}

// Example: (0.5, 0.5) in AFrom (0,0)-(100,100) is the point (50, 50), which is (0.25, 0.5) in ATo
// (0,0)-(200,100). Draw calls this only when ATo has a positive width and height.
TPointF RelativeToRect(TPointF APoint, const TRectF& AFrom, const TRectF& ATo) {
    const float X = AFrom.Left + APoint.X * AFrom.Width();
    const float Y = AFrom.Top + APoint.Y * AFrom.Height();
    return {(X - ATo.Left) / ATo.Width(), (Y - ATo.Top) / ATo.Height()};
}

void TImageGeneral::SetFormat(TImageFormat AValue) {
    // Clears the picture data even when the format stays the same, so Assign and LoadFromFile
    // start from nothing.
    Bitmap = QImage();
    JPeg.clear();
    FFormat = AValue;
}

QString TImageGeneral::FormatStr() const {
    switch (FFormat) {
    case TImageFormat::ifBMP:
        return QStringLiteral("bmp");
    case TImageFormat::ifJPG:
        return QStringLiteral("jpg");
    case TImageFormat::ifSolid:
        return QStringLiteral("solid");
    case TImageFormat::ifLinear:
        return QStringLiteral("linear");
    case TImageFormat::ifRadial:
        return QStringLiteral("radial");
    }
    // Reached only for a value outside the listed formats; it gives an empty string.
    return {};
}

void TImageGeneral::SetColor1(TAlphaColor AColor) {
    FColor1 = AColor;
    UpdateTransparency();
}

void TImageGeneral::SetColor2(TAlphaColor AColor) {
    FColor2 = AColor;
    UpdateTransparency();
}

// SetFormat has just cleared the picture data, so copying the bitmap only for pictures and the
// bytes only for JPEG leaves colour and gradient copies without pixels. HasTransparency is copied,
// not recomputed.
void TImageGeneral::Assign(const TImageGeneral& ASource) {
    SetFormat(ASource.FFormat);
    FWidth = ASource.FWidth;
    FHeight = ASource.FHeight;
    if (IsPicture(FFormat))
        Bitmap = ASource.Bitmap;
    if (FFormat == TImageFormat::ifJPG)
        JPeg = ASource.JPeg;
    FColor1 = ASource.FColor1;
    FColor2 = ASource.FColor2;
    Point1 = ASource.Point1;
    Point2 = ASource.Point2;
    HasTransparency = ASource.HasTransparency;
}

// Pictures compare by decoded pixels, so JPEG bytes are ignored. Solid colours compare only
// Color1. Gradients compare both colours exactly and their points with SameSingle.
bool TImageGeneral::IsEqual(const TImageGeneral& AImage) const {
    if (FFormat != AImage.FFormat)
        return false;
    switch (FFormat) {
    case TImageFormat::ifBMP:
    case TImageFormat::ifJPG:
        return Bitmap == AImage.Bitmap;
    case TImageFormat::ifSolid:
        return FColor1 == AImage.FColor1;
    case TImageFormat::ifLinear:
    case TImageFormat::ifRadial:
        return FColor1 == AImage.FColor1 && FColor2 == AImage.FColor2 &&
               SameSingle(Point1.X, AImage.Point1.X) && SameSingle(Point1.Y, AImage.Point1.Y) &&
               SameSingle(Point2.X, AImage.Point2.X) && SameSingle(Point2.Y, AImage.Point2.Y);
    }
    return false;
}

// JPEG carries no alpha, so it never counts as transparent. A solid colour looks only at Color1.
void TImageGeneral::UpdateTransparency() {
    switch (FFormat) {
    case TImageFormat::ifBMP:
        HasTransparency = HasTranslucentPixel(Bitmap);
        break;
    case TImageFormat::ifJPG:
        HasTransparency = false;
        break;
    case TImageFormat::ifSolid:
        HasTransparency = qAlpha(FColor1) < 255;
        break;
    case TImageFormat::ifLinear:
    case TImageFormat::ifRadial:
        HasTransparency = qAlpha(FColor1) < 255 || qAlpha(FColor2) < 255;
        break;
    }
}

void TImageGeneral::SetBitmap(QImage ABitmap) {
    // The 32-bit premultiplied format keeps HasTranslucentPixel's QRgb reads valid, and qAlpha
    // still gives each pixel's alpha.
    Bitmap = ABitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    FWidth = Bitmap.width();
    FHeight = Bitmap.height();
    UpdateTransparency();
}

TPictureLoad TImageGeneral::LoadFromFile(const QString& AFileName) {
    QImage Picture;
    QByteArray Bytes;
    const TPictureLoad Loaded = LoadPictureFile(AFileName, Picture, &Bytes);
    // Returning before SetFormat leaves the object untouched when loading fails.
    if (Loaded != TPictureLoad::Ok)
        return Loaded;
    const QString Extension = QFileInfo(AFileName).suffix().toLower();
    // The file extension, not the content, picks the format: .jpg or .jpeg gives ifJPG with the
    // file bytes kept, and any other extension gives ifBMP with no bytes.
    const bool IsJpeg = Extension == QLatin1String("jpg") || Extension == QLatin1String("jpeg");
    SetFormat(IsJpeg ? TImageFormat::ifJPG : TImageFormat::ifBMP);
    // Must follow SetFormat, which clears JPeg.
    JPeg = IsJpeg ? Bytes : QByteArray();
    SetBitmap(std::move(Picture));
    return Loaded;
}

void TImageGeneral::SetSize(int32_t AWidth, int32_t AHeight) {
    FWidth = AWidth;
    FHeight = AHeight;
    // Colours and gradients only record the size, and a picture already at that size is left
    // alone.
    if (!IsPicture(FFormat) || Bitmap.size() == QSize(AWidth, AHeight))
        return;
    Guarded("TImageGeneral.SetSize", [&] {
        // New area is white; the picture's own pixels are copied as they are, clear ones too.
        QImage Resized(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
        // Example: a 100x50 picture set to 120x60 gets 20 white columns on the right and 10 white
        // rows below; set to 80x40, it loses its right and bottom edges. Source composition copies
        // alpha too rather than blending onto the white.
        Resized.fill(0xFFFFFFFF);
        {
            QPainter Painter(&Resized);
            Painter.setCompositionMode(QPainter::CompositionMode_Source);
            Painter.drawImage(0, 0, Bitmap);
        }
        Bitmap = Resized;
        if (FFormat == TImageFormat::ifJPG)
            JPeg = EncodeJpeg(Bitmap, 80);
        UpdateTransparency();
    });
}

void TImageGeneral::Draw(QPainter& ACanvas, const TRectF& ADstRect, float AOpacity,
                         const QTransform* APCamMat) const {
    Guarded("TImageGeneral.Draw", [&] {
        TRectF R = ADstRect;
        TPointF P1 = Point1;
        TPointF P2 = Point2;
        if (APCamMat) {
            // When the camera's view of the rectangle reaches outside it and has a positive size,
            // pictures black out the whole device. Colours and gradients are instead drawn over
            // the view rectangle, with their points remapped so they stay at the same place in the
            // scene.
            const TRectF View = TransformRectF(ADstRect, *APCamMat);
            const bool Contained = View.Left >= ADstRect.Left && View.Top >= ADstRect.Top &&
                                   View.Right <= ADstRect.Right && View.Bottom <= ADstRect.Bottom;
            if (!Contained && View.Width() > 0 && View.Height() > 0) {
                if (IsPicture(FFormat)) {
                    ACanvas.save();
                    // The clear ignores the current transform and uses Source mode, so the device
                    // is painted opaque black; the picture is then still drawn over ADstRect
                    // below.
                    ACanvas.resetTransform();
                    ACanvas.setCompositionMode(QPainter::CompositionMode_Source);
                    ACanvas.fillRect(QRect(0, 0, ACanvas.device()->width(), ACanvas.device()->height()),
                                     QColor(0, 0, 0));
                    ACanvas.restore();
                } else {
                    R = View;
                    if (FFormat == TImageFormat::ifLinear) {
                        P1 = RelativeToRect(Point1, ADstRect, View);
                        P2 = RelativeToRect(Point2, ADstRect, View);
                    } else if (FFormat == TImageFormat::ifRadial) {
                        P1 = RelativeToRect(Point1, ADstRect, View);
                        // Radii are relative to the height, so they are rescaled by the ratio of
                        // heights. Example: ADstRect height 100 and View height 200 give a ratio
                        // of 0.5, so a radius of 0.4 becomes 0.2 of 200, still 40 pixels.
                        const float Ratio = ADstRect.Height() / View.Height();
                        P2 = {Point2.X * Ratio, Point2.Y * Ratio};
                    }
                }
            }
        }
        ACanvas.save();
        // Multiplies into the painter's current opacity; save and restore keep the change local to
        // this call.
        ACanvas.setOpacity(ACanvas.opacity() * AOpacity);
        const QRectF Area(R.Left, R.Top, R.Width(), R.Height());
        switch (FFormat) {
        case TImageFormat::ifBMP:
        case TImageFormat::ifJPG: {
            if (FWidth < 1 || FHeight < 1 || Bitmap.isNull())
                break;
            // Cover scales the picture to fill Area, anchored at the top-left, with the excess
            // running right or down. Example: Area 200x100 and picture 100x100 give Lhs 20000 and
            // Rhs 10000, so the height becomes 200*100/100 = 200.
            QRectF Cover = Area;
            const double Lhs = Area.width() * FHeight;
            const double Rhs = Area.height() * FWidth;
            if (Lhs < Rhs)
                Cover.setWidth(Area.height() * FWidth / FHeight);
            else if (Lhs > Rhs)
                Cover.setHeight(Area.width() * FHeight / FWidth);
            // Turns smoothing off, so scaled pixels stay sharp blocks.
            ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
            ACanvas.drawImage(Cover, Bitmap);
            break;
        }
        case TImageFormat::ifSolid:
            ACanvas.fillRect(Area, QColor::fromRgba(FColor1));
            break;
        case TImageFormat::ifLinear: {
            QLinearGradient Gradient(Area.left() + P1.X * Area.width(), Area.top() + P1.Y * Area.height(),
                                     Area.left() + P2.X * Area.width(), Area.top() + P2.Y * Area.height());
            Gradient.setColorAt(0, QColor::fromRgba(FColor1));
            Gradient.setColorAt(1, QColor::fromRgba(FColor2));
            ACanvas.fillRect(Area, Gradient);
            break;
        }
        case TImageFormat::ifRadial: {
            const QPointF Centre(Area.left() + Area.width() * P1.X, Area.top() + Area.height() * P1.Y);
            // P2.Y is the outer radius and P2.X the inner one, both as fractions of the height. A
            // radius of zero or less falls back to a plain Color1 fill.
            const double Outer = Area.height() * P2.Y;
            const double Inner = Area.height() * P2.X;
            if (Outer <= 0) {
                ACanvas.fillRect(Area, QColor::fromRgba(FColor1));
                break;
            }
            QRadialGradient Gradient(Centre, Outer);
            // Color2 is solid out to the inner radius and then fades to Color1 at the outer one.
            // The stop is capped at 0.99 so it stays below the stop at 1. Example: inner 30 and
            // outer 60 give 0.5; inner 80 and outer 60 give 0.99.
            const double Solid = std::clamp(std::min(Inner, 0.99 * Outer) / Outer, 0.0, 1.0);
            Gradient.setColorAt(0, QColor::fromRgba(FColor2));
            Gradient.setColorAt(Solid, QColor::fromRgba(FColor2));
            Gradient.setColorAt(1, QColor::fromRgba(FColor1));
            ACanvas.fillRect(Area, Gradient);
            break;
        }
        }
        ACanvas.restore();
    });
}

// Repeats Draw's cover test. IsRight is set only when a strip is returned. Example: ARect 100x100
// and picture 200x100 give Lhs 10000 < Rhs 20000, so IsRight is true and the strip runs from Right
// to Right + 100.
TRectF TImageGeneral::AreaOutsideRect(const TRectF& ARect, bool& IsRight) const {
    if (!IsPicture(FFormat) || FWidth < 1 || FHeight < 1)
        return {};
    const double Lhs = double(ARect.Width()) * FHeight;
    const double Rhs = double(ARect.Height()) * FWidth;
    if (Lhs < Rhs) {
        IsRight = true;
        const float Width = float(ARect.Height() * double(FWidth) / FHeight - ARect.Width());
        return {ARect.Right, ARect.Top, ARect.Right + Width, ARect.Bottom};
    }
    if (Lhs > Rhs) {
        IsRight = false;
        const float Height = float(ARect.Width() * double(FHeight) / FWidth - ARect.Height());
        return {ARect.Left, ARect.Bottom, ARect.Right, ARect.Bottom + Height};
    }
    return {};
}

QByteArray EncodeJpeg(const QImage& ABitmap, int AQuality) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    // Converting to RGB32 drops alpha first; a failed encode throws EImageError instead of
    // returning partial bytes.
    if (!ABitmap.convertToFormat(QImage::Format_RGB32).save(&Buffer, "JPEG", AQuality))
        throw EImageError("Could not encode the picture as JPEG");
    return Bytes;
}

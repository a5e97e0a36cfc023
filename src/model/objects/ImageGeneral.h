#pragma once

// A background: a bitmap, a JPEG picture (its original bytes kept for saving),
// a solid colour, or a linear or radial gradient, filling the animation area.

#include "model/core/GlobalTypes.h"
#include "model/objects/PictureFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;
class QTransform;

enum class TImageFormat : uint8_t { ifBMP, ifJPG, ifSolid, ifLinear, ifRadial };

class TImageGeneral {
public:
    TImageFormat Format() const { return FFormat; }
    void SetFormat(TImageFormat AValue);
    QString FormatStr() const;
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    // Crops or pads a picture to the new size (never scales it).
    void SetSize(int32_t AWidth, int32_t AHeight);
    TAlphaColor Color1() const { return FColor1; }
    void SetColor1(TAlphaColor AColor);
    TAlphaColor Color2() const { return FColor2; }
    void SetColor2(TAlphaColor AColor);

    void Assign(const TImageGeneral& ASource);
    bool IsEqual(const TImageGeneral& AImage) const;
    // Loads a picture file; JPEG files keep their bytes. Nothing changes on a failure.
    TPictureLoad LoadFromFile(const QString& AFileName);
    // Takes a decoded picture (formats bmp and jpg).
    void SetBitmap(QImage ABitmap);
    void UpdateTransparency();

    // Fills ADstRect, seen through the camera transform APCamMat when given.
    void Draw(QPainter& ACanvas, const TRectF& ADstRect, float AOpacity, const QTransform* APCamMat) const;
    // The part of the picture, laid over ARect as Draw lays it, that lies outside ARect.
    TRectF AreaOutsideRect(const TRectF& ARect, bool& IsRight) const;

    QImage Bitmap;
    QByteArray JPeg;
    // Linear: start and end point; radial: centre, and (inner, outer) radius.
    // Relative to the filled rectangle (radii to its height).
    TPointF Point1;
    TPointF Point2;
    bool HasTransparency = false;
    uint16_t Used = 0;

private:
    TImageFormat FFormat = TImageFormat::ifSolid;
    int32_t FHeight = 0;
    int32_t FWidth = 0;
    TAlphaColor FColor1 = 0;
    TAlphaColor FColor2 = 0;
};

// A picture background (BMP or JPEG), rather than a colour or gradient.
bool IsPicture(TImageFormat AFormat);
// A point relative to rectangle AFrom (0 to 1 on each side), relative to ATo instead.
TPointF RelativeToRect(TPointF APoint, const TRectF& AFrom, const TRectF& ATo);

// Re-encodes a picture as JPEG bytes at the given quality.
QByteArray EncodeJpeg(const QImage& ABitmap, int AQuality);

#pragma once

// A bitmap laid along an image segment: two marked pixels of the image, its
// anchor and its end point, are pinned to the segment's two vertices, so the
// image turns and scales with the segment.

#include "model/core/GlobalTypes.h"

#include "model/objects/PictureFile.h"

#include <QImage>
#include <QString>
#include <QTransform>

class QPainter;
class TImageArray;

class TSprite {
public:
    int16_t Width() const { return FWidth; }
    int16_t Height() const { return FHeight; }
    TPoint Anchor() const { return FAnchor; }
    TPoint EndPt() const { return FEndPt; }
    double AngleOffset() const { return FAngleOffset; }
    float Length() const { return FLength; }
    const QImage& Bitmap() const { return FBitmap; }

    // Stores both points and derives the angle and distance between them.
    void SetPoints(TPoint AAnchor, TPoint AEndPt);
    void Assign(const TSprite& ASprite);
    bool IsEqual(const TSprite& ASprite) const;

    // Takes a new image: an opaque picture has its bottom-left colour keyed out, the
    // image is cropped to its visible pixels, and the points go to its bottom corners.
    void AssignFromBitmap(const QImage& ABitmap);
    // Builds the image from an old pixel array; answers the array's transparent colour.
    TColor AssignFromImageArray(const TImageArray& AImage);
    // Takes a stored image as it is, with its two marked points.
    void SetImage(const QImage& ABitmap, TPoint AAnchor, TPoint AEndPt);
    // Makes every pixel of the colour fully transparent.
    void ReplaceColor(TAlphaColor AColor);

    // The placement from image pixels to canvas coordinates; with APInverse, also
    // its inverse when the placement has a scale.
    QTransform SpriteMatrix(TPointF AAnchor, TPointF AEndPoint, double AAngle, bool IsBackwards,
                            bool IsMirror, QTransform* APInverse = nullptr) const;
    void Draw(QPainter& ACanvas, TPointF AAnchor, TPointF AEndPoint, double AAngle, bool IsBackwards,
              bool IsMirror, uint8_t ATransparency) const;
    // The image unturned and unscaled with its anchor pixel at AAnchor.
    void DrawBasic(QPainter& ACanvas, TPointF AAnchor) const;
    TRectF BoundingRect(double AAngle, float AScale, TPointF AAnchor, TPointF AEndPoint, bool IsBackwards,
                        bool IsMirror, QTransform* APInverse = nullptr) const;
    // A visible pixel (alpha above 0) is under APoint.
    bool AtPosition(double AAngle, float AScale, TPointF AAnchor, TPointF AEndPoint, TPointF APoint,
                    bool IsBackwards, bool IsMirror) const;

private:
    void TakeBitmap(QImage ABitmap);

    int16_t FWidth = 0;
    int16_t FHeight = 0;
    TPoint FAnchor;
    TPoint FEndPt;
    double FAngleOffset = 0;
    float FLength = 0;
    QImage FBitmap;
};

// Loads a sprite image file: ".gif", ".png" or ".bmp" only, with the sides a
// loaded picture may have.
TPictureLoad LoadSpriteImage(QImage& ABitmap, const QString& AFileName);

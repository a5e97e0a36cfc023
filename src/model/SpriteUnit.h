#pragma once

// A bitmap laid along an image segment: two marked pixels of the image, its
// anchor and its end point, are pinned to the segment's two vertices.

#include "GlobalTypes.h"

#include <QImage>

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

private:
    int16_t FWidth = 0;
    int16_t FHeight = 0;
    TPoint FAnchor;
    TPoint FEndPt;
    double FAngleOffset = 0;
    float FLength = 0;
    QImage FBitmap;
};

/*
 * Holds a sprite's pinned points, deriving the angle and distance between them whenever they are
 * set.
 */
#include "SpriteUnit.h"

#include <cmath>

void TSprite::SetPoints(TPoint AAnchor, TPoint AEndPt) {
    FAnchor = AAnchor;
    FEndPt = AEndPt;
    const double Dx = double(AEndPt.X) - AAnchor.X;
    const double Dy = double(AEndPt.Y) - AAnchor.Y;
    // Anchor (0,0) and end (3,4) give an angle of atan2(4,3), about 0.93 rad, and a length of 5.
    FAngleOffset = std::atan2(Dy, Dx);
    FLength = float(std::hypot(Dx, Dy));
}

void TSprite::Assign(const TSprite& ASprite) {
    FWidth = ASprite.FWidth;
    FHeight = ASprite.FHeight;
    SetPoints(ASprite.FAnchor, ASprite.FEndPt);
    FBitmap = ASprite.FBitmap;
}

/*
 * Converts between grips in preview pixels and stored gradient points given as fractions of the
 * preview size. Linear gradients store both grips divided by width and height. Radial gradients
 * store the centre in Point1, and in Point2 the outer radius as a fraction of the height (Y) and
 * that value times the offset (X). Going back puts the rim grip on the line toward the corner.
 */
#include "editor/dialogs/GradientGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
// The smallest radius a radial gradient keeps, in preview pixels.
constexpr float MinRadius = 0.01f;
} // namespace

TGradientGeometry GeometryFromGrips(TImageFormat AFormat, const TGradientGrips& AGrips, float AWidth,
                                    float AHeight) {
    // A zero or negative size gives a default geometry instead of dividing by it.
    if (AWidth <= 0 || AHeight <= 0)
        return {};
    if (AFormat == TImageFormat::ifLinear)
        return {{AGrips.Grip1.X / AWidth, AGrips.Grip1.Y / AHeight},
                {AGrips.Grip2.X / AWidth, AGrips.Grip2.Y / AHeight}};
    // Example: grips at (130,90) and (100,50) are 50 apart; with a height of 200, Outer is 0.25,
    // and an offset of 0.4 makes Point2 (0.1, 0.25).
    const float Radius =
        std::max(MinRadius, std::hypot(AGrips.Grip1.X - AGrips.Grip2.X, AGrips.Grip1.Y - AGrips.Grip2.Y));
    const float Outer = Radius / AHeight;
    return {{AGrips.Grip2.X / AWidth, AGrips.Grip2.Y / AHeight}, {float(AGrips.Offset) * Outer, Outer}};
}

TGradientGrips GripsFromGeometry(TImageFormat AFormat, const TGradientGeometry& AGeometry, float AWidth,
                                 float AHeight) {
    if (AFormat == TImageFormat::ifLinear)
        return {{AGeometry.Point1.X * AWidth, AGeometry.Point1.Y * AHeight},
                {AGeometry.Point2.X * AWidth, AGeometry.Point2.Y * AHeight},
                0};
    const TPointF Centre{AGeometry.Point1.X * AWidth, AGeometry.Point1.Y * AHeight};
    // A centre at or right of the middle takes x 0; one above it takes y AHeight.
    const TPointF Corner{Centre.X >= AWidth / 2 ? 0 : AWidth, Centre.Y >= AHeight / 2 ? 0 : AHeight};
    const float Radius = AGeometry.Point2.Y * AHeight;
    const float Distance = std::hypot(Corner.X - Centre.X, Corner.Y - Centre.Y);
    TPointF Rim = Centre;
    // If the centre sits exactly on the corner, the rim grip stays on the centre.
    if (Distance > 0)
        Rim = {Centre.X + (Corner.X - Centre.X) * Radius / Distance,
               Centre.Y + (Corner.Y - Centre.Y) * Radius / Distance};
    const double Offset =
        AGeometry.Point2.Y != 0 ? std::clamp(double(AGeometry.Point2.X / AGeometry.Point2.Y), 0.0, 1.0) : 0.0;
    return {Rim, Centre, Offset};
}

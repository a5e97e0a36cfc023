#pragma once

// The background colour dialog's grips and the gradient a background stores,
// each computed from the other. The preview is AWidth x AHeight pixels. Linear:
// grip 1 is the start and grip 2 the end. Radial: grip 2 is the centre, grip 1
// lies on the rim, and the offset (0 to 1) moves the inner colour stop out.

#include "model/core/GlobalTypes.h"
#include "model/objects/ImageGeneral.h"

struct TGradientGrips {
    TPointF Grip1;
    TPointF Grip2;
    double Offset = 0;
};

struct TGradientGeometry {
    TPointF Point1;
    TPointF Point2;
};

TGradientGeometry GeometryFromGrips(TImageFormat AFormat, const TGradientGrips& AGrips, float AWidth,
                                    float AHeight);
// Where the grips go for a stored gradient: a radial rim grip lies toward the
// corner on the far side of the preview's middle.
TGradientGrips GripsFromGeometry(TImageFormat AFormat, const TGradientGeometry& AGeometry, float AWidth,
                                 float AHeight);

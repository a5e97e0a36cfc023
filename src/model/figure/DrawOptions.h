#pragma once

// What a drawing of figures shows besides the figures, and how: the handles and
// their look, figure IDs and boxes, and the colour outside the animation. The
// canvas fills it from the settings; thumbnails, playback and export draw with
// the defaults, which show no handles.

#include "model/core/GlobalTypes.h"

#include <QImage>

// The handle radius that figure extents leave room for: that of the default
// handle size, so that an extent never depends on a setting. A canvas whose
// handles are larger redraws whole instead of by extents, and the handle hit
// test widens the extent by what its options draw beyond this.
inline constexpr float ExtentHandleRadius = 5;

// Offscreen surfaces for semi-transparent figures and their outlines, kept by the
// one who draws from one figure to the next.
struct TDrawLayers {
    QImage Figure;
    QImage Outline;
};

struct TDrawOptions {
    // The rotation handles of figures that are not selected.
    bool ShowHandles = true;
    // Handle size: from a fraction of the segments' length (and thickness, unless
    // ShrinkHandlesClose), limited to these radii in screen pixels.
    bool ShrinkHandlesClose = true;
    bool OutlineHandles = true;
    float HandleMinRadius = 2;
    float HandleMaxRadius = 5;
    TColor HandleColOrigin = 0x0088FF;
    TColor HandleColSeg = 0x0000FF;
    TColor HandleColOriginU = 0xFF8000;
    TColor HandleColSegU = 0xFF0000;
    bool ShowIDs = false;
    bool ShowFigBoxes = false;
    // Fills the canvas behind a transparent background when the drawing is clipped.
    TAlphaColor OutsideColor = 0xFFE8E8E8;
    // Null: each semi-transparent figure gets surfaces of its own.
    TDrawLayers* Layers = nullptr;
};

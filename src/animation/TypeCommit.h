#pragma once

// Re-posing the figures of a figure type that the builder changed. Each figure
// keeps as much of its pose as the new type allows: a segment that came from an
// old one takes that segment's angle, and its length and bend where they were
// changed from the old default; a new segment takes the builder's pose.

#include "animation/FiguresUnit.h"

struct TTypeChange {
    // The new type and the builder figure posed in it (both of type 0).
    const TFigureType& New;
    const TFigure& Model;
    // The type the figures have now, and the registry index they get.
    const TFigureType& Old;
    uint16_t OldIndex = 0;
    uint16_t NewIndex = 0;
};

// Re-poses every figure of type OldIndex in AFrame. Joins onto a vertex that is
// gone are undone; joins at the origin stay. True when the frame held the type.
bool UpdateFrameForType(TFigures& AFrame, const TTypeChange& AChange);

#pragma once

// Scratch state shared by the figure type and figure operations. Each operation
// fills and reads it without interruption; operations never interleave.

#include "GlobalTypes.h"

#include <vector>

struct TWorkState {
    // A branch of segments in breadth-first order, filled by AddSegmentToQueue.
    std::vector<uint16_t> SegQueue = std::vector<uint16_t>(MaxSegments + 2);
    std::vector<bool> SegFlags;
    std::vector<bool> PolyFlags;
    // While set, figures do not recompute their extents (bulk operations do it once at the end).
    bool ExtentSuspended = false;

    void Reset() { *this = TWorkState(); }
};

TWorkState& WorkState();

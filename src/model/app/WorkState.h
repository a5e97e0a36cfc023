#pragma once

// Scratch state shared by the figure type and figure operations. Each operation
// fills and reads it without interruption; operations never interleave.

#include "model/core/GlobalTypes.h"

#include <QImage>

#include <vector>

struct TWorkState {
    // A branch of segments in breadth-first order, filled by AddSegmentToQueue.
    std::vector<uint16_t> SegQueue = std::vector<uint16_t>(MaxSegments + 2);
    std::vector<bool> SegFlags;
    std::vector<bool> PolyFlags;
    // While set, figures do not recompute their extents (bulk operations do it once at the end).
    bool ExtentSuspended = false;
    // Offscreen surfaces for semi-transparent figures and their outlines; reused
    // from one figure to the next and freed when they grow large.
    QImage FigureLayer;
    QImage OutlineLayer;
    // The canvas scale while handles are drawn, so that handles keep their size on screen.
    float HandleZoom = 1;

    void Reset() { *this = TWorkState(); }
};

TWorkState& WorkState();

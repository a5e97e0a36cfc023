#pragma once

// The per-segment and per-vertex records of a posed figure.

#include "model/core/GlobalTypes.h"

#include <vector>

struct TFigSegment {
    double Angle = 0; // absolute direction at the anchor, in [-pi, pi]
    double Bend = 0;
    float Length = 0; // before the figure's scale
};

struct TFigVertex {
    TPointF Point;
    // Figures of the same frame joined with their origin onto this vertex.
    TArrayOfWord Attach;

    uint16_t NumAttach() const { return uint16_t(Attach.size()); }
};

// A figure's own join onto a vertex of another figure of its frame.
struct TAttachment {
    bool Attached = false;
    uint16_t Figure = 0;
    uint16_t Vertex = 0;
};

using TFigSegments = std::vector<TFigSegment>;
using TFigVertices = std::vector<TFigVertex>;

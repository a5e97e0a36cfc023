#pragma once

// A text turned into glyph outlines and laid along a text segment.

#include "GlobalTypes.h"

class TMovraText {
public:
    // The ink box of the outlines in layout units; its width is the text's natural width.
    TRectF Extent() const { return FExtent; }
    void Assign(const TMovraText& ASource) { *this = ASource; }

private:
    TRectF FExtent;
};

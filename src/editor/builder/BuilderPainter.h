#pragma once

// Drawing the figure builder's canvas: the background at the overlay's
// transparency, the figure, the highlight of the selected segment, the handles in
// their selected and unselected colours, and the preview of what is being added.

#include "model/core/GlobalTypes.h"

class QPainter;
class TFigureBuilder;

struct TBuilderPaint {
    // The canvas colour (0x00BBGGRR) and the overlay level, 0 to 8.
    TColor Background = 0xFFFFFE;
    int OverlayLevel = 0;
    bool Highlight = false;
    // Only the figure: no handles, highlight or preview.
    bool Preview = false;
    // The selected segment's whole branch shows selected (Shift held).
    bool BranchHighlighted = false;
    // The pointer, in page coordinates, for the previews.
    TPointF Mouse;
};

// The background's alpha at an overlay level: 255 at 0 down to 1 at 8.
int OverlayAlpha(int ALevel);

// APainter draws in control pixels; AZoom and AOffset place the page.
void PaintBuilder(QPainter& APainter, const TFigureBuilder& ABuilder, const TBuilderPaint& APaint,
                  float AZoom, TPointF AOffset);

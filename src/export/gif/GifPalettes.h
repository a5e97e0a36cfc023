#pragma once

// The palettes that pictures are reduced to: the fixed ones of the classic
// systems, and an optimal one made from the colours of the frames themselves.

#include "export/gif/GifOptions.h"

#include <QImage>

#include <cstdint>
#include <vector>

using TGifColours = std::vector<QRgb>;

// The colours of a fixed reduction, opaque; empty for the optimal one, which
// depends on the pictures.
TGifColours FixedPalette(TGifPalette APalette);

// Counts the colours of any number of pictures, then gives the palette that
// represents them best: the exact colours while there are no more than the
// palette holds, else a median cut of the counted colours refined by a few
// rounds of k-means. The result depends only on the pictures, not on timing.
class TColourCensus {
public:
    TColourCensus();
    // APicture in Format_RGB32 or Format_ARGB32; alpha is ignored.
    void Add(const QImage& APicture);
    TGifColours OptimalPalette(int AMaximum = 256) const;

private:
    // Colours are counted in cells of 8 levels a channel, with their sums, so
    // that a cell stands for the mean of what fell into it.
    struct TCell {
        uint64_t R = 0, G = 0, B = 0, Count = 0;
    };
    std::vector<TCell> FCells;
    std::vector<QRgb> FExact; // sorted; dropped once there are too many
    bool FTooMany = false;
    void CountRun(QRgb AColour, uint64_t ALength);
};

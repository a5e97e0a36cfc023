#pragma once

// The nearest colour of a palette, found fast and exactly. The colour space is
// cut into cells of 8x8x8 levels; the first time a cell is asked about, it lists
// the palette entries that can be nearest to any colour in it (those no farther
// from the cell than the cell's nearest entry at its worst). A question then
// looks at those few entries only, and a colour asked about again is answered
// from a small cache of the last answers.

#include "export/gif/GifPalettes.h"

#include <cstdint>
#include <vector>

class TGifColourMap {
public:
    // APalette holds 1 to 256 colours.
    explicit TGifColourMap(const TGifColours& APalette);

    const TGifColours& Palette() const { return FPalette; }
    // The index of the palette colour nearest to (AR, AG, AB), each 0 to 255; of
    // equally near colours, the first.
    int Nearest(int AR, int AG, int AB);

private:
    int Search(int AR, int AG, int AB);
    TGifColours FPalette;
    std::vector<int32_t> FCellStart; // into FCandidates; -1 until the cell is first asked about
    std::vector<uint16_t> FCellCount;
    std::vector<uint8_t> FCandidates;
    // The colour in the high 24 bits, its nearest entry in the low 8.
    std::vector<uint32_t> FCache;
    void ListCandidates(int ACell);
};

/*
 * Answers nearest-palette-colour questions exactly, by squared RGB distance. Nearest first checks
 * a hashed cache of past answers. On a miss, Search finds the colour's cell of 8 levels a channel
 * and has ListCandidates fill that cell's entry list on its first use. It then scans only that
 * list. All the lists share the one FCandidates array, located by FCellStart and FCellCount, and
 * stay valid for the map's life.
 */
#include "export/gif/GifColourMap.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
constexpr int CellBits = 5;
constexpr int CellShift = 8 - CellBits;
// Levels 8a to 8a + 7 of a channel share a cell, which gives 32 cells a channel and 32768 in all.
constexpr int CellSize = 1 << CellShift;
// The answer cache: 64 K slots, found by a multiplicative hash of the colour.
constexpr int CacheBits = 16;
// No colour's slot looks like this but white's nearest being entry 255, which
// is then only looked up again.
constexpr uint32_t EmptySlot = 0xFFFFFFFF;

// The squared distance from AValue to the nearest and to the farthest level of
// [ALow, ALow + CellSize - 1].
int NearestTo(int AValue, int ALow) {
    const int D = AValue < ALow ? ALow - AValue : std::max(0, AValue - (ALow + CellSize - 1));
    return D * D;
}
int FarthestTo(int AValue, int ALow) {
    const int D = std::max(std::abs(AValue - ALow), std::abs(AValue - (ALow + CellSize - 1)));
    return D * D;
}
} // namespace

TGifColourMap::TGifColourMap(const TGifColours& APalette)
    : FPalette(APalette), FCellStart(size_t(1) << (3 * CellBits), -1),
      FCellCount(size_t(1) << (3 * CellBits), 0), FCache(size_t(1) << CacheBits, EmptySlot) {}

// Bound is the least, over all entries, of a per-channel worst-case distance to the cell. The
// entry that reaches it is within Bound of every colour in the cell, so an entry whose best case
// exceeds Bound can never be nearest and is left out. The list is therefore never empty, and it
// keeps palette order.
void TGifColourMap::ListCandidates(int ACell) {
    const int R = (ACell >> (2 * CellBits)) << CellShift;
    const int G = ((ACell >> CellBits) & ((1 << CellBits) - 1)) << CellShift;
    const int B = (ACell & ((1 << CellBits) - 1)) << CellShift;
    int Bound = std::numeric_limits<int>::max();
    for (const QRgb C : FPalette)
        Bound = std::min(Bound, FarthestTo(qRed(C), R) + FarthestTo(qGreen(C), G) + FarthestTo(qBlue(C), B));
    FCellStart[ACell] = int32_t(FCandidates.size());
    for (size_t I = 0; I < FPalette.size(); ++I) {
        const QRgb C = FPalette[I];
        if (NearestTo(qRed(C), R) + NearestTo(qGreen(C), G) + NearestTo(qBlue(C), B) <= Bound) {
            FCandidates.push_back(uint8_t(I));
            ++FCellCount[ACell];
        }
    }
}

int TGifColourMap::Nearest(int AR, int AG, int AB) {
    const uint32_t Rgb = uint32_t(AR) << 16 | uint32_t(AG) << 8 | uint32_t(AB);
    uint32_t& Slot = FCache[(Rgb * 2654435761u) >> (32 - CacheBits)];
    if (Slot >> 8 == Rgb && Slot != EmptySlot)
        return int(Slot & 0xFF);
    const int Index = Search(AR, AG, AB);
    Slot = Rgb << 8 | uint32_t(Index);
    return Index;
}

int TGifColourMap::Search(int AR, int AG, int AB) {
    // Example: (200, 100, 50) falls in cell 25<<10 | 12<<5 | 6, whose low corner is (200, 96, 48).
    const int Cell = (AR >> CellShift) << (2 * CellBits) | (AG >> CellShift) << CellBits | AB >> CellShift;
    if (FCellStart[Cell] < 0)
        ListCandidates(Cell);
    const uint8_t* Candidate = FCandidates.data() + FCellStart[Cell];
    const uint8_t* const End = Candidate + FCellCount[Cell];
    int Best = *Candidate;
    int BestDistance = std::numeric_limits<int>::max();
    for (; Candidate != End; ++Candidate) {
        const QRgb C = FPalette[*Candidate];
        const int R = qRed(C) - AR, G = qGreen(C) - AG, B = qBlue(C) - AB;
        if (const int D = R * R + G * G + B * B; D < BestDistance) {
            BestDistance = D;
            Best = *Candidate;
        }
    }
    return Best;
}

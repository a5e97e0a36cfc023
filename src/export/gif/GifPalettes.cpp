/*
 * Builds the palettes that an export maps onto. The fixed ones are assembled from the 6x6x6 cube,
 * grey ramps and the 20 reserved system colours. For the optimal one, TColourCensus counts every
 * pixel into 32768 cells holding channel sums and keeps an exact sorted set of up to 256 colours.
 * OptimalPalette returns that set when it fits. Otherwise it median-cuts the cells' weighted means
 * into boxes, and their means seed a few rounds of k-means.
 */
#include "export/gif/GifPalettes.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {
constexpr int CellBits = 5;
constexpr int CellShift = 8 - CellBits;
// At most this many distinct colours are kept exactly; the next new one drops the set.
constexpr int ExactLimit = 256;
// Rounds of k-means after the median cut: each moves every colour to the mean of
// what it stands for, which the cut alone leaves off centre.
constexpr int Refinements = 4;

// The 20 colours that Windows reserves in every 256-colour palette: the first ten
// at the start of the palette, the last ten at its end.
constexpr std::array<QRgb, 20> SystemColours = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080,
                                                0xFF800080, 0xFF008080, 0xFFC0C0C0, 0xFFC0DCC0, 0xFFA6CAF0,
                                                0xFFFFFBF0, 0xFFA0A0A4, 0xFF808080, 0xFFFF0000, 0xFF00FF00,
                                                0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// The 6x6x6 cube of the levels 0, 0x33, ..., 0xFF, red varying slowest.
TGifColours ColourCube() {
    // 216 colours: entry 36R + 6G + B holds (51R, 51G, 51B).
    TGifColours Cube;
    for (int R = 0; R < 6; ++R)
        for (int G = 0; G < 6; ++G)
            for (int B = 0; B < 6; ++B)
                Cube.push_back(qRgb(R * 0x33, G * 0x33, B * 0x33));
    return Cube;
}

TGifColours Greys(int ACount) {
    TGifColours Result;
    for (int I = 0; I < ACount; ++I) {
        // ACount is 2 or 256 here: 2 gives black and white, and 256 gives each level once.
        const int Level = I * 255 / (ACount - 1);
        Result.push_back(qRgb(Level, Level, Level));
    }
    return Result;
}

// The halftone palette: the system colours around the cube, with the 20 free
// entries between them black, as Windows leaves them.
TGifColours HalftonePalette() {
    TGifColours Result(SystemColours.begin(), SystemColours.begin() + 10);
    const TGifColours Cube = ColourCube();
    Result.insert(Result.end(), Cube.begin(), Cube.end());
    // 10 system colours and 216 cube colours make 226; 20 black entries bring it to 246, and the
    // last 10 system colours to 256.
    Result.resize(246, qRgb(0, 0, 0));
    Result.insert(Result.end(), SystemColours.begin() + 10, SystemColours.end());
    return Result;
}

// A cell's mean colour and weight, as the median cut sorts them.
struct TSample {
    std::array<double, 3> Channel;
    double Weight;
};

struct TBox {
    int Begin, End;
    double Error; // the weighted squared distance of its samples from their mean
    int Axis;     // the channel of greatest spread
};

std::array<double, 3> Mean(const TSample* ABegin, const TSample* AEnd) {
    std::array<double, 3> Sum{};
    double Weight = 0;
    for (const TSample* S = ABegin; S != AEnd; ++S) {
        for (int C = 0; C < 3; ++C)
            Sum[C] += S->Channel[C] * S->Weight;
        Weight += S->Weight;
    }
    // The range is never empty and every sample weighs at least 1, so the division is by a
    // positive total.
    for (double& V : Sum)
        V /= Weight;
    return Sum;
}

TBox MakeBox(const std::vector<TSample>& ASamples, int ABegin, int AEnd) {
    const std::array<double, 3> Centre = Mean(&ASamples[ABegin], &ASamples[0] + AEnd);
    std::array<double, 3> Spread{};
    for (int I = ABegin; I < AEnd; ++I)
        for (int C = 0; C < 3; ++C) {
            const double D = ASamples[I].Channel[C] - Centre[C];
            Spread[C] += D * D * ASamples[I].Weight;
        }
    // Ties go to the first channel: red before green before blue.
    const int Axis = int(std::max_element(Spread.begin(), Spread.end()) - Spread.begin());
    return {ABegin, AEnd, Spread[0] + Spread[1] + Spread[2], Axis};
}

// Splits the box of greatest error at the weighted median of its widest channel,
// until there are AMaximum boxes or none can be split.
std::vector<TBox> MedianCut(std::vector<TSample>& ASamples, int AMaximum) {
    std::vector<TBox> Boxes = {MakeBox(ASamples, 0, int(ASamples.size()))};
    while (int(Boxes.size()) < AMaximum) {
        // Boxes of one sample rank at -1, below any splittable box. So one is picked only when
        // nothing else is left, and the check below then stops the loop.
        auto Widest = std::max_element(Boxes.begin(), Boxes.end(), [](const TBox& A, const TBox& B) {
            return (A.End - A.Begin > 1 ? A.Error : -1) < (B.End - B.Begin > 1 ? B.Error : -1);
        });
        if (Widest->End - Widest->Begin < 2 || Widest->Error <= 0)
            break;
        const TBox Box = *Widest;
        std::sort(ASamples.begin() + Box.Begin, ASamples.begin() + Box.End,
                  [Axis = Box.Axis](const TSample& A, const TSample& B) {
                      return A.Channel[Axis] < B.Channel[Axis];
                  });
        double Total = 0;
        for (int I = Box.Begin; I < Box.End; ++I)
            Total += ASamples[I].Weight;
        double Below = 0;
        // Split stays within Begin + 1 to End - 1, so both halves keep at least one sample.
        // Example: weights 5, 1, 1, 1 give a half of 4; the 5 already reaches it, so the split is
        // {5} | {1, 1, 1}.
        int Split = Box.Begin + 1;
        while (Split < Box.End - 1 && Below + ASamples[Split - 1].Weight < Total / 2)
            Below += ASamples[Split++ - 1].Weight;
        *Widest = MakeBox(ASamples, Box.Begin, Split);
        // The first half has taken the box's place and the second is appended; each keeps its own
        // sorted range of ASamples.
        Boxes.push_back(MakeBox(ASamples, Split, Box.End));
    }
    return Boxes;
}

double Distance(const std::array<double, 3>& A, const std::array<double, 3>& B) {
    const double R = A[0] - B[0], G = A[1] - B[1], Bl = A[2] - B[2];
    return R * R + G * G + Bl * Bl;
}

void Refine(const std::vector<TSample>& ASamples, std::vector<std::array<double, 3>>& ACentres) {
    // Each round, every sample joins its nearest centre, the first on ties. Each centre then moves
    // to the weighted mean of its samples, and a centre with none stays where it was.
    for (int Round = 0; Round < Refinements; ++Round) {
        std::vector<std::array<double, 4>> Sums(ACentres.size());
        for (const TSample& S : ASamples) {
            size_t Best = 0;
            double BestDistance = std::numeric_limits<double>::max();
            for (size_t I = 0; I < ACentres.size(); ++I)
                if (const double D = Distance(S.Channel, ACentres[I]); D < BestDistance) {
                    BestDistance = D;
                    Best = I;
                }
            for (int C = 0; C < 3; ++C)
                Sums[Best][C] += S.Channel[C] * S.Weight;
            Sums[Best][3] += S.Weight;
        }
        for (size_t I = 0; I < ACentres.size(); ++I)
            if (Sums[I][3] > 0)
                for (int C = 0; C < 3; ++C)
                    ACentres[I][C] = Sums[I][C] / Sums[I][3];
    }
}

// Rounds half up and clamps into 0 to 255.
int Level(double AValue) {
    return std::clamp(int(AValue + 0.5), 0, 255);
}
} // namespace

TGifColours FixedPalette(TGifPalette APalette) {
    switch (APalette) {
    case TGifPalette::Optimal:
        return {};
    case TGifPalette::Windows:
        return HalftonePalette();
    case TGifPalette::Netscape:
        return ColourCube();
    case TGifPalette::Gray:
        return Greys(256);
    case TGifPalette::Windows20:
        return TGifColours(SystemColours.begin(), SystemColours.end());
    case TGifPalette::Mono:
        return Greys(2);
    case TGifPalette::Gray4:
        return {0xFF000000, 0xFF808080, 0xFFC0C0C0, 0xFFFFFFFF};
    }
    // Reached only by a value outside the enumeration.
    return {};
}

TColourCensus::TColourCensus() : FCells(size_t(1) << (3 * CellBits)) {}

void TColourCensus::CountRun(QRgb AColour, uint64_t ALength) {
    TCell& Cell = FCells[(qRed(AColour) >> CellShift) << (2 * CellBits) |
                         (qGreen(AColour) >> CellShift) << CellBits | qBlue(AColour) >> CellShift];
    Cell.R += qRed(AColour) * ALength;
    Cell.G += qGreen(AColour) * ALength;
    Cell.B += qBlue(AColour) * ALength;
    Cell.Count += ALength;
    // The cell sums keep counting after the exact set is dropped, since the median cut needs them.
    if (FTooMany)
        return;
    // Stored opaque, so the set compares and returns colours with full alpha.
    const QRgb Opaque = AColour | 0xFF000000;
    const auto At = std::lower_bound(FExact.begin(), FExact.end(), Opaque);
    if (At != FExact.end() && *At == Opaque)
        return;
    // On the 257th distinct colour the set can no longer be the answer, so it is freed and never
    // refilled.
    if (FExact.size() == ExactLimit) {
        FTooMany = true;
        FExact = {};
        return;
    }
    FExact.insert(At, Opaque);
}

void TColourCensus::Add(const QImage& APicture) {
    // Runs of one colour are counted at once: drawings are mostly flat areas.
    for (int Y = 0; Y < APicture.height(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(APicture.constScanLine(Y));
        const int Width = APicture.width();
        for (int X = 0; X < Width;) {
            const QRgb Colour = Row[X] & 0xFFFFFF;
            // End walks past the run and X jumps to it, so a row of one colour costs one CountRun.
            int End = X + 1;
            while (End < Width && (Row[End] & 0xFFFFFF) == Colour)
                ++End;
            CountRun(Colour, uint64_t(End - X));
            X = End;
        }
    }
}

TGifColours TColourCensus::OptimalPalette(int AMaximum) const {
    // With no picture added, the set is empty, and so is the result.
    if (!FTooMany && int(FExact.size()) <= AMaximum)
        return FExact;
    std::vector<TSample> Samples;
    // Each non-empty cell becomes one sample at its mean colour, weighted by its pixel count.
    for (const TCell& Cell : FCells)
        if (Cell.Count)
            Samples.push_back({{double(Cell.R) / double(Cell.Count), double(Cell.G) / double(Cell.Count),
                                double(Cell.B) / double(Cell.Count)},
                               double(Cell.Count)});
    std::vector<std::array<double, 3>> Centres;
    for (const TBox& Box : MedianCut(Samples, AMaximum))
        Centres.push_back(Mean(&Samples[Box.Begin], &Samples[0] + Box.End));
    Refine(Samples, Centres);
    TGifColours Result;
    for (const auto& C : Centres)
        Result.push_back(qRgb(Level(C[0]), Level(C[1]), Level(C[2])));
    return Result;
}

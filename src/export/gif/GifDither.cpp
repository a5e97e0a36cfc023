/*
 * Turns a 32-bit picture into one palette index a pixel. Nearest mapping takes each pixel alone
 * and reuses the last answer across runs of one colour. The diffusing methods keep a ring of Rows
 * error rows, widened by Margin pixels on each side, so every tap lands inside it without bounds
 * checks. Each kernel's weights sum to its divisor, so a pixel's whole error is passed on, up to
 * rounding.
 */
#include "export/gif/GifDither.h"

#include <algorithm>
#include <span>

namespace {
// One share of the error: to the pixel Dx to the right and Dy rows down.
struct TTap {
    int Dx, Dy, Weight;
};

struct TKernel {
    std::span<const TTap> Taps;
    int Divisor;
};

constexpr TTap FloydSteinberg[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
constexpr TTap Jarvis[] = {{1, 0, 7}, {2, 0, 5},  {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5},
                           {2, 1, 3}, {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5},  {1, 2, 3}, {2, 2, 1}};
constexpr TTap Stucki[] = {{1, 0, 8}, {2, 0, 4},  {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4},
                           {2, 1, 2}, {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4},  {1, 2, 2}, {2, 2, 1}};
constexpr TTap Sierra[] = {{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5},
                           {1, 1, 4}, {2, 1, 2}, {-1, 2, 2}, {0, 2, 3},  {1, 2, 2}};
constexpr TTap Burkes[] = {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}};
// Made for hexagonal grids: the taps skip every other pixel.
constexpr TTap StevensonArce[] = {{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30},  {3, 1, 16}, {-2, 2, 12},
                                  {0, 2, 26}, {2, 2, 12},  {-3, 3, 5},  {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}};

TKernel KernelOf(TGifDither ADither) {
    switch (ADither) {
    case TGifDither::Nearest:
        break;
    case TGifDither::FloydSteinberg:
        return {FloydSteinberg, 16};
    case TGifDither::Stucki:
        return {Stucki, 42};
    case TGifDither::Sierra:
        return {Sierra, 32};
    case TGifDither::Jarvis:
        return {Jarvis, 48};
    case TGifDither::StevensonArce:
        return {StevensonArce, 200};
    case TGifDither::Burkes:
        return {Burkes, 32};
    }
    // Only Nearest gets here, and MapToPalette sends Nearest to MapNearest instead; no taps with
    // divisor 1 would leave errors untouched.
    return {{}, 1};
}

// The widest reach of any kernel, sideways and down.
constexpr int Margin = 3;
// The current row plus the three rows that taps can reach; row Y uses ring row Y % Rows.
constexpr int Rows = 4;

void MapNearest(const QImage& APicture, TGifColourMap& AMap, uint8_t* AOut) {
    // The complement differs from the first pixel in its colour bits, so the first pixel is always
    // looked up; MapToPalette has already returned on an empty picture.
    QRgb Last = ~APicture.pixel(0, 0);
    int LastIndex = 0;
    for (int Y = 0; Y < APicture.height(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(APicture.constScanLine(Y));
        for (int X = 0; X < APicture.width(); ++X, ++AOut) {
            const QRgb Colour = Row[X] & 0xFFFFFF;
            if (Colour != Last) {
                Last = Colour;
                LastIndex = AMap.Nearest(qRed(Colour), qGreen(Colour), qBlue(Colour));
            }
            *AOut = uint8_t(LastIndex);
        }
    }
}

// The scaled errors waiting for the rows ahead are kept in a ring of rows; each
// entry holds the sum of error times weight, divided once when its pixel is mapped.
void MapDiffused(const QImage& APicture, TGifColourMap& AMap, const TKernel& AKernel, uint8_t* AOut) {
    const int Width = APicture.width();
    // Three ints a pixel, plus Margin pixels on each side. The margins catch taps that fall past
    // the edges and are cleared along with the row.
    const int Stride = (Width + 2 * Margin) * 3;
    std::vector<int> Errors(size_t(Stride) * Rows, 0);
    const int Half = AKernel.Divisor / 2;
    // Rounds half away from zero: with divisor 16, 100 gives 108/16 = 6 and -100 gives -108/16 =
    // -6.
    const auto Share = [&](int AValue) {
        return (AValue >= 0 ? AValue + Half : AValue - Half) / AKernel.Divisor;
    };
    const TGifColours& Palette = AMap.Palette();
    for (int Y = 0; Y < APicture.height(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(APicture.constScanLine(Y));
        // Here points at the row's first real pixel, past the left margin.
        int* Here = &Errors[size_t(Y % Rows) * Stride + Margin * 3];
        for (int X = 0; X < Width; ++X, ++AOut) {
            const QRgb Source = Row[X];
            int* Error = Here + X * 3;
            // Example, Floyd-Steinberg: a red error of 10 stores 70 for the pixel to the right,
            // which then adds Share(70) = 78/16 = 4.
            const int R = std::clamp(qRed(Source) + Share(Error[0]), 0, 255);
            const int G = std::clamp(qGreen(Source) + Share(Error[1]), 0, 255);
            const int B = std::clamp(qBlue(Source) + Share(Error[2]), 0, 255);
            const int Index = AMap.Nearest(R, G, B);
            *AOut = uint8_t(Index);
            const QRgb Chosen = Palette[Index];
            // The error is measured from the adjusted, clamped colour, so what clamping cut off is
            // not passed on again.
            const int ErrorR = R - qRed(Chosen), ErrorG = G - qGreen(Chosen), ErrorB = B - qBlue(Chosen);
            if (!(ErrorR | ErrorG | ErrorB))
                continue;
            for (const TTap& Tap : AKernel.Taps) {
                // Dy is at most 3, and ring row (Y + 3) % Rows is the one row Y - 1 used, already
                // cleared. Taps below the last row land in ring rows that are never read.
                int* To = &Errors[size_t((Y + Tap.Dy) % Rows) * Stride + (Margin + X + Tap.Dx) * 3];
                To[0] += ErrorR * Tap.Weight;
                To[1] += ErrorG * Tap.Weight;
                To[2] += ErrorB * Tap.Weight;
            }
        }
        // This row's entries now wait for the row Rows below.
        std::fill_n(Here - Margin * 3, Stride, 0);
    }
}
} // namespace

void MapToPalette(const QImage& APicture, TGifColourMap& AMap, TGifDither ADither,
                  std::vector<uint8_t>& AIndices) {
    // Sized first, so an empty picture leaves AIndices empty and neither mapper sees it.
    AIndices.resize(size_t(APicture.width()) * size_t(APicture.height()));
    if (AIndices.empty())
        return;
    if (ADither == TGifDither::Nearest)
        MapNearest(APicture, AMap, AIndices.data());
    else
        MapDiffused(APicture, AMap, KernelOf(ADither), AIndices.data());
}

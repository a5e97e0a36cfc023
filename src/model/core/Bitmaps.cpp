/*
 * Pixel-level resizing for 32-bit QImages. ResampleBitmap averages a box of source pixels for each
 * destination pixel and hands an exact 2:1 shrink in both directions to HalveBitmap. HalveBitmap
 * averages 2-by-2 blocks, with an SSE2 path that makes two output pixels at a time and a scalar
 * tail. EnlargeBitmap repeats each pixel into a square block, and FillCheckerboard paints a tiled
 * two-colour pattern with a brush. Every public function runs its body inside Guarded, and the
 * resizers treat the four bytes of each pixel independently, so the channel order does not matter.
 */
#include "model/core/Bitmaps.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// Only the depth is checked, so any 32-bit format passes, whether premultiplied or not.
bool IsFourByteFormat(const QImage& AImage) {
    return AImage.depth() == 32;
}

void CheckFormats(const QImage& ASource, const QImage& ADest) {
    if (!IsFourByteFormat(ASource) || !IsFourByteFormat(ADest))
        throw std::invalid_argument("bitmaps must have 32-bit pixels");
}

// Averages each of the four bytes of a 2-by-2 block.
inline uint32_t Average4(uint32_t A, uint32_t B, uint32_t C, uint32_t D) {
    // Two bytes at a time in separate lanes, so that sums of four bytes cannot carry over.
    constexpr uint32_t Mask = 0x00FF00FF;
    // Bytes 0 and 2 of each pixel sit in separate 16-bit lanes. A sum of four bytes is at most
    // 1020, which fits in the lane, and the final mask drops the bits that the shift moves down
    // from the upper lane. For example, 10+11+12+13 = 46, and 46 >> 2 = 11.
    const uint32_t Low = ((A & Mask) + (B & Mask) + (C & Mask) + (D & Mask)) >> 2 & Mask;
    const uint32_t High =
        (((A >> 8) & Mask) + ((B >> 8) & Mask) + ((C >> 8) & Mask) + ((D >> 8) & Mask)) >> 2 & Mask;
    // Bytes 1 and 3 are shifted back up into place beside bytes 0 and 2.
    return Low | (High << 8);
}

#ifdef __SSE2__
// Average4 for two neighbouring blocks at once: four pixels of each row in, two out.
inline void Average2x2Pairs(const uint32_t* ARow0, const uint32_t* ARow1, uint32_t* AOut) {
    const __m128i Zero = _mm_setzero_si128();
    const __m128i Top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ARow0));
    const __m128i Bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ARow1));
    // Bytes widened to 16 bits: the first two pixels of each row, then the last two.
    const __m128i Left = _mm_add_epi16(_mm_unpacklo_epi8(Top, Zero), _mm_unpacklo_epi8(Bottom, Zero));
    const __m128i Right = _mm_add_epi16(_mm_unpackhi_epi8(Top, Zero), _mm_unpackhi_epi8(Bottom, Zero));
    // Left holds the sums t0+b0 and t1+b1, Right holds t2+b2 and t3+b3. Pairing their low halves
    // with their high halves adds t0+b0+t1+b1 for the first block and t2+b2+t3+b3 for the second.
    const __m128i Sums = _mm_add_epi16(_mm_unpacklo_epi64(Left, Right), _mm_unpackhi_epi64(Left, Right));
    // Division by 4 truncates, as Average4 does, so both paths give identical pixels.
    const __m128i Means = _mm_srli_epi16(Sums, 2);
    // The means never exceed 255, so packing loses nothing; the low 8 bytes are the two output
    // pixels.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(AOut), _mm_packus_epi16(Means, Means));
}
#endif
} // namespace

void FillCheckerboard(QImage& ABitmap, int ACellSize, TAlphaColor AColor1, TAlphaColor AColor2) {
    Guarded("FillCheckerboard", [&] {
        // A zero or negative cell size, or a null bitmap, leaves the bitmap untouched.
        if (ACellSize <= 0 || ABitmap.isNull())
            return;
        // One 2n tile is filled with AColor1, then two of its cells are painted with AColor2.
        QImage Tile(2 * ACellSize, 2 * ACellSize, QImage::Format_ARGB32_Premultiplied);
        Tile.fill(QColor::fromRgba(AColor1));
        {
            QPainter P(&Tile);
            P.fillRect(0, 0, ACellSize, ACellSize, QColor::fromRgba(AColor2));
            P.fillRect(ACellSize, ACellSize, ACellSize, ACellSize, QColor::fromRgba(AColor2));
        }
        QPainter P(&ABitmap);
        // Source mode replaces pixels, alpha included, instead of blending a translucent colour
        // over the old content.
        P.setCompositionMode(QPainter::CompositionMode_Source);
        P.fillRect(ABitmap.rect(), QBrush(Tile));
    });
}

void HalveBitmap(const QImage& ASource, QImage& ADest) {
    Guarded("HalveBitmap", [&] {
        // An empty destination returns before the formats are checked.
        if (ADest.width() == 0 || ADest.height() == 0)
            return;
        CheckFormats(ASource, ADest);
        // Integer division lets a source width of 2W or 2W+1 through (201 over 100 gives 2, and
        // the last column is ignored). Any other ratio returns without drawing anything.
        if (ASource.width() / ADest.width() != 2 || ASource.height() < 2 * ADest.height())
            return;
        const int Width = ADest.width();
        for (int Y = 0; Y < ADest.height(); ++Y) {
            const auto* Row0 = reinterpret_cast<const uint32_t*>(ASource.constScanLine(2 * Y));
            const auto* Row1 = reinterpret_cast<const uint32_t*>(ASource.constScanLine(2 * Y + 1));
            auto* Out = reinterpret_cast<uint32_t*>(ADest.scanLine(Y));
            int X = 0;
#ifdef __SSE2__
            // Each step reads four source pixels per row; X + 2 <= Width keeps those reads within
            // the first 2*Width pixels.
            for (; X + 2 <= Width; X += 2)
                Average2x2Pairs(Row0 + 2 * X, Row1 + 2 * X, Out + X);
#endif
            // Handles the odd last pixel, or every pixel when SSE2 is not available.
            for (; X < Width; ++X)
                Out[X] = Average4(Row0[2 * X], Row0[2 * X + 1], Row1[2 * X], Row1[2 * X + 1]);
        }
    });
}

void ResampleBitmap(const QImage& ASource, QImage& ADest) {
    Guarded("ResampleBitmap", [&] {
        if (ADest.width() == 0 || ADest.height() == 0)
            return;
        CheckFormats(ASource, ADest);
        if (ADest.width() > ASource.width() || ADest.height() > ASource.height())
            throw std::invalid_argument("ResampleBitmap only shrinks");
        const double Ry = double(ASource.height()) / ADest.height();
        const double Rx = double(ASource.width()) / ADest.width();
        // An exact 2:1 ratio on both axes, within double tolerance, takes the faster halving path.
        if (SameDouble(Ry, Rx) && SameDouble(Rx, 2.0)) {
            HalveBitmap(ASource, ADest);
            return;
        }
        // Column ranges are the same for every row: work them out once.
        std::vector<int> X0(ADest.width()), X1(ADest.width());
        for (int X = 0; X < ADest.width(); ++X) {
            // Columns floor(X*Rx) to floor((X+1)*Rx)-1, clamped to the last column and never
            // before X0. For example, with a source of 10 and a destination of 4 (Rx = 2.5), the
            // boxes are 0..1, 2..4, 5..6 and 7..9.
            X0[X] = int(X * Rx);
            X1[X] = std::max(X0[X], std::min(int((X + 1) * Rx) - 1, ASource.width() - 1));
        }
        std::vector<const uint8_t*> Rows;
        // Enough room for the rows of the tallest box.
        Rows.reserve(std::size_t(Ry) + 2);
        for (int Y = 0; Y < ADest.height(); ++Y) {
            const int Y0 = int(Y * Ry);
            const int Y1 = std::max(Y0, std::min(int((Y + 1) * Ry) - 1, ASource.height() - 1));
            Rows.clear();
            for (int Row = Y0; Row <= Y1; ++Row)
                Rows.push_back(ASource.constScanLine(Row));
            uint8_t* Out = ADest.scanLine(Y);
            for (int X = 0; X < ADest.width(); ++X) {
                // 64-bit sums cannot overflow, however large the box.
                uint64_t Sum[4] = {0, 0, 0, 0};
                for (const uint8_t* Row : Rows)
                    for (int Col = X0[X]; Col <= X1[X]; ++Col)
                        for (int B = 0; B < 4; ++B)
                            Sum[B] += Row[4 * Col + B];
                const uint64_t Count = uint64_t(Rows.size()) * uint64_t(X1[X] - X0[X] + 1);
                for (int B = 0; B < 4; ++B)
                    Out[4 * X + B] = uint8_t(Sum[B] / Count);
            }
        }
    });
}

void EnlargeBitmap(const QImage& ASource, QImage& ADest, int AFactor) {
    Guarded("EnlargeBitmap", [&] {
        CheckFormats(ASource, ADest);
        // Factor 1 with equal sizes is a plain copy.
        if (AFactor < 1 || ADest.size() != ASource.size() * AFactor)
            throw std::invalid_argument("EnlargeBitmap needs a destination exactly that much larger");
        const auto RowBytes = std::size_t(ADest.width()) * 4;
        for (int Y = 0; Y < ASource.height(); ++Y) {
            const auto* In = reinterpret_cast<const uint32_t*>(ASource.constScanLine(Y));
            // The first row of each block is filled pixel by pixel, then copied into the other
            // AFactor-1 rows.
            auto* First = reinterpret_cast<uint32_t*>(ADest.scanLine(Y * AFactor));
            for (int X = 0; X < ASource.width(); ++X)
                std::fill_n(First + std::ptrdiff_t(X) * AFactor, AFactor, In[X]);
            for (int Copy = 1; Copy < AFactor; ++Copy)
                std::memcpy(ADest.scanLine(Y * AFactor + Copy), First, RowBytes);
        }
    });
}

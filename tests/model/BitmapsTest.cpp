/*
 * Checks the bitmap helpers: halving by averaging 2x2 blocks, box resampling to any size,
 * checkerboard filling, and enlarging by a whole factor. Each test paints a known ARGB pattern
 * with setPixel, runs one helper and compares pixels with values worked out by hand. The enlarge
 * test feeds its result back through ResampleBitmap to show the two operations undo each other.
 */
#include "model/core/Bitmaps.h"

#include "TestSupport.h"

#include <QImage>

namespace {
// Filled with 0 because QImage leaves new pixel memory uninitialised; unset pixels read as
// transparent black.
QImage Image(int AWidth, int AHeight) {
    QImage Result(AWidth, AHeight, QImage::Format_ARGB32);
    Result.fill(0);
    return Result;
}
} // namespace

TEST(Bitmaps, HalveAveragesEveryByteOfEachBlock) {
    // Eleven destination columns, so that both the two-at-a-time loop and the rest run.
    QImage Source = Image(22, 4);
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 22; ++X)
            Source.setPixel(X, Y, qRgba(Y * 40, 200, X, X % 2 ? 128 : 255));
    QImage Dest = Image(11, 2);
    HalveBitmap(Source, Dest);
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 11; ++X) {
            const QRgb Pixel = Dest.pixel(X, Y);
            // Odd columns carry alpha 128 and even ones 255, so every 2x2 block averages
            // (255+128+255+128)/4 = 191 after truncation.
            EXPECT_EQ(qAlpha(Pixel), (255 + 128 + 255 + 128) / 4);
            // Destination row Y covers source rows 2Y and 2Y+1, with red 80Y and 80Y+40; for Y=1,
            // (80+80+120+120)/4 = 100.
            EXPECT_EQ(qRed(Pixel), 80 * Y + 20);
            EXPECT_EQ(qGreen(Pixel), 200);
            // Blue is the source column, so column X averages 2X and 2X+1 twice each; for X=2,
            // 18/4 truncates to 4.
            EXPECT_EQ(qBlue(Pixel), (8 * X + 2) / 4);
        }
}

TEST(Bitmaps, ResampleAveragesBoxesAndUsesHalvingForExactHalves) {
    QImage Source = Image(6, 3);
    for (int X = 0; X < 6; ++X)
        for (int Y = 0; Y < 3; ++Y)
            Source.setPixel(X, Y, qRgba(X * 30, Y * 60, 0, 255));
    QImage Dest = Image(2, 1);
    ResampleBitmap(Source, Dest);
    // Six columns into two and three rows into one give 3x3 boxes: red (0+30+60)/3 = 30, and green
    // over rows (0+60+120)/3 = 60.
    EXPECT_EQ(qRed(Dest.pixel(0, 0)), (0 + 30 + 60) / 3);
    EXPECT_EQ(qRed(Dest.pixel(1, 0)), (90 + 120 + 150) / 3);
    EXPECT_EQ(qGreen(Dest.pixel(1, 0)), (0 + 60 + 120) / 3);

    QImage Half = Image(3, 1);
    QImage Even = Image(6, 2);
    Even.fill(qRgba(100, 50, 10, 255));
    ResampleBitmap(Even, Half);
    EXPECT_EQ(Half.pixel(2, 0), qRgba(100, 50, 10, 255));

    QImage Zero;
    ResampleBitmap(Source, Zero); // a zero-sized destination is left alone
    EXPECT_TRUE(Zero.isNull());
}

TEST(Bitmaps, CheckerboardCells) {
    QImage Board = Image(40, 40);
    // Cells are 10 pixels; (0,0) takes the second colour, and a cell's colour alternates with the
    // parity of its column plus row, so cell (2,2) at (25,25) matches it.
    FillCheckerboard(Board, 10, 0xFFFFFFFF, 0xFFE0E0E0);
    EXPECT_EQ(Board.pixel(0, 0), 0xFFE0E0E0u);
    EXPECT_EQ(Board.pixel(15, 5), 0xFFFFFFFFu);
    EXPECT_EQ(Board.pixel(5, 15), 0xFFFFFFFFu);
    EXPECT_EQ(Board.pixel(15, 15), 0xFFE0E0E0u);
    EXPECT_EQ(Board.pixel(25, 25), 0xFFE0E0E0u);
}

TEST(Bitmaps, EnlargeMakesBlocksThatShrinkBackToTheSource) {
    QImage Source = Image(5, 3);
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 5; ++X)
            Source.setPixel(X, Y, qRgba(X * 50, Y * 90, X + Y, 255 - X));
    for (const int Factor : {1, 2, 3}) {
        QImage Large = Image(5 * Factor, 3 * Factor);
        EnlargeBitmap(Source, Large, Factor);
        for (int Y = 0; Y < Large.height(); ++Y)
            for (int X = 0; X < Large.width(); ++X)
                ASSERT_EQ(Large.pixel(X, Y), Source.pixel(X / Factor, Y / Factor)) << Factor;
        QImage Back = Image(5, 3);
        // Every block is Factor by Factor copies of one pixel, so averaging boxes back to 5x3 must
        // return the source exactly.
        ResampleBitmap(Large, Back);
        EXPECT_EQ(Back, Source) << Factor;
    }
}

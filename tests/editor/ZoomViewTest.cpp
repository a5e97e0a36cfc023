/*
 * Drives TZoomView without a widget. Viewing sets up a 700 × 400 control over a 640 × 360 page and
 * resets it. The tests cover the zoom steps and their limits, fine zoom, fitting a rectangle, the
 * page point kept under the cursor, scrolling and panning, and the canvas size CanvasDimFor picks.
 */
#include "editor/canvas/ZoomView.h"

#include "TestSupport.h"

#include <cmath>

namespace {
TZoomView Viewing(int AWidth, int AHeight) {
    TZoomView View;
    View.SetControlSize(QSize(AWidth, AHeight));
    View.SetPageSize(640, 360);
    View.Reset();
    return View;
}
} // namespace

// Six steps down reach 1/8, and twelve steps up from a reset reach 64; a step past either end
// returns false and leaves the scale as it was.
TEST(ZoomView, StepsStopAtTheEnds) {
    TZoomView View = Viewing(700, 400);
    for (int I = 0; I < 6; ++I)
        EXPECT_TRUE(View.ZoomToPoint({350, 200}, -1, false));
    EXPECT_FLOAT_EQ(View.Scale(), 0.125f);
    EXPECT_FALSE(View.ZoomToPoint({350, 200}, -1, false));
    EXPECT_FLOAT_EQ(View.Scale(), 0.125f);
    View.Reset();
    for (int I = 0; I < 12; ++I)
        EXPECT_TRUE(View.ZoomToPoint({350, 200}, 1, false));
    EXPECT_FLOAT_EQ(View.Scale(), 64);
    EXPECT_FALSE(View.ZoomToPoint({350, 200}, 1, false));
}

TEST(ZoomView, FineZoomAndZoomToRect) {
    TZoomView View = Viewing(700, 400);
    EXPECT_TRUE(View.ZoomToPoint({350, 200}, 1, true));
    // One fine step in from the reset gives 1.04.
    EXPECT_EQ(std::lround(View.Scale() * 100), 104);
    // A margin of 5 on each side leaves 690 × 390, so the scale is min(690/640, 390/360) ≈ 1.078,
    // which rounds to 108.
    View.ZoomToRect({0, 0, 640, 360}, 5);
    EXPECT_NEAR(View.Scale(), std::min(690.0 / 640, 390.0 / 360), 1e-6);
    EXPECT_EQ(std::lround(View.Scale() * 100), 108);
    // The page's centre sits at the control's centre.
    const TPointF Centre = View.PageToImage({320, 180});
    EXPECT_NEAR(Centre.X, 350, 1e-3);
    EXPECT_NEAR(Centre.Y, 200, 1e-3);
}

TEST(ZoomView, ZoomKeepsThePointUnderTheCursor) {
    TZoomView View = Viewing(700, 400);
    const TPointF Cursor{123, 77};
    const TPointF Page = View.ImageToPage(Cursor);
    View.ZoomToPoint(Cursor, 1, false);
    const TPointF After = View.PageToImage(Page);
    EXPECT_NEAR(After.X, Cursor.X, 1e-3);
    EXPECT_NEAR(After.Y, Cursor.Y, 1e-3);
}

TEST(ZoomView, ScrollingMovesTheViewAndBack) {
    TZoomView View = Viewing(700, 400);
    View.ZoomToScale(4);
    // Range is the largest scroll position. Scrolling there moves the page left, and a pan by zero
    // must leave both the position and the offset where they were.
    const int Range = TZoomView::ScrollMax - View.Viewport();
    View.ScrollHorz(0);
    const float Left = View.Offset().X;
    View.ScrollHorz(Range);
    EXPECT_LT(View.Offset().X, Left);
    View.ScrollHorz(Range / 2);
    const TPointF Offset = View.Offset();
    View.Pan({0, 0});
    EXPECT_NEAR(View.HorzPosition(), Range / 2, 1);
    EXPECT_EQ(View.Offset(), Offset);
}

TEST(ZoomView, CanvasSquareAroundTheCamera) {
    EXPECT_EQ(CanvasDimFor({320 - 3000, 180, 320 + 10, 190}, 640, 360), 6010);
    EXPECT_EQ(CanvasDimFor({320 - 20000, 180, 320, 190}, 640, 360), 16000);
    EXPECT_EQ(CanvasDimFor({0, 0, 640, 360}, 640, 360), 2000);
}

/*
 * Checks that redrawing one moved figure over its old area leaves the same canvas as redrawing
 * every figure, and that the renderer reports a partial redraw only in the shown cases where it
 * can be exact. The fixture fills a frame with a row of stick figures, draws the ghost background
 * and figures once, then changes one figure's pose and place. It asks ReDrawFigure for a partial
 * redraw, grabs the canvas, redraws all figures and compares the two pictures. The tests vary the
 * overlap depth, the number of selected figures and the zoom.
 */
#include "editor/canvas/CanvasRenderer.h"

#include "StickFrames.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"

namespace {
class CanvasRendererTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        Renderer.SetSize(QSize(500, 400));
        // A 1.5 zoom with an offset is the view for every test; PartialRedrawOnlyWhenItCanBeExact
        // later swaps it for a 0.5 zoom and expects no partial redraw.
        Renderer.SetView(QTransform(1.5, 0, 0, 1.5, -40, 10));
    }

    void Place(uint16_t AFig, TPointF AAt) {
        TFigure& F = Frame.Figures[AFig];
        // Points are rebuilt from the segment angles at the new origin, and the extent recomputed,
        // so that Extent() describes where the figure now is.
        F.CalcPointsFromAngles(AAt);
        F.ComputeExtent(false);
    }

    void Fill(int ACount, float AStep) {
        FillStickFrame(FigureTypes(), Frame, ACount, [AStep](int I) { return TPointF{80 + AStep * I, 150}; });
        Frame.SelectFigure(0, true);
    }

    // The picture after a partial redraw of figure AFig moved to ATo, against a full redraw.
    bool PartialMatchesFull(uint16_t AFig, TPointF ATo, bool& AUsedPartial) {
        Renderer.DrawGhostBackground(Frame);
        Renderer.DrawFigures(Frame);
        // Taken before the pose change and move, so ReDrawFigure is given the area the figure
        // covered before.
        const TRect Old = Frame.Figures[AFig].Extent();
        Frame.Figures[AFig].FigSegments[4].Angle += 0.8; // a pose change too
        Place(AFig, ATo);
        // Whether or not it chose a partial redraw, the canvas it leaves must equal the full
        // redraw below.
        AUsedPartial = Renderer.ReDrawFigure(Frame, AFig, Old);
        const QImage Partial = Renderer.Canvas();
        Renderer.DrawFigures(Frame);
        return Partial == Renderer.Canvas();
    }

    TCanvasRenderer Renderer{Project()};
    TFigures Frame;
};
} // namespace

TEST_F(CanvasRendererTest, PartialRedrawMatchesAFullRedraw) {
    // Figures stand at x = 80, 125, 170 and on, 45 apart.
    Fill(6, 45); // neighbours overlap their neighbours
    Frame.Figures[3].SetTransparency(120);
    Frame.SelectFigure(2, true);
    bool Partial = false;
    EXPECT_TRUE(PartialMatchesFull(2, {200, 170}, Partial));
    EXPECT_TRUE(Partial);
    // Across the animation's border lines too.
    EXPECT_TRUE(PartialMatchesFull(2, {-10, 30}, Partial));
    EXPECT_TRUE(Partial);
}

TEST_F(CanvasRendererTest, DeepOverlapsFallBackToAFullRedraw) {
    Fill(20, 4); // each figure overlaps the next, twenty deep
    Frame.SelectFigure(0, true);
    bool Partial = true;
    EXPECT_TRUE(PartialMatchesFull(0, {85, 160}, Partial));
    EXPECT_FALSE(Partial);
}

TEST_F(CanvasRendererTest, PartialRedrawOnlyWhenItCanBeExact) {
    Fill(2, 200);
    Frame.SelectAll();
    bool Partial = true;
    EXPECT_TRUE(PartialMatchesFull(0, {90, 140}, Partial));
    EXPECT_FALSE(Partial); // two selected figures
    Frame.SelectFigure(0, true);
    Renderer.SetView(QTransform(0.5, 0, 0, 0.5, 0, 0));
    EXPECT_TRUE(PartialMatchesFull(0, {95, 140}, Partial));
    EXPECT_FALSE(Partial); // zoomed out
}

#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureUnit.h"

#include "TestSupport.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"

namespace {
const TDrawOptions Options;

class HitTestTest : public TStickFigureTest {
protected:
    // A figure of one segment from (0, 0) pointing right, of the given look.
    TFigure Single(TSegmentKind AKind, float ALength, float AThickness, double ABend = 0) {
        auto Type = std::make_unique<TFigureType>();
        Type->AddSegment(0, ALength, AThickness, 0, AKind, false, 0, 0, 0);
        TFigure Figure;
        const uint16_t Index = FigureTypes().Add(std::move(Type));
        Figure.SetFigType(FigureTypes(), Index);
        Figure.FigSegments[0].Bend = ABend;
        Figure.CalcPointsFromAngles({0, 0});
        Figure.ComputeExtent(false);
        return Figure;
    }

    static bool Hits(const TFigure& AFigure, TPointF APoint) {
        TObjectRef Ref;
        return AFigure.AtPosition(APoint, Ref);
    }
};
} // namespace

TEST_F(HitTestTest, HandleSquaresHaveStrictEdges) {
    // Vertex 12, the right foot: radius 5, a square of half-size 5 around it.
    const TPointF Foot = Stick.FigVertices[12].Point;
    EXPECT_EQ(Stick.HandleAtPosition(Foot, false, true, 1, Options), 11);
    EXPECT_EQ(Stick.HandleAtPosition(Foot + TPointF{4.9f, 0}, false, true, 1, Options), 11);
    EXPECT_EQ(Stick.HandleAtPosition(Foot + TPointF{5, 0}, false, true, 1, Options), -2);
    EXPECT_EQ(Stick.HandleAtPosition(Foot + TPointF{0, -5}, false, true, 1, Options), -2);
}

TEST_F(HitTestTest, WhichHandlesCount) {
    const TPointF Foot = Stick.FigVertices[12].Point;
    // Without rotation handles only the origin answers.
    EXPECT_EQ(Stick.HandleAtPosition(Foot, false, false, 1, Options), -2);
    EXPECT_EQ(Stick.HandleAtPosition(Stick.FigVertices[0].Point, false, false, 1, Options), -1);
    // The head is static: found only when static handles are asked for.
    const TPointF Head = Stick.FigVertices[4].Point;
    EXPECT_EQ(Stick.HandleAtPosition(Head, false, true, 1, Options), -2);
    EXPECT_EQ(Stick.HandleAtPosition(Head + TPointF{0, 3}, true, true, 1, Options), 3);
    // A joined figure's origin is never hit.
    Stick.Attachment.Attached = true;
    EXPECT_EQ(Stick.HandleAtPosition(Stick.FigVertices[0].Point, false, false, 1, Options), -2);
    // A point outside the figure's extent costs one test and finds nothing.
    EXPECT_EQ(Stick.HandleAtPosition({0, 0}, true, true, 1, Options), -2);
}

TEST_F(HitTestTest, TopmostHandleWins) {
    // Vertices 3 and 4 (neck top and head bottom) are 20 apart; move the head's end onto the neck.
    Stick.FigSegments[3].Length = 2;
    Stick.CalcPointsFromAngles(Stick.FigVertices[0].Point);
    Stick.ComputeExtent(false);
    const TPointF Neck = Stick.FigVertices[3].Point + TPointF{0, 1}; // within both handles
    EXPECT_EQ(Stick.HandleAtPosition(Neck, true, true, 1, Options), 3);
    // Put segment 2 on top of the draw order: now it wins.
    TFigureType& Type = FigureTypes()[1];
    std::swap(Type.DrawOrder[2], Type.DrawOrder[11]);
    Type.SetDrawOrderIdx(-1);
    EXPECT_EQ(Stick.HandleAtPosition(Neck, true, true, 1, Options), 2);
}

TEST_F(HitTestTest, ZoomScalesHandleTests) {
    const TPointF Foot = Stick.FigVertices[12].Point;
    // At zoom 4 the handle is HandleMaxRadius device pixels: 1.25 canvas units.
    EXPECT_EQ(Stick.HandleAtPosition(Foot + TPointF{1.2f, 0}, false, true, 4, Options), 11);
    EXPECT_EQ(Stick.HandleAtPosition(Foot + TPointF{1.3f, 0}, false, true, 4, Options), -2);
}

TEST_F(HitTestTest, LargeHandlesAnswerOutsideTheExtent) {
    // The right foot is the figure's lowest point; its shin of length 50 asks for
    // a handle of radius 17.5, so the drawn handle is as large as the options allow.
    const TPointF Foot = Stick.FigVertices[12].Point;
    ASSERT_LT(float(Stick.Extent().Bottom), Foot.Y + 12); // the ring reaches past the extent
    TDrawOptions Large;
    Large.HandleMaxRadius = 15;
    TDrawOptions SmallAtLeast;
    SmallAtLeast.HandleMinRadius = 4;
    struct TCase {
        const char* Name;
        const TDrawOptions& Options;
        float Zoom;
        TPointF Offset;
        int16_t Handle;
    };
    const TCase Cases[] = {
        {"inside the extent", Large, 1, {0, 7}, 11},
        {"the outer ring below the foot", Large, 1, {0, 14.9f}, 11},
        {"beyond the ring", Large, 1, {0, 15}, -2},
        {"the outer ring zoomed out to a half", Large, 0.5f, {0, 14.9f}, 11},
        {"the default handle keeps to the extent", Options, 1, {0, 5}, -2},
        // Zoomed far out, the smallest handle on screen is large on the canvas.
        {"the smallest handle zoomed out", SmallAtLeast, 0.25f, {0, 15.9f}, 11},
        {"beyond the smallest handle zoomed out", SmallAtLeast, 0.25f, {0, 16.1f}, -2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Stick.HandleAtPosition(Foot + Case.Offset, false, true, Case.Zoom, Case.Options),
                  Case.Handle);
    }
}

TEST_F(HitTestTest, InvisibleSegmentKeepsItsHandle) {
    FigureTypes()[1].Segments[11].Thickness = 0;
    const TPointF Shin = (Stick.FigVertices[10].Point + Stick.FigVertices[12].Point) * 0.5f;
    TObjectRef Ref;
    EXPECT_FALSE(Stick.AtPosition(Shin, Ref));
    EXPECT_EQ(Stick.HandleAtPosition(Stick.FigVertices[12].Point, false, true, 1, Options), 11);
}

TEST_F(HitTestTest, SegmentShapes) {
    const TFigure Round = Single(TSegmentKind::line, 100, 14);
    const TFigure Square = Single(TSegmentKind::squareLine, 100, 14);
    const TFigure Ring = Single(TSegmentKind::circleClear, 20, 4);
    const TFigure Disc = Single(TSegmentKind::circle, 20, 4);
    const TFigure Arc = Single(TSegmentKind::line, float(50 * Pi), 4, Pi);
    struct TCase {
        const char* Name;
        const TFigure& Figure;
        TPointF Point;
        bool Hit;
    };
    const TCase Cases[] = {
        {"line, just inside half the width", Round, {50, 6.9f}, true},
        {"line, half the width away", Round, {50, 7}, false},
        {"line, round cap", Round, {-4, 4}, true},
        {"line, beyond the round cap's corner", Round, {-6, 6}, false},
        {"square line, cap corner", Square, {-6, 6}, true},
        {"square line, beyond the cap", Square, {-7.5f, 0}, false},
        {"square line, far corner", Square, {106, -6}, true},
        {"clear circle, centre", Ring, {10, 0}, false},
        {"clear circle, on the ring", Ring, {20, 0}, true},
        {"clear circle, at distance 10 above", Ring, {10, -10}, true},
        {"white circle, centre", Disc, {10, 0}, true},
        {"arc, its centre", Arc, {0, 50}, false},
        {"arc, its far point", Arc, {50, 50}, true},
        {"arc, on the other side of the circle", Arc, {-50, 50}, false},
        {"arc, near its start", Arc, {0.5f, 1}, true},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Hits(Case.Figure, Case.Point), Case.Hit) << Case.Name;
}

TEST_F(HitTestTest, AtPositionNamesTheTopmostObject) {
    TFigureType& Type = FigureTypes()[1];
    Type.SetNumPolygons(1);
    Type.Polygons[0].VertexIdx = {0, 9, 10};
    Stick.ComputeExtent(false);
    const TPointF Hip = Stick.FigVertices[0].Point;
    TObjectRef Ref;
    ASSERT_TRUE(Stick.AtPosition(Hip + TPointF{0, 20}, Ref));
    EXPECT_TRUE(ObjectRefsEqual(Ref, MakeObjectRef(TObjectKind::polygon, 0)));
    EXPECT_EQ(Stick.PolygonAtPosition(Hip + TPointF{0, 20}), 0);
    ASSERT_TRUE(Stick.AtPosition(Stick.FigVertices[3].Point + TPointF{0, 10}, Ref));
    EXPECT_TRUE(ObjectRefsEqual(Ref, MakeObjectRef(TObjectKind::segment, 3)));
    EXPECT_EQ(Stick.PolygonAtPosition(Stick.FigVertices[3].Point), NoIndex);
}

TEST_F(HitTestTest, InRectIsStrict) {
    EXPECT_TRUE(Stick.InRect({50, 100, 150, 200}));
    EXPECT_FALSE(Stick.InRect({100, 100, 150, 200}));
    EXPECT_FALSE(Stick.InRect({50, 150, 150, 200}));
}

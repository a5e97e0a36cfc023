/*
 * Tests TFigure's pose model: building vertices from segment angles, bends and lengths, scaling,
 * rotating, moving and flipping, deriving angles back from dragged vertices, the counts of
 * segments whose length or bend differ from the type, colour blending and extents. The fixture
 * gives each test a figure of type 1, the stick figure whose 13 vertices the first test lists, and
 * AddType registers small extra types built with AddSegment. ExpectVerticesFollowPose recomputes
 * every segment's end with EndOfArc from its anchor, angle, bend and scaled length, so any change
 * of angles can be checked against the vertices.
 */
#include "model/figure/FigureUnit.h"

#include "TestSupport.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"

#include <cmath>

namespace {

class FigureTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        // SetFigType already computes the vertices: the first test reads them without calling
        // anything else.
        Figure.SetFigType(FigureTypes(), 1);
    }

    // Adds a type and answers its registry index.
    uint16_t AddType(std::unique_ptr<TFigureType> AType) { return FigureTypes().Add(std::move(AType)); }

    // Every end vertex lies where its anchor, angle, bend and length put it.
    void ExpectVerticesFollowPose(const TFigure& AFigure) {
        const TFigureType& Type = AFigure.Type();
        for (uint16_t I = 0; I < Type.NumSegments(); ++I) {
            const TSegment& S = Type.Segments[I];
            const TFigSegment& F = AFigure.FigSegments[I];
            const TPointF Expected = EndOfArc(AFigure.FigVertices[S.Anchor].Point, F.Angle, F.Bend,
                                              double(F.Length) * AFigure.Scale());
            EXPECT_TRUE(PointNear(AFigure.FigVertices[S.EndPoint].Point, Expected.X, Expected.Y, 1e-4)) << I;
        }
    }

    TFigure Figure;
};
} // namespace

TEST_F(FigureTest, StickFigureVertices) {
    // Vertex 0 sits at the origin and Y grows downward, so vertex 3, the top of the back, is at
    // -97.
    const double Expected[13][2] = {
        {0, 0},           {0, -32},           {0, -64},          {0, -97},
        {0, -77},         {-26.870, -37.130}, {26.870, -37.130}, {-46.870, -2.489},
        {46.870, -2.489}, {-19.134, 46.194},  {19.134, 46.194},  {-38.268, 92.388},
        {38.268, 92.388}};
    ASSERT_EQ(Figure.FigVertices.size(), 13u);
    for (int V = 0; V < 13; ++V)
        EXPECT_TRUE(PointNear(Figure.FigVertices[V].Point, Expected[V][0], Expected[V][1], 0.001)) << V;
    // A fresh figure matches its type, so no segment counts as varying in length or bend.
    EXPECT_EQ(Figure.NumSegVarLen, 0);
    EXPECT_EQ(Figure.NumSegVarBend, 0);
}

TEST_F(FigureTest, ScaleAndRotate) {
    // Scale 2 doubles distances from vertex 0: vertex 3 moves from -97 to -194.
    Figure.SetScale(2);
    EXPECT_TRUE(PointNear(Figure.FigVertices[3].Point, 0, -194, 1e-3));
    const TRectF Before = Figure.ExtentF();
    // A change of 0.00001 is ignored: the extent and the reported scale stay as they were.
    Figure.SetScale(2.00001f);
    EXPECT_EQ(Figure.ExtentF(), Before);
    EXPECT_EQ(Figure.Scale(), 2);

    Figure.SetScale(1);
    // A quarter turn takes the back from straight up to angle 0, pointing right, with vertex 0
    // fixed.
    Figure.Rotate(Pi / 2, true);
    EXPECT_NEAR(Figure.FigSegments[0].Angle, 0, 1e-12);
    EXPECT_TRUE(PointNear(Figure.FigVertices[1].Point, 32, 0, 1e-4));
    EXPECT_TRUE(PointNear(Figure.FigVertices[0].Point, 0, 0, 0));
    ExpectVerticesFollowPose(Figure);
}

TEST_F(FigureTest, MoveShiftsVerticesAndExtent) {
    const TRectF Before = Figure.ExtentF();
    Figure.Move({10, -5});
    // Move sets the Moved flag and shifts vertices and extent by the same offset: vertex 3 goes
    // from (0,-97) to (10,-102).
    EXPECT_TRUE(Figure.Moved);
    EXPECT_TRUE(PointNear(Figure.FigVertices[3].Point, 10, -102, 1e-4));
    EXPECT_FLOAT_EQ(Figure.ExtentF().Left, Before.Left + 10);
    EXPECT_FLOAT_EQ(Figure.ExtentF().Bottom, Before.Bottom - 5);
}

TEST_F(FigureTest, SegmentFromDraggedVertex) {
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 1, 1, 0, TSegmentKind::line, false, 0, 0, 0);
    const uint16_t Index = AddType(std::move(Type));

    TFigure Bent;
    Bent.SetFigType(FigureTypes(), Index);
    Bent.FigVertices[1].Point = {1, 1};
    // Dragging the end to (1,1) with bending allowed keeps start direction 0 and finds the
    // radius-1 quarter circle: bend Pi/2 and arc length Pi/2, about 1.571, longer than the type's
    // 1, so both counts reach 1.
    Bent.SetSegmentFromVertices(0, true, false);
    EXPECT_NEAR(Bent.FigSegments[0].Bend, Pi / 2, 1e-6);
    EXPECT_NEAR(Bent.FigSegments[0].Length, Pi / 2, 1e-4);
    EXPECT_NEAR(Bent.FigSegments[0].Angle, 0, 1e-6);
    EXPECT_EQ(Bent.NumSegVarLen, 1);
    EXPECT_EQ(Bent.NumSegVarBend, 1);
    // Rebuilding from the origin puts the end back on (1,1), so the derived values reproduce the
    // drag.
    Bent.CalcPointsFromAngles({0, 0});
    EXPECT_TRUE(PointNear(Bent.FigVertices[1].Point, 1, 1, 1e-4));

    TFigure Straight;
    Straight.SetFigType(FigureTypes(), Index);
    Straight.FigVertices[1].Point = {1, 1};
    // Without bending the segment becomes the straight chord: length sqrt 2 and angle Pi/4, with
    // no bend counted.
    Straight.SetSegmentFromVertices(0, false, false);
    EXPECT_EQ(Straight.FigSegments[0].Bend, 0);
    EXPECT_NEAR(Straight.FigSegments[0].Length, std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(Straight.FigSegments[0].Angle, Pi / 4, 1e-6);
    EXPECT_EQ(Straight.NumSegVarBend, 0);
}

TEST_F(FigureTest, SwappedEndsKeepTheEndDirection) {
    // Moving the anchor of a straight rightward segment upward bends it so that it
    // still arrives heading right.
    Figure.FigVertices[9].Point = Figure.FigVertices[9].Point + TPointF{0, -10};
    const double EndBefore = Figure.FigSegments[10].Angle;
    // With the last flag true the end direction is held, so Angle plus Bend, wrapped, stays where
    // it was.
    Figure.SetSegmentFromVertices(10, true, true);
    const TFigSegment& F = Figure.FigSegments[10];
    EXPECT_GT(std::abs(F.Bend), 0.01);
    EXPECT_NEAR(WrapAngle(F.Angle + F.Bend), EndBefore, 1e-4);
}

TEST_F(FigureTest, CountersReturnToZeroWhenThePoseReturns) {
    const TPointF Home = Figure.FigVertices[1].Point;
    Figure.FigVertices[1].Point = {5, -40};
    Figure.SetSegmentFromVertices(0, true, false);
    EXPECT_EQ(Figure.NumSegVarLen, 1);
    EXPECT_EQ(Figure.NumSegVarBend, 1);
    // Dragging again does not count the same segment twice.
    Figure.FigVertices[1].Point = {6, -41};
    Figure.SetSegmentFromVertices(0, true, false);
    EXPECT_EQ(Figure.NumSegVarLen, 1);
    EXPECT_EQ(Figure.NumSegVarBend, 1);
    Figure.FigVertices[1].Point = Home;
    // Back at its home point the segment matches the type again and both counts drop to 0.
    Figure.SetSegmentFromVertices(0, true, false);
    EXPECT_EQ(Figure.NumSegVarLen, 0);
    EXPECT_EQ(Figure.NumSegVarBend, 0);
}

TEST_F(FigureTest, FlipTwiceRestoresThePose) {
    Figure.FigSegments[4].Bend = 0.7;
    // Set by hand to match the bend written straight into segment 4.
    Figure.NumSegVarBend = 1;
    const TFigSegments Before = Figure.FigSegments;
    // Flip(false) toggles Flipped and keeps bends and the count; a second flip restores every
    // angle to within rounding.
    Figure.Flip(false);
    EXPECT_TRUE(Figure.Flipped);
    EXPECT_EQ(Figure.NumSegVarBend, 1);
    Figure.Flip(false);
    EXPECT_FALSE(Figure.Flipped);
    for (std::size_t I = 0; I < Before.size(); ++I) {
        EXPECT_NEAR(Figure.FigSegments[I].Angle, Before[I].Angle, 1e-12) << I;
        EXPECT_DOUBLE_EQ(Figure.FigSegments[I].Bend, Before[I].Bend) << I;
    }
    // Flip(true) mirrors top to bottom about vertex 0, putting vertex 3 at +97.
    Figure.Flip(true);
    EXPECT_TRUE(PointNear(Figure.FigVertices[3].Point, 0, 97, 1e-3));
}

TEST_F(FigureTest, CheckFlippedVotes) {
    // The stick figure's only static segment points straight back along its parent: no vote.
    EXPECT_FALSE(Figure.CheckFlipped());
    // With no segment voting, the answer falls back to the Flipped flag.
    Figure.Flipped = true;
    EXPECT_TRUE(Figure.CheckFlipped());

    // A static segment at an angle to its parent votes by the side it sits on.
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 20, 2, 0, TSegmentKind::line, false, 0, 0, 0);
    Type->AddSegment(1, 10, 2, Pi / 4, TSegmentKind::line, true, 0, 0, 0);
    const uint16_t Index = AddType(std::move(Type));
    TFigure Hand;
    Hand.SetFigType(FigureTypes(), Index);
    EXPECT_FALSE(Hand.CheckFlipped());
    Hand.Flip(true);
    // The flag is cleared, so only the static segment's side of its parent can report the flip.
    Hand.Flipped = false;
    EXPECT_TRUE(Hand.CheckFlipped());
}

TEST_F(FigureTest, RelativeAngles) {
    EXPECT_NEAR(Figure.GetRelativeAngle(4), -3 * Pi / 4, 1e-12);
    EXPECT_NEAR(Figure.GetAngleAtAnchor(8), 0, 0);
    // Setting the relative angle just read leaves segment 4 at its absolute angle of 3Pi/4.
    Figure.SetRelativeAngle(4, -3 * Pi / 4);
    EXPECT_NEAR(Figure.FigSegments[4].Angle, 3 * Pi / 4, 1e-12);
}

TEST_F(FigureTest, TypeFromPosedFigure) {
    FigureTypes()[1].OutlineThickness = 3;
    Figure.SetScale(2);
    Figure.SetFigureColor(SetColorTag(0x0000FF, 10), 100, true, true);
    TFigureType Out;
    // The type is rebuilt at scale 2: length 32 becomes 64, thickness 14 becomes 28 and outline 3
    // becomes 6, while colour and transparency go into each segment without the tag byte.
    Figure.GetFigureTypeAsFigure(Out);
    EXPECT_EQ(Out.Segments[0].Len, 64);
    EXPECT_EQ(Out.Segments[0].Thickness, 28);
    EXPECT_EQ(Out.OutlineThickness, 6);
    EXPECT_EQ(Out.Segments[0].Color, 0x0000FFu);
    EXPECT_EQ(Out.Segments[0].Transparency, 100);
    EXPECT_FALSE(Out.Segments[0].Mirror);

    // Colour 0 with both flags false clears the tag but keeps the colour it had.
    Figure.SetFigureColor(0, 0, false, false);
    EXPECT_EQ(GetColorTag(Figure.Color()), 0);
    EXPECT_EQ(Figure.Color(), 0x0000FFu);
}

TEST_F(FigureTest, BlendColorByStrength) {
    // The third argument weighs the first colour: 0 gives the second, 255 the first, 128 blends
    // white and black to 0x7F per channel; the top byte is always cleared.
    EXPECT_EQ(BlendColor(0x00FFFFFF, 0x00102030, 0), 0x00102030u);
    EXPECT_EQ(BlendColor(0xFF0000FF, 0x00102030, 255), 0x000000FFu);
    EXPECT_EQ(BlendColor(0x80FFFFFF, 0x00000000, 128), 0x007F7F7Fu);
}

TEST_F(FigureTest, ExtentCoversHandlesAndStrokes) {
    const TRectF Box = Figure.ExtentF();
    // The head circle (20 across, 10 for its outline half and rounding) reaches above vertex 3.
    EXPECT_FLOAT_EQ(Box.Top, -97 - 11);
    EXPECT_LE(Box.Left, -46.870f - 8);
    // Extent is the float extent widened outward to whole pixels.
    EXPECT_EQ(Figure.Extent(), OuterRect(Box));
}

TEST_F(FigureTest, InvisibleSegmentsCountOnlyWhileEditing) {
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 10, 2, 0, TSegmentKind::line, false, 0, 0, 0);
    Type->AddSegment(1, 500, 0, 0, TSegmentKind::line, false, 0, 0, 0); // invisible, far to the right
    const uint16_t Index = AddType(std::move(Type));
    TFigure Ghost;
    Ghost.SetFigType(FigureTypes(), Index);
    // Passed false, the extent reaches the zero-thickness segment out at X 510; passed true, it
    // leaves that segment out.
    Ghost.ComputeExtent(false);
    EXPECT_GE(Ghost.ExtentF().Right, 510);
    Ghost.ComputeExtent(true);
    EXPECT_LT(Ghost.ExtentF().Right, 20);
}

TEST_F(FigureTest, BentSegmentExtentFollowsTheArc) {
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, float(Pi * 50), 0, 0, TSegmentKind::line, false, 0, 0, 0);
    const uint16_t Index = AddType(std::move(Type));
    TFigure Arc;
    Arc.SetFigType(FigureTypes(), Index);
    // A half circle of radius 50 bending clockwise: from (0, 0) rightward, over to (0, 100).
    Arc.FigSegments[0].Bend = Pi;
    // Bend Pi over length 50 Pi is a half circle of radius 50, ending 100 below the start.
    Arc.CalcPointsFromAngles({0, 0});
    EXPECT_TRUE(PointNear(Arc.FigVertices[1].Point, 0, 100, 1e-3));
    const TRectF Box = Arc.SegmentExtent(0);
    EXPECT_NEAR(Box.Right, 51, 1e-3); // radius plus the stroke margin of 1
    // The arc never goes left of X 0, so Left stops at the handle radius plus one around the end
    // points.
    EXPECT_NEAR(Box.Left, -(Settings().HandleMaxRadius + 1), 1e-3);

    // Bending the other way turns it upward; the bulge stays on the right.
    Arc.FigSegments[0].Bend = -Pi;
    Arc.CalcPointsFromAngles({0, 0});
    EXPECT_NEAR(Arc.SegmentExtent(0).Top, -100 - (Settings().HandleMaxRadius + 1), 1e-3);
    EXPECT_NEAR(Arc.SegmentExtent(0).Right, 51, 1e-3);
    // ArcExtent with no margin gives the bare radius of 50.
    EXPECT_NEAR(ArcExtent({0, 0}, {0, 100}, 0, Pi * 50, Pi, 0).Right, 50, 1e-3);
}

TEST_F(FigureTest, ScaledCircleExtent) {
    Figure.SetScale(0.5f);
    const TRectF Head = Figure.SegmentExtent(3);
    // Diameter 10 around (0, -43.5), widened by half the scaled outline plus one: 5 + 6.
    EXPECT_NEAR(Head.Top, -43.5 - 5 - 6, 1e-3);
}

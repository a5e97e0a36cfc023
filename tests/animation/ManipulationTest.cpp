/*
 * Tests of posing and editing figures in a frame. They cover drags on segments under the various
 * modifier flags, snapping of bend and length, the alternate drag and its latches, and trial
 * rotations that change nothing. Further tests cover numeric segment geometry, vertex moves, and
 * moving, flipping and scaling the selection. The rest cover duplicating, deleting, drawing order,
 * merging a joined group into one type, baking the camera, and the two-segment reach. SetUp builds
 * three stick figures; the segment and vertex numbers used follow that type's layout as the tests'
 * own comments give it. Most tests end by checking FrameConsistent.
 */
#include "FrameConsistency.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "animation/FiguresUnit.h"
#include "model/app/KeyState.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"

namespace {

class ManipulationTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        // Every test starts from figures with IDs 1, 2 and 3, whose origins stand at x 100, 250
        // and 400 on y 200.
        FillFrame(Project(), Frame, {1, 2, 3});
    }

    // Where the end of segment ASeg of figure AFig lies now.
    TPointF EndOf(uint16_t AFig, uint16_t ASeg) const {
        const TFigure& F = Frame.Figures[AFig];
        // The end vertex index comes from the type's segment table; the point comes from the
        // figure's vertices.
        return F.FigVertices[F.Type().Segments[ASeg].EndPoint].Point;
    }
    TPointF StartOf(uint16_t AFig, uint16_t ASeg) const {
        const TFigure& F = Frame.Figures[AFig];
        // The anchor vertex is where the segment starts.
        return F.FigVertices[F.Type().Segments[ASeg].Anchor].Point;
    }

    TFigures Frame;
};

// Angles are measured with y growing downward, so pi/2 points straight down on screen, as the drag
// tests expect.
TPointF Polar(TPointF AFrom, double AAngle, double ALength) {
    return {float(AFrom.X + ALength * std::cos(AAngle)), float(AFrom.Y + ALength * std::sin(AAngle))};
}
} // namespace

TEST_F(ManipulationTest, DragTurnsTheSegmentAndWhatHangsBelow) {
    // Turn the upper arm (segment 4) to point straight down; the forearm turns with it.
    const TPointF Shoulder = StartOf(0, 4);
    const double ForearmBefore = Frame.Figures[0].GetRelativeAngle(6);
    // Dragging to 30 below the shoulder turns segment 4 to pi/2 and the call returns false. The
    // segment keeps its length of 38 and ends 38 below the shoulder, while segment 6's relative
    // angle is unchanged.
    EXPECT_FALSE(Frame.RotateFigureSegment(0, 4, Shoulder + TPointF{0, 30}, false, false, 1, 0));
    EXPECT_NEAR(Frame.Figures[0].FigSegments[4].Angle, Pi / 2, 1e-6);
    EXPECT_NEAR(Frame.Figures[0].GetRelativeAngle(6), ForearmBefore, 1e-9);
    EXPECT_TRUE(PointNear(EndOf(0, 4), Shoulder.X, Shoulder.Y + 38, 1e-3));
    // A turn alone does not mark the figure as stretched.
    EXPECT_EQ(Frame.Figures[0].NumSegVarLen, 0);
}

TEST_F(ManipulationTest, IsolateKeepsNonStaticChildrenPointingTheSameWay) {
    // Make the forearm static for one figure: it then turns along; the other arm's does not.
    auto Type = std::make_unique<TFigureType>();
    Type->Assign(FigureTypes()[1]);
    // Static is set on a copy of the stick type, so only figure 1, which gets the copy, is
    // affected.
    Type->Segments[6].Static = true;
    const uint16_t Index = FigureTypes().Add(std::move(Type));
    Frame.Figures[1].SetFigType(FigureTypes(), Index);
    // After the type change the figure's points are rebuilt from (250, 200).
    Frame.Figures[1].CalcPointsFromAngles({250, 200});
    const double Forearm = Frame.Figures[1].FigSegments[7].Angle;
    const double StaticForearm = Frame.Figures[1].FigSegments[6].Angle;
    // With rkIsolate both arms turn to straight down. For the arm of segment 4 this is a change
    // from 3*pi/4 to pi/2, that is -pi/4.
    Frame.RotateFigureSegment(1, 5, StartOf(1, 5) + TPointF{0, 30}, false, false, 1, rkIsolate);
    Frame.RotateFigureSegment(1, 4, StartOf(1, 4) + TPointF{0, 30}, false, false, 1, rkIsolate);
    // Non-static segment 7 keeps its absolute angle. Static segment 6 shifts by exactly the upper
    // arm's change.
    EXPECT_NEAR(Frame.Figures[1].FigSegments[7].Angle, Forearm, 1e-12);
    EXPECT_NEAR(Frame.Figures[1].FigSegments[6].Angle, WrapAngle(StaticForearm + (Pi / 2 - 3 * Pi / 4)),
                1e-6);
    // The forearm still starts where the upper arm now ends.
    const TFigure& F = Frame.Figures[1];
    const TPointF Elbow = F.FigVertices[6].Point;
    // The forearm is 40 long and is measured from elbow vertex 6 after the turn.
    EXPECT_TRUE(
        PointNear(F.FigVertices[8].Point, Polar(Elbow, Forearm, 40).X, Polar(Elbow, Forearm, 40).Y, 1e-3));
}

TEST_F(ManipulationTest, ZeroScaleFiguresIgnoreDrags) {
    // At scale 0 the drag is refused and returns false.
    Frame.Figures[0].SetScale(0);
    EXPECT_FALSE(Frame.RotateFigureSegment(0, 4, {0, 0}, false, false, 1, 0));
}

TEST_F(ManipulationTest, BendSnapsWithinSevenDegreesScaledByZoom) {
    const TPointF Start = StartOf(0, 8);
    const double Angle = Frame.Figures[0].FigSegments[8].Angle;
    // A point that gives a bend of about 5 degrees.
    const auto Target = [&](double ABend) { return EndOfArc(Start, Angle, ABend, 50); };
    const double Five = 5 * Pi / 180;
    // The snap range shrinks as the zoom argument grows. A 5-degree bend snaps to 0 at 0.5 and is
    // kept at 2, while 3 degrees still snaps at 2.
    Frame.RotateFigureSegment(0, 8, Target(Five), false, true, 0.5f, rkBend);
    EXPECT_EQ(Frame.Figures[0].FigSegments[8].Bend, 0);
    // NumSegVarBend counts bent segments and drops back to 0 once the bend snaps off.
    EXPECT_EQ(Frame.Figures[0].NumSegVarBend, 0);
    Frame.RotateFigureSegment(0, 8, Target(Five), false, true, 2, rkBend);
    EXPECT_NEAR(Frame.Figures[0].FigSegments[8].Bend, Five, 1e-4);
    EXPECT_EQ(Frame.Figures[0].NumSegVarBend, 1);
    Frame.RotateFigureSegment(0, 8, Target(3 * Pi / 180), false, true, 2, rkBend);
    EXPECT_EQ(Frame.Figures[0].FigSegments[8].Bend, 0);
    EXPECT_EQ(Frame.Figures[0].NumSegVarBend, 0);
}

TEST_F(ManipulationTest, StretchSnapsBackToTheDefaultLength) {
    const TPointF Start = StartOf(0, 8);
    const double Angle = Frame.Figures[0].FigSegments[8].Angle;
    // With the length flag and rkCtrl, pulling along the segment to 70 stretches it from 50 to 70
    // and marks the figure as stretched.
    Frame.RotateFigureSegment(0, 8, Polar(Start, Angle, 70), true, false, 1, rkCtrl);
    EXPECT_NEAR(Frame.Figures[0].FigSegments[8].Length, 70, 1e-3);
    EXPECT_EQ(Frame.Figures[0].NumSegVarLen, 1);
    // 55 lies close enough to the default 50 to snap back to exactly 50, which clears the
    // stretched mark.
    Frame.RotateFigureSegment(0, 8, Polar(Start, Angle, 55), true, false, 1, rkCtrl);
    EXPECT_EQ(Frame.Figures[0].FigSegments[8].Length, 50);
    EXPECT_EQ(Frame.Figures[0].NumSegVarLen, 0);
    EXPECT_TRUE(PointNear(EndOf(0, 8), Polar(Start, Angle, 50).X, Polar(Start, Angle, 50).Y, 1e-3));
}

TEST_F(ManipulationTest, AlternateDragTurnsAndScalesWithLatches) {
    TFigure& F = Frame.Figures[0];
    const TPointF Origin = F.FigVertices[0].Point;
    // Drag the head's top twice as far out and a quarter turn round: scale 2, turned 90 degrees.
    const TPointF Neck = EndOf(0, 2);
    const TPointF V = Neck - Origin;
    // Mapping V = (x, y) to (-2y, 2x) is a quarter turn that doubles V's length, so the figure's
    // scale becomes 2.
    EXPECT_TRUE(Frame.RotateFigureSegment(0, 2, Origin + TPointF{-2 * V.Y, 2 * V.X}, false, false, 1, rkAlt));
    EXPECT_NEAR(F.Scale(), 2, 1e-4);
    EXPECT_NEAR(F.FigSegments[0].Angle, 0, 1e-4);
    // Within a pixel of the centre nothing happens; past scale 1000 it is refused.
    TDragLatches Latches;
    EXPECT_FALSE(Frame.RotateFigureSegmentAlt(0, 2, Origin + TPointF{0.5f, -0.5f}, rkAlt, Latches));
    // 600 times the present reach would need a scale of about 1200, beyond the limit, so the call
    // is refused and the scale stays 2.
    EXPECT_FALSE(Frame.RotateFigureSegmentAlt(0, 2, Origin + (EndOf(0, 2) - Origin) * 600, rkAlt, Latches));
    EXPECT_NEAR(F.Scale(), 2, 1e-4);
    // Shift latches the rotation for the rest of the drag, even once released.
    Frame.RotateFigureSegmentAlt(0, 2, Origin + (EndOf(0, 2) - Origin) * 1.5f + TPointF{10, 0},
                                 rkAlt | rkShift, Latches);
    EXPECT_NEAR(F.FigSegments[0].Angle, 0, 1e-4);
    // A later step without Shift still leaves the angle unchanged, because Latches carries the
    // lock across calls.
    Frame.RotateFigureSegmentAlt(0, 2, Origin + TPointF{0, -100}, rkAlt, Latches);
    EXPECT_NEAR(F.FigSegments[0].Angle, 0, 1e-4);
    EXPECT_TRUE(Latches.RotationLocked);
    EXPECT_TRUE(FrameConsistent(Frame));
}

TEST_F(ManipulationTest, SingleSegmentTrialLeavesEverythingAsItWas) {
    Frame.StartAttaching(1);
    ASSERT_TRUE(Frame.AttachFigure(1, 0, 8, false));
    const TFigure Before = Frame.Figures[0];
    const TPointF ChildOrigin = Frame.Figures[1].FigVertices[0].Point;
    // With false this only computes where segment 7's end would go: 40 below its start at the
    // segment's own length, though the pointer is 90 below.
    const TPointF Result = Frame.RotateSingleSegmentPos(0, 7, StartOf(0, 7) + TPointF{0, 90}, false);
    EXPECT_TRUE(PointNear(Result, StartOf(0, 7).X, StartOf(0, 7).Y + 40, 1e-2));
    Frame.RotateSingleSegmentPos(0, 7, StartOf(0, 7) + TPointF{10, 30}, true);
    // Neither trial call moves a vertex, bends a segment or shifts the child joined at vertex 8.
    for (std::size_t V = 0; V < Before.FigVertices.size(); ++V)
        EXPECT_EQ(Frame.Figures[0].FigVertices[V].Point, Before.FigVertices[V].Point);
    EXPECT_EQ(Frame.Figures[0].NumSegVarBend, 0);
    EXPECT_EQ(Frame.Figures[1].FigVertices[0].Point, ChildOrigin);
    EXPECT_TRUE(FrameConsistent(Frame));
}

TEST_F(ManipulationTest, NumericGeometryAndVertexMoves) {
    // Segment 6's relative angle stays 120 - 135 = -15 degrees, its value before the call, so the
    // forearm turns along with the upper arm.
    Frame.SetSegmentGeometry(0, 4, Pi / 2, 0, 38, true, false);
    EXPECT_TRUE(PointNear(EndOf(0, 4), StartOf(0, 4).X, StartOf(0, 4).Y + 38, 1e-3));
    EXPECT_NEAR(Frame.Figures[0].GetRelativeAngle(6), 120 * Pi / 180 - 135 * Pi / 180, 1e-9);
    // A length of 60 differs from the type's 38, so the figure counts as stretched.
    Frame.SetSegmentGeometry(0, 4, Pi / 2, 0, 60, false, false);
    EXPECT_EQ(Frame.Figures[0].NumSegVarLen, 1);
    Frame.SetSegmentGeometry(9, 4, 0, 0, 1, false, false); // out of range: ignored
    // In edit mode only the elbow moves: the forearm stretches to keep the hand where it was.
    const TPointF Hand = EndOf(0, 6);
    Frame.SetSegmentGeometry(0, 4, Pi, 0, 38, true, true);
    EXPECT_TRUE(PointNear(EndOf(0, 4), StartOf(0, 4).X - 38, StartOf(0, 4).Y, 1e-3));
    // The hand vertex is compared exactly, so the forearm's new length and angle must land on the
    // old point.
    EXPECT_EQ(EndOf(0, 6), Hand);

    // Moving the hip vertex stretches the segments that start there and pulls joined children.
    Frame.StartAttaching(1);
    ASSERT_TRUE(Frame.AttachFigure(1, 0, 0, false));
    const TPointF Hip = Frame.Figures[0].FigVertices[0].Point;
    // Moving the hip 10 down makes segment 0 measure 42. Figure 1, joined at vertex 0, moves its
    // origin by the same 10.
    Frame.MoveVertex(0, 0, Hip + TPointF{0, 10}, false);
    EXPECT_NEAR(Frame.Figures[0].FigSegments[0].Length, 42, 1e-3);
    EXPECT_EQ(Frame.Figures[1].FigVertices[0].Point, Hip + TPointF(0, 10));
    EXPECT_TRUE(FrameConsistent(Frame));
}

TEST_F(ManipulationTest, MoveFlipScaleTheSelection) {
    Frame.StartAttaching(1);
    ASSERT_TRUE(Frame.AttachFigure(1, 0, 7, false));
    Frame.SelectAll();
    const TPointF Before = Frame.Figures[0].FigVertices[0].Point;
    Frame.MoveSelected({5, 7}, true);
    // Figure 1 hangs on figure 0 and is selected as well; the check on figure 0 confirms the move
    // was applied to it only once.
    EXPECT_EQ(Frame.Figures[0].FigVertices[0].Point, Before + TPointF(5, 7)); // moved once, not twice
    EXPECT_TRUE(FrameConsistent(Frame));

    const TRectF Box = Frame.SelectedRectMinimal();
    const float Middle = (Box.Left + Box.Right) / 2;
    const float Origin2 = Frame.Figures[2].FigVertices[0].Point.X;
    // A horizontal flip mirrors each origin about the middle of the minimal selected box, so x
    // becomes 2 * Middle - x, and it sets each figure's Flipped mark.
    Frame.FlipSelected(false);
    EXPECT_NEAR(Frame.Figures[2].FigVertices[0].Point.X, 2 * Middle - Origin2, 1e-3);
    EXPECT_TRUE(Frame.Figures[2].Flipped);
    EXPECT_TRUE(FrameConsistent(Frame));

    Frame.SelectFigure(2, true);
    Frame.Figures[2].SetScale(0);
    Frame.SelectFigure(0, false);
    const TPointF Still = Frame.Figures[0].FigVertices[0].Point;
    // Figure 2, at scale 0, ends at scale 2 just as figure 0 does, and figure 0's origin does not
    // move.
    Frame.ScaleSelected(2, false);
    EXPECT_EQ(Frame.Figures[2].Scale(), 2);
    EXPECT_EQ(Frame.Figures[0].Scale(), 2);
    EXPECT_EQ(Frame.Figures[0].FigVertices[0].Point, Still);
    EXPECT_TRUE(FrameConsistent(Frame));
}

TEST_F(ManipulationTest, DuplicatesOfAJoinedPairStayJoined) {
    Frame.StartAttaching(1);
    ASSERT_TRUE(Frame.AttachFigure(1, 0, 7, false));
    Frame.SelectFigure(0, true);
    Frame.SelectFigure(1, false);
    // Duplicating a parent together with its child copies the join to the new pair. The pair is
    // appended as figures 3 and 4 and selected. The parent copy takes ID 4, after LastFigureID 3,
    // and is drawn just above its original.
    ASSERT_TRUE(Frame.DuplicateSelected(20, Document().LastFigureID));
    ASSERT_EQ(Frame.NumFigures(), 5);
    EXPECT_EQ(Frame.EditSelected, (TArrayOfWord{3, 4}));
    EXPECT_TRUE(Frame.Figures[4].Attachment.Attached);
    EXPECT_EQ(Frame.Figures[4].Attachment.Figure, 3);
    EXPECT_EQ(Frame.Figures[3].ID, 4);
    EXPECT_EQ(Frame.Figures[3].DrawOrderIdx, Frame.Figures[0].DrawOrderIdx + 1);
    EXPECT_TRUE(FrameConsistent(Frame));

    Frame.SelectFigure(1, true);
    ASSERT_TRUE(Frame.DuplicateSelected(20, Document().LastFigureID));
    // A child duplicated without its parent comes out unjoined; with nothing selected,
    // DuplicateSelected returns false.
    EXPECT_FALSE(Frame.Figures[5].Attachment.Attached);
    EXPECT_TRUE(FrameConsistent(Frame));
    Frame.SelectNone();
    EXPECT_FALSE(Frame.DuplicateSelected(20, Document().LastFigureID));
}

TEST_F(ManipulationTest, DeletingKeepsJoinsAndIndicesConsistent) {
    // Five figures with joins 0 <- 1 and 3 <- 4 <- 2, where figure 2 hangs on vertex 12 of figure
    // 4.
    FillFrame(Project(), Frame, {1, 2, 3, 4, 5});
    Frame.StartAttaching(1);
    ASSERT_TRUE(Frame.AttachFigure(1, 0, 7, false));
    Frame.StartAttaching(4);
    ASSERT_TRUE(Frame.AttachFigure(4, 3, 8, false));
    Frame.StartAttaching(2);
    ASSERT_TRUE(Frame.AttachFigure(2, 4, 12, false));
    // Deleting figure 3 moves later indices down by one. Its child, the old 4, is now index 3 and
    // unjoined, and figure 2's join is renumbered from 4 to 3.
    Frame.DeleteFigure(3);
    EXPECT_EQ(Frame.NumFigures(), 4);
    EXPECT_FALSE(Frame.Figures[3].Attachment.Attached); // the former 4 lost its parent
    EXPECT_TRUE(Frame.Figures[2].Attachment.Attached);
    EXPECT_EQ(Frame.Figures[2].Attachment.Figure, 3);
    EXPECT_TRUE(FrameConsistent(Frame));

    Frame.SelectFigure(0, true);
    Frame.SelectFigure(3, false);
    Frame.DeleteSelected();
    ASSERT_EQ(Frame.NumFigures(), 2);
    // The two surviving figures keep their relative order.
    EXPECT_EQ(Frame.Figures[0].ID, 2);
    EXPECT_EQ(Frame.Figures[1].ID, 3);
    EXPECT_EQ(Frame.EditSelected, TArrayOfWord{0});
    EXPECT_TRUE(FrameConsistent(Frame));
}

TEST_F(ManipulationTest, DrawingOrder) {
    FillFrame(Project(), Frame, {1, 2, 3, 4, 5, 6});
    Frame.SelectFigure(3, true);
    Frame.SelectFigure(2, false);
    // A one-step raise moves each selected figure up one place: figure 3 to 4 and figure 2 to 3.
    EXPECT_TRUE(Frame.RaiseSelected(true));
    EXPECT_EQ(Frame.Figures[3].DrawOrderIdx, 4);
    EXPECT_EQ(Frame.Figures[2].DrawOrderIdx, 3);
    EXPECT_TRUE(FrameConsistent(Frame));

    Frame.SelectFigure(5, true);
    // Figure 5 is already on top, so a raise changes nothing and returns false; a full lower then
    // sends it to the bottom.
    EXPECT_FALSE(Frame.RaiseSelected(true));
    EXPECT_TRUE(Frame.LowerSelected(false));
    EXPECT_EQ(Frame.DrawOrder[0], 5);

    Frame.SelectFigure(Frame.DrawOrder[1], true);
    const uint16_t Second = Frame.DrawOrder[1];
    // Shifting by -2 from position 1 stops at 0; a shift of 0 reports no change.
    EXPECT_TRUE(Frame.ShiftSelectedOrder(-2));
    EXPECT_EQ(Frame.DrawOrder[0], Second);
    EXPECT_FALSE(Frame.ShiftSelectedOrder(0));

    Frame.SelectFigure(Frame.DrawOrder[0], true);
    Frame.SelectFigure(Frame.DrawOrder[1], false);
    // Raising the two bottom figures all the way keeps their order: the first selected (Selected
    // 0) ends just below the second.
    EXPECT_TRUE(Frame.RaiseSelected(false));
    EXPECT_EQ(Frame.Figures[Frame.DrawOrder[5]].Selected, 1);
    EXPECT_EQ(Frame.Figures[Frame.DrawOrder[4]].Selected, 0);
    EXPECT_TRUE(FrameConsistent(Frame));
    Frame.SelectAll();
    // With every figure selected there is nowhere to raise them, so the call returns false.
    EXPECT_FALSE(Frame.RaiseSelected(true));
}

TEST_F(ManipulationTest, MergingAJoinedGroupMakesOneType) {
    Frame.StartAttaching(1);
    ASSERT_TRUE(Frame.AttachFigure(1, 0, 7, false));
    Frame.StartAttaching(2);
    ASSERT_TRUE(Frame.AttachFigure(2, 1, 12, false));
    Frame.SelectFigure(2, true);
    TFigureType Merged;
    // Only figure 2 is selected, but its whole joined group is merged. Three figures of 12
    // segments give 36, and DrawOrderIdx must index back into DrawOrder for every segment.
    ASSERT_TRUE(Frame.MergeJoinedSelected(Merged));
    EXPECT_EQ(Merged.NumSegments(), 36);
    ASSERT_EQ(Merged.DrawOrder.size(), 36u);
    for (uint16_t S = 0; S < 36; ++S)
        EXPECT_EQ(Merged.DrawOrder[Merged.Segments[S].DrawOrderIdx].Idx, S);
    // The second figure's hip hangs on the first one's hand: vertex 7.
    EXPECT_EQ(Merged.Segments[12].Anchor, 7);
    // Posed as a figure, the merged type reproduces the group.
    const uint16_t Index = FigureTypes().Add(std::make_unique<TFigureType>());
    FigureTypes()[Index].Assign(Merged);
    TFigure Whole;
    Whole.SetFigType(FigureTypes(), Index);
    Whole.CalcPointsFromAngles(Frame.Figures[0].FigVertices[0].Point);
    const TPointF Foot = Frame.Figures[2].FigVertices[12].Point;
    bool Found = false;
    for (const TFigVertex& V : Whole.FigVertices)
        Found = Found || (std::abs(V.Point.X - Foot.X) < 1e-2 && std::abs(V.Point.Y - Foot.Y) < 1e-2);
    EXPECT_TRUE(Found);

    Frame.SelectFigure(0, true);
    Frame.DettachFigure(1);
    Frame.DettachFigure(2);
    // With nothing joined to the selected figure there is no group to merge, and the call returns
    // false.
    EXPECT_FALSE(Frame.MergeJoinedSelected(Merged));
}

TEST_F(ManipulationTest, CameraBakedIntoTheFigures) {
    TFigures Empty;
    Empty.Camera.Pos = {10, 0};
    // A frame with no figures still bakes: the camera returns to default and the call returns
    // true. A second call has nothing to do.
    EXPECT_TRUE(Empty.TransformToCam(Document().Area()));
    EXPECT_TRUE(Empty.Camera.IsDefault());
    EXPECT_FALSE(Empty.TransformToCam(Document().Area()));

    Frame.Camera.Scale = 2;
    Frame.Camera.Angle = 0.3;
    // Each point is expected where the camera's inverse maps it, and figure 1's scale becomes 1/2
    // after a camera scale of 2.
    const QTransform View = Frame.Camera.Inverse(Document().Area());
    const TPointF Head = Frame.Figures[1].FigVertices[3].Point;
    const QPointF Seen = View.map(QPointF(Head.X, Head.Y));
    ASSERT_TRUE(Frame.TransformToCam(Document().Area()));
    EXPECT_TRUE(PointNear(Frame.Figures[1].FigVertices[3].Point, Seen.x(), Seen.y(), 1e-3));
    EXPECT_NEAR(Frame.Figures[1].Scale(), 0.5, 1e-6);
}

TEST_F(ManipulationTest, ReachPutsTheFootOnThePointerKeepingLengthsAndKneeSide) {
    // Figure 0's leg: thigh 8 from the hip (vertex 0), shin 10 below it, 50 long each.
    const uint16_t Thigh = 8, Shin = 10;
    const struct {
        double Knee;    // the shin's turn from the thigh before the drag
        double Bend;    // the shin's bend
        TPointF Offset; // the pointer from the hip
        bool PastReach;
    } Cases[] = {
        {0.6, 0, {30, 60}, false},     {-0.6, 0, {30, 60}, false},  {0.6, 0, {-40, 20}, false},
        {-0.9, 0, {0, 15}, false},     {0.6, 0.5, {20, 70}, false}, {0.6, 0, {150, 100}, true},
        {-0.6, 0.5, {-90, -90}, true}, {0, 0, {10, 80}, false},
    };
    for (const auto& Case : Cases) {
        // Each case rebuilds the frame, then sets the knee's turn and the shin's bend before
        // re-posing from the origin.
        FillFrame(Project(), Frame, {1});
        TFigure& Figure = Frame.Figures[0];
        Figure.SetRelativeAngle(Shin, Case.Knee);
        Figure.FigSegments[Shin].Bend = Case.Bend;
        Figure.CalcPointsFromAngles(Figure.FigVertices[0].Point);
        const TPointF Hip = StartOf(0, Thigh);
        // The sign of this cross product tells on which side of the hip-to-foot line the knee
        // lies.
        const auto Cross = [&] {
            const TPointF K = StartOf(0, Shin), E = EndOf(0, Shin);
            return (double(E.X) - Hip.X) * (double(K.Y) - Hip.Y) -
                   (double(E.Y) - Hip.Y) * (double(K.X) - Hip.X);
        };
        const double SideBefore = Cross();
        // The chord is the straight distance across the shin, less than its length 50 when bent.
        // Past reach, the foot ends 50 + Chord from the hip along the pointer's direction.
        const double Chord = std::hypot(double(EndOf(0, Shin).X) - StartOf(0, Shin).X,
                                        double(EndOf(0, Shin).Y) - StartOf(0, Shin).Y);
        // Every segment's relative angle and length is recorded, so the test can check that only
        // the thigh and shin turn.
        std::vector<double> Relative;
        for (uint16_t S = 0; S < Figure.FigSegments.size(); ++S)
            Relative.push_back(Figure.GetRelativeAngle(S));
        std::vector<float> Lengths;
        for (const TFigSegment& S : Figure.FigSegments)
            Lengths.push_back(S.Length);
        // Head vertex 4 and hand vertex 7 must not move.
        const TPointF Head = Figure.FigVertices[4].Point, Hand = Figure.FigVertices[7].Point;

        const TPointF Pointer = Hip + Case.Offset;
        ASSERT_TRUE(Frame.ReachSegment(0, Shin, Pointer));
        const double Reach = std::hypot(double(Case.Offset.X), double(Case.Offset.Y));
        // Within reach the factor Along / Reach is 1 and the foot lands on the pointer. Offset
        // (30, 60) has reach about 67.1 and lands exactly there. Offset (150, 100), reach about
        // 180.3, stops at 50 + Chord along that line.
        const double Along = Case.PastReach ? 50 + Chord : Reach;
        const TPointF Foot = EndOf(0, Shin);
        EXPECT_TRUE(PointNear(Foot, Hip.X + Case.Offset.X * Along / Reach,
                              Hip.Y + Case.Offset.Y * Along / Reach, 1e-3))
            << Case.Offset.X << ", " << Case.Offset.Y;
        // The hip stays, the thigh and shin keep their lengths, the knee its side.
        EXPECT_EQ(StartOf(0, Thigh).X, Hip.X);
        // The thigh's length is checked through the knee's distance from the hip, which must stay
        // 50.
        EXPECT_NEAR(std::hypot(double(StartOf(0, Shin).X) - Hip.X, double(StartOf(0, Shin).Y) - Hip.Y), 50,
                    1e-3);
        for (uint16_t S = 0; S < Figure.FigSegments.size(); ++S) {
            EXPECT_NEAR(Figure.FigSegments[S].Length, Lengths[S], 1e-9);
            if (S != Thigh && S != Shin) {
                EXPECT_NEAR(Figure.GetRelativeAngle(S), Relative[S], 1e-9) << S;
            }
        }
        // Past reach the leg is straight, with no side to keep.
        if (SideBefore != 0 && !Case.PastReach) {
            EXPECT_GT(Cross() * SideBefore, 0) << Case.Knee;
        }
        EXPECT_EQ(Figure.FigVertices[4].Point, Head);
        EXPECT_EQ(Figure.FigVertices[7].Point, Hand);
        EXPECT_TRUE(FrameConsistent(Frame));
    }
}

TEST_F(ManipulationTest, ReachLeavesWhatItCannotPoseToTheUsualDrag) {
    FillFrame(Project(), Frame, {1, 2});
    const auto Pose = [this] {
        std::vector<TPointF> Points;
        for (const TFigure& F : Frame.Figures)
            for (const TFigVertex& V : F.FigVertices)
                Points.push_back(V.Point);
        return Points;
    };
    const auto Before = Pose();
    // The thigh hangs from the origin; the head is static.
    EXPECT_FALSE(Frame.ReachSegment(0, 8, {0, 0}));
    EXPECT_FALSE(Frame.ReachSegment(0, 3, {0, 0}));
    // Joined figures, parent and child alike.
    Frame.StartAttaching(1);
    ASSERT_TRUE(Frame.AttachFigure(1, 0, 7, false));
    const auto Joined = Pose();
    // A reach on a joined figure is refused whether it is the parent or the child, and every point
    // stays as the join left it.
    EXPECT_FALSE(Frame.ReachSegment(0, 10, {0, 0}));
    EXPECT_FALSE(Frame.ReachSegment(1, 10, {0, 0}));
    EXPECT_EQ(Pose(), Joined);
    // The join itself moved figure 1 onto figure 0's vertex 7, so the pose differs from the one
    // before joining.
    EXPECT_NE(Before, Joined);
}

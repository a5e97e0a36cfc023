/*
 * Tests of TFigures, a frame's list of figures. They cover selection and its order, selecting by
 * type and by join tree, the join forest and the joins it refuses, angles at join anchors, hit
 * testing by drawing order, and linking figures across frames by ID. They also cover ID compaction
 * and sorting, tween counts and copies, and a fresh document. Most tests build frames with
 * FillFrame and finish with FrameConsistent, which checks the frame's invariants after the
 * operation.
 */
#include "FrameConsistency.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "animation/FiguresUnit.h"

#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"

namespace {
class FramesTest : public TModelTest {
protected:
    // Three figures with a join tree 0 <- 1 <- 2 (1 hangs on 0's hand, 2 on 1's foot).
    void Chain(TFigures& AFrame) {
        FillFrame(Project(), AFrame, {1, 2, 3});
        // StartAttaching must be called for a child before AttachFigure; JoinsFormAForest shows
        // that joins are refused otherwise.
        AFrame.StartAttaching(1);
        ASSERT_TRUE(AFrame.AttachFigure(1, 0, 7, false));
        AFrame.StartAttaching(2);
        ASSERT_TRUE(AFrame.AttachFigure(2, 1, 11, false));
    }
};
} // namespace

TEST_F(FramesTest, FigureCountAndSelection) {
    TFigures Frame;
    // Growing a frame to one figure selects that figure, and shrinking to none empties the
    // selection.
    Frame.SetNumFigures(1);
    EXPECT_EQ(Frame.EditSelected, TArrayOfWord{0});
    EXPECT_TRUE(FrameConsistent(Frame));
    Frame.SetNumFigures(0);
    EXPECT_TRUE(Frame.EditSelected.empty());

    FillFrame(Project(), Frame, {1, 2, 3, 4});
    Frame.SelectNone();
    Frame.SelectFigure(0, false);
    Frame.SelectFigure(1, false);
    Frame.SelectFigure(2, false);
    // The box is captured before figure 2 moves; re-selecting figure 2 must not recompute
    // SelectedRect.
    const TRectF Box = Frame.SelectedRect;
    Frame.Figures[2].Move({500, 0});
    Frame.SelectFigure(2, false); // already selected: nothing changes, not even the box
    EXPECT_EQ(Frame.SelectedRect, Box);
    Frame.DeselectFigure(0);
    // The most recent selection comes first: after selecting 0, 1 and 2 and dropping 0, the list
    // reads {2, 1}.
    EXPECT_EQ(Frame.EditSelected, (TArrayOfWord{2, 1}));
    EXPECT_TRUE(FrameConsistent(Frame));
    Frame.SelectAll();
    // SelectAll counts all four figures; the out-of-range index 7 below must not add a fifth.
    EXPECT_EQ(Frame.NumSelected(), 4);
    Frame.SelectFigure(7, true); // out of range: ignored
    EXPECT_EQ(Frame.NumSelected(), 4);
    EXPECT_TRUE(FrameConsistent(Frame));
}

TEST_F(FramesTest, SelectSameTypeAndJoinedTrees) {
    TFigures Frame;
    Chain(Frame);
    // A one-segment line type, different from the type at index 1 that FillFrame gave figures 0 to
    // 2.
    auto Other = std::make_unique<TFigureType>();
    Other->AddSegment(0, 10, 1, 0, TSegmentKind::line, false, 0, 0, 0);
    const uint16_t OtherType = FigureTypes().Add(std::move(Other));
    Frame.SetNumFigures(5);
    Frame.Figures[3].SetFigType(FigureTypes(), OtherType);
    Frame.Figures[3].ID = 4;
    Frame.Figures[4].SetFigType(FigureTypes(), 1);
    Frame.Figures[4].ID = 5;
    // Selecting figure 1 with its joined subtree adds 2 but not its parent 0. SelectSameType then
    // appends the other figures of type 1, namely 0 and 4, and leaves figure 3 out.
    Frame.SelectAttached(1, true);
    EXPECT_EQ(Frame.EditSelected, (TArrayOfWord{1, 2}));
    Frame.SelectSameType();
    EXPECT_EQ(Frame.EditSelected, (TArrayOfWord{1, 2, 0, 4}));
    EXPECT_TRUE(FrameConsistent(Frame));
}

TEST_F(FramesTest, JoinsFormAForest) {
    TFigures Frame;
    Chain(Frame);
    EXPECT_TRUE(FrameConsistent(Frame));
    // Refusals: outside join mode, already joined, the same figure, inside the child's subtree.
    EXPECT_FALSE(Frame.AttachFigure(0, 2, 3, false));
    Frame.StartAttaching(1);
    EXPECT_FALSE(Frame.AttachFigure(1, 0, 3, false));
    Frame.StartAttaching(0);
    EXPECT_FALSE(Frame.AttachFigure(0, 0, 3, false));
    EXPECT_FALSE(Frame.AttachFigure(0, 2, 3, false)); // 2 hangs below 0
    // Even when join mode was started for another figure.
    Frame.StartAttaching(2);
    Frame.Figures[2].CanAttach = true;
    // Setting CanAttach on figure 2 by hand does not get past the subtree check.
    EXPECT_FALSE(Frame.AttachFigure(0, 2, 3, false));
    EXPECT_TRUE(FrameConsistent(Frame));

    const TPointF Before = Frame.Figures[2].FigVertices[0].Point;
    // Detaching keeps the child's origin where it was and clears the parent's child count.
    Frame.DettachFigure(2);
    EXPECT_EQ(Frame.Figures[2].FigVertices[0].Point, Before);
    EXPECT_EQ(Frame.Figures[1].NumSegAttach, 0);
    EXPECT_TRUE(FrameConsistent(Frame));
}

TEST_F(FramesTest, AnglesAtAnchorFollowTheJoins) {
    TFigures Frame;
    Chain(Frame);
    // Figure 1 hangs on vertex 7 of figure 0, the end of segment 6 (angle 120 degrees).
    EXPECT_NEAR(Frame.GetAngleAtAnchor(1, 0), Frame.Figures[0].FigSegments[6].Angle, 1e-12);
    EXPECT_NEAR(Frame.GetAngleAtAnchor(1, 1), Frame.Figures[1].FigSegments[0].Angle, 1e-12);
    // A figure with no parent has angle 0 at its anchor.
    EXPECT_EQ(Frame.GetAngleAtAnchor(0, 0), 0);
}

TEST_F(FramesTest, HandleOfTheFrontmostFigureWins) {
    TFigures Frame;
    FillFrame(Project(), Frame, {1, 2});
    // Figure 1 is moved onto figure 0 and is drawn later, so it is in front. A hit at figure 0's
    // vertex 12 goes to figure 1, whose handle there is 11.
    Frame.Figures[1].Move(Frame.Figures[0].FigVertices[0].Point - Frame.Figures[1].FigVertices[0].Point);
    const THandleRef Hit = Frame.HandleAtPosition(Frame.Figures[0].FigVertices[12].Point, 1, TDrawOptions{});
    EXPECT_EQ(Hit.Figure, 1);
    EXPECT_EQ(Hit.Handle, 11);
    // Swapping the drawing order also needs each figure's DrawOrderIdx swapped to keep the frame
    // consistent; afterwards figure 0 is in front and wins.
    std::swap(Frame.DrawOrder[0], Frame.DrawOrder[1]);
    Frame.Figures[0].DrawOrderIdx = 1;
    Frame.Figures[1].DrawOrderIdx = 0;
    EXPECT_EQ(Frame.HandleAtPosition(Frame.Figures[0].FigVertices[12].Point, 1, TDrawOptions{}).Figure, 0);
    EXPECT_EQ(Frame.FigureAtPosition(Frame.Figures[0].FigVertices[3].Point + TPointF{0, 10}), 0);
    // A point far from every figure reports handle -2.
    EXPECT_EQ(Frame.HandleAtPosition({-500, -500}, 1, TDrawOptions{}).Handle, -2);
}

TEST_F(FramesTest, IdentityAcrossFrames) {
    TFigures A, B;
    FillFrame(Project(), A, {1, 3, 5});
    FillFrame(Project(), B, {3, 4, 5});
    // LinkFrames matches figures by ID. Next holds the index in B of the same ID, Prev the index
    // in A, and NoIndex where the ID is missing. For {1, 3, 5} against {3, 4, 5}: ID 1 has no
    // match, ID 3 maps to index 0, and ID 5 to index 2.
    LinkFrames(A, B);
    EXPECT_EQ(A.Figures[0].Next, NoIndex);
    EXPECT_EQ(A.Figures[1].Next, 0);
    EXPECT_EQ(A.Figures[2].Next, 2);
    EXPECT_EQ(B.Figures[0].Prev, 1);
    EXPECT_EQ(B.Figures[1].Prev, NoIndex);
    EXPECT_EQ(B.Figures[2].Prev, 2);

    // FindID returns the index of the figure with that ID, or -1 when the ID is absent or the
    // frame is empty.
    EXPECT_EQ(B.FindID(4, -1, -1, -1), 1);
    EXPECT_EQ(B.FindID(5, 0, -1, -1), 2);
    EXPECT_EQ(B.FindID(6, -1, -1, -1), -1);
    EXPECT_EQ(TFigures().FindID(1, -1, -1, -1), -1);
}

TEST_F(FramesTest, CompactAndRenumberIDs) {
    TDocument& Doc = Document();
    Doc.SetNumFrames(2);
    FillFrame(Project(), *Doc.Frames[0], {7, 20});
    FillFrame(Project(), *Doc.Frames[1], {7, 9, 20});
    // Over both frames, IDs 7, 9 and 20 become 0, 1 and 2, and LastFigureID follows the highest,
    // 2.
    CompactFigureIDs(Document());
    EXPECT_EQ(Doc.Frames[0]->Figures[0].ID, 0);
    EXPECT_EQ(Doc.Frames[0]->Figures[1].ID, 2);
    EXPECT_EQ(Doc.Frames[1]->Figures[1].ID, 1);
    EXPECT_EQ(Doc.LastFigureID, 2);

    // A negative ID is renumbered as well, and the renumbered frame must still pass the
    // consistency check.
    Doc.Frames[0]->Figures[0].ID = -4;
    CompactFigureIDs(Document());
    EXPECT_EQ(Doc.Frames[0]->Figures[0].ID, 1);
    EXPECT_EQ(Doc.Frames[1]->Figures[2].ID, 5);
    EXPECT_EQ(Doc.LastFigureID, 5);
    EXPECT_TRUE(FrameConsistent(*Doc.Frames[1]));
}

TEST_F(FramesTest, SortByIDRemapsEverything) {
    TFigures Frame;
    Chain(Frame);
    Frame.SelectFigure(0, true);
    // With ID 9, figure 0 sorts last. The selection follows it to index 2, and a second sort
    // returns false because nothing moves.
    Frame.Figures[0].ID = 9; // now out of order
    EXPECT_TRUE(Frame.SortByID());
    EXPECT_EQ(Frame.Figures[2].ID, 9);
    EXPECT_EQ(Frame.EditSelected, TArrayOfWord{2});
    EXPECT_TRUE(FrameConsistent(Frame));
    EXPECT_FALSE(Frame.SortByID());
}

TEST_F(FramesTest, TweenCountAndCopies) {
    TFigures Frame;
    // Tween counts above 0xFFFF are held at 0xFFFF, so 70000 is stored as 65535.
    Frame.SetFrameTween(70000);
    EXPECT_EQ(Frame.FrameTween(), 0xFFFF);
    Chain(Frame);
    Frame.SelectFigure(0, true);
    TFigures Copy;
    // The flag decides which selection the copy ends with: {2} with false and {0} with true. The
    // tween count is copied in both cases.
    Copy.Assign(Frame, false);
    EXPECT_EQ(Copy.EditSelected, TArrayOfWord{2});
    EXPECT_TRUE(FrameConsistent(Copy));
    Copy.Assign(Frame, true);
    EXPECT_EQ(Copy.EditSelected, TArrayOfWord{0});
    EXPECT_EQ(Copy.FrameTween(), 0xFFFF);
}

TEST_F(FramesTest, DocumentStartsClean) {
    TDocument& Doc = Document();
    EXPECT_EQ(Doc.NumFrames(), 0);
    // A fresh model holds two figure types and no frames.
    EXPECT_EQ(NumFigureTypes(), 2);
    EXPECT_GT(Doc.ProjectStamp, 46000); // days since 1899: a date after 2025
    Doc.SetNumFrames(3);
    EXPECT_EQ(Doc.NumFrames(), 3);
    Doc.SetNumFrames(1);
    // A fresh document hands out 1 as its first new figure ID.
    EXPECT_EQ(Doc.NewFigureID(), 1);
}

// Input Segment Values on the edit frame: what it takes, and that only OK with
// changes leaves a trace.

#include "session/SegmentInputCommand.h"

#include "FrameConsistency.h"
#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "session/EditSession.h"

namespace {
// Each test starts with three figures in the edit frame: the one a new project holds and two of
// type 1 at (100, 150) and (500, 150), so indices 0 to 2 are valid.
class SegmentInputCommandTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Session.Files().NewProject());
        Session.Figures().AddFigure(1, {100, 150}, false, 1);
        Session.Figures().AddFigure(1, {500, 150}, false, 1);
        ASSERT_EQ(Frame().NumFigures(), 3);
    }
    TFigures& Frame() { return Session.EditFrame(); }
    // Vertex positions of one figure in order, for comparing it before and after an edit.
    std::vector<TPointF> Points(uint16_t AFig) {
        std::vector<TPointF> Result;
        for (const TFigVertex& V : Frame().Figures[AFig].FigVertices)
            Result.push_back(V.Point);
        return Result;
    }

    TEditSession Session;
};
} // namespace

// A handle under the pointer wins, even over the camera; with none, the camera wins when the
// pointer is over it; then the last dragged handle if its figure and segment still exist;
// otherwise the selected figure's position, which also replaces another figure's origin.
TEST_F(SegmentInputCommandTest, TheTargetFollowsPointerThenLastDragThenSelection) {
    using M = TSegmentInputMode;
    Frame().SelectFigure(1, true);
    const THandleRef None;
    const struct {
        const char* Case;
        THandleRef UnderMouse;
        bool OnCamera;
        THandleRef LastDragged;
        std::optional<M> Mode;
        uint16_t Figure;
        int16_t Segment;
    } Cases[] = {
        {"segment end under the pointer", {2, 4}, true, {0, 1}, M::Segment, 2, 4},
        {"origin of the selected figure", {1, -1}, false, {}, M::Position, 1, -1},
        {"origin of another: the selected one", {2, -1}, false, {}, M::Position, 1, -1},
        {"camera handle under the pointer", None, true, {0, 3}, M::Camera, 0, -1},
        {"last dragged segment", None, false, {0, 3}, M::Segment, 0, 3},
        {"last dragged camera", None, false, {0, -3}, M::Camera, 0, -1},
        {"a gone segment: the selection", None, false, {0, 99}, M::Position, 1, -1},
        {"a gone figure: the selection", None, false, {7, 1}, M::Position, 1, -1},
    };
    for (const auto& C : Cases) {
        const auto Target = ChooseSegmentInputTarget(Frame(), C.UnderMouse, C.OnCamera, C.LastDragged);
        ASSERT_TRUE(Target) << C.Case;
        EXPECT_EQ(Target->Mode, C.Mode) << C.Case;
        EXPECT_EQ(Target->Figure, C.Figure) << C.Case;
        EXPECT_EQ(Target->Segment, C.Segment) << C.Case;
    }
    Frame().SelectNone();
    // With nothing selected there is nothing to fall back to, so neither no handle nor an
    // unselected figure's origin gives a target.
    EXPECT_FALSE(ChooseSegmentInputTarget(Frame(), None, false, None));
    EXPECT_FALSE(ChooseSegmentInputTarget(Frame(), {2, -1}, false, None));
    EXPECT_EQ(SegmentInputCaption(M::Camera), TPhraseType::MInputCamera);
}

TEST_F(SegmentInputCommandTest, EveryUpdateStartsFromTheFrameAsItWas) {
    const auto Target = ChooseSegmentInputTarget(Frame(), {0, 4}, false, {});
    ASSERT_TRUE(Target);
    const std::vector<TPointF> Before = Points(0);
    const QString Steps = Session.UndoCaption();
    const TFigSegment Arm = Frame().Figures[0].FigSegments[4];
    {
        TSegmentInputEdit Edit(Session, *Target, false, false);
        // The first update is replaced by the second, whose length and bend the frame then shows;
        // a bend of 0.5 counts one bent segment.
        Edit.Update(0, 60, 0, Pi / 2);
        Edit.Update(0, 38, 0.5, Arm.Angle);
        EXPECT_FLOAT_EQ(Frame().Figures[0].FigSegments[4].Length, 38);
        EXPECT_DOUBLE_EQ(Frame().Figures[0].FigSegments[4].Bend, 0.5);
        EXPECT_EQ(Frame().Figures[0].NumSegVarBend, 1);
        // Cancelling returns the points and bend count to before the first update and adds no undo
        // step, so the caption is unchanged.
        Edit.Finish(false);
    }
    EXPECT_EQ(Points(0), Before);
    EXPECT_EQ(Frame().Figures[0].NumSegVarBend, 0);
    EXPECT_EQ(Session.UndoCaption(), Steps);

    // OK with changes: one step, named Move.
    {
        TSegmentInputEdit Edit(Session, *Target, false, false);
        Edit.Update(0, 38, 0, Pi / 2);
        // OK after a change leaves exactly one step, and Undo takes it back to the points and
        // caption from before.
        Edit.Finish(true);
    }
    EXPECT_NEAR(Frame().Figures[0].FigSegments[4].Angle, Pi / 2, 1e-12);
    EXPECT_TRUE(Session.UndoCaption().endsWith(Phrase(TPhraseType::BUndoMove)));
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Points(0), Before);
    EXPECT_EQ(Session.UndoCaption(), Steps);
    EXPECT_TRUE(FrameConsistent(Frame()));
}

TEST_F(SegmentInputCommandTest, APositionMovesTheSelectionAsABlock) {
    // Figures 1 and 2 selected; figure 2 is typed to (300, 200) at drawing position 1.
    Frame().SelectFigure(1, true);
    Frame().SelectFigure(2, false);
    // The origin handle of figure 2, itself selected, makes a Position target for figure 2.
    const auto Target = ChooseSegmentInputTarget(Frame(), {2, -1}, false, {});
    ASSERT_TRUE(Target);
    const TPointF Other = Frame().Figures[1].FigVertices[0].Point;
    const TPointF Own = Frame().Figures[2].FigVertices[0].Point;
    TSegmentInputEdit Edit(Session, *Target, false, false);
    // The first value lands as y and the second as x, so (200, 300) puts figure 2's origin at
    // (300, 200); figure 1 moves by the same offset, and figure 2 takes draw index 1 with figure 1
    // at 0.
    Edit.Update(200, 300, 2, 0);
    EXPECT_EQ(Frame().Figures[2].FigVertices[0].Point, (TPointF{300, 200}));
    EXPECT_EQ(Frame().Figures[1].FigVertices[0].Point, Other + (TPointF{300, 200} - Own));
    EXPECT_EQ(Frame().Figures[2].DrawOrderIdx, 1);
    EXPECT_EQ(Frame().Figures[1].DrawOrderIdx, 0);
    Edit.Finish(true);
    EXPECT_TRUE(FrameConsistent(Frame()));
}

TEST_F(SegmentInputCommandTest, TheCameraTakesAngleScaleAndPosition) {
    const auto Target = ChooseSegmentInputTarget(Frame(), {}, true, {});
    ASSERT_TRUE(Target);
    const QString Steps = Session.UndoCaption();
    TSegmentInputEdit Edit(Session, *Target, false, false);
    // The same order for the camera: (-20, 30) becomes position (30, -20), with scale 2 and angle
    // Pi / 4.
    Edit.Update(-20, 30, 2, Pi / 4);
    const TCamera& Camera = Frame().Camera;
    EXPECT_EQ(Camera.Pos, (TPointF{30, -20}));
    EXPECT_FLOAT_EQ(Camera.Scale, 2);
    EXPECT_DOUBLE_EQ(Camera.Angle, Pi / 4);
    // Cancelling puts the camera back to its default and adds no step.
    Edit.Finish(false);
    EXPECT_TRUE(Frame().Camera.IsDefault());
    EXPECT_EQ(Session.UndoCaption(), Steps);
}

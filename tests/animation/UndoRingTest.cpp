/*
 * Tests of TUndoRing over a frame of two stock figures. SetUp builds the frame before InitUndo, so
 * the first recorded state has both figures. Step moves figure 0 by AX and records the result with
 * AssignUndo, so X() after n steps of 1 is n.
 */
#include "animation/UndoRing.h"

#include "TestSupport.h"
#include "model/app/MultiLanguage.h"

#include "animation/Document.h"

namespace {
class UndoRingTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        Frame.SetNumFigures(2);
        for (TFigure& F : Frame.Figures)
            F.SetFigType(FigureTypes(), 1);
        Ring.InitUndo(Frame);
    }
    void Step(float AX, TPhraseType APhrase = TPhraseType::BUndoMove) {
        Frame.Figures[0].Move({AX, 0});
        Ring.AssignUndo(Frame, APhrase);
    }
    float X() const { return Frame.Figures[0].FigVertices[0].Point.X; }

    TFigures Frame;
    TUndoRing Ring;
};
} // namespace

// After 25 steps x is 25; only 19 are undoable, so undoing all of them stops at 25 − 19 = 6. With
// nothing left, the caption is the bare Undo phrase.
TEST_F(UndoRingTest, TwentyFiveStepsLeaveNineteenUndoable) {
    for (int I = 1; I <= 25; ++I)
        Step(1);
    EXPECT_EQ(Ring.UndoableSteps(), 19);
    int Undone = 0;
    while (Ring.Undo(Frame))
        ++Undone;
    EXPECT_EQ(Undone, 19);
    EXPECT_FLOAT_EQ(X(), 6); // the state after the sixth step is the oldest kept
    EXPECT_EQ(Ring.UndoCaption(), MultiLang().GetStr(TPhraseType::Undo));
}

TEST_F(UndoRingTest, NewEditAfterUndoClearsRedo) {
    Step(10);
    Step(10);
    ASSERT_TRUE(Ring.Undo(Frame));
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_TRUE(Ring.CanRedo());
    EXPECT_EQ(Ring.RedoCaption(), "Redo Move");
    EXPECT_EQ(Ring.UndoCaption(), "Undo Move");
    ASSERT_TRUE(Ring.Redo(Frame));
    EXPECT_FLOAT_EQ(X(), 20);
    // Undoing back to x 10 and then stepping drops the redo of the 20, and the captions follow the
    // new phrase.
    ASSERT_TRUE(Ring.Undo(Frame));
    Step(5, TPhraseType::MUndoFlip);
    EXPECT_FALSE(Ring.CanRedo());
    EXPECT_EQ(Ring.RedoCaption(), "Redo");
    EXPECT_EQ(Ring.UndoCaption(), "Undo Flip");
}

// Three scale records of the same selected figure merge into one step; selecting another figure
// starts a new step. The second Undo goes back to before the merged run, where the scale reads 1.
TEST_F(UndoRingTest, ScaleStepsOfOneFigureMerge) {
    Frame.SelectFigure(0, true);
    for (const float Scale : {1.0f, 1.2f, 1.5f}) {
        Frame.Figures[0].SetScale(Scale);
        Ring.AssignUndo(Frame, TPhraseType::MUndoScale);
    }
    EXPECT_EQ(Ring.UndoableSteps(), 1);
    EXPECT_EQ(Ring.UndoCaption(), "Undo Scale");
    // Another figure's scale is a step of its own.
    Frame.SelectFigure(1, true);
    Frame.Figures[1].SetScale(2);
    Ring.AssignUndo(Frame, TPhraseType::MUndoScale);
    EXPECT_EQ(Ring.UndoableSteps(), 2);
    ASSERT_TRUE(Ring.Undo(Frame));
    EXPECT_FLOAT_EQ(Frame.Figures[0].Scale(), 1.5f);
    ASSERT_TRUE(Ring.Undo(Frame));
    EXPECT_FLOAT_EQ(Frame.Figures[0].Scale(), 1);
}

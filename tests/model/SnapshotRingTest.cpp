/*
 * Tests TSnapshotRing as a bounded undo history of int states with string labels, filled by
 * copying states through the function given at construction.
 */
#include "model/core/SnapshotRing.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using TRing = TSnapshotRing<int, std::string>;

// The ring is told how to copy one state into another; for int this is plain assignment.
TRing MakeRing(int ACapacity) {
    return TRing(ACapacity, [](int& ATarget, const int& ASource) { ATarget = ASource; });
}
} // namespace

// Capacity 4 holds the reset state plus six pushes only as the newest four states, 3 to 6. That
// allows three undos down to 3, after which Undo fails and leaves the state untouched.
TEST(SnapshotRing, TheOldestStatesFallOffAFullRing) {
    TRing Ring = MakeRing(4);
    Ring.Reset(0, "start");
    for (int State = 1; State <= 6; ++State)
        Ring.Push(State, "step " + std::to_string(State));
    EXPECT_EQ(Ring.UndoableSteps(), 3);
    int State = 6;
    std::vector<std::string> Undone;
    while (Ring.CanUndo()) {
        Undone.push_back(Ring.UndoLabel());
        ASSERT_TRUE(Ring.Undo(State));
    }
    EXPECT_EQ(State, 3);
    EXPECT_EQ(Undone, (std::vector<std::string>{"step 6", "step 5", "step 4"}));
    EXPECT_FALSE(Ring.Undo(State));
    EXPECT_EQ(State, 3);
    // Everything undone can be redone, in order.
    while (Ring.CanRedo())
        ASSERT_TRUE(Ring.Redo(State));
    EXPECT_EQ(State, 6);
}

// A push after an undo drops the redo. The two ReplaceNewest calls overwrite the newest step, so
// the history is 0, 1, 8: two steps, and one undo returns to 1.
TEST(SnapshotRing, AStepAfterUndoDropsTheRedoAndFoldingKeepsOneStep) {
    TRing Ring = MakeRing(20);
    Ring.Reset(0, "start");
    Ring.Push(1, "move");
    Ring.Push(2, "move");
    int State = 2;
    ASSERT_TRUE(Ring.Undo(State));
    EXPECT_EQ(Ring.RedoLabel(), "move");
    Ring.Push(5, "flip");
    EXPECT_FALSE(Ring.CanRedo());
    Ring.ReplaceNewest(7, "scale");
    Ring.ReplaceNewest(8, "scale");
    EXPECT_EQ(Ring.UndoableSteps(), 2);
    EXPECT_EQ(Ring.UndoLabel(), "scale");
    ASSERT_TRUE(Ring.Undo(State));
    EXPECT_EQ(State, 1);
    ASSERT_TRUE(Ring.Redo(State));
    EXPECT_EQ(State, 8);
    // A reset forgets everything.
    Ring.Reset(9, "start");
    EXPECT_FALSE(Ring.CanUndo());
    EXPECT_FALSE(Ring.CanRedo());
}

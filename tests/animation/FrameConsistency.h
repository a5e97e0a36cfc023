#pragma once

#include "animation/FiguresUnit.h"
#include "animation/Project.h"

#include <gtest/gtest.h>

// Checks every invariant of a frame: figure and drawing order sizes and indices,
// the selection list, the join forest and its child lists, joined origins sitting
// on their parent's vertex, and ascending IDs. Use as EXPECT_TRUE(FrameConsistent(F)).
testing::AssertionResult FrameConsistent(const TFigures& AFrame);

// A frame of stick figures of AProject with the given IDs, spread out along a
// line; the project's ID counter follows them.
void FillFrame(TProject& AProject, TFigures& AFrame, std::initializer_list<int32_t> AIDs);

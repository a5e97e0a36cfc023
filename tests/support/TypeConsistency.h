#pragma once

#include "model/figure/FigureTypeUnit.h"

#include <gtest/gtest.h>

// Checks every invariant of a figure type: vertex and drawing order sizes, each
// segment's vertices and the vertices' lists of segments, parents numbered before
// their children, a drawing order that holds every object once with matching
// indices, polygon vertices, image and text indices, and the correspondence size.
// Use as EXPECT_TRUE(TypeConsistent(T)).
testing::AssertionResult TypeConsistent(const TFigureType& AType);

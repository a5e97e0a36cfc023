#pragma once

// Shared fixtures: a clean process-wide state for every test and a recorder for
// the messages the program would show.

#include "GlobalTypes.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Resets the error log, settings, phrase table, work state and figure type
// registry, and records every message instead of showing it.
class TModelTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QStringList Messages;
};

// Use as EXPECT_TRUE(PointNear(P, X, Y, Tolerance)).
testing::AssertionResult PointNear(TPointF APoint, double AX, double AY, double ATolerance);

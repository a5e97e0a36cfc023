#pragma once

// Shared fixtures: a clean process-wide state for every test and a recorder for
// the messages the program would show.

#include "FigureUnit.h"
#include "GlobalTypes.h"

#include <QByteArray>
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

// With a default stick figure standing at (100, 150).
class TStickFigureTest : public TModelTest {
protected:
    void SetUp() override;

    TFigure Stick;
};

// Use as EXPECT_TRUE(PointNear(P, X, Y, Tolerance)).
testing::AssertionResult PointNear(TPointF APoint, double AX, double AY, double ATolerance);

// ABytes deflated at level 9, as files store them.
QByteArray Deflated(const QByteArray& ABytes);
// Writes a whole file (failing the test if it cannot) and answers its path.
QString WriteWholeFile(const QString& APath, const QByteArray& ABytes);
// A whole file; empty if it cannot be read.
QByteArray ReadWholeFile(const QString& APath);

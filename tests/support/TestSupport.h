#pragma once

// Shared fixtures: a clean process-wide state for every test and a recorder for
// the messages the program would show.

#include "animation/Project.h"
#include "model/core/GlobalTypes.h"
#include "model/figure/FigureUnit.h"
#include "model/objects/ImageGeneral.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Starts every test from a clean process state and records every message
// instead of showing it.
class TModelTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The project the test works on: one of its own, or the one a session
    // owns, once UseProject names it.
    TProject& Project() const { return *FProject; }
    TDocument& Document() const { return FProject->Doc; }
    TFigureTypeRegistry& FigureTypes() const { return FProject->FigureTypes; }
    TBackgroundRegistry& Backgrounds() const { return FProject->Backgrounds; }
    uint16_t NumFigureTypes() const { return FProject->TypeCount(); }
    uint16_t NumBackgrounds() const { return FProject->BackgroundCount(); }
    void UseProject(TProject& AProject) { FProject = &AProject; }

protected:
    QStringList Messages;

private:
    TProject FOwnProject;
    TProject* FProject = &FOwnProject;
};

// With a default stick figure standing at (100, 150).
class TStickFigureTest : public TModelTest {
protected:
    void SetUp() override;

    TFigure Stick;
};

// Use as EXPECT_TRUE(PointNear(P, X, Y, Tolerance)).
testing::AssertionResult PointNear(TPointF APoint, double AX, double AY, double ATolerance);

// The temporary folder that stands for the home folder, and holds every
// standard location, while the tests run.
QString TestHome();

// ABytes deflated at level 9, as files store them.
QByteArray Deflated(const QByteArray& ABytes);
// Writes a whole file (failing the test if it cannot) and answers its path.
QString WriteWholeFile(const QString& APath, const QByteArray& ABytes);
// A whole file; empty if it cannot be read.
QByteArray ReadWholeFile(const QString& APath);

// The share of the pixels of two pictures of one size whose channels (alpha
// too) all lie within ATolerance of each other.
double ShareOfPixelsWithin(const QImage& A, const QImage& B, int ATolerance);

// A solid background of AColor (0xAARRGGBB), the default animation's size.
std::unique_ptr<TImageGeneral> SolidBackground(TAlphaColor AColor);

// The figure builder's window from the main window: opened by its menu item and
// by E, driven by the mouse and keys, with its segment input and its commit.

#include "MainFormTest.h"

#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/AskerUnit.h"
#include "editor/dialogs/SegmentInputForm.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// Fixture for the builder tests: it caches the builder form and converts page coordinates into
// pixel clicks on the builder's canvas.
class FigureBuilderWindowTest : public TMainFormTest {
protected:
    // The base SetUp must run first because it creates Form; the builder form is read from it
    // afterwards.
    void SetUp() override {
        TMainFormTest::SetUp();
        Builder = Form->Builder->Builder;
    }
    QWidget* Surface() const { return Builder->Image1->Surface(); }
    // Maps a page point through the view's PageToImage and rounds to the nearest pixel, so that
    // mouse events land on integer surface positions at the current zoom.
    QPoint PixelOf(TPointF APage) const {
        const TPointF P = Builder->Image1->View().PageToImage(APage);
        return {qRound(P.X), qRound(P.Y)};
    }
    void Click(TPointF APage) {
        QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, PixelOf(APage));
    }
    // Reads a vertex position from the figure being built; at() throws if the index is past the
    // vertex list.
    TPointF Vertex(uint16_t AVertex) const {
        return Builder->Builder().Figure().FigVertices.at(AVertex).Point;
    }

    // Stays null until SetUp has run, so it must not be used before then.
    TFigureBuilderForm* Builder = nullptr;
};
} // namespace

// The status line shows the starting single segment with its thickness 6 and length 48, before
// anything is added.
TEST_F(FigureBuilderWindowTest, TheMenuItemOpensItAndTheMouseAddsACircle) {
    MainMenu(TPhraseType::MFCreateFig);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Builder->isVisible());
    EXPECT_EQ(Builder->windowTitle(), "Figure Builder   1 objects");
    EXPECT_EQ(Builder->StatusLabel->text(),
              "line (round): Thickness 6, Length 48, Angle -90, Bend 0, dynamic, z-order 1");

    // C starts adding a circle: the status asks for a handle, and Split stays disabled while there
    // is only one segment.
    QTest::keyClick(Builder, Qt::Key_C);
    EXPECT_EQ(Builder->StatusLabel->text(), Phrase(TPhraseType::BSelectHandle));
    EXPECT_FALSE(Builder->SplitButton->isEnabled());
    Click(Vertex(1));
    EXPECT_EQ(Builder->StatusLabel->text(), Phrase(TPhraseType::BClickToAdd));
    // Clicking 40 page units to the right of the chosen handle sets where the circle goes, which
    // makes it the second segment, so the title counts 2 objects.
    Click(Vertex(1) + TPointF{40, 0});
    const TFigureType& T = Builder->Builder().Type();
    ASSERT_EQ(T.NumSegments(), 2);
    EXPECT_EQ(T.Segments[1].Kind, TSegmentKind::circle);
    EXPECT_TRUE(Builder->SplitButton->isEnabled());
    EXPECT_EQ(Builder->windowTitle(), "Figure Builder   2 objects");
    EXPECT_EQ(Builder->UndoAction->text(), "Undo Add");

    // Five presses on the thickness key are one step.
    for (int I = 0; I < 5; ++I)
        QTest::keyClick(Builder, Qt::Key_Up);
    // Each Up adds 1, so 6 becomes 11; because the five presses are one undo step, one Undo
    // restores 6 and the label goes back to Add.
    EXPECT_FLOAT_EQ(T.Segments[1].Thickness, 11);
    EXPECT_EQ(Builder->UndoAction->text(), "Undo Thickness");
    Builder->UndoAction->trigger();
    EXPECT_FLOAT_EQ(T.Segments[1].Thickness, 6);
    EXPECT_EQ(Builder->UndoAction->text(), "Undo Add");

    // Escape hides the builder window.
    QTest::keyClick(Builder, Qt::Key_Escape);
    EXPECT_FALSE(Builder->isVisible());
}

TEST_F(FigureBuilderWindowTest, SegmentInputEditsTheSelectedSegment) {
    MainMenu(TPhraseType::MFCreateFig);
    // I is the main window's key too: the active window decides.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Builder));
    bool Shown = false;
    // The dialog is modal, so this runs inside its own event loop; the angle is already applied to
    // the live figure before OK, which the check below shows.
    QTimer::singleShot(0, Builder->SegmentInput, [&] {
        Shown = Builder->SegmentInput->isVisible();
        Builder->SegmentInput->AngleBox->setValue(0);
        Builder->SegmentInput->ThicknessBox->setValue(9);
        EXPECT_NEAR(Builder->Builder().Figure().FigSegments[0].Angle, 0, 1e-9);
        Builder->SegmentInput->OKButton->click();
    });
    QTest::keyClick(Builder, Qt::Key_I);
    ASSERT_TRUE(Shown);
    EXPECT_NEAR(Builder->Builder().Type().Segments[0].Angle, 0, 1e-9);
    EXPECT_FLOAT_EQ(Builder->Builder().Type().Segments[0].Thickness, 9);
    // The committed angle and thickness change are labelled as a Move step.
    EXPECT_EQ(Builder->UndoAction->text(), "Undo Move");

    // Cancelled: the pose and the thickness come back.
    QTimer::singleShot(0, Builder->SegmentInput, [&] {
        Builder->SegmentInput->LengthBox->setValue(80);
        Builder->SegmentInput->ThicknessBox->setValue(2);
        // Escape cancels: the length returns to 48, while the thickness keeps the 9 committed
        // earlier rather than the 2 typed here.
        QTest::keyClick(Builder->SegmentInput, Qt::Key_Escape);
    });
    QTest::keyClick(Builder, Qt::Key_I);
    EXPECT_FLOAT_EQ(Builder->Builder().Type().Segments[0].Len, 48);
    EXPECT_FLOAT_EQ(Builder->Builder().Type().Segments[0].Thickness, 9);

    // The menu item, whose key I is, opens it too.
    Shown = false;
    QTimer::singleShot(0, Builder->SegmentInput, [&] {
        Shown = Builder->SegmentInput->isVisible();
        QTest::keyClick(Builder->SegmentInput, Qt::Key_Escape);
    });
    Builder->InputSegmentAction->trigger();
    EXPECT_TRUE(Shown);
}

TEST_F(FigureBuilderWindowTest, EOpensTheSelectedTypeAndTheCommitMovesStickFiguresToANewType) {
    // With figure 0 selected, E opens its type for editing; it is type 1, as FigTypeEdit shows.
    Form->Session().EditFrame().SelectFigure(0, true);
    QTest::keyClick(Form.get(), Qt::Key_E);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Builder->isVisible());
    EXPECT_EQ(Builder->Builder().FigTypeEdit(), 1);
    EXPECT_TRUE(Builder->EditFigureTypeAction->isEnabled());
    EXPECT_EQ(Builder->Builder().Type().NumSegments(), FigureTypes()[1].NumSegments());

    // Insert on segment 0 adds one segment; the commit then registers "Longer stick" at index
    // Count, moves the frame's figure onto it and closes the builder.
    Builder->Builder().Select({0, TObjectKind::segment});
    QTest::keyClick(Builder, Qt::Key_Insert);
    const uint16_t Count = NumFigureTypes();
    Form->Session().SetSaved(true);
    Asked->Names = {"Longer stick"};
    Builder->EditFigureTypeAction->trigger();
    EXPECT_FALSE(Builder->isVisible());
    ASSERT_EQ(NumFigureTypes(), Count + 1);
    EXPECT_EQ(Form->Session().EditFrame().Figures[0].FigType(), Count);
    EXPECT_EQ(FigureTypes()[Count].NumSegments(), FigureTypes()[1].NumSegments() + 1);
}

// Ctrl+E merges the selected figure and those joined with it into one type in
// the builder, tied to no registry entry: adding it makes a new type.
TEST_F(FigureBuilderWindowTest, CtrlEOpensJoinedFiguresAsOneTypeInTheBuilder) {
    // Figure 1 is attached to figure 0 at vertex 5; the type count and undo steps are recorded so
    // the test can show that Ctrl+E changes neither.
    TFigures& Frame = Form->Session().EditFrame();
    Form->Session().Figures().AddFigure(1, {400, 180}, false, 1);
    Frame.StartAttaching(1);
    ASSERT_TRUE(Frame.AttachFigure(1, 0, 5, true));
    const uint16_t Types = NumFigureTypes();
    const int Steps = Form->Session().UndoRing().UndoableSteps();

    Frame.SelectFigure(0, true);
    QTest::keyClick(Form.get(), Qt::Key_E, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Builder->isVisible());
    // FigTypeEdit 0 means that no registry type is tied to the builder, so the edit-type commit is
    // disabled; the segment count is twice that of type 1 because both joined figures are merged.
    EXPECT_EQ(Builder->Builder().FigTypeEdit(), 0);
    EXPECT_FALSE(Builder->EditFigureTypeAction->isEnabled());
    EXPECT_EQ(Builder->Builder().Type().NumSegments(), 2 * FigureTypes()[1].NumSegments());
    EXPECT_EQ(NumFigureTypes(), Types);
    EXPECT_EQ(Form->Session().UndoRing().UndoableSteps(), Steps);

    // A lone figure has nothing joined: the builder is not asked.
    Builder->hide();
    Form->Session().Figures().AddFigure(1, {100, 100}, false, 1);
    Frame.SelectFigure(Frame.NumFigures() - 1, true);
    QTest::keyClick(Form.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(Builder->isVisible());
}

TEST_F(FigureBuilderWindowTest, AHeldThicknessButtonRepeatsAfterAPauseAsOneUndoStep) {
    MainMenu(TPhraseType::MFCreateFig);
    QCoreApplication::processEvents();
    const auto Thickness = [this] { return Builder->Builder().Type().Segments[0].Thickness; };
    // The press adds 1 at once (6 to 7); the next four ticks are the pause and change nothing,
    // then each of three more ticks adds 1, giving 10.
    QTest::mousePress(Builder->UpButton, Qt::LeftButton);
    EXPECT_FLOAT_EQ(Thickness(), 7);
    EXPECT_TRUE(Builder->ThicknessRepeating());
    for (int Tick = 0; Tick < 4; ++Tick)
        Builder->ThicknessTick();
    EXPECT_FLOAT_EQ(Thickness(), 7);
    for (int Tick = 0; Tick < 3; ++Tick)
        Builder->ThicknessTick();
    EXPECT_FLOAT_EQ(Thickness(), 10);
    // Releasing the button stops the repeat; the whole hold is one undo step, so a single Undo
    // returns the thickness to 6.
    QTest::mouseRelease(Builder->UpButton, Qt::LeftButton);
    EXPECT_FALSE(Builder->ThicknessRepeating());
    EXPECT_EQ(Builder->Builder().UndoableSteps(), 1);
    Builder->Builder().Undo();
    EXPECT_FLOAT_EQ(Thickness(), 6);
}

TEST_F(FigureBuilderWindowTest, SpaceShowsTheFigureAloneAndCommaAndPeriodSetTheOverlay) {
    MainMenu(TPhraseType::MFCreateFig);
    QCoreApplication::processEvents();
    // A press and release of Space enters preview and checks the preview action.
    QTest::keyPress(Builder, Qt::Key_Space);
    QTest::keyRelease(Builder, Qt::Key_Space);
    EXPECT_TRUE(Builder->Previewing());
    EXPECT_TRUE(Builder->PreviewAction->isChecked());
    // A press on the canvas ends it.
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(Builder->Previewing());

    // Each period raises the overlay level by one and stores it in BuildWinTrans; triggering the
    // transparency action sets the level to 0 and disables Match Zoom.
    QTest::keyClick(Builder, Qt::Key_Period);
    QTest::keyClick(Builder, Qt::Key_Period);
    EXPECT_EQ(Builder->OverlayLevel(), 2);
    EXPECT_EQ(Settings().BuildWinTrans, 2);
    EXPECT_TRUE(Builder->TransparentAction->isChecked());
    EXPECT_TRUE(Builder->MatchZoomAction->isEnabled());
    Builder->TransparentAction->trigger();
    EXPECT_EQ(Builder->OverlayLevel(), 0);
    EXPECT_FALSE(Builder->MatchZoomAction->isEnabled());
    // Twelve presses stop at level 8, where the alpha is 1; level 4 gives 128.
    for (int I = 0; I < 12; ++I)
        QTest::keyClick(Builder, Qt::Key_Period);
    EXPECT_EQ(Builder->OverlayLevel(), 8);
    EXPECT_EQ(OverlayAlpha(8), 1);
    EXPECT_EQ(OverlayAlpha(4), 128);
}

// A question or file dialog asked from the builder opens over the builder, so
// that closing it (after a save, say) leaves the builder in front.
TEST_F(FigureBuilderWindowTest, BoxesAskedFromTheBuilderOpenOverIt) {
    // The parent follows the active visible window: the main form first, the builder while it is
    // shown and active, then the form again once the builder is hidden.
    const TMessageBoxAsker Boxes(Form.get());
    QApplication::setActiveWindow(Form.get());
    EXPECT_EQ(Boxes.Parent(), Form.get());
    MainMenu(TPhraseType::MFCreateFig);
    ASSERT_TRUE(Builder->isVisible());
    QApplication::setActiveWindow(Builder);
    EXPECT_EQ(Boxes.Parent(), Builder);
    Builder->hide();
    EXPECT_EQ(Boxes.Parent(), Form.get());
}

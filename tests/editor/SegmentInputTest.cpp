// The segment input dialog: its values, the clipboard's value lists, the boxes'
// steps, and the main window's Input Segment Values command end to end.

#include "editor/dialogs/SegmentInputForm.h"
#include "session/SegmentInputLogic.h"

#include "MainFormTest.h"
#include "StickFrames.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeUnit.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {
// Sends one wheel notch upward (an angle delta of 120, Qt's unit for one step) at point (5, 5) of
// the box with the given modifiers; sendEvent delivers it at once, so the box's value can be
// checked on the next line without running the event loop.
void Wheel(QWidget* ABox, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    QWheelEvent Event(QPointF(5, 5), ABox->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      AMods, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(ABox, &Event);
}

// The paste tests read the system clipboard, so each one sets it here first; that clipboard is
// shared by every test in the process.
void SetClipboard(const QString& AText) {
    QGuiApplication::clipboard()->setText(AText);
}

// Dialog-level fixture: two forms over one frame of stick figures, plus a record of every live
// update the forms send.
class SegmentInputFormTest : public TModelTest {
protected:
    // One live update as the callback received it, in the order of TSegmentInputUpdate's
    // parameters as Record uses them.
    struct TCall {
        float Thickness;
        float Length;
        double Bend;
        double Angle;
    };
    void SetUp() override {
        TModelTest::SetUp();
        FillStickFrame(FigureTypes(), Frame, 5, [](int I) { return TPointF{100.0f + 100 * I, 150}; });
    }
    // The returned callback appends to Calls and captures this, so it is usable only while the
    // fixture lives; angles arrive in radians, which is why the tests compare them with multiples
    // of Pi.
    TSegmentInputUpdate Record() {
        return [this](float AThickness, float ALength, double ABend, double AAngle) {
            Calls.push_back({AThickness, ALength, ABend, AAngle});
        };
    }
    // Values of the boxes the dialog reports as visible, in its order; a hidden box, such as the
    // angle in the position dialog, is left out.
    static std::vector<double> Shown(const TSegmentInputForm& ADialog) {
        std::vector<double> Values;
        for (const TValueBox* Box : ADialog.VisibleBoxes())
            Values.push_back(Box->value());
        return Values;
    }

    TFigures Frame;
    std::vector<TCall> Calls;
    // Two dialogs, so values copied in one can be pasted into the other.
    TSegmentInputForm First;
    TSegmentInputForm Second;
};
} // namespace

TEST(SegmentInputLogic, PastedTextGivesItsNumbersInOrder) {
    const struct {
        QString Text;
        std::vector<double> Values;
    } Cases[] = {
        {"90:0:48:6", {90, 0, 48, 6}},
        {" -1.5 :2e1", {-1.5, 20}},
        {"a:5:b::", {5}},
        {"1,5:2", {2}}, // "," is no decimal point
        {"inf:nan:1e999", {}},
        {QString("1:").repeated(50) + "1", {}}, // 101 characters
        {QString(), {}},
    };
    // Values are split at ':'; spaces round a number are allowed, and fields that are empty or not
    // numbers are dropped, as are non-finite results, 1e999 included since it overflows.
    for (const auto& C : Cases)
        EXPECT_EQ(PastedValues(C.Text), C.Values) << C.Text.toStdString();
    // The length limit, traced: 49 copies of "1:" make 98 characters, plus "22" make 100, which
    // still parses into 49 ones and a 22, while the 101-character case above gives nothing.
    std::vector<double> Hundred(49, 1);
    Hundred.push_back(22);
    EXPECT_EQ(PastedValues(QString("1:").repeated(49) + "22"), Hundred);
    // With 4 as the second argument, trailing zeros are dropped ("48"), and -0.00001 prints as "0"
    // with no minus sign.
    EXPECT_EQ(FormatValue(48, 4), QStringLiteral("48"));
    EXPECT_EQ(FormatValue(-0.25, 4), QStringLiteral("-0.25"));
    EXPECT_EQ(FormatValue(-0.00001, 4), QStringLiteral("0"));
}

TEST(SegmentInputLogic, TheAngleComesRoundAt180) {
    const struct {
        double Value, Step;
        bool Wraps;
        double Result;
    } Cases[] = {{180, 1, true, -179},   {179, 1, true, 180},   {-180, -1, true, 179},
                 {-179, -1, true, -180}, {175, 10, true, -175}, {180, 1, false, 181}};
    // Stepping past either end of [-180, 180] wraps by 360: 180 + 1 = 181 becomes -179, -180 - 1
    // becomes 179, 175 + 10 = 185 becomes -175, while 179 + 1 = 180 and -179 - 1 = -180 stay
    // because they are inside. Without Wraps, 180 + 1 is simply 181.
    for (const auto& C : Cases)
        EXPECT_DOUBLE_EQ(SteppedValue(C.Value, C.Step, C.Wraps), C.Result) << C.Value << " + " << C.Step;
}

TEST_F(SegmentInputFormTest, CopiedValuesPasteIntoAnotherDialog) {
    // Figure 0, segment 4, with the thickness box shown; with false as the fourth argument only
    // three boxes show, as tested below.
    First.Initialise(Frame, 0, 4, true, Record(), false);
    EXPECT_EQ(First.windowTitle(), QStringLiteral("Input Segment Values"));
    EXPECT_DOUBLE_EQ(First.AngleBox->value(), 135);
    First.AngleBox->setValue(90);
    First.LengthBox->setValue(48);
    First.ThicknessBox->setValue(6);
    // C pressed in a box copies all four values joined by ':', in the order the boxes are shown:
    // angle, bend, length, thickness.
    QTest::keyClick(First.LengthBox, Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("90:0:48:6"));

    Second.Initialise(Frame, 1, 6, true, Record(), false);
    // Initialise may itself send updates; clearing here leaves only the ones caused by the paste.
    Calls.clear();
    // V works even while the OK button has focus; the pasted values reach the live update with the
    // angle in radians, so 90 degrees arrives as Pi / 2.
    QTest::keyClick(Second.OKButton, Qt::Key_V);
    EXPECT_EQ(Shown(Second), (std::vector<double>{90, 0, 48, 6}));
    ASSERT_FALSE(Calls.empty());
    EXPECT_NEAR(Calls.back().Angle, Pi / 2, 1e-12);
    EXPECT_FLOAT_EQ(Calls.back().Length, 48);
    EXPECT_FLOAT_EQ(Calls.back().Thickness, 6);

    // Fewer numbers than boxes: the first boxes take them.
    SetClipboard(QStringLiteral("10:20"));
    // The paste action does what V does; with only two numbers, angle and bend change while length
    // and thickness keep 48 and 6.
    Second.PasteAction->trigger();
    EXPECT_EQ(Shown(Second), (std::vector<double>{10, 20, 48, 6}));

    // Text that is not a list of values changes nothing and sends nothing.
    Calls.clear();
    // Neither text parses: "x:y" holds no numbers, and the second text is 101 characters long,
    // over the limit traced above.
    for (const QString& Text : {QStringLiteral("x:y"), QString("1:").repeated(50) + "1"}) {
        SetClipboard(Text);
        Second.PasteValues();
        EXPECT_EQ(Shown(Second), (std::vector<double>{10, 20, 48, 6}));
    }
    EXPECT_TRUE(Calls.empty());
}

TEST_F(SegmentInputFormTest, WheelAndArrowsStepWrapAndRefine) {
    First.Initialise(Frame, 0, 4, true, Record(), false);
    TValueBox* Angle = First.AngleBox;
    Angle->setValue(180);
    // One notch up from 180 passes the end and wraps to -179; from 179 it lands on 180 without
    // wrapping.
    Wheel(Angle);
    EXPECT_DOUBLE_EQ(Angle->value(), -179);
    Angle->setValue(179);
    Wheel(Angle);
    EXPECT_DOUBLE_EQ(Angle->value(), 180);
    Angle->setValue(-180);
    // The Down arrow wraps the other way, and the update it sends carries 179 degrees in radians.
    QTest::keyClick(Angle, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(Angle->value(), 179);
    EXPECT_NEAR(Calls.back().Angle, 179 * Pi / 180, 1e-12);

    // Shift: a tenth in a box of decimals, a whole step for the drawing position.
    QTest::keyClick(First.BendBox, Qt::Key_Up, Qt::ShiftModifier);
    // Starting from a bend of 0 and a length of 38, a tenth of a step gives 0.1 and 38.1.
    EXPECT_DOUBLE_EQ(First.BendBox->value(), 0.1);
    Wheel(First.LengthBox, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(First.LengthBox->value(), 38.1);
    // Segment -1 opens the position dialog, whose third box is the drawing position; it moves by a
    // whole step even with Shift held.
    Second.Initialise(Frame, 1, -1, false, Record(), false);
    QTest::keyClick(Second.BendBox, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(Second.BendBox->value(), 3);
}

TEST_F(SegmentInputFormTest, ThePositionsZOrderKeepsTheSelectionTogether) {
    // Two selected figures below figure 2 and one above it.
    for (const int Fig : {0, 1, 2, 4})
        Frame.SelectFigure(Fig, Fig == 0);
    // Figure 2 may only take drawing positions 3 to 4, so moving it keeps the selected figures
    // together; the dialog gives the third box this range.
    EXPECT_EQ(ZOrderRange(Frame, 2), (std::pair{3, 4}));
    First.Initialise(Frame, 2, -1, true, Record(), false);
    EXPECT_EQ(First.windowTitle(), QStringLiteral("Input Object Position"));
    EXPECT_TRUE(First.AngleBox->isHidden());
    EXPECT_EQ(First.BendBox->minimum(), 3);
    EXPECT_EQ(First.BendBox->maximum(), 4);
    // X, Y, then the drawing position.
    EXPECT_EQ(Shown(First), (std::vector<double>{300, 150, 3}));
    // The box opens on 3, so setting 1 directly would clamp to 3 and change nothing. Going to 4
    // first makes 1, clamped to the minimum 3, a real change, and the update sent reports 3.
    First.BendBox->setValue(4);
    First.BendBox->setValue(1);
    EXPECT_DOUBLE_EQ(Calls.back().Bend, 3);
}

TEST_F(SegmentInputFormTest, ResultsAndTheRelativeAngle) {
    First.Initialise(Frame, 0, 4, true, Record(), false);
    First.ThicknessBox->setValue(9);
    // accept ends the run; the queries after it describe what changed during that run.
    First.accept();
    EXPECT_TRUE(First.ValuesChanged());
    EXPECT_TRUE(First.ThicknessChangedOnly());

    // Initialise starts a fresh run on the same dialog, so the earlier thickness-only change does
    // not count here.
    First.Initialise(Frame, 0, 4, true, Record(), false);
    First.ThicknessBox->setValue(9);
    First.LengthBox->setValue(40);
    First.accept();
    EXPECT_TRUE(First.ValuesChanged());
    EXPECT_FALSE(First.ThicknessChangedOnly());

    // Stepped away and back is no change; without ShowThickness three boxes show.
    First.Initialise(Frame, 0, 4, false, Record(), false);
    EXPECT_EQ(First.VisibleBoxes().size(), 3u);
    // The length goes up one step and back down, ending where it started, so no change is
    // reported.
    First.LengthBox->stepBy(1);
    First.LengthBox->stepBy(-1);
    First.accept();
    EXPECT_FALSE(First.ValuesChanged());

    // The forearm hangs at 120 degrees from an upper arm at 135: -15 relative,
    // kept for the next use; the live update still gets the absolute angle.
    First.Initialise(Frame, 0, 6, false, Record(), false);
    // Segment 6 of figure 0 hangs at 120 degrees, while segment 4 above it sits at 135, as the
    // first test reads.
    EXPECT_DOUBLE_EQ(First.AngleBox->value(), 120);
    EXPECT_EQ(First.RelativeAngleAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    First.RelativeAngleAction->trigger();
    ASSERT_TRUE(First.RelativeAngleAction->isChecked());
    // Relative angle = 120 - 135 = -15, and the label gains "(Rel)" to show it.
    EXPECT_NEAR(First.AngleBox->value(), -15, 1e-4);
    EXPECT_EQ(First.AngleLabel->text(), QStringLiteral("Angle (Rel)"));
    // Relative mode survives a new Initialise, so the box opens on -15 again.
    First.Initialise(Frame, 0, 6, false, Record(), false);
    EXPECT_NEAR(First.AngleBox->value(), -15, 1e-4);
    // A relative 0 means the upper arm's 135 degrees, and the live update gets that absolute
    // value, 135 * Pi / 180.
    First.AngleBox->setValue(0);
    EXPECT_NEAR(Calls.back().Angle, 135 * Pi / 180, 1e-12);
    // Unchecking turns the shown value back into an absolute angle: 0 relative becomes 135.
    First.RelativeAngleAction->setChecked(false);
    EXPECT_NEAR(First.AngleBox->value(), 135, 1e-4);
}

namespace {
// Fixture over the whole main window with hover helpers; it reaches the real dialog through
// Form->SegmentInput.
class SegmentInputWindowTest : public TCanvasHoverTest {
protected:
    // The first figure of the frame being edited; EndOf reads the position of the vertex that ends
    // one of its segments.
    TFigure& Figure() { return Form->Session().EditFrame().Figures[0]; }
    TPointF EndOf(uint16_t ASeg) {
        return Figure().FigVertices[Figure().Type().Segments[ASeg].EndPoint].Point;
    }
    // Runs AInside in the dialog once it shows; false when it never did.
    bool WithDialog(std::function<void(TSegmentInputForm&)> AInside, std::function<void()> AOpen) {
        // The zero-delay timer is queued before AOpen, so it fires at the first event processing
        // after that: inside AOpen if AOpen runs an event loop, otherwise at processEvents. The
        // lambda captures locals by reference, so it must run before this returns; with the dialog
        // as context, the timer is dropped if the dialog is destroyed first.
        bool Shown = false;
        QTimer::singleShot(0, Form->SegmentInput->SegmentInput, [&] {
            Shown = Form->SegmentInput->SegmentInput->isVisible();
            AInside(*Form->SegmentInput->SegmentInput);
        });
        AOpen();
        QCoreApplication::processEvents();
        return Shown;
    }
    QString MenuCaption() {
        // Emitting aboutToShow on each menu that holds the action lets it refresh the caption as
        // if the menu had opened; the text read back includes the tab and the shortcut.
        for (QMenu* Menu : Form->menuBar()->findChildren<QMenu*>())
            if (Menu->actions().contains(Form->Action("edit.inputsegment")))
                emit Menu->aboutToShow();
        return Form->Action("edit.inputsegment")->text();
    }
};
} // namespace

TEST_F(SegmentInputWindowTest, KeyIOverAHandleEditsThatSegment) {
    EXPECT_EQ(MenuCaption(), QStringLiteral("Input Object Position\tI"));
    Hover(EndOf(4));
    const TPointF Hand = EndOf(6);
    ASSERT_TRUE(WithDialog(
        [&](TSegmentInputForm& ADialog) {
            EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Input Segment Values"));
            ADialog.AngleBox->setValue(90);
            // The canvas follows at once.
            EXPECT_NEAR(Figure().FigSegments[4].Angle, Pi / 2, 1e-9);
            ADialog.OKButton->click();
        },
        [&] { QTest::keyClick(Surface, Qt::Key_I); }));
    EXPECT_NEAR(Figure().FigSegments[4].Angle, Pi / 2, 1e-9);
    EXPECT_NE(EndOf(6), Hand);
    // OK leaves one undo step, named as a move.
    EXPECT_EQ(Form->Session().UndoCaption(),
              Phrase(TPhraseType::Undo) + ' ' + Phrase(TPhraseType::BUndoMove));
    EXPECT_EQ(MenuCaption(), QStringLiteral("Input Segment Values\tI"));
    // One undo brings segment 6's end back and leaves nothing more to undo, so the edit and all
    // its live updates form a single step.
    ASSERT_TRUE(Form->Session().Undo());
    EXPECT_EQ(EndOf(6), Hand);
    EXPECT_FALSE(Form->Session().CanUndo());

    // Cancelled: the frame is as it was, and no step is added.
    ASSERT_TRUE(WithDialog(
        [&](TSegmentInputForm& ADialog) {
            // Live changes show on the canvas until Escape cancels; after that, length 38 and the
            // end point return and the undo list stays empty.
            ADialog.LengthBox->setValue(70);
            EXPECT_NE(EndOf(6), Hand);
            QTest::keyClick(&ADialog, Qt::Key_Escape);
        },
        [&] { QTest::keyClick(Surface, Qt::Key_I); }));
    EXPECT_EQ(EndOf(6), Hand);
    EXPECT_FLOAT_EQ(Figure().FigSegments[4].Length, 38);
    EXPECT_FALSE(Form->Session().CanUndo());
}

TEST_F(SegmentInputWindowTest, TheMenuItemTakesTheLastCameraDrag) {
    // With the camera as the last thing dragged and nothing hovered, the same menu item opens
    // camera values.
    Form->Canvas->Interaction->SetLastDragged({0, -3});
    EXPECT_EQ(MenuCaption(), QStringLiteral("Input Camera Values\tI"));
    // The pointer leaves the canvas before the action is triggered, so the dialog's target comes
    // from the last drag.
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(Surface, &Leave);
    ASSERT_TRUE(WithDialog(
        [&](TSegmentInputForm& ADialog) {
            // In the camera dialog the third box sets the scale: 2 here becomes Camera.Scale 2,
            // and the undo step is named as a camera move.
            ADialog.BendBox->setValue(2);
            ADialog.accept();
        },
        [&] { Form->Action("edit.inputsegment")->trigger(); }));
    EXPECT_FLOAT_EQ(Form->Session().EditFrame().Camera.Scale, 2);
    EXPECT_TRUE(Form->Session().UndoCaption().endsWith(Phrase(TPhraseType::MUndoCamMove)));
}

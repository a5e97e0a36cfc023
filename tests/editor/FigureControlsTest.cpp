// The selected-figure controls of the left panel and their keys, and the
// camera commands of the View menu, in the real window.

#include "editor/panel/FigureControls.h"
#include "MainFormTest.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/panel/TrackBarLabel.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureTypeUnit.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {
class FigureControlsTest : public TMainFormTest {
protected:
    // Returns the real window's figure panel, so every check below reads the same widgets a user
    // would see.
    TFigureControls& Panel() { return *Form->FigureControls; }
    // Reads the edit frame's figure list on each call, so a check always sees the figure as the
    // last command left it; index 0 is the figure the frame starts with.
    TFigure& Figure(int AFig = 0) { return Form->Session().EditFrame().Figures.at(AFig); }
    // The middle of the colour button's swatch.
    QRgb Swatch() { return Panel().ColorButton->icon().pixmap(16, 16).toImage().pixel(8, 8); }
    // Keys go to the canvas surface rather than to the panel, so these checks cover the shortcuts
    // the canvas handles.
    void Key(int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
        QTest::keyClick(Form->EditImage->Surface(), Qt::Key(AKey), AMods);
    }
};
} // namespace

// With nothing selected the panel is off; once figure 0 is selected it shows that figure's values
// without editing them.
TEST_F(FigureControlsTest, FollowTheSelection) {
    TFigures& Frame = Form->Session().EditFrame();
    // The frame is changed directly, not through the window, so the panel is refilled by hand
    // before each check.
    Frame.SelectNone();
    Panel().SetFigureControls();
    EXPECT_FALSE(Panel().FlipButton->isEnabled());
    // Scale and transparency are set before selecting, so the filled-in controls have values other
    // than the defaults to show.
    Figure().SetScale(2);
    Figure().SetTransparency(128);
    Frame.SelectFigure(0, true);
    Panel().SetFigureControls();
    EXPECT_TRUE(Panel().FlipButton->isEnabled());
    // The box shows the scale in percent: a scale of 2 reads 200.
    EXPECT_EQ(Panel().ScaleEdit->value(), 200);
    EXPECT_EQ(Panel().OpacityLabel->text(), QStringLiteral("50%"));
    // Filling the controls in changes nothing.
    EXPECT_FLOAT_EQ(Figure().Scale(), 2);
    // Saved staying true shows that filling in the controls fires no edit that marks the project
    // changed.
    EXPECT_TRUE(Form->Session().Saved());
}

TEST_F(FigureControlsTest, ButtonsBoxesAndKeysEditTheSelection) {
    Form->Session().EditFrame().SelectFigure(0, true);
    Panel().SetFigureControls();
    // Kept so that the undo below can be checked against the position from before the O key.
    const TPointF Start = Figure().FigVertices[0].Point;

    // The M key and the flip button work the same toggle: M flips the figure and the button flips
    // it back.
    Key(Qt::Key_M);
    EXPECT_TRUE(Figure().Flipped);
    QTest::mouseClick(Panel().FlipButton, Qt::LeftButton);
    EXPECT_FALSE(Figure().Flipped);

    // O moves the figure so that its first vertex lands on 320, 180; one undo returns it to Start,
    // so the move was recorded as a single step.
    Key(Qt::Key_O);
    EXPECT_EQ(Figure().FigVertices[0].Point, (TPointF{320, 180}));
    ASSERT_TRUE(Form->Session().Undo());
    EXPECT_EQ(Figure().FigVertices[0].Point, Start);

    // The percent value is divided by 100: 150 in the box gives a scale of 1.5.
    Panel().ScaleEdit->setValue(150);
    EXPECT_FLOAT_EQ(Figure().Scale(), 1.5f);
    // Typed text: what is no number, or lies out of range, never reaches the figure.
    for (const char* Typed : {"abc", "-5", "9999999"}) {
        // Selecting all first makes the typed text replace the box's contents rather than add to
        // them.
        Panel().ScaleEdit->selectAll();
        QTest::keyClicks(Panel().ScaleEdit, QLatin1String(Typed));
        QTest::keyClick(Panel().ScaleEdit, Qt::Key_Return);
        EXPECT_LE(Figure().Scale(), 1000.0f) << Typed;
        EXPECT_GT(Figure().Scale(), 0.0f) << Typed;
    }
    // The scale is reset to 150 so that each wheel step below starts from a known value.
    Panel().ScaleEdit->setValue(150);
    // The wheel over the box steps by 1, or by 0.1 with Shift (sideways, as some desktops send it).
    const auto Wheel = [this](QPoint ADelta, Qt::KeyboardModifiers AMods) {
        QDoubleSpinBox* Box = Panel().ScaleEdit;
        const QPointF At(Box->width() / 2, Box->height() / 2);
        QWheelEvent Turn(At, Box->mapToGlobal(At), {}, ADelta, Qt::NoButton, AMods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Box, &Turn);
    };
    // One notch up takes 150 to 151, a scale of 1.51. One notch down with Shift takes 151 to
    // 150.9, a scale of 1.509. A sideways notch with Shift takes it back up to 151.
    Wheel({0, 120}, Qt::NoModifier);
    EXPECT_FLOAT_EQ(Figure().Scale(), 1.51f);
    Wheel({0, -120}, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(Figure().Scale(), 1.509f);
    Wheel({120, 0}, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(Figure().Scale(), 1.51f);
    Panel().ScaleEdit->setValue(150);
    // The bar's value becomes the figure's transparency, and the label shows 128 as 50%.
    Panel().TransScrollBar->setValue(128);
    EXPECT_EQ(Figure().Transparency(), 128);
    EXPECT_EQ(Panel().OpacityLabel->text(), QStringLiteral("50%"));
    // The bar's own label floats over the window beside the thumb, then fades.
    QLabel* Floating = Panel().TransScrollBar->Label();
    EXPECT_EQ(Floating->text(), QStringLiteral("50%"));
    EXPECT_EQ(Floating->parentWidget(), Form.get());
    EXPECT_TRUE(Floating->isVisibleTo(Form.get()));
    // Eleven fade steps are driven by hand rather than waiting on a timer; after them the label is
    // hidden and the fade has stopped.
    for (int Tick = 0; Tick < 11; ++Tick)
        Panel().TransScrollBar->FadeTick();
    EXPECT_FALSE(Floating->isVisibleTo(Form.get()));
    EXPECT_FALSE(Panel().TransScrollBar->Fading());
}

TEST_F(FigureControlsTest, TheColourMarkerBringsBackATypesOwnColours) {
    // C asks for a colour. The stick figure has one colour, so it asks again.
    int Asked = 0;
    // The colour question is replaced so that no dialog opens: it counts each call and always
    // answers blue.
    Panel().AskColor = [&Asked](QColor) {
        ++Asked;
        return std::optional<QColor>(QColor(0, 0, 255));
    };
    Form->Session().EditFrame().SelectFigure(0, true);
    // The figure stores colours as 0xBBGGRR, so blue reads 0xFF0000. The mask drops the top byte,
    // which the second half of this test checks on its own.
    Key(Qt::Key_C);
    EXPECT_EQ(Figure().Color() & 0xFFFFFF, 0xFF0000u) << "blue, as figures keep colours (0xBBGGRR)";
    // A figure of one colour never shows the marker, so a second C has nothing to reset and asks
    // again, making two questions.
    EXPECT_FALSE(Panel().ColorButton->isChecked());
    EXPECT_EQ(Swatch(), QColor(0, 0, 255).rgb());
    Key(Qt::Key_C);
    EXPECT_EQ(Asked, 2);

    // A type of two colours shows the marker once recoloured; C then resets it.
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 10, 2, 0, TSegmentKind::line, false, 0, 0, 0);
    Type->AddSegment(1, 10, 2, 0, TSegmentKind::line, false, 0, 0, 0);
    Type->Segments[1].Color = 0xFF0000;
    Type->ComputeIsSingleColor();
    // The new figure becomes figure 1 at 300, 200, and it is the one the next C acts on.
    Form->Session().Figures().AddFigure(FigureTypes().Add(std::move(Type), QStringLiteral("Two")), {300, 200},
                                        false, 1);
    // The first C asks, which makes three questions, and recolours the figure; since the type has
    // several colours, the marker is checked.
    Key(Qt::Key_C);
    EXPECT_TRUE(Panel().ColorButton->isChecked());
    EXPECT_EQ(Swatch(), QColor(0, 0, 255).rgb());
    // The second C does not ask (the count stays 3). It clears the top byte and unchecks the
    // marker, and the button loses its swatch.
    Key(Qt::Key_C);
    EXPECT_EQ(Asked, 3);
    EXPECT_EQ(Figure(1).Color() >> 24, 0u);
    EXPECT_FALSE(Panel().ColorButton->isChecked());
    EXPECT_TRUE(Panel().ColorButton->icon().isNull()) << "several colours: no swatch";
}

// Two frames are added so there is something to play. While playing, the panel is off and M and O
// leave the figure alone; Stop turns the panel back on.
TEST_F(FigureControlsTest, NothingChangesWhilePlaying) {
    AddFrames(2);
    Form->Session().EditFrame().SelectFigure(0, true);
    Form->PlaybackPanel->PlayButton->click();
    ASSERT_TRUE(Form->Playback->Playing());
    EXPECT_FALSE(Panel().FlipButton->isEnabled());
    Key(Qt::Key_M);
    Key(Qt::Key_O);
    EXPECT_FALSE(Figure().Flipped);
    Form->PlaybackPanel->StopButton->click();
    EXPECT_TRUE(Panel().FlipButton->isEnabled());
}

TEST_F(FigureControlsTest, CameraCommandsFromTheViewMenu) {
    // Walks each top-level menu and returns the first action whose text matches, or null, so a
    // missing command fails the ASSERT below.
    const auto Command = [this](const QString& AText) {
        for (QAction* Menu : Form->menuBar()->actions())
            for (QAction* Action : Menu->menu()->actions())
                if (Action->text() == AText)
                    return Action;
        return static_cast<QAction*>(nullptr);
    };
    QAction* Center = Command(Phrase(TPhraseType::MVCenterCamFigs));
    QAction* Reset = Command(Phrase(TPhraseType::MVResetCamera));
    QAction* Align = Command(Phrase(TPhraseType::MVAlignCamera));
    ASSERT_TRUE(Center && Reset && Align && Command(Phrase(TPhraseType::MVApplyCamera)));
    EXPECT_EQ(Center->shortcut(), QKeySequence(Qt::Key_F8));
    TCamera& Camera = Form->Session().EditFrame().Camera;
    // Moving the selected figure 100 to the side makes centring on it move the camera away from
    // its default.
    Form->Session().EditFrame().SelectFigure(0, true);
    Figure().Move({100, 0});
    Center->trigger();
    EXPECT_FALSE(Camera.IsDefault());
    Reset->trigger();
    EXPECT_TRUE(Camera.IsDefault());
    // Zoomed to 50 %, the canvas shows twice as much: the camera grows with it.
    Form->EditImage->ZoomToScale(0.5f);
    Align->trigger();
    EXPECT_GT(Camera.Scale, 1.5f);
}

TEST_F(FigureControlsTest, JoinStaysArmedUntilAHandleIsPressed) {
    // A second figure of type 1 at 500, 150 is added and selected, so there is a figure to hang on
    // figure 0.
    Form->Session().Figures().AddFigure(1, {500, 150}, false, 1);
    Form->Session().EditFrame().SelectFigure(1, true);
    Panel().SetFigureControls();
    ASSERT_TRUE(Panel().JoinButton->isEnabled());
    QWidget* Surface = Form->EditImage->Surface();
    // Converts a page point to surface pixels, rounded to the nearest pixel, so presses land on
    // the handle's own pixel.
    const auto At = [this](TPointF APage) {
        const TPointF P = Form->EditImage->View().PageToImage(APage);
        return QPoint(int(std::lround(P.X)), int(std::lround(P.Y)));
    };
    const auto Click = [&](QPoint APos) {
        QTest::mousePress(Surface, Qt::LeftButton, Qt::NoModifier, APos);
        QTest::mouseRelease(Surface, Qt::LeftButton, Qt::NoModifier, APos);
    };

    // J arms Join. A click on empty canvas starts the attach but leaves Join armed.
    Key(Qt::Key_J);
    EXPECT_TRUE(Panel().JoinButton->isChecked());
    Click(At({40, 330})); // empty canvas
    EXPECT_TRUE(Form->Session().EditFrame().StartedAttaching);
    EXPECT_TRUE(Panel().JoinButton->isChecked());

    // The other figure's hip: the selected figure hangs there now.
    Click(At(Figure(0).FigVertices[0].Point));
    ASSERT_TRUE(Figure(1).Attachment.Attached);
    EXPECT_EQ(Figure(1).Attachment.Figure, 0);
    EXPECT_TRUE(Panel().JoinButton->isChecked());
    EXPECT_EQ(Form->Session().EditFrame().EditSelected, TArrayOfWord{1});

    // A second J undoes the attachment and disarms the button.
    Key(Qt::Key_J);
    EXPECT_FALSE(Figure(1).Attachment.Attached);
    EXPECT_FALSE(Panel().JoinButton->isChecked());
}

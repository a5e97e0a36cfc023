/*
 * Drives playback through the main window as a user would, by clicking Play and Stop, pressing
 * keys and dragging on the canvas. Each timer tick is fired by hand through Timer->Timer(), so
 * every step of playback happens at a known point with no waiting. After each tick the tests read
 * what is shown: the frame label, the player's current frame and its vertex positions, the canvas
 * pixels and the timeline pictures. They also check what playback must leave untouched (the
 * document's frames, the edit frame, the undo ring and the saved state) and which controls stay
 * off while it runs.
 */
#include "MainFormTest.h"
#include "ScriptedAsker.h"
#include "animation/FrameListOps.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/mainwindow/MainUnit.h"
#include "editor/panel/TrackBarLabel.h"
#include "editor/playback/ThreadedTimer.h"
#include "editor/timeline/TimelineLogic.h"
#include "editor/timeline/TimelineUnit.h"
#include "files/AnimationFile.h"
#include "files/StkFile.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"
#include "model/objects/ImageGeneral.h"

#include "TestSupport.h"
#include "animation/Document.h"
#include "model/app/KeyState.h"
#include "model/app/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
class PlaybackTest : public TMainFormTest {};
} // namespace

TEST_F(PlaybackTest, PlaybackTicksByHand) {
    AddFrames(3);
    // Frame 0 gets a tween count of 3, meaning itself plus two in-betweens before frame 1.
    Form->Session().Frames().SetFrameTween(0, 3, false);
    Form->PlaybackPanel->RepeatCheckBox->setChecked(false);
    Form->PlaybackPanel->RateScrollBar->setValue(33);
    EXPECT_EQ(Form->Playback->Timer->Interval(), 30);

    // Frame 1 shows for its three ticks (itself and two in-betweens), then 2, then 3.
    Form->PlaybackPanel->PlayButton->click(); // the first tick comes at once
    // The label is read once before any manual tick, because clicking Play already shows the first
    // tick.
    QStringList Shown{Form->FramePanel->FrameLabel->text()};
    EXPECT_FALSE(Form->AddFrameButton->isEnabled());
    std::vector<float> Xs{Form->Playback->Player()->Frame->Figures[0].FigVertices[0].Point.X};
    // Three ticks move through in-between 1, in-between 2 and then the second key frame.
    for (int Tick = 0; Tick < 3; ++Tick) {
        Form->Playback->Timer->Timer();
        Shown << Form->FramePanel->FrameLabel->text();
        Xs.push_back(Form->Playback->Player()->Frame->Figures[0].FigVertices[0].Point.X);
    }
    EXPECT_EQ(Shown, (QStringList{"Frame 1", "Frame 1", "Frame 1", "Frame 2"}));
    // The in-betweens move a third of the way each (the frames are one pixel apart).
    EXPECT_NEAR(Xs[1] - Xs[0], 1.0 / 3, 1e-4);
    EXPECT_NEAR(Xs[2] - Xs[0], 2.0 / 3, 1e-4);
    EXPECT_TRUE(Form->FramePanel->FrameLabel->toolTip().isEmpty()) << "no time hint while playing";
    Form->Playback->Timer->Timer(); // the last frame has a tick of its own
    // The fourth tick shows frame 3 and playback still runs; stopping takes one more tick.
    EXPECT_TRUE(Form->Playback->Playing());
    EXPECT_EQ(Form->FramePanel->FrameLabel->text(), QStringLiteral("Frame 3"));
    EXPECT_EQ(Form->Playback->Player()->Frame, Document().Frames[2].get());
    Form->Playback->Timer->Timer(); // then the end
    EXPECT_FALSE(Form->Playback->Playing());
    EXPECT_TRUE(Form->AddFrameButton->isEnabled());
    EXPECT_FALSE(Form->FramePanel->FrameLabel->toolTip().isEmpty());

    // Looping starts over instead of stopping.
    Form->PlaybackPanel->RepeatCheckBox->setChecked(true);
    Form->PlaybackPanel->PlayButton->click();
    // A full cycle is five ticks (3 for frame 1, then 1 each for frames 2 and 3), so starting from
    // frame 1 on the click, the fifth tick wraps round to frame 1 again.
    for (int Tick = 0; Tick < 5; ++Tick)
        Form->Playback->Timer->Timer();
    EXPECT_TRUE(Form->Playback->Playing());
    EXPECT_EQ(Form->FramePanel->FrameLabel->text(), QStringLiteral("Frame 1"));
    QTest::keyClick(Form.get(), Qt::Key_P); // already playing: P does nothing more
    EXPECT_TRUE(Form->Playback->Playing());
    QTest::keyClick(Form.get(), Qt::Key_S);
    EXPECT_FALSE(Form->Playback->Playing());

    // Ctrl+Play previews the edit frame once and waits for Stop, leaving the frames alone.
    KeyState().KeyPressed(Qt::Key_Control);
    Form->PlaybackPanel->PlayButton->click();
    KeyState().Reset();
    ASSERT_TRUE(Form->Playback->Previewing());
    EXPECT_EQ(Form->Playback->Player()->Frame->NumFigures(), Form->Session().EditFrame().NumFigures());
    // Even after more ticks than a preview of one frame needs, the preview keeps running until
    // Stop is pressed.
    for (int Tick = 0; Tick < 3; ++Tick)
        Form->Playback->Timer->Timer();
    EXPECT_TRUE(Form->Playback->Playing());
    EXPECT_EQ(Document().NumFrames(), 3);
    Form->PlaybackPanel->StopButton->click();
    EXPECT_FALSE(Form->Playback->Previewing());
    EXPECT_FALSE(Form->Playback->Playing());
}

TEST_F(PlaybackTest, InBetweensBecomeFramesFromTheMenu) {
    AddFrames(3);
    Form->Session().Frames().SetFrameTween(0, 3, false);
    Form->FrameList->SelectFrame(0, false);
    // With frame 0 selected and a tween count of 3, its two in-betweens become stored frames: 3
    // frames become 5, and frame 0's own count drops to 1.
    Form->Edits->TweenToTimeline();
    const TDocument& Doc = Document();
    ASSERT_EQ(Doc.NumFrames(), 5);
    EXPECT_NEAR(StoredX(1) - StoredX(0), 1.0 / 3, 1e-4);
    EXPECT_EQ(Doc.Frames[0]->FrameTween(), 1);
    EXPECT_EQ(Form->Session().EditingFrame(), 0);
    EXPECT_FALSE(Form->Session().Saved());
    // After the conversion each timeline slot maps to the frame with the same index.
    EXPECT_EQ(Form->Timeline->SlotFrame(4), 4);
}

TEST_F(PlaybackTest, PlayingFitsTheZoomWhenAskedAndRestoresIt) {
    AddFrames(2);
    Settings().PlayFitZoom = true;
    // Zooming in twice leaves a state that fitting to the window is sure to change.
    Form->EditImage->ZoomStep(1, false);
    Form->EditImage->ZoomStep(1, false);
    const TZoomState Zoomed = Form->EditImage->View().GetState();
    Form->PlaybackPanel->PlayButton->click();
    EXPECT_FALSE(Form->EditImage->View().StateEqual(Zoomed));
    Form->PlaybackPanel->StopButton->click();
    EXPECT_TRUE(Form->EditImage->View().StateEqual(Zoomed));
}

// Every way the open project gives way asks first, offers Cancel, and stops when
// the save it asked for did not happen.
TEST_F(PlaybackTest, PlayingLeavesTheEditFrameTheUndoAndTheSavedStateAlone) {
    QTemporaryDir Dir;
    AddFrames(2);
    // The scripted asker answers the Save As dialog with this path inside the temporary folder.
    Asked->Files = {Dir.filePath("walk.mvx")};
    Form->Files->SaveAs();
    Form->FrameList->SelectFrame(0, false);
    Form->Session().EditFrame().Figures[0].Move({5, 0});
    // The move is made on the edit frame only and recorded as an undo step; it is not stored into
    // frame 0, so the project still counts as saved.
    Form->Session().AssignUndo(TPhraseType::BUndoMove);
    ASSERT_TRUE(Form->Session().Saved());
    ASSERT_EQ(Form->Session().UndoRing().UndoableSteps(), 1);
    // The edit not stored yet is unsaved work.
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("*walk - Movra Animator"));

    Form->PlaybackPanel->PlayButton->click();
    Form->Playback->Timer->Timer();
    Form->PlaybackPanel->StopButton->click();
    EXPECT_TRUE(Form->Session().Saved());
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("*walk - Movra Animator"));
    EXPECT_EQ(Form->Session().UndoRing().UndoableSteps(), 1);
    // The edit frame keeps the 5 pixel move (326), while stored frame 0 stays at 321; playback did
    // not copy one into the other.
    EXPECT_EQ(EditX(), 326);
    EXPECT_EQ(StoredX(0), 321);
    EXPECT_EQ(Form->Session().EditingFrame(), 0);
}

TEST_F(PlaybackTest, DuringPlaybackOnlyPlaybackActs) {
    AddFrames(3);
    Form->Session().Frames().SetFrameTween(0, 3, false);
    Form->PlaybackPanel->RepeatCheckBox->setChecked(true);
    // Selecting all and recording an undo step gives Delete and Ctrl+Z something they would act on
    // if they were not blocked.
    Form->Session().EditFrame().SelectAll();
    Form->Session().AssignUndo(TPhraseType::BUndoMove);
    Form->PlaybackPanel->PlayButton->click();
    const float FirstX = Form->Playback->Player()->Frame->Figures[0].FigVertices[0].Point.X;

    // The edit commands are off, and their shortcuts with them.
    for (QAction* Action : Form->EditActions())
        EXPECT_FALSE(Action->isEnabled()) << Action->text().toStdString();
    // Sent to the window, these shortcuts must not reach the disabled edit actions.
    QTest::keyClick(Form.get(), Qt::Key_Delete);
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->Session().EditFrame().NumFigures(), 1);
    EXPECT_EQ(Form->Session().UndoRing().UndoableSteps(), 1);
    // The timeline stays usable: a new tween count starts the key frame over.
    Form->Playback->Timer->Timer();
    EXPECT_GT(Form->Playback->Player()->Frame->Figures[0].FigVertices[0].Point.X, FirstX);
    // Changing the tween count restarts the current key frame, so the next tick shows its first
    // position again.
    Form->Session().Frames().SetFrameTween(0, 4, false);
    Form->Playback->Timer->Timer();
    EXPECT_EQ(Form->Playback->Player()->Frame->Figures[0].FigVertices[0].Point.X, FirstX);

    // A drag on the canvas moves nothing; the click stops playback.
    QWidget* Surface = Form->EditImage->Surface();
    const float Before = EditX();
    const QPoint Centre = Surface->rect().center();
    // The press and move fire while playing; playback stops only on the release, and the drag
    // moves nothing.
    QTest::mousePress(Surface, Qt::LeftButton, {}, Centre);
    QTest::mouseMove(Surface, Centre + QPoint(40, 0));
    EXPECT_TRUE(Form->Playback->Playing());
    QTest::mouseRelease(Surface, Qt::LeftButton, {}, Centre + QPoint(40, 0));
    EXPECT_FALSE(Form->Playback->Playing());
    EXPECT_EQ(EditX(), Before);
    // Once stopped, the edit commands are enabled again.
    EXPECT_TRUE(Form->Action("edit.undo")->isEnabled());
}

TEST_F(PlaybackTest, BlendedBackgroundsShowInThePlayerAndTheTimeline) {
    // Each solid background is registered and returns an id that the frames refer to.
    const uint16_t Red = Backgrounds().Add(SolidBackground(0xFFFF0000), QStringLiteral("Red"));
    const uint16_t Blue = Backgrounds().Add(SolidBackground(0xFF0000FF), QStringLiteral("Blue"));
    AddFrames(2);
    TDocument& Doc = Document();
    Doc.Frames[0]->SetBackground(Red);
    Doc.Frames[1]->SetBackground(Blue);
    // A tween count of 2 gives one in-between, half way from the red frame to the blue one, so
    // about 128 in each channel is expected.
    Form->Session().Frames().SetFrameTween(0, 2, false);
    Form->PlaybackPanel->RepeatCheckBox->setChecked(false);

    // The in-between half way from red to blue shows both backgrounds blended.
    Form->PlaybackPanel->PlayButton->click();
    Form->Playback->Timer->Timer();
    const QImage& Shown = Form->Canvas->Renderer.Canvas();
    // Maps page point (40, 40) into canvas pixels, placing the sample on the background and off
    // the figure.
    const QPointF Corner = Form->Canvas->Renderer.View().map(QPointF(40, 40));
    const QColor Middle = Shown.pixelColor(Corner.toPoint());
    EXPECT_NEAR(Middle.red(), 128, 8);
    EXPECT_NEAR(Middle.blue(), 128, 8);
    Form->PlaybackPanel->StopButton->click();

    // A stored frame that keeps a blend shows it in its timeline picture.
    Doc.Frames[1]->SetBackground2(Red);
    // Frame 1 stays blue but keeps red blended in at ratio 64, which is expected to give about 64
    // red and 191 blue.
    Doc.Frames[1]->SetBackgroundRatio(64);
    QImage Thumb(64, 36, QImage::Format_ARGB32_Premultiplied);
    // The white fill means any pixel the frame picture did not cover would fail both checks.
    Thumb.fill(Qt::white);
    Form->Timeline->OnDrawFrame(Thumb, 1);
    const QColor Picture = Thumb.pixelColor(4, 4);
    EXPECT_NEAR(Picture.red(), 64, 8);
    EXPECT_NEAR(Picture.blue(), 191, 8);
}

// The main window's playback: play, stop, loop and the rate bar. Every tick
// draws the player's next frame onto the canvas.

#include "editor/mainwindow/MainUnit.h"

#include "animation/Document.h"
#include "animation/FrameListOps.h"
#include "animation/Player.h"
#include "editor/canvas/CanvasRenderer.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/mainwindow/ThreadedTimer.h"
#include "editor/timeline/TimelineUnit.h"
#include "model/app/Asker.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

// Builds a group with a column of play, stop and loop controls beside a vertical rate slider, and
// creates PlayTimer, whose every tick calls PlayTimerTimer; the other playback methods use the
// widgets made here.
QWidget* TMainForm::BuildPlaybackControls(QWidget* AParent) {
    auto* Group = new QGroupBox(AParent);
    auto* Row = new QHBoxLayout(Group);
    auto* Buttons = new QVBoxLayout;
    PlayButton = new QPushButton(Phrase(TPhraseType::MPlayCap), Group);
    PlayButton->setObjectName(QStringLiteral("PlayButton"));
    PlayButton->setToolTip(Phrase(TPhraseType::MPlayHint));
    // NoFocus keeps keyboard focus where it was when the button is clicked.
    PlayButton->setFocusPolicy(Qt::NoFocus);
    connect(PlayButton, &QPushButton::clicked, this, &TMainForm::PlayButtonClick);
    StopButton = new QPushButton(Phrase(TPhraseType::MStopCap), Group);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    StopButton->setToolTip(Phrase(TPhraseType::MStopHint));
    StopButton->setFocusPolicy(Qt::NoFocus);
    connect(StopButton, &QPushButton::clicked, this, &TMainForm::StopButtonClick);
    RepeatCheckBox = new QCheckBox(Phrase(TPhraseType::MLoopCap), Group);
    RepeatCheckBox->setToolTip(Phrase(TPhraseType::MLoopHint));
    RepeatCheckBox->setFocusPolicy(Qt::NoFocus);
    RepeatCheckBox->setChecked(Settings().LoopPlay);
    // The loop choice lives only in Settings().LoopPlay; PlayTimerTimer reads the box itself at
    // the end of a run.
    connect(RepeatCheckBox, &QCheckBox::toggled, this, [](bool AOn) { Settings().LoopPlay = AOn; });
    Buttons->addWidget(PlayButton);
    Buttons->addWidget(StopButton);
    Buttons->addWidget(RepeatCheckBox);
    Row->addLayout(Buttons);

    auto* RateColumn = new QVBoxLayout;
    RateScrollBar = new QSlider(Qt::Vertical, Group);
    RateScrollBar->setObjectName(QStringLiteral("RateScrollBar"));
    // Rates from 6 to 33 fps; SyncRateControl clamps the document's rate into this same range.
    RateScrollBar->setRange(6, 33);
    RateScrollBar->setInvertedAppearance(false);
    RateScrollBar->setFocusPolicy(Qt::NoFocus);
    RateLabel = new QLabel(Group);
    RateLabel->setAlignment(Qt::AlignCenter);
    connect(RateScrollBar, &QSlider::valueChanged, this, &TMainForm::RateScrollBarChange);
    RateColumn->addWidget(RateScrollBar, 1, Qt::AlignHCenter);
    RateColumn->addWidget(RateLabel);
    Row->addLayout(RateColumn);

    PlayTimer = new TThreadedTimer(this);
    PlayTimer->OnTimer = [this] { PlayTimerTimer(); };
    return Group;
}

void TMainForm::SyncRateControl() {
    // The blocker keeps setValue from firing valueChanged; RateScrollBarChange is then called once
    // by hand, so the label, tooltip and interval are set even when the value did not change, e.g.
    // a FrameRate of 40 shows 33 and 33 is written back into the document.
    const QSignalBlocker Quiet(RateScrollBar);
    RateScrollBar->setValue(std::clamp(Document().FrameRate, 6, 33));
    RateScrollBarChange(RateScrollBar->value());
}

void TMainForm::PlayButtonClick() {
    // A click while the timer runs is ignored, so a second Play does not restart the player.
    if (PlayTimer->Enabled())
        return;
    Interaction->EndDrag();
    // With Ctrl held, only a copy of the edit frame is played, in PreviewFrames, which the player
    // reads from.
    if (KeyState().IsCtrlDown()) {
        // A preview: the edit frame once, through its camera, until stopped.
        PreviewFrames.clear();
        PreviewFrames.push_back(std::make_unique<TFigures>());
        PreviewFrames.back()->Assign(Session.EditFrame, false);
        PreviewFrames.back()->SetFrameTween(1);
        Player = std::make_unique<TPlayer>(PreviewFrames);
    } else {
        // Playing shows the stored frames; the edit frame, the undo history and
        // the saved state stay as they are.
        if (Document().NumFrames() == 0)
            return;
        Player = std::make_unique<TPlayer>();
        Player->SetForceLinear(Document().TweenLinear);
        // Playing starts at the frame being edited; an EditingFrame() below 0 starts it from frame
        // 0.
        Player->SetFrameNumber(std::max(Session.EditingFrame(), 0));
    }
    // Only the first tick clears the background; PlayTimerTimer resets the flag after drawing.
    PlayClearBackground = true;
    PlayTimer->SetInterval(PlayInterval(Document().FrameRate));
    PlayTimer->SetEnabled(true);
    EnableControlsPlaying(false);
    // The zoom is saved before FitZoom changes it, so StopButtonClick can put it back.
    PlayZoomState = EditImage->View().GetState();
    if (Settings().PlayFitZoom)
        FitZoom();
    // The first frame is drawn at once instead of one interval later.
    PlayTimerTimer();
}

void TMainForm::PlayTimerTimer() {
    // A preview is drawn once: after its player has moved past frame 0, ticks do nothing until
    // Stop.
    if (!Player || (Previewing() && Player->FrameNumber() > 0))
        return;
    if (!Previewing())
        FrameLabel->setText(Phrase(TPhraseType::MFrameNum) + ' ' +
                            QString::number(Player->FrameNumber() + 1));
    // The view transform is taken on every tick, so zooming or scrolling during play is followed.
    Renderer.SetView(EditImage->View().Transform());
    const bool More = Renderer.PlayTick(*Player, PlayClearBackground);
    PlayClearBackground = false;
    EditImage->Surface()->update();
    // More is false once the player has run out of frames; with loop on it starts again from frame
    // 0, otherwise playback stops; a preview never ends by itself.
    if (More || Previewing())
        return;
    if (RepeatCheckBox->isChecked())
        Player->SetFrameNumber(0);
    else
        StopButtonClick();
}

void TMainForm::StopButtonClick() {
    // When not playing there is nothing to undo, so a repeated Stop changes nothing.
    if (!PlayTimer->Enabled())
        return;
    PlayTimer->SetEnabled(false);
    Player.reset();
    PreviewFrames.clear();
    // The zoom is restored only when the fit-to-zoom setting is on, from the state saved in
    // PlayButtonClick.
    if (Settings().PlayFitZoom) {
        EditImage->View().SetState(PlayZoomState);
        EditImage->SyncScrollBars();
        ZoomChange();
    }
    EnableControlsPlaying(true);
    // After playback the canvas shows the edit frame again: frame number, ghost and figures are
    // redrawn.
    SetFrameNumber();
    DrawGhostEdit();
    DrawFigures();
}

void TMainForm::RateScrollBarChange(int AValue) {
    // The slider sets the document's frame rate; the interval is changed even during play, so the
    // new rate takes effect on the next tick.
    Document().FrameRate = AValue;
    PlayTimer->SetInterval(PlayInterval(AValue));
    RateLabel->setText(QString::number(AValue) + QStringLiteral("fps"));
    RateScrollBar->setToolTip(QStringLiteral("Frame rate %1fps").arg(AValue));
    SetFrameNumber();
}

void TMainForm::EnableControlsPlaying(bool AEnable) {
    AddFrameButton->setEnabled(AEnable);
    TweenSpinEdit->setEnabled(AEnable);
    AddFigureButton->setEnabled(AEnable);
    for (QAction* Action : EditActions)
        Action->setEnabled(AEnable);
    // Deleting frames also needs a non-empty selection.
    DeleteSelFrameButton->setEnabled(AEnable && !Document().SelectedFrames.empty());
    PlayButton->setEnabled(AEnable);
    // When the controls come back, the undo menu is refreshed from the session.
    if (AEnable)
        UpdateUndoMenu();
}

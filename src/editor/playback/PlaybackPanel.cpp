/*
 * Builds the playback group box, with Play, Stop and Loop stacked beside a vertical rate bar that
 * has its label underneath. Play asks the controller to play, and to preview instead when Ctrl is
 * held. Stop goes straight to the controller. The Loop box reads and writes the loop setting. Play
 * is disabled while the controller reports that it is playing. Moves of the rate bar and calls to
 * SyncRate both end in SetRate, which passes the rate on to the controller, the label, the tooltip
 * and RateChanged.
 */
#include "editor/playback/PlaybackPanel.h"

#include "editor/panel/TrackBarLabel.h"
#include "model/app/Captions.h"

#include "editor/playback/PlaybackController.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

TPlaybackPanel::TPlaybackPanel(TPlaybackController& AController, QWidget* AParent)
    : QGroupBox(AParent), FController(AController) {
    // Each button is built the same way: its caption and hint are bound to phrases, it gets an
    // object name to be found by, and it never takes keyboard focus.
    const auto Button = [this](const char* AName, TPhraseType ACaption, TPhraseType AHint) {
        auto* Result = new QPushButton(this);
        BindText(Result, ACaption);
        Result->setObjectName(QString::fromLatin1(AName));
        BindToolTip(Result, AHint);
        Result->setFocusPolicy(Qt::NoFocus);
        return Result;
    };
    PlayButton = Button("PlayButton", TPhraseType::MPlayCap, TPhraseType::MPlayHint);
    // Ctrl+Play previews the edit frame through its camera.
    connect(PlayButton, &QPushButton::clicked, this, [this] { FController.Play(KeyState().IsCtrlDown()); });
    StopButton = Button("StopButton", TPhraseType::MStopCap, TPhraseType::MStopHint);
    connect(StopButton, &QPushButton::clicked, &FController, &TPlaybackController::Stop);
    RepeatCheckBox = new QCheckBox(this);
    BindText(RepeatCheckBox, TPhraseType::MLoopCap);
    BindToolTip(RepeatCheckBox, TPhraseType::MLoopHint);
    RepeatCheckBox->setFocusPolicy(Qt::NoFocus);
    // The box starts from the saved loop setting, and each toggle writes straight back to that
    // setting.
    RepeatCheckBox->setChecked(Settings().LoopPlay);
    connect(RepeatCheckBox, &QCheckBox::toggled, this, [](bool AOn) { Settings().LoopPlay = AOn; });
    // Only Play follows the playing state, so Stop stays enabled throughout.
    connect(&FController, &TPlaybackController::PlayingChanged, this,
            [this](bool APlaying) { PlayButton->setEnabled(!APlaying); });

    RateScrollBar = new TTrackBarLabel(Qt::Vertical, this);
    RateScrollBar->setObjectName(QStringLiteral("RateScrollBar"));
    // This range of 6 to 33 frames per second is the same one SyncRate clamps to, and 33 is the
    // widest text the label is sized for.
    RateScrollBar->setRange(6, 33);
    RateScrollBar->Suffix = QStringLiteral("fps");
    RateScrollBar->ValueToString = [](int AValue) { return QString::number(AValue); };
    RateScrollBar->setFocusPolicy(Qt::NoFocus);
    RateLabel = new QLabel(this);
    RateLabel->setAlignment(Qt::AlignCenter);
    // As wide as the widest rate, so that the panel never jumps as the rate changes.
    RateLabel->setFixedWidth(RateLabel->fontMetrics().horizontalAdvance(QStringLiteral("33fps")) + 4);
    // Every move of the bar goes through SetRate, so the controller hears each value as the bar
    // passes over it.
    connect(RateScrollBar, &QSlider::valueChanged, this, &TPlaybackPanel::SetRate);

    auto* Row = new QHBoxLayout(this);
    auto* Buttons = new QVBoxLayout;
    Buttons->addWidget(PlayButton);
    Buttons->addWidget(StopButton);
    Buttons->addWidget(RepeatCheckBox);
    Row->addLayout(Buttons);
    auto* RateColumn = new QVBoxLayout;
    RateColumn->addWidget(RateScrollBar, 1, Qt::AlignHCenter);
    RateColumn->addWidget(RateLabel);
    Row->addLayout(RateColumn);
}

void TPlaybackPanel::SyncRate(int AFrameRate) {
    // Signals are blocked so that setValue does not call SetRate as well as the explicit call
    // below; the controller then hears the rate exactly once. For example, a document at 50 fps
    // shows 33 on the bar, and the controller is set to 33.
    const QSignalBlocker Quiet(RateScrollBar);
    RateScrollBar->setValue(std::clamp(AFrameRate, 6, 33));
    SetRate(RateScrollBar->value());
}

// Whether the rate comes from the bar or from SyncRate, it reaches the controller first, then the
// label and the tooltip, and last the listeners of RateChanged.
void TPlaybackPanel::SetRate(int AFramesPerSecond) {
    FController.SetRate(AFramesPerSecond);
    RateLabel->setText(QString::number(AFramesPerSecond) + QStringLiteral("fps"));
    RateScrollBar->setToolTip(Phrase(TPhraseType::MSpeedHint) +
                              QStringLiteral(" %1fps").arg(AFramesPerSecond));
    emit RateChanged(AFramesPerSecond);
}

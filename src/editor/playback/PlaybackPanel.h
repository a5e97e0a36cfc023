#pragma once

// The playback controls of the main window: Play, Stop, Loop and the rate bar.

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QPushButton;
class TTrackBarLabel;
class TPlaybackController;

class TPlaybackPanel : public QGroupBox {
    Q_OBJECT
public:
    TPlaybackPanel(TPlaybackController& AController, QWidget* AParent = nullptr);

    QPushButton* PlayButton;
    QPushButton* StopButton;
    QCheckBox* RepeatCheckBox;
    TTrackBarLabel* RateScrollBar;
    QLabel* RateLabel;

    // The rate bar shows the document's frame rate.
    void SyncRate(int AFrameRate);

signals:
    void RateChanged(int AFramesPerSecond);

private:
    void SetRate(int AFramesPerSecond);

    TPlaybackController& FController;
};

#pragma once

// The frame panel of the main window: the number of the frame being edited, its
// in-between count, and the buttons for the selected frames: Delete, Copy and
// Paste.

#include <QGroupBox>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;
class TEditSession;

class TFramePanel : public QGroupBox {
    Q_OBJECT
public:
    TFramePanel(TEditSession& ASession, QWidget* AParent = nullptr);
    ~TFramePanel() override;

    QLabel* FrameLabel;
    QLabel* TweenLabel;
    QSpinBox* TweenSpinEdit;
    QPushButton* DeleteSelFrameButton;
    QPushButton* CopySelFrameButton;
    QPushButton* PasteFrameButton;

    // The hint for frame number ANumber: by default the time it starts.
    std::function<QString(int)> TimeText;
    // The label shows a frame number (from 1), with its time as the hint.
    void ShowFrameNumber(int ANumber);
    // The frame being played, without the hint, which would flicker.
    void ShowPlayedFrame(int ANumber);
    // The in-between box's value after cleaning what was typed, handed to the session.
    void CommitTweenBox();
    // Off while playing.
    void SetEditable(bool AValue);
    // The earlier edition's box: how many ticks the frame is shown, 1 to 65535.
    void ShowRepeatCounts();
    // Without Copy Frames and Paste Frames, for a window that has them elsewhere.
    void HideFrameClipboardButtons();

signals:
    // A value was committed with Enter: the keys go back to the canvas.
    void EditingDone();

private:
    void EditingFrameChanged();
    void FramesChanged();
    // The box edits the frame being edited when it is the only one selected.
    void TweenBoxFinished();

    TEditSession& FSession;
    bool FEditable = true;
    // What the box shows beyond the session's value: 1 when it counts ticks.
    int FBoxOffset = 0;
};

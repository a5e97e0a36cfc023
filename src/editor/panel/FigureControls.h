#pragma once

// "Selected Figure Controls": the left panel's buttons, scale box and opacity
// bar for the figures selected in the edit frame. Every command is the
// session's; the panel shows the selection's state and is off without one.

#include <QGroupBox>

class QDoubleSpinBox;
class QLabel;
class TTrackBarLabel;
class QToolButton;
class TEditSession;

class TFigureControls : public QGroupBox {
    Q_OBJECT
public:
    TFigureControls(TEditSession& ASession, QWidget* AParent);

    QToolButton* DeleteFigureButton;
    // Opens the figure builder on the selected figure's type.
    QToolButton* EditTypeButton;
    QToolButton* CopyFigureButton;
    QToolButton* PasteFigureButton;
    QToolButton* CenterButton;
    QToolButton* FlipButton;
    QToolButton* ColorButton;
    // Shown pressed while the figure is joined or join mode is armed.
    QToolButton* JoinButton;
    QToolButton* FrontButton;
    QToolButton* BackButton;
    QDoubleSpinBox* ScaleEdit;
    TTrackBarLabel* TransScrollBar;
    QLabel* OpacityLabel;

    // Follows the edit frame's selection: values, and on or off.
    void SetFigureControls();
    // Off while playback runs, whatever is selected.
    void SetPlaying(bool APlaying);
    // Whether the clipboard holds figures to paste.
    void SetCanPaste(bool ACanPaste);
    // The colour command: resets the figures' own colours while the marker is
    // shown, else asks for a colour (through AskColor, which a test may replace).
    void ColorButtonClick();
    std::function<std::optional<QColor>(QColor)> AskColor;

signals:
    // Center in the view asks the window where the view's middle is.
    void CenterInViewRequested();
    void EditTypeRequested();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TEditSession& FSession;
    bool FPlaying = false;
    // The clipboard holds figures; without a say from the window, Paste is always offered.
    bool FCanPaste = true;
    // Set while the controls are filled in from the selection, not by the user.
    bool FUpdating = false;
    // Some selected figure wears a colour of its own over a type of several
    // colours: the next colour click gives the type's colours back.
    bool ColorMarkerShown() const;
};

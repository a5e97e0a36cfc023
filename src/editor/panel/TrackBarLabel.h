#pragma once

// A slider that shows its value beside the thumb while it changes: fully for
// half a second, then fading out over the next half second.

#include <QLabel>
#include <QSlider>
#include <QTimer>

#include <functional>

class QGraphicsOpacityEffect;

class TTrackBarLabel : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBarLabel(Qt::Orientation AOrientation, QWidget* AParent);

    // Appended to the value, as in "75%".
    QString Suffix;
    // Pixels between the bar's edge and the label.
    int Offset = 22;
    // Formats the value; by default it shows with one decimal.
    std::function<QString(int)> ValueToString;

    QLabel* Label() const { return FLabel; }
    // One step of the fade.
    void FadeTick();
    bool Fading() const { return FTimer.isActive(); }
    // Hides the value at once: for values the user did not set, as a window opens.
    void HideValue();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void ShowValue(int AValue);

    QLabel* FLabel;
    QGraphicsOpacityEffect* FFade;
    QTimer FTimer;
    int FCounter = 0;
};

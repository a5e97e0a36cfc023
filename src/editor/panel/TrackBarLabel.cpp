/*
 * A slider whose value changes show a floating label beside the thumb, which then fades out. Each
 * valueChanged resets a counter to 10, shows the label at full opacity and starts a 100 ms timer;
 * each tick lowers the counter and the opacity, and the label hides once the counter drops below
 * zero. Arrow, Home and End keys are handled here rather than by QSlider.
 */
#include "editor/panel/TrackBarLabel.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

TTrackBarLabel::TTrackBarLabel(Qt::Orientation AOrientation, QWidget* AParent)
    : QSlider(AOrientation, AParent) {
    // The label floats over the window, beside the bar, not inside it; it moves to the
    // top-level window when first shown, as the bar may sit in a small panel.
    FLabel = new QLabel(AParent ? AParent : this);
    // Clicks go through the label to whatever lies under it.
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    FLabel->setAutoFillBackground(true);
    FLabel->setMargin(2);
    FFade = new QGraphicsOpacityEffect(FLabel);
    FLabel->setGraphicsEffect(FFade);
    FLabel->hide();
    FTimer.setInterval(100);
    connect(&FTimer, &QTimer::timeout, this, &TTrackBarLabel::FadeTick);
    connect(this, &QSlider::valueChanged, this, &TTrackBarLabel::ShowValue);
}

void TTrackBarLabel::ShowValue(int AValue) {
    FCounter = 10;
    FFade->setOpacity(1);
    FLabel->setText((ValueToString ? ValueToString(AValue) : QString::number(double(AValue), 'f', 1)) +
                    Suffix);
    FLabel->adjustSize();
    QStyleOptionSlider Option;
    initStyleOption(&Option);
    const QRect Thumb = style()->subControlRect(QStyle::CC_Slider, &Option, QStyle::SC_SliderHandle, this);
    QWidget* Host = window();
    // The label moves to the top-level window on the first show, or whenever the bar's window
    // changes.
    if (FLabel->parentWidget() != Host)
        FLabel->setParent(Host);
    // The label is centred on the thumb along the bar and set Offset pixels from the bar's top or
    // left edge.
    const QPoint Centre = mapTo(Host, Thumb.center());
    const QPoint Edge = mapTo(Host, QPoint());
    if (orientation() == Qt::Horizontal)
        FLabel->move(Centre.x() - FLabel->width() / 2, Edge.y() + Offset);
    else
        FLabel->move(Edge.x() + Offset, Centre.y() - FLabel->height() / 2);
    FLabel->raise();
    FLabel->show();
    FTimer.start();
}

void TTrackBarLabel::FadeTick() {
    --FCounter;
    // Opacity is min(1, counter times 0.2): counters 9 to 5 stay fully shown, 4 to 0 fade through
    // 0.8 down to 0, and the tick reaching -1 hides it, about 1.1 s after the last change.
    FFade->setOpacity(std::min(1.0, FCounter * 0.2));
    if (FCounter < 0) {
        FLabel->hide();
        FTimer.stop();
    }
}

void TTrackBarLabel::HideValue() {
    FTimer.stop();
    FLabel->hide();
}

void TTrackBarLabel::keyPressEvent(QKeyEvent* AEvent) {
    // The step is at least 1 and changes sign under inverted appearance: Left and Up subtract it,
    // Right and Down add it.
    const int Step = std::max(1, singleStep()) * (invertedAppearance() ? -1 : 1);
    switch (AEvent->key()) {
    case Qt::Key_Home:
        setValue(minimum());
        break;
    case Qt::Key_End:
        setValue(maximum());
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        setValue(value() - Step);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setValue(value() + Step);
        break;
    default:
        QSlider::keyPressEvent(AEvent);
        return;
    }
    // Handled keys are accepted; any other key goes to QSlider.
    AEvent->accept();
}

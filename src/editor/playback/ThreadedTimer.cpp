/*
 * Wraps a precise QTimer whose timeout calls OnTimer; a direct call to Timer does nothing while
 * the timer is stopped.
 */
#include "editor/playback/ThreadedTimer.h"

#include <algorithm>

TThreadedTimer::TThreadedTimer(QObject* AParent) : QObject(AParent) {
    FTimer.setTimerType(Qt::PreciseTimer);
    // Ticks once per second until SetInterval sets the interval.
    FTimer.setInterval(1000);
    connect(&FTimer, &QTimer::timeout, this, &TThreadedTimer::Timer);
}

void TThreadedTimer::SetEnabled(bool AValue) {
    if (AValue)
        FTimer.start();
    else
        FTimer.stop();
}

void TThreadedTimer::SetInterval(int AValue) {
    FTimer.setInterval(std::max(AValue, 1));
}

void TThreadedTimer::Timer() {
    if (Enabled() && OnTimer)
        OnTimer();
}

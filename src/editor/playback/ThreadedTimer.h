#pragma once

// The steady tick of playback: a precise timer on the user-interface thread. A
// tick runs to completion, without re-entering the event loop, before the next
// is due, so a slow frame delays the next tick instead of letting ticks pile up.

#include <QTimer>

#include <functional>

class TThreadedTimer : public QObject {
public:
    explicit TThreadedTimer(QObject* AParent = nullptr);

    bool Enabled() const { return FTimer.isActive(); }
    void SetEnabled(bool AValue);
    int Interval() const { return FTimer.interval(); }
    // Milliseconds between ticks, at least 1; an enabled timer starts over.
    void SetInterval(int AValue);

    std::function<void()> OnTimer;
    // One tick: fires OnTimer while enabled. Tests tick by calling it.
    void Timer();

private:
    QTimer FTimer;
};

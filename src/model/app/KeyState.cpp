/*
 * Tracks held keys as a set of key codes plus a program-side Caps Lock toggle. The filter feeds
 * presses and releases into it, corrects the modifiers from pointer events, and clears it on
 * deactivation.
 */
#include "model/app/KeyState.h"

#include <QGuiApplication>
#include <QInputEvent>
#include <QKeyEvent>

void TKeyState::KeyPressed(int AKey) {
    // The toggle flips only when Caps Lock is not already marked down, once per hold.
    if (AKey == Qt::Key_CapsLock && !IsCapsLockDown())
        PressCapsLock();
    FDown.insert(AKey);
}

void TKeyState::KeyReleased(int AKey) {
    FDown.erase(AKey);
}

void TKeyState::SyncModifiers(Qt::KeyboardModifiers AModifiers) {
    const auto Sync = [this](int AKey, bool ADown) {
        if (ADown)
            FDown.insert(AKey);
        else
            FDown.erase(AKey);
    };
    Sync(Qt::Key_Shift, AModifiers.testFlag(Qt::ShiftModifier));
    Sync(Qt::Key_Control, AModifiers.testFlag(Qt::ControlModifier));
    Sync(Qt::Key_Alt, AModifiers.testFlag(Qt::AltModifier));
}

TKeyState& KeyState() {
    static TKeyState State;
    return State;
}

bool TKeyStateFilter::eventFilter(QObject* AWatched, QEvent* AEvent) {
    switch (AEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* Key = static_cast<QKeyEvent*>(AEvent);
        // Skipped, so a held key counts as one press.
        if (Key->isAutoRepeat())
            break;
        if (AEvent->type() == QEvent::KeyPress)
            KeyState().KeyPressed(Key->key());
        else
            KeyState().KeyReleased(Key->key());
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // A modifier whose release was never seen is cleared by the next pointer event's
        // modifiers.
        KeyState().SyncModifiers(static_cast<QInputEvent*>(AEvent)->modifiers());
        break;
    case QEvent::ApplicationDeactivate: {
        // Releases after deactivation go unseen, so everything is cleared, but the Caps Lock
        // toggle survives the reset.
        const bool CapsOn = KeyState().CapsLockOn();
        KeyState().Reset();
        if (CapsOn)
            KeyState().PressCapsLock();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(AWatched, AEvent);
}

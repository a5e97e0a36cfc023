#pragma once

// The live state of the modifier keys and of single keys, fed by an application
// event filter. Tests drive it directly.

#include <QObject>

#include <set>

class TKeyState {
public:
    bool IsAltDown() const { return IsKeyDown(Qt::Key_Alt); }
    bool IsCtrlDown() const { return IsKeyDown(Qt::Key_Control); }
    bool IsShiftDown() const { return IsKeyDown(Qt::Key_Shift); }
    // The Caps Lock key itself is held now (not its toggle state).
    bool IsCapsLockDown() const { return IsKeyDown(Qt::Key_CapsLock); }
    bool IsKeyDown(int AKey) const { return FDown.contains(AKey); }

    // The Caps Lock toggle as the program sees it. PressCapsLock flips it: the
    // program's own stand-in for a synthesised key press.
    bool CapsLockOn() const { return FCapsLockOn; }
    void PressCapsLock() { FCapsLockOn = !FCapsLockOn; }

    void KeyPressed(int AKey);
    void KeyReleased(int AKey);
    // Brings the modifier keys in line with the modifiers an input event reports.
    void SyncModifiers(Qt::KeyboardModifiers AModifiers);
    void Reset() { *this = TKeyState(); }

private:
    std::set<int> FDown;
    bool FCapsLockOn = false;
};

TKeyState& KeyState();

// Installed on the application: keeps KeyState() current from every key and
// pointer event, and releases everything when the application loses focus.
class TKeyStateFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

#include "editor/canvas/Tools.h"

#include "model/app/KeyState.h"

TRotateKeys GetRotateKeys(bool DoBend, TTools ATools) {
    const TKeyState& Keys = KeyState();
    TRotateKeys Result = 0;
    if (DoBend)
        Result |= rkBend;
    if (Keys.IsKeyDown(Qt::Key_Z))
        Result |= rkZ;
    if (Keys.IsKeyDown(Qt::Key_X))
        Result |= rkX;
    if ((ATools & ttIsolate) || Keys.IsCapsLockDown())
        Result |= rkIsolate;
    if (Keys.IsCtrlDown() || (ATools & ttStretch))
        Result |= rkCtrl;
    if (Keys.IsAltDown()) {
        Result |= rkAlt;
        if (Keys.IsShiftDown())
            Result |= rkShift;
    } else if (ATools & (ttRotate | ttScale)) {
        Result = TRotateKeys((Result | rkAlt) & ~rkCtrl);
        const bool Rotate = ATools & ttRotate;
        const bool Scale = ATools & ttScale;
        if (Rotate && !Scale)
            Result |= rkCtrl;
        else if (Scale && !Rotate)
            Result |= rkShift;
    }
    return Result;
}

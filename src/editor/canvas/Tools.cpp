/*
 * Works out which tools stay on when one is pressed, and turns the held keys and latched tools
 * into the rotate keys for a drag.
 */
#include "editor/canvas/Tools.h"

#include "model/app/KeyState.h"

TTools PressTool(TTools ATools, TTool ATool, bool APressed) {
    // A release clears only that tool's bit; nothing else changes.
    if (!APressed)
        return TTools(ATools & ~ATool);
    TTools Released = 0;
    if (ATool & (ttStretch | ttBend | ttEditMode | ttIsolate))
        Released |= ttRotate | ttScale;
    if (ATool == ttEditMode)
        Released |= ttStretch | ttIsolate;
    if (ATool & (ttStretch | ttIsolate))
        Released |= ttEditMode;
    if (ATool & (ttRotate | ttScale))
        Released |= ttStretch | ttBend | ttEditMode | ttIsolate;
    constexpr TTools DragTools = ttStretch | ttBend | ttEditMode | ttIsolate | ttRotate | ttScale;
    if (ATool == ttReach)
        Released |= DragTools;
    if (ATool & DragTools)
        Released |= ttReach;
    // ATool is set after the released bits are cleared, so a tool never releases itself.
    return TTools((ATools & ~Released) | ATool);
}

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
    // With Alt held, the latched Rotate and Scale tools are ignored, and Shift counts only
    // together with Alt.
    if (Keys.IsAltDown()) {
        Result |= rkAlt;
        if (Keys.IsShiftDown())
            Result |= rkShift;
    } else if (ATools & (ttRotate | ttScale)) {
        // Without Alt, Rotate or Scale stand in for it, and any Ctrl from the key or from Stretch
        // is dropped. Rotate alone then adds Ctrl and Scale alone adds Shift; with both on,
        // neither is added.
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

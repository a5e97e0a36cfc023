#pragma once

// The arrow keys over the canvas. Held down, each repeat goes further: one
// device pixel at first, two from the 17th repeat, up to ten from the 145th.
// Over a segment's handle they turn the segment at right angles to itself
// (Ctrl or Alt: move its end as a drag would; Shift: point it the arrows'
// way); in edit mode they move the joint; elsewhere they move the selected
// figures. Whatever a key changed is one undo step, made when the key is
// released. Away from a handle, Shift+Up and Shift+Down raise and lower the
// selection (Ctrl: one step), and Ctrl+Left and Ctrl+Right pick the figure
// before or after the one selected. With the camera shown, a camera handle
// under the mouse moves, turns or scales the camera instead.

#include "animation/CameraUnit.h"
#include "animation/FiguresUnit.h"

#include <Qt>

class TEditCanvas;
class TEditSession;

class TArrowKeys {
public:
    TArrowKeys(TEditSession& ASession, TEditCanvas& ACanvas) : FSession(ASession), FCanvas(ACanvas) {}

    // An arrow key pressed or repeated; false when it is no arrow key.
    bool KeyDown(int AKey, Qt::KeyboardModifiers AMods);
    // Any key released.
    void KeyUp();
    int KeyCount() const { return FKeyCount; }
    // The step in page units for the AKeyCount-th press of a held key.
    static float Step(int AKeyCount, float ACanvasScale);

private:
    void ForgetHandlesIfMouseMoved();
    bool MoveCamera(TPointF ADirection, float AStep);
    bool AddArrowDir(TPointF ADirection);
    void PickNeighbour(int ADirection);
    // The handle the keys work on: the one under the mouse when the keys began
    // there, kept while the mouse stays.
    THandleRef KeyHandle();
    bool MoveHandle(THandleRef AHandle, TPointF ADirection, float AStep, Qt::KeyboardModifiers AMods);

    TEditSession& FSession;
    TEditCanvas& FCanvas;
    int FKeyCount = 0;
    bool FKeyMove = false;
    bool FCamKeyMove = false;
    // The camera handle the keys hold, until the mouse moves.
    TCameraDrag FCamDrag;
    bool FHandlePicked = false;
    THandleRef FHandle;
    TPointF FHandleMouse{-1e9f, -1e9f};
    // The arrows held with Shift, together.
    TPointF FArrowKeyDir;
};

#pragma once

// The arrow keys over the canvas. Held down, each repeat nudges the selected
// figures further: one device pixel at first, two from the 17th repeat, up to
// ten from the 145th. Whatever a key changed is one undo step, made when the
// key is released. Shift+Up and Shift+Down raise and lower the selection (Ctrl:
// one step); Ctrl+Left and Ctrl+Right pick the figure before or after the one
// selected.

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
    void PickNeighbour(int ADirection);

    TEditSession& FSession;
    TEditCanvas& FCanvas;
    int FKeyCount = 0;
    bool FKeyMove = false;
};

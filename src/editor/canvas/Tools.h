#pragma once

// The toolbar's tools, and the rotate keys that the modifier keys and tools make
// for a drag.

#include "animation/FiguresUnit.h"

#include <cstdint>

enum TTool : uint16_t {
    ttSnap = 1,
    ttStretch = 2,
    ttBend = 4,
    ttEditMode = 8,
    ttIsolate = 16,
    ttRotate = 32,
    ttScale = 64,
    // A drag turns the dragged segment and its parent so that its end follows the pointer.
    ttReach = 128,
    // A click on a handle shows or clears the path its vertex takes.
    ttPath = 256,
    // Not a tool for the drag: the canvas shows the in-betweens after the edit frame.
    ttGhosts = 512,
};
using TTools = uint16_t;

// The toolbar's buttons, left to right: the figure builder's, and the main
// window's, which begins with the same ones.
inline constexpr TTool ToolButtons[] = {ttStretch, ttBend, ttSnap, ttEditMode, ttIsolate, ttRotate, ttScale};
inline constexpr int ToolButtonCount = 7;
inline constexpr TTool EditorToolButtons[] = {ttStretch, ttBend,  ttSnap,  ttEditMode, ttIsolate,
                                              ttRotate,  ttScale, ttReach, ttPath,     ttGhosts};

// The tools on after ATool is pressed or released. Tools that cannot work
// together release each other: Stretch, Bend, Edit Mode and Isolate release
// Rotate and Scale; Edit Mode releases Stretch and Isolate, which release Edit
// Mode; Rotate and Scale release all four. Reach releases every tool that
// changes what a drag does, and each of them releases Reach. Snap, Path and
// Ghosts go with everything.
TTools PressTool(TTools ATools, TTool ATool, bool APressed);

TRotateKeys GetRotateKeys(bool DoBend, TTools ATools);

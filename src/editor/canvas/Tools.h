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
};
using TTools = uint16_t;

// The toolbar's buttons, left to right.
inline constexpr TTool ToolButtons[] = {ttStretch, ttBend, ttSnap, ttEditMode, ttIsolate, ttRotate, ttScale};
inline constexpr int ToolButtonCount = 7;

// The tools on after ATool is pressed or released. Tools that cannot work
// together release each other: Stretch, Bend, Edit Mode and Isolate release
// Rotate and Scale; Edit Mode releases Stretch and Isolate, which release Edit
// Mode; Rotate and Scale release all four. Snap goes with everything.
TTools PressTool(TTools ATools, TTool ATool, bool APressed);

TRotateKeys GetRotateKeys(bool DoBend, TTools ATools);

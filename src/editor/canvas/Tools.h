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

TRotateKeys GetRotateKeys(bool DoBend, TTools ATools);

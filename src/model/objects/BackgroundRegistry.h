#pragma once

// The registry of the open animation's backgrounds. Entry 0 is plain white, "no
// background"; loaded backgrounds follow from entry 1.

#include "model/core/OwningRegistry.h"
#include "model/objects/ImageGeneral.h"

using TBackgroundRegistry = TOwningRegistry<TImageGeneral>;

TBackgroundRegistry& Backgrounds();
inline uint16_t NumBackgrounds() {
    return Backgrounds().Count();
}

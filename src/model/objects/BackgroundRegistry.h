#pragma once

// The registry of a project's backgrounds. Entry 0 is plain white, "no
// background"; loaded backgrounds follow from entry 1.

#include "model/core/OwningRegistry.h"
#include "model/objects/ImageGeneral.h"

class TBackgroundRegistry : public TOwningRegistry<TImageGeneral> {
public:
    TBackgroundRegistry();
};

#pragma once

// The registry of the open animation's figure types. Entry 0 is the figure
// builder's working slot and entry 1 the built-in stick figure; the project's own
// types follow from entry 2.

#include "model/core/OwningRegistry.h"
#include "model/figure/FigureTypeUnit.h"

using TFigureTypeRegistry = TOwningRegistry<TFigureType>;

TFigureTypeRegistry& FigureTypes();
inline uint16_t NumFigureTypes() {
    return FigureTypes().Count();
}

#pragma once

// The registry of a project's figure types. Entry 0 is kept free for the figure
// builder's working slot and entry 1 is the built-in stick figure; the project's
// own types follow from entry 2.

#include "model/core/OwningRegistry.h"
#include "model/figure/FigureTypeUnit.h"

class TFigureTypeRegistry : public TOwningRegistry<TFigureType> {
public:
    TFigureTypeRegistry();
};

#pragma once

// Frames of standing stick figures (the built-in type 1), for tests and benchmarks.

#include "animation/FiguresUnit.h"
#include "model/figure/FigureTypeRegistry.h"

#include <functional>

// Fills AFrame with ACount stick figures of ATypes. Figure I gets ID AFirstID + I, is
// posed by APose (when given), then stands with its origin at AAt(I), with its
// extent worked out.
void FillStickFrame(const TFigureTypeRegistry& ATypes, TFigures& AFrame, int ACount,
                    const std::function<TPointF(int)>& AAt,
                    const std::function<void(TFigure&, int)>& APose = {}, int32_t AFirstID = 0);

#pragma once

// Drawing of a whole frame: its backgrounds and figures, through its camera.

#include "model/figure/DrawOptions.h"

class QPainter;
class TFigures;

// Leaves the camera's view in the painter's matrix when UseCamera is set.
void DrawFrame(QPainter& ACanvas, const TFigures& AFrame, bool UseCamera, const TDrawOptions& AOptions = {});
void DrawFrameBackground(QPainter& ACanvas, const TFigures& AFrame, bool UseCamera,
                         const TDrawOptions& AOptions = {});

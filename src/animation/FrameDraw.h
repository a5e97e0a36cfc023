#pragma once

// Drawing of a whole frame of a project: its backgrounds and figures, through its camera.

#include "model/figure/DrawOptions.h"

class QPainter;
class TFigures;
class TProject;

// Leaves the camera's view in the painter's matrix when UseCamera is set.
void DrawFrame(QPainter& ACanvas, const TProject& AProject, const TFigures& AFrame, bool UseCamera,
               const TDrawOptions& AOptions = {});
void DrawFrameBackground(QPainter& ACanvas, const TProject& AProject, const TFigures& AFrame, bool UseCamera,
                         const TDrawOptions& AOptions = {});

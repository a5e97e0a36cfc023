#pragma once

// A frame as it plays, through its camera, without handles, fitted whole into a
// square: the recovery dialog's and the file manager's small pictures of an
// animation.

#include "animation/FiguresUnit.h"

#include <QImage>

class TProject;

// AFrame of AProject drawn on white, its longer side ASide pixels.
QImage FramePicture(const TProject& AProject, const TFigures& AFrame, int ASide);

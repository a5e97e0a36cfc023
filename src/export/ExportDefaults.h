#pragma once

// The starting choices of the export windows, from what the animation holds.

#include "export/ExportFrames.h"

// Smoothed sprites when some user figure type holds images and the animation is
// small enough to draw doubled; smoothed edges otherwise.
TSmoothing DefaultSmoothing(const TProject& AProject);
// Dithering when some background is more than a plain colour, or some user
// figure type holds images: photos and gradients need it.
bool DefaultDither(const TProject& AProject);
// Some background lets what is behind it show through.
bool AnyBackgroundTransparent(const TProject& AProject);

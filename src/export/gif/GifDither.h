#pragma once

// Maps a picture onto a palette, either to the nearest colour of each pixel or
// with error diffusion: what a pixel's colour misses by is passed on to the
// pixels not yet mapped, right and below, by the weights of the method's kernel.

#include "export/gif/GifColourMap.h"
#include "export/gif/GifOptions.h"

#include <QImage>

#include <cstdint>
#include <vector>

// APicture in Format_RGB32 or Format_ARGB32 (alpha is ignored). AIndices gets one
// palette index for each pixel, row by row without padding.
void MapToPalette(const QImage& APicture, TGifColourMap& AMap, TGifDither ADither,
                  std::vector<uint8_t>& AIndices);

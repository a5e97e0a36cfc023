#pragma once

// Shrinking and enlarging of 32-bit bitmaps for thumbnails and super-sampled
// playback, and the checkerboard shown behind images with transparency.

#include "model/core/GlobalTypes.h"

class QImage;

// Fills the whole bitmap with n-by-n cells: AColor1, with AColor2 in the top-left
// and bottom-right cells of every 2n-by-2n tile.
void FillCheckerboard(QImage& ABitmap, int ACellSize, TAlphaColor AColor1, TAlphaColor AColor2);

// Shrinks ASource into ADest (already sized, never larger) by averaging boxes of pixels.
void ResampleBitmap(const QImage& ASource, QImage& ADest);

// Halves ASource into ADest (already sized) by averaging 2-by-2 blocks, byte by byte.
void HalveBitmap(const QImage& ASource, QImage& ADest);

// Copies each pixel of ASource into an AFactor-by-AFactor block of ADest, which
// must be exactly AFactor times as wide and as high.
void EnlargeBitmap(const QImage& ASource, QImage& ADest, int AFactor);

#pragma once

// The animated GIF export of the version 4 edition: frames reduced to one
// palette by the chosen method, mapped onto it with the chosen dithering, and
// written as a GIF that loops forever.

#include "export/gif/GifOptions.h"

#include <QImage>
#include <QString>

#include <functional>

struct TGifFrame {
    QImage Picture; // all frames of one size; alpha is ignored
    // Hundredths of a second, kept within 1 to 65535: a frame held N ticks of I ms shows N * I / 10.
    int Delay = 10;
};

// Gives the frame of an index, from 0. It is asked for each frame once, in
// order; the passes after the first read the frames back from a spool.
using TGifFrameSource = std::function<TGifFrame(int AIndex)>;

// Writes AFrameCount frames to APath through a temporary file beside it, which
// replaces APath only once it is whole. False, with AError saying why, when the
// frames are missing or of different sizes, or the file cannot be written.
bool WriteAnimatedGif(const QString& APath, int AFrameCount, const TGifFrameSource& ASource,
                      const TGifOptions& AOptions, QString& AError);

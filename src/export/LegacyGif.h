#pragma once

// The earlier edition's animated GIF: every stored frame once, shown for its
// repeat count of play intervals, drawn at a multiple of the output size and
// shrunk, then reduced to one palette as the options say.

#include "export/gif/GifOptions.h"

#include <QString>

#include <functional>

struct TLegacyGifJob {
    QString Path;
    // The output size in percent of the animation's, 1 to 1000.
    int Resize = 100;
    int SuperSample = 2;
    TGifOptions Gif;
};

class TProject;

// Writes the GIF of AProject; false, with AError saying why, when it could not. AProgress,
// when given, hears the percent done as frames are drawn.
bool ExportLegacyGif(const TProject& AProject, const TLegacyGifJob& AJob, QString& AError,
                     const std::function<void(int)>& AProgress = {});

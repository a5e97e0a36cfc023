#pragma once

// Runs an image series with the progress window: Cancel stops it after the
// current frame, and the images already written stay.

#include "export/ImageSeries.h"

#include <QString>

class TImageOptionsForm;
class TProgressForm;

// ABase: the chosen file name without its extension. Answers whether every frame was written.
bool ExportImagesWithProgress(const TImageOptionsForm& AOptions, TProgressForm& AProgress,
                              const QString& ABase);
// The same with the options given; ACreateFolder puts the images in a folder named ABase.
bool ExportImagesWithProgress(const TImageSeriesOptions& AOptions, bool ACreateFolder,
                              TProgressForm& AProgress, const QString& ABase);

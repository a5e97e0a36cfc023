#pragma once

// Runs an image series with the progress window: Cancel stops it after the
// current frame, and the images already written stay.

#include "export/ImageSeries.h"

#include <QString>

class TImageOptionsForm;
class TProgressForm;

// ABase: the chosen file name without its extension. Answers whether every frame was written.
class TProject;

// The images are drawn from a copy of AProject taken at the start, so the
// user may go on editing while they are written.
bool ExportImagesWithProgress(const TProject& AProject, const TImageOptionsForm& AOptions,
                              TProgressForm& AProgress, const QString& ABase);
// The same with the options given; ACreateFolder puts the images in a folder named ABase.
bool ExportImagesWithProgress(const TProject& AProject, const TImageSeriesOptions& AOptions,
                              bool ACreateFolder, TProgressForm& AProgress, const QString& ABase);

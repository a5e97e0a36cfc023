#pragma once

// An animation as a numbered series of still images, one file for each played
// frame: walk_0000.png, walk_0001.png and so on.

#include "export/ExportFrames.h"

#include <QString>

#include <functional>
#include <optional>

enum class TStillFormat { Png, Jpeg, Gif, Svg };

// ".png", ".jpg", ".gif" or ".svg".
QString StillExtension(TStillFormat AFormat);
// The format a file extension (ASuffix, without the dot, "jpeg" too) names.
std::optional<TStillFormat> StillFormatOfExtension(const QString& ASuffix);

struct TImageSeriesOptions {
    TStillFormat Format = TStillFormat::Png;
    int Quality = 100; // JPEG only, 0 to 100
    int Height = 360;
    TSmoothing Smoothing = TSmoothing::Edges;
    // The played frames to write, from 0; Last -1 for the end.
    int64_t First = 0;
    int64_t Last = -1;
    TLegacyFrames Legacy;
};

// How an export talks to whoever runs it. Each may be left empty.
struct TExportHooks {
    // Asked before each frame; true stops the export.
    std::function<bool()> Cancelled;
    // Percent done, after every fifth frame and at the end.
    std::function<void(int)> Progress;
    // Asked before the first file replaces one that exists; false stops.
    std::function<bool(const QString&)> ConfirmReplace;
};

struct TExportOutcome {
    // Every frame asked for was written.
    bool Completed = false;
    int64_t Written = 0;
    // Why it stopped early, when it did not stop by Cancel.
    QString Problem;
};

// The file of played frame AIndex of ACount: the base, "_", the number padded
// to as many digits as ACount - 1 has but at least 4, and the extension.
QString SeriesFileName(const QString& ABase, int64_t AIndex, int64_t ACount, const QString& AExtension);

// Writes the series of AProject's frames under names made by ANameOf(frame index, frame count).
TExportOutcome ExportImageSeries(const TProject& AProject, const TImageSeriesOptions& AOptions,
                                 const std::function<QString(int64_t, int64_t)>& ANameOf,
                                 const TExportHooks& AHooks = {});

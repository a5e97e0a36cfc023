#pragma once

// The texts of the main window's title, status bar and frame label, from the
// edit frame and the document.

#include "animation/FiguresUnit.h"
#include "animation/Project.h"

#include <QString>

// "Background: ..." and, when the camera is shown or moved, "Camera: ...".
QString FrameStatusText(const TProject& AProject, const TFigures& AEditFrame, bool AShowCamera);
// The single selected figure's type, ID, order and place, or how many are selected;
// empty with none. ATypeName gets the full name of a single figure's type.
QString FigureStatusText(const TProject& AProject, const TFigures& AEditFrame, int APrecision,
                         QString* ATypeName = nullptr);
// The angle, bend and length of segment ASeg of the single selected figure; empty otherwise.
QString SegmentStatusText(const TFigures& AEditFrame, int16_t ASeg, int APrecision);
// The window title: "*" while unsaved, the file's name or "Untitled", and
// AProgram; while an export runs, "(exporting)" after it.
QString WindowTitleText(bool ASaved, const QString& AMvxPath, const QString& AProgram,
                        bool AExporting = false);
// "min:sec.ms  mm:ss.mmm": when frame AFrameNumber (from 1) starts playing.
QString FrameTimeText(const TDocument& ADoc, int AFrameNumber);
// "min:sec.ms  " and the time.
QString DurationText(int64_t AMilliseconds);
// The earlier edition: the whole animation's time, every frame held for its
// count of play intervals.
QString LegacyDurationText(const TDocument& ADoc);
// A play interval as frames per second with one decimal: "12.5 fps".
QString PlayRateText(int AInterval);

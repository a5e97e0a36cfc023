#pragma once

// movra --export: an animation exported without a window.

#include <QStringList>
#include <QTextStream>

// Answers -1 when the arguments are not an export; else the exit status: 0 when
// every frame was written, 1 on failure, 2 on wrong usage. Progress goes to AErr,
// a line for every 10 %.
int RunExportTool(const QStringList& AArguments, QTextStream& AErr);

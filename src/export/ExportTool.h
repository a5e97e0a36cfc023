#pragma once

// movra --export and movra4 --export: an animation exported without a window.

#include "files/Edition.h"

#include <QStringList>
#include <QTextStream>

// Answers -1 when the arguments are not an export; else the exit status: 0 when
// every frame was written, 1 on failure, 2 on wrong usage (one line on AErr that
// names the argument). --help goes to AOut. Progress goes to AErr: one updating
// line when it is a terminal (ATerminal), else a line for every 10 %.
// The earlier edition opens versions 2 to 4, plays frames for their repeat
// counts, and writes its own animated GIF, Windows AVI and images.
int RunExportTool(const QStringList& AArguments, QTextStream& AOut, QTextStream& AErr,
                  TEdition AEdition = TEdition::Current, bool ATerminal = false);

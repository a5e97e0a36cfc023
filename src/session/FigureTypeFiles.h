#pragma once

// The open and save dialogs of figure type files, shared by the builder and the
// text dialog: saving in the current layout, or the version 2 or 4 layout by the
// chosen filter.

#include "files/Edition.h"

#include <QString>

// The layout a figure type is saved in when no other is chosen: the earlier
// edition writes its own.
int DefaultStkVersion(TEdition AEdition);

// A path to save a figure type to, in the figure folder, with the file version
// its name asks for; empty when the user cancelled or kept an existing file.
// The earlier edition offers its own layout and the version 2 one.
QString AskFigureTypeSavePath(int& AVersion, TEdition AEdition = TEdition::Current);

// A figure type file to open, from the figure folder, which then becomes the one
// chosen from; empty when the user cancelled or chose a file of another kind
// (which is said).
QString AskFigureTypeOpenPath();

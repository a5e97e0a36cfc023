#pragma once

// The open and save dialogs of figure type files, shared by the builder and the
// text dialog: saving in the current layout, or the version 2 or 4 layout by the
// chosen filter.

#include <QString>

// A path to save a figure type to, in the figure folder, with the file version
// its name asks for; empty when the user cancelled or kept an existing file.
QString AskFigureTypeSavePath(int& AVersion);

// A figure type file to open, from the figure folder, which then becomes the one
// chosen from; empty when the user cancelled or chose a file of another kind
// (which is said).
QString AskFigureTypeOpenPath();

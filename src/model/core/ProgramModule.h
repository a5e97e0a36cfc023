#pragma once

// Modules of the program (the video layer, the sound output), loaded the first
// time they are needed rather than linked: each place is tried in order, as an
// installed program keeps it and as a build put it. A loaded module is never
// unloaded, as what it hands out may live until the program ends.

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// The entry point AEntry of the first of APlaces that loads and has it; null,
// with AProblem saying why, when none does.
QFunctionPointer LoadProgramModule(const QStringList& APlaces, const char* AEntry, QString& AProblem);

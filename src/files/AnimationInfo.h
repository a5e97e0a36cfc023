#pragma once

// A description of an animation as JSON, for the command line's --info.

#include <QTextStream>

struct TLoadedAnimation;

// Writes a compact JSON description of what was read from a file (registry
// indexes as the file stores them), one frame at a time, so that a long
// animation never needs its whole description in memory.
void WriteAnimationInfo(const TLoadedAnimation& AAnimation, QTextStream& AOut);

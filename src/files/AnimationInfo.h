#pragma once

// Descriptions of animations and figure types as JSON, for the command line's --info.

#include <QJsonObject>
#include <QTextStream>

struct TLoadedAnimation;
class TFigureType;

// Writes a compact JSON description of what was read from a file (registry
// indexes as the file stores them), one frame at a time, so that a long
// animation never needs its whole description in memory.
void WriteAnimationInfo(const TLoadedAnimation& AAnimation, QTextStream& AOut);

// Describes a figure type read from a file of version AFileVersion.
QJsonObject FigureTypeInfo(const TFigureType& AType, int AFileVersion);

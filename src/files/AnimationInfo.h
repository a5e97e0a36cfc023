#pragma once

// A description of an animation as JSON, for the command line's --info.

#include <QJsonObject>

struct TLoadedAnimation;

// Describes what was read from a file (registry indexes as the file stores them).
QJsonObject AnimationInfo(const TLoadedAnimation& AAnimation);

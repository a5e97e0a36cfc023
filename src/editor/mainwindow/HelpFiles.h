#pragma once

// Where the documents and data that come with the program are: beside it, where
// an installation puts them, or in the source tree of a build.

#include <QString>

// The full path of ARelative (such as "README.md" or "user-guide.html"), or
// empty when it is nowhere.
QString FindHelpFile(const QString& ARelative);
// The folder of data shipped with the program (such as "languages"), or empty.
QString FindDataFolder(const QString& AName);

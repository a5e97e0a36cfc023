#pragma once

// The About window's text: the program's version, the versions of Qt and
// FFmpeg it runs with, and the system.

#include <QString>

QString AboutText();

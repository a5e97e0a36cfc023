#pragma once

// The About box's text: the program and its version, the versions of Qt and
// FFmpeg it runs with, and the system.

#include <QString>

QString AboutText();

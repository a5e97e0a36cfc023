#pragma once

// Windows BMP files embedded in old files without a length of their own.

#include <QImage>

class TStreamReader;

// Reads one BMP from the stream's current position, working out its length from
// its headers, decodes it, and leaves the stream just after it.
QImage ReadEmbeddedBmp(TStreamReader& AStream);

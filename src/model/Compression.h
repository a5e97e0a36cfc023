#pragma once

// Whole-stream zlib (RFC 1950) compression, read and written in blocks so that
// neither side needs the whole stream in memory.

#include <cstdint>

class QIODevice;

// Inflated data beyond this is refused, so a small damaged or hostile file cannot
// grow into gigabytes of memory or disk.
inline constexpr int64_t DefaultInflateLimit = int64_t(1) << 30;

// Deflates the whole source, from its start, onto the destination at its current
// position. Failures are logged and leave the destination partly written.
void CompressStream(QIODevice& ASource, QIODevice& ADest, int ALevel);

// Inflates from the source's current position to its end, appending to the
// destination. Corrupt data, or more than ALimit inflated bytes, shows the
// corrupted-file message and answers false; bytes already written stay.
bool DecompressStream(QIODevice& ASource, QIODevice& ADest, int64_t ALimit = DefaultInflateLimit);

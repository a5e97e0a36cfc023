#pragma once

// The frames of a GIF export kept between its passes, so that each is drawn
// once: deflated quickly into a temporary file, so that memory stays flat
// however long the animation.

#include "export/gif/GifWriter.h"

#include <QTemporaryFile>

#include <vector>

class TGifFrameSpool {
public:
    // Keeps the next frame, in order.
    void Put(const TGifFrame& AFrame);
    int Count() const { return int(FEntries.size()); }
    // The frame kept at AIndex; throws std::runtime_error when it cannot be read back.
    TGifFrame Get(int AIndex);

private:
    struct TEntry {
        qint64 Offset = 0;
        qint64 Packed = 0;
        int Delay = 0;
    };
    QTemporaryFile FFile;
    std::vector<TEntry> FEntries;
    QSize FSize;
    QImage::Format FFormat = QImage::Format_RGB32;
};

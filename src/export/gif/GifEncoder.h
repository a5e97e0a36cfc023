#pragma once

// Indexed frames into an animated GIF file that loops forever, through FFmpeg's
// GIF encoder and muxer. All frames share one palette, written once as the
// file's colour table. Opening loads the video layer; when it cannot be loaded,
// Open fails and says so. Not thread-safe.

#include "export/gif/GifPalettes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TLayerGifEncoder;

class TGifEncoder {
public:
    TGifEncoder();
    ~TGifEncoder();
    TGifEncoder(const TGifEncoder&) = delete;
    TGifEncoder& operator=(const TGifEncoder&) = delete;

    // APalette has 1 to 256 colours; the colour table holds them, rounded up to
    // a power of two. With ACrop, a frame after the first holds only the
    // rectangle where it differs from the one before.
    bool Open(const QString& APath, int AWidth, int AHeight, const TGifColours& APalette, bool ACrop);
    // AIndices: one palette index a pixel, row by row. ADelay in hundredths of a
    // second, 1 to 65535.
    bool Write(const std::vector<uint8_t>& AIndices, int ADelay);
    bool Finish();
    QString Error() const;

private:
    std::unique_ptr<TLayerGifEncoder> F;
    QString FError;
};

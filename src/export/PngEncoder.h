#pragma once

// The PNG files of exported frames. Made here rather than through Qt's writer:
// the same format, deflated with libdeflate, which is several times faster than
// zlib and packs tighter at the same level. Not thread-safe: each thread that
// encodes owns an encoder.

#include <QByteArray>
#include <QImage>

#include <vector>

struct libdeflate_compressor;

class TPngEncoder {
public:
    // ALevel: libdeflate's, 1 to 12.
    explicit TPngEncoder(int ALevel = 6);
    ~TPngEncoder();
    TPngEncoder(const TPngEncoder&) = delete;
    TPngEncoder& operator=(const TPngEncoder&) = delete;

    // The whole file of AImage, in any format: 8-bit RGB when every pixel
    // is opaque, else RGBA with straight alpha. Throws std::bad_alloc when there
    // is no room.
    QByteArray Encode(const QImage& AImage);

private:
    libdeflate_compressor* FCompressor;
    std::vector<uint8_t> FRows;   // filter byte and pixels, row after row
    std::vector<uint8_t> FPacked; // the rows deflated
};

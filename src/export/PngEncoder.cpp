#include "export/PngEncoder.h"

#include "export/OpaquePixels.h"

#include <libdeflate.h>

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {
constexpr std::array<uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// IDAT is split into chunks of this size, as other writers do; one chunk would
// near the format's 2^31 limit on the largest frames.
constexpr size_t ChunkLimit = size_t(1) << 20;

void AppendChunk(QByteArray& AFile, const char (&AType)[5], const uint8_t* AData, size_t ASize) {
    const qsizetype Start = AFile.size();
    AFile.resize(Start + 12 + qsizetype(ASize));
    auto* Out = reinterpret_cast<uint8_t*>(AFile.data()) + Start;
    qToBigEndian(uint32_t(ASize), Out);
    std::memcpy(Out + 4, AType, 4);
    if (ASize)
        std::memcpy(Out + 8, AData, ASize);
    // The check covers the type and the data, not the length.
    qToBigEndian(uint32_t(libdeflate_crc32(0, Out + 4, 4 + ASize)), Out + 8 + ASize);
}
} // namespace

TPngEncoder::TPngEncoder(int ALevel) : FCompressor(libdeflate_alloc_compressor(std::clamp(ALevel, 1, 12))) {
    if (!FCompressor)
        throw std::bad_alloc();
}

TPngEncoder::~TPngEncoder() {
    libdeflate_free_compressor(FCompressor);
}

QByteArray TPngEncoder::Encode(const QImage& AImage) {
    const QImage::Format Format = AImage.format();
    const bool Native = Format == QImage::Format_RGB32 || Format == QImage::Format_ARGB32 ||
                        Format == QImage::Format_ARGB32_Premultiplied;
    const QImage Pixels = Native ? AImage : AImage.convertToFormat(QImage::Format_ARGB32);
    const bool Rgb = !Pixels.hasAlphaChannel() || EveryPixelOpaque(Pixels);
    // Straight alpha as Qt makes it, so that a file reads back as Qt's own writer's did.
    const QImage Straight = Rgb ? Pixels : Pixels.convertToFormat(QImage::Format_ARGB32);
    const int Width = Pixels.width();
    const int Height = Pixels.height();
    const size_t Channels = Rgb ? 3 : 4;
    const size_t RowSize = 1 + Channels * size_t(Width);
    FRows.resize(RowSize * size_t(Height));
    // Frames of flat colour pack best unfiltered (filter 0): a row is as often
    // like the one above as it is like itself, and deflate finds both.
    for (int Y = 0; Y < Height; ++Y) {
        const auto* In = reinterpret_cast<const QRgb*>(Straight.constScanLine(Y));
        uint8_t* Out = FRows.data() + RowSize * size_t(Y);
        *Out++ = 0;
        for (int X = 0; X < Width; ++X) {
            const QRgb Pixel = In[X];
            *Out++ = uint8_t(qRed(Pixel));
            *Out++ = uint8_t(qGreen(Pixel));
            *Out++ = uint8_t(qBlue(Pixel));
            if (!Rgb)
                *Out++ = uint8_t(qAlpha(Pixel));
        }
    }
    FPacked.resize(libdeflate_zlib_compress_bound(FCompressor, FRows.size()));
    const size_t Packed =
        libdeflate_zlib_compress(FCompressor, FRows.data(), FRows.size(), FPacked.data(), FPacked.size());
    if (Packed == 0)
        throw std::bad_alloc();

    QByteArray File;
    File.reserve(qsizetype(Packed + 128 + 12 * (Packed / ChunkLimit)));
    File.append(reinterpret_cast<const char*>(Signature.data()), Signature.size());
    std::array<uint8_t, 13> Header{};
    qToBigEndian(uint32_t(Width), Header.data());
    qToBigEndian(uint32_t(Height), Header.data() + 4);
    Header[8] = 8;           // bits a channel
    Header[9] = Rgb ? 2 : 6; // colour type: RGB or RGBA
    AppendChunk(File, "IHDR", Header.data(), Header.size());
    for (size_t Done = 0; Done < Packed; Done += ChunkLimit)
        AppendChunk(File, "IDAT", FPacked.data() + Done, std::min(ChunkLimit, Packed - Done));
    AppendChunk(File, "IEND", nullptr, 0);
    return File;
}

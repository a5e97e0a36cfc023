/*
 * Appends each frame's raw pixel bytes, deflated, to a temporary file opened on the first Put, and
 * records each frame's offset, packed length and delay. Get allocates an image of the first
 * frame's size and format and inflates into it, so every frame put must share that size and
 * format.
 */
#include "export/gif/GifFrameSpool.h"

#include "model/core/Compression.h"

#include <stdexcept>

namespace {
// Fast rather than small: the file lives for one export.
constexpr int SpoolLevel = 1;
} // namespace

void TGifFrameSpool::Put(const TGifFrame& AFrame) {
    if (FEntries.empty()) {
        if (!FFile.open())
            throw std::runtime_error("Could not keep the frames: " + FFile.errorString().toStdString());
        FSize = AFrame.Picture.size();
        FFormat = AFrame.Picture.format();
    }
    const QImage& Picture = AFrame.Picture;
    const QByteArray Packed = DeflateWhole(reinterpret_cast<const char*>(Picture.constBits()),
                                           std::size_t(Picture.sizeInBytes()), SpoolLevel);
    const qint64 Offset = FFile.size();
    // Seeking to the file's size appends, whatever position the last Get left.
    if (!FFile.seek(Offset) || FFile.write(Packed) != Packed.size())
        throw std::runtime_error("Could not keep the frames: " + FFile.errorString().toStdString());
    FEntries.push_back({Offset, Packed.size(), AFrame.Delay});
}

TGifFrame TGifFrameSpool::Get(int AIndex) {
    const TEntry& Entry = FEntries.at(std::size_t(AIndex));
    QImage Picture(FSize, FFormat);
    QByteArray Packed;
    if (FFile.seek(Entry.Offset))
        Packed = FFile.read(Entry.Packed);
    // A short read or a failed inflate throws, rather than giving a partly filled picture.
    if (Packed.size() != Entry.Packed || !InflateWholeInto(Packed, reinterpret_cast<char*>(Picture.bits()),
                                                           std::size_t(Picture.sizeInBytes())))
        throw std::runtime_error("Could not read back a kept frame");
    return {std::move(Picture), Entry.Delay};
}

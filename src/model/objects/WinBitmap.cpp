/*
 * Reads a BMP stored inside another stream with no length of its own. It reads the file header and
 * the info header, works out from them how many colour-table and pixel bytes follow, reads just
 * those, and decodes the bytes joined back together as one file. Field reads a little-endian value
 * at a byte offset of a header.
 */
#include "model/objects/WinBitmap.h"

#include "model/core/BinaryStream.h"
#include "model/core/ImageIO.h"

#include <QtEndian>

namespace {
constexpr int FileHeaderSize = 14;
constexpr int MaxInfoHeaderSize = 1024;

template <typename T> T Field(const QByteArray& AHeader, int AOffset) {
    return qFromLittleEndian<T>(AHeader.constData() + AOffset);
}
} // namespace

QImage ReadEmbeddedBmp(TStreamReader& AStream) {
    QByteArray Bytes = AStream.ReadBytes(FileHeaderSize);
    if (Bytes[0] != 'B' || Bytes[1] != 'M')
        throw EStreamError("Embedded image is not a BMP");
    const QByteArray SizeField = AStream.ReadBytes(4);
    // The info header begins with its own size, which tells the 12-byte core form from the larger
    // ones.
    const uint32_t InfoSize = qFromLittleEndian<quint32>(SizeField.constData());
    if (InfoSize < 12 || InfoSize > MaxInfoHeaderSize)
        throw EStreamError("Invalid BMP header");
    // SizeField is put back in front, so the offsets used below count from the start of the info
    // header.
    const QByteArray Info = SizeField + AStream.ReadBytes(InfoSize - 4);
    int64_t Width, Height;
    uint16_t BitCount;
    uint32_t ImageSize = 0, ColoursUsed = 0;
    if (InfoSize == 12) { // the old core header with 16-bit sizes
        Width = Field<quint16>(Info, 4);
        // Height is signed in both forms, as a negative height marks rows stored top-down;
        // std::abs is used wherever its size matters.
        Height = Field<qint16>(Info, 6);
        BitCount = Field<quint16>(Info, 10);
    } else {
        if (InfoSize < 16)
            throw EStreamError("Invalid BMP header");
        Width = Field<qint32>(Info, 4);
        Height = Field<qint32>(Info, 8);
        BitCount = Field<quint16>(Info, 14);
        if (InfoSize >= 24)
            ImageSize = Field<quint32>(Info, 20);
        if (InfoSize >= 36)
            ColoursUsed = Field<quint32>(Info, 32);
    }
    if (Width <= 0 || Width > MaxImageSide || Height == 0 || std::abs(Height) > MaxImageSide ||
        BitCount == 0 || BitCount > 32)
        throw EStreamError("Invalid BMP size");
    int64_t Colours = ColoursUsed;
    if (Colours == 0 && (BitCount == 1 || BitCount == 4 || BitCount == 8))
        Colours = int64_t(1) << BitCount;
    Bytes += Info;
    Bytes += AStream.ReadBytes(AStream.CheckCount(Colours, 4, 1 << 16, "colour table") * 4);
    int64_t PixelBytes = ImageSize;
    if (PixelBytes == 0)
        PixelBytes = (Width * BitCount + 31) / 32 * 4 * std::abs(Height);
    // Clamping to Remaining keeps a header that overstates its pixel bytes from reading past the
    // stream's end.
    Bytes += AStream.ReadBytes(std::min(PixelBytes, AStream.Remaining()));
    return DecodeImage(Bytes);
}

/*
 * Holds and reads the pixel arrays of an old image record. LoadFromStream reads the header, checks
 * the size and picks indexed or 24-bit storage. It then calls SetSize, which allocates only the
 * vector for the current format and empties the other, fills the pixels column by column and, for
 * indexed images, reads the palette. PixelColor reads through whichever vector is live.
 */
#include "model/objects/ImageArrayUnit.h"

#include "model/core/BinaryStream.h"

void TImageArray::SetSize(int16_t AWidth, int16_t AHeight) {
    // Negative sizes become zero, and every call replaces the live array with zeroed pixels, so
    // any earlier contents are lost.
    FWidth = std::max<int16_t>(AWidth, 0);
    FHeight = std::max<int16_t>(AHeight, 0);
    if (FPixelFormat == TPixelFormat::pf8bit) {
        Pixels8.assign(FWidth, std::vector<uint8_t>(FHeight));
        Pixels24.clear();
    } else {
        Pixels24.assign(FWidth, std::vector<TRGB>(FHeight));
        Pixels8.clear();
    }
}

void TImageArray::SetPixelFormat(TPixelFormat AFormat) {
    FPixelFormat = AFormat;
    // Reallocates at the same size, so switching format discards the pixels.
    SetSize(FWidth, FHeight);
}

TAlphaColor TImageArray::PixelColor(int AX, int AY) const {
    const TRGB C =
        FPixelFormat == TPixelFormat::pf8bit ? Palette[Pixels8.at(AX).at(AY)] : Pixels24.at(AX).at(AY);
    // at() throws std::out_of_range outside the array. Example: R 0x12, G 0x34, B 0x56 give
    // 0xFF123456.
    return 0xFF000000u | (uint32_t(C.R) << 16) | (uint32_t(C.G) << 8) | C.B;
}

void TImageArray::LoadFromStream(TStreamReader& AStream) {
    const uint8_t Format = AStream.ReadUInt8();
    const uint16_t Width = AStream.ReadUInt16();
    const uint16_t Height = AStream.ReadUInt16();
    FTransparentColor = AStream.ReadUInt32();
    // SetSize takes int16_t, so sizes above INT16_MAX could not be stored.
    if (Width > INT16_MAX || Height > INT16_MAX)
        throw EStreamError("Invalid image size in file");
    // Any format byte other than 3 is read as 24-bit RGB.
    const bool Indexed = Format == 3;
    // Refuse before allocating when the pixels cannot all be in the file.
    AStream.CheckCount(int64_t(Width) * Height, Indexed ? 1 : 3, INT64_MAX, "pixel");
    FPixelFormat = Indexed ? TPixelFormat::pf8bit : TPixelFormat::pf24bit;
    SetSize(int16_t(Width), int16_t(Height));
    for (int X = 0; X < Width; ++X)
        for (int Y = 0; Y < Height; ++Y) {
            if (Indexed) {
                Pixels8[X][Y] = AStream.ReadUInt8();
            } else {
                TRGB& C = Pixels24[X][Y];
                C.R = AStream.ReadUInt8();
                C.G = AStream.ReadUInt8();
                C.B = AStream.ReadUInt8();
            }
        }
    if (Indexed)
        for (TRGB& Entry : Palette) {
            Entry.R = AStream.ReadUInt8();
            Entry.G = AStream.ReadUInt8();
            Entry.B = AStream.ReadUInt8();
            // Each palette entry takes four bytes; the fourth is read and dropped.
            AStream.ReadUInt8();
        }
}

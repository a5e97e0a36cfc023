#pragma once

// Raw pixel arrays of old figure type files: stored column by column, either
// palette indices or 24-bit colours. Used only while such a file is read.

#include "model/core/GlobalTypes.h"

#include <array>
#include <vector>

class TStreamReader;

enum class TPixelFormat : uint8_t {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

struct TRGB {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
};

class TImageArray {
public:
    int16_t Width() const { return FWidth; }
    int16_t Height() const { return FHeight; }
    void SetSize(int16_t AWidth, int16_t AHeight);
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat AFormat);
    TColor TransparentColor() const { return FTransparentColor; }

    // The colour of one pixel, opaque, as 0xAARRGGBB.
    TAlphaColor PixelColor(int AX, int AY) const;

    // Reads the old record: format byte (3 means 8-bit with palette), width, height,
    // transparent colour, the pixels column by column, and the palette.
    void LoadFromStream(TStreamReader& AStream);

    // Indexed by column, then row.
    std::vector<std::vector<uint8_t>> Pixels8;
    std::vector<std::vector<TRGB>> Pixels24;
    std::array<TRGB, 256> Palette{};

private:
    int16_t FWidth = 0;
    int16_t FHeight = 0;
    TPixelFormat FPixelFormat = TPixelFormat::pf24bit;
    TColor FTransparentColor = 0;
};

#pragma once

// Value types and constants shared by every part of the figure model.

#include <cstdint>
#include <vector>

using TArrayOfWord = std::vector<uint16_t>;

// Marks the absence of a figure, segment or entry in 16-bit index fields.
inline constexpr uint16_t NoIndex = 0xFFFF;

// Bends of smaller magnitude are drawn and computed as straight lines.
inline constexpr double MinBend = 0.001;

// Upper limit of segments and of polygons in one figure type.
inline constexpr int MaxSegments = 30000;

// 1/255 as the single-precision factor that turns a transparency byte into an opacity.
inline constexpr float InvByte = 0.0039215689f;

struct TPointF {
    float X = 0;
    float Y = 0;

    friend TPointF operator+(TPointF A, TPointF B) { return {A.X + B.X, A.Y + B.Y}; }
    friend TPointF operator-(TPointF A, TPointF B) { return {A.X - B.X, A.Y - B.Y}; }
    friend TPointF operator*(TPointF A, float F) { return {A.X * F, A.Y * F}; }
    friend bool operator==(TPointF A, TPointF B) = default;
};

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(TPoint A, TPoint B) = default;
};

struct TRectF {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
    friend bool operator==(const TRectF& A, const TRectF& B) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TRect& A, const TRect& B) = default;
};

// Colours in the model: 0x00BBGGRR. Colours for drawing: 0xAARRGGBB.
using TColor = uint32_t;
using TAlphaColor = uint32_t;

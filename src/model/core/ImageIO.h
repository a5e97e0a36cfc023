#pragma once

// Decoding of image data from files and streams. The size a header claims is
// checked before any pixels are allocated, so a small hostile file cannot claim
// gigabytes; damaged data is refused with an exception.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <stdexcept>

class EImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The header claims a size beyond the limits.
class EImageTooLarge : public EImageError {
public:
    using EImageError::EImageError;
};

// The largest image side the model holds (sprite sizes are 16-bit fields).
inline constexpr int MaxImageSide = 32767;

// Decodes AData into a 32-bit premultiplied image no larger than the limits.
QImage DecodeImage(const QByteArray& AData, int AMaxWidth = MaxImageSide, int AMaxHeight = MaxImageSide);
QImage LoadImageFile(const QString& APath, int AMaxWidth = MaxImageSide, int AMaxHeight = MaxImageSide);

#pragma once

// Header-only, so that the video layer's module uses it without linking Movra's libraries.

#include <QImage>

// Whether every pixel of APicture, in a 32-bit format with alpha in the top byte, is opaque.
inline bool EveryPixelOpaque(const QImage& APicture) {
    for (int Y = 0, Height = APicture.height(), Width = APicture.width(); Y < Height; ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(APicture.constScanLine(Y));
        QRgb Alpha = 0xFF000000;
        for (int X = 0; X < Width; ++X)
            Alpha &= Row[X];
        if (Alpha != 0xFF000000)
            return false;
    }
    return true;
}

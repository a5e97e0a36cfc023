// The PNG files of exported frames, read back by Qt's reader (libpng): every
// pixel as it was, RGB where nothing is transparent, straight alpha otherwise.

#include "export/PngEncoder.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

namespace {
// The colour type in the header: 2 for RGB, 6 for RGBA.
int ColourType(const QByteArray& AFile) {
    // Offset 25 is the colour type byte. Before it come the 8-byte signature, the IHDR length and
    // type (8 bytes), width and height (8) and bit depth (1). A file too short to reach it gives
    // -1, which matches no expected value.
    return AFile.size() > 25 ? uint8_t(AFile[25]) : -1;
}

// Counts each occurrence of the four bytes IDAT anywhere in the file, taken as the number of image
// data chunks.
int IdatChunks(const QByteArray& AFile) {
    return int(AFile.count("IDAT"));
}

// Fills every pixel of a new image of the given format from APixel(X, Y), row by row, so each case
// states its picture as a formula.
QImage Painted(int AWidth, int AHeight, QImage::Format AFormat, const std::function<QRgb(int, int)>& APixel) {
    QImage Image(AWidth, AHeight, AFormat);
    for (int Y = 0; Y < AHeight; ++Y)
        for (int X = 0; X < AWidth; ++X)
            Image.setPixel(X, Y, APixel(X, Y));
    return Image;
}
} // namespace

TEST(PngEncoder, FilesReadBackPixelForPixel) {
    // A fixed seed gives the same noise on every run, so the two-chunk case stays repeatable.
    QRandomGenerator Random(7);
    const struct {
        const char* Name;
        QImage Image;
        int ColourType;
        int IdatChunks;
    } Cases[] = {
        {"an opaque frame",
         Painted(64, 3, QImage::Format_ARGB32_Premultiplied,
                 [](int X, int Y) { return qRgb(X * 4, Y * 80, 200); }),
         2, 1},
        {"a frame without alpha",
         Painted(5, 5, QImage::Format_RGB32, [](int X, int) { return qRgb(X, 9, 9); }), 2, 1},
        {"half-transparent, premultiplied",
         Painted(40, 7, QImage::Format_ARGB32_Premultiplied,
                 [](int X, int Y) { return qPremultiply(qRgba(250, X * 6, Y * 30, X * 6)); }),
         6, 1},
        {"a picture of another format",
         Painted(3, 2, QImage::Format_RGBA8888, [](int X, int) { return qRgba(X * 80, 1, 2, 128); }), 6, 1},
        {"one clear pixel", Painted(1, 1, QImage::Format_ARGB32, [](int, int) { return qRgba(0, 0, 0, 0); }),
         6, 1},
        {"noise past one chunk",
         Painted(600, 600, QImage::Format_ARGB32, [&](int, int) { return QRgb(Random.generate()); }), 6, 2},
    };
    TPngEncoder Encoder;
    for (const auto& Case : Cases) {
        const QByteArray File = Encoder.Encode(Case.Image);
        EXPECT_EQ(ColourType(File), Case.ColourType) << Case.Name;
        EXPECT_EQ(IdatChunks(File), Case.IdatChunks) << Case.Name;
        const QImage Read = QImage::fromData(File, "PNG");
        ASSERT_FALSE(Read.isNull()) << Case.Name;
        // Both sides go through straight ARGB32, so a premultiplied source and a file read back
        // with straight alpha compare pixel for pixel.
        EXPECT_EQ(Read.convertToFormat(QImage::Format_ARGB32),
                  Case.Image.convertToFormat(QImage::Format_ARGB32))
            << Case.Name;
    }
}

/*
 * Tests TSprite: taking a QImage and cropping away transparent or background pixels, then placing
 * it along a segment with a transform. It also covers drawing and hit testing, comparing copies,
 * and reading the older palette pixel arrays and BMPs embedded in a stream. Warnings are collected
 * in the fixture's Messages.
 */
#include "model/objects/SpriteUnit.h"

#include "TestSupport.h"
#include "model/core/BinaryStream.h"
#include "model/core/Common.h"
#include "model/objects/ImageArrayUnit.h"
#include "model/objects/WinBitmap.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

// ARGB32 keeps the alpha, so a colour of 0 gives a wholly transparent image.
QImage Filled(int AWidth, int AHeight, QRgb AColor) {
    QImage Image(AWidth, AHeight, QImage::Format_ARGB32);
    Image.fill(AColor);
    return Image;
}

class SpriteTest : public TModelTest {};
} // namespace

TEST_F(SpriteTest, LaidAlongADownwardSegmentAtHalfSize) {
    TSprite Sprite;
    Sprite.AssignFromBitmap(Filled(200, 100, 0xFF3366CC));
    ASSERT_EQ(Sprite.Width(), 200);
    EXPECT_EQ(Sprite.Anchor(), (TPoint{0, 100}));
    EXPECT_EQ(Sprite.EndPt(), (TPoint{200, 100}));
    const TPointF A{100, 50};
    const TPointF E{100, 150};
    // On the 100-long segment the 200-pixel width halves, and the 100-pixel height becomes 50
    // across it. The placed box is therefore 50 wide and 100 tall, with the bottom-left anchor on
    // (100, 50).
    const QTransform M = Sprite.SpriteMatrix(A, E, Pi / 2, false, false);
    const QRectF Placed = M.mapRect(QRectF(0, 0, 200, 100));
    EXPECT_NEAR(Placed.width(), 50, 1e-3);
    EXPECT_NEAR(Placed.height(), 100, 1e-3);
    EXPECT_NEAR(Placed.left(), 100, 1e-3); // to the right of the segment
    const QPointF BottomLeft = M.map(QPointF(0, 100));
    EXPECT_NEAR(BottomLeft.x(), 100, 1e-3);
    EXPECT_NEAR(BottomLeft.y(), 50, 1e-3);

    // Mirrored it lies on the other side, its anchor pixel still on the anchor vertex.
    const QTransform Mirrored = Sprite.SpriteMatrix(A, E, Pi / 2, false, true);
    EXPECT_NEAR(Mirrored.mapRect(QRectF(0, 0, 200, 100)).right(), 100, 1e-3);
    EXPECT_NEAR(Mirrored.map(QPointF(0, 100)).y(), 50, 1e-3);

    QImage Canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    Canvas.fill(Qt::white);
    {
        QPainter Painter(&Canvas);
        Sprite.Draw(Painter, A, E, Pi / 2, false, false, 0);
    }
    // (125, 100) is inside the placed area x 100 to 150, y 50 to 150. (75, 100) is on the other
    // side of the segment and (125, 160) is past its end.
    EXPECT_EQ(Canvas.pixel(125, 100), 0xFF3366CCu);
    EXPECT_EQ(Canvas.pixel(75, 100), 0xFFFFFFFFu);
    EXPECT_EQ(Canvas.pixel(125, 160), 0xFFFFFFFFu);
}

// Even alpha 1 counts as visible for cropping, so (2, 2) to (9, 9) survive as 8 × 8.
TEST_F(SpriteTest, TransparentPixelsAreNeverHit) {
    QImage Image = Filled(10, 10, 0);
    Image.setPixel(2, 2, qRgba(0, 0, 0, 1));
    Image.setPixel(9, 9, qRgba(255, 0, 0, 255));
    TSprite Sprite;
    Sprite.AssignFromBitmap(Image);
    // Cropped to the visible pixels: (2, 2) to (9, 9).
    ASSERT_EQ(Sprite.Width(), 8);
    ASSERT_EQ(Sprite.Height(), 8);
    const TPointF A{0, 8};
    const TPointF E{8, 8};
    // Anchor (0, 8) and end (8, 8) map the crop one to one at angle 0. (0.2, 0.2) and (7, 7) land
    // on the two kept pixels, (3, 3) on a transparent one, and (20, 20) outside the image.
    EXPECT_TRUE(Sprite.AtPosition(0, 1, A, E, {0.2f, 0.2f}, false, false));
    EXPECT_FALSE(Sprite.AtPosition(0, 1, A, E, {3, 3}, false, false));
    EXPECT_TRUE(Sprite.AtPosition(0, 1, A, E, {7, 7}, false, false));
    EXPECT_FALSE(Sprite.AtPosition(0, 1, A, E, {20, 20}, false, false));
}

// A row of ten black pixels on white crops to 10 × 1. A uniform opaque image keeps its size and
// colour. A wholly transparent one keeps its size but posts a warning.
TEST_F(SpriteTest, OpaquePicturesLoseTheirBackgroundColour) {
    QImage Image = Filled(20, 10, 0xFFFFFFFF);
    for (int X = 5; X < 15; ++X)
        Image.setPixel(X, 3, 0xFF000000);
    TSprite Sprite;
    Sprite.AssignFromBitmap(Image);
    EXPECT_EQ(Sprite.Width(), 10);
    EXPECT_EQ(Sprite.Height(), 1);

    TSprite Plain;
    Plain.AssignFromBitmap(Filled(6, 4, 0xFF00FF00));
    EXPECT_EQ(Plain.Width(), 6);
    EXPECT_EQ(Plain.Bitmap().pixel(0, 0), 0xFF00FF00u);

    TSprite Invisible;
    Invisible.AssignFromBitmap(Filled(6, 4, 0));
    EXPECT_EQ(Messages, QStringList{"Sprite is invisible!"});
    EXPECT_EQ(Invisible.Width(), 6);
}

// Moving the copy's points makes it differ, so the points take part in equality; two default
// sprites compare unequal.
TEST_F(SpriteTest, CopiesCompareEqual) {
    TSprite Sprite;
    Sprite.AssignFromBitmap(Filled(4, 4, 0xFF123456));
    TSprite Copy;
    Copy.Assign(Sprite);
    EXPECT_TRUE(Copy.IsEqual(Sprite));
    Copy.SetPoints({0, 0}, {4, 0});
    EXPECT_FALSE(Copy.IsEqual(Sprite));
    EXPECT_FALSE(TSprite().IsEqual(TSprite()));
}

// Written by hand: a leading byte, width 2 and height 3 as 16-bit values, a colour, six indices
// column by column, then 256 palette entries. Palette 0x00332211 reads back as 0xFF112233, red and
// blue swapped and made opaque, and the colour after the dimensions comes back as the key.
TEST_F(SpriteTest, OldPixelArraysAndEmbeddedBitmaps) {
    // A 2 x 3 array with a palette, stored column by column.
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    TStreamWriter Writer(Buffer);
    Writer.WriteUInt8(3);
    Writer.WriteUInt16(2);
    Writer.WriteUInt16(3);
    Writer.WriteUInt32(0x00FF00FF);
    for (const uint8_t Index : {0, 1, 1, 1, 1, 0})
        Writer.WriteUInt8(Index);
    for (int Entry = 0; Entry < 256; ++Entry)
        Writer.WriteUInt32(Entry == 0 ? 0x00FF00FF : 0x00332211);
    Buffer.seek(0);
    TStreamReader Reader(Buffer);
    TImageArray Array;
    Array.LoadFromStream(Reader);
    TSprite Sprite;
    const TColor Key = Sprite.AssignFromImageArray(Array);
    EXPECT_EQ(Key, 0x00FF00FFu);
    EXPECT_EQ(Sprite.Width(), 2);
    EXPECT_EQ(Sprite.Height(), 3);
    EXPECT_EQ(Sprite.Bitmap().pixel(0, 0), 0xFFFF00FFu);
    EXPECT_EQ(Sprite.Bitmap().pixel(0, 1), 0xFF112233u);
    EXPECT_EQ(Sprite.Bitmap().pixel(1, 2), 0xFFFF00FFu);
    // Turns the pixels of that opaque colour transparent.
    Sprite.ReplaceColor(0xFFFF00FF);
    EXPECT_EQ(qAlpha(Sprite.Bitmap().pixel(0, 0)), 0);

    // A BMP followed by other data: the reader stops right after the BMP.
    QByteArray Bmp;
    {
        QBuffer Out(&Bmp);
        Out.open(QIODevice::WriteOnly);
        Filled(5, 3, 0xFF0000FF).save(&Out, "BMP");
    }
    // The trailing bytes show that ReadEmbeddedBmp consumes only the BMP's own length and leaves
    // the reader right after it.
    QByteArray Data = Bmp + QByteArray("TAIL");
    QBuffer In(&Data);
    In.open(QIODevice::ReadOnly);
    TStreamReader BmpReader(In);
    const QImage Decoded = ReadEmbeddedBmp(BmpReader);
    EXPECT_EQ(Decoded.size(), QSize(5, 3));
    EXPECT_EQ(BmpReader.Position(), Bmp.size());
    EXPECT_EQ(BmpReader.ReadBytes(4), QByteArray("TAIL"));
}

// A header claiming 30000 × 30000 pixels must throw rather than read on, and bytes that form no
// BMP must throw too.
TEST_F(SpriteTest, DamagedOldImagesThrow) {
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    TStreamWriter Writer(Buffer);
    Writer.WriteUInt8(6);
    Writer.WriteUInt16(30000);
    Writer.WriteUInt16(30000); // 2.7 GB of pixels claimed by a file of a few bytes
    Writer.WriteUInt32(0);
    Buffer.seek(0);
    TStreamReader Reader(Buffer);
    TImageArray Array;
    EXPECT_THROW(Array.LoadFromStream(Reader), EStreamError);

    QByteArray NotBmp("XX0123456789abcdefgh");
    QBuffer In(&NotBmp);
    In.open(QIODevice::ReadOnly);
    TStreamReader BmpReader(In);
    EXPECT_THROW(ReadEmbeddedBmp(BmpReader), EStreamError);
}

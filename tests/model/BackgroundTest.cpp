/*
 * Tests TImageGeneral backgrounds: drawing pictures, solids and gradients into a grey canvas and
 * probing single pixels, tracking transparency per format, resizing, and loading files. Hand-made
 * PNG and BMP data with oversized headers check that DecodeImage refuses them by throwing
 * EImageError. One test also reads the process-wide background registry through NumBackgrounds and
 * Backgrounds.
 */
#include "model/core/ImageIO.h"
#include "model/objects/BackgroundRegistry.h"
#include "model/objects/ImageGeneral.h"
#include "model/objects/SpriteUnit.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

namespace {
QImage Canvas(int AWidth, int AHeight) {
    QImage Image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
    // Mid-grey, so a pixel no draw touched reads 0xFF808080, distinct from the red, blue and green
    // the tests draw.
    Image.fill(0xFF808080);
    return Image;
}

QByteArray PngChunk(const QByteArray& AType, const QByteArray& AData) {
    // A PNG chunk is a four-byte big-endian length of the data alone, then the type and data, then
    // a zlib crc32 over the type and data together.
    const QByteArray Body = AType + AData;
    char Length[4], Crc[4];
    qToBigEndian<quint32>(quint32(AData.size()), Length);
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(Body.constData()), uInt(Body.size()))), Crc);
    return QByteArray(Length, 4) + Body + QByteArray(Crc, 4);
}

// A small PNG file whose valid header claims the given size; its pixel data is a few bytes.
QByteArray PngHeader(quint32 AWidth, quint32 AHeight) {
    char Size[8];
    // Width and height go big-endian at the start of the IHDR data; the image data that follows is
    // far too short for the claimed size, so a decoder must reject it from the header alone.
    qToBigEndian(AWidth, Size);
    qToBigEndian(AHeight, Size + 4);
    const QByteArray Header = QByteArray(Size, 8) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", Header) +
           PngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + PngChunk("IEND", {});
}

// A BMP header claiming a huge 32-bit image, followed by a few pixel bytes.
QByteArray BmpHeader(qint32 AWidth, qint32 AHeight) {
    QByteArray Data(54, 0);
    Data[0] = 'B';
    Data[1] = 'M';
    // Declares a file of 54 + 16 = 70 bytes with pixels right after the 54-byte header; at 50000 x
    // 50000 and 32 bits, the pixels alone would need 10^10 bytes.
    qToLittleEndian<quint32>(54 + 16, Data.data() + 2);
    qToLittleEndian<quint32>(54, Data.data() + 10);
    qToLittleEndian<quint32>(40, Data.data() + 14);
    qToLittleEndian<qint32>(AWidth, Data.data() + 18);
    qToLittleEndian<qint32>(AHeight, Data.data() + 22);
    qToLittleEndian<quint16>(1, Data.data() + 26);
    qToLittleEndian<quint16>(32, Data.data() + 28);
    return Data + QByteArray(16, '\x7f');
}

class BackgroundTest : public TModelTest {};
} // namespace

TEST_F(BackgroundTest, PictureCoversTheAreaKeepingItsShape) {
    TImageGeneral Back;
    Back.SetFormat(TImageFormat::ifBMP);
    QImage Picture(400, 100, QImage::Format_ARGB32_Premultiplied);
    Picture.fill(0xFF0000FF);
    Back.SetBitmap(Picture);
    QImage Target = Canvas(1000, 400);
    {
        QPainter Painter(&Target);
        // To cover the 200 x 200 area and keep its 4:1 shape, the 400 x 100 picture becomes 800 x
        // 200, spanning x 0 to 800; hence blue at (799, 199) and grey just beyond at x 801 and at
        // y 201.
        Back.Draw(Painter, {0, 0, 200, 200}, 1, nullptr);
    }
    EXPECT_EQ(Target.pixel(799, 199), 0xFF0000FFu);
    EXPECT_EQ(Target.pixel(801, 100), 0xFF808080u);
    EXPECT_EQ(Target.pixel(100, 201), 0xFF808080u);
    bool IsRight = false;
    // The part drawn beyond the area is the 600-wide strip to its right.
    EXPECT_EQ(Back.AreaOutsideRect({0, 0, 200, 200}, IsRight), (TRectF{200, 0, 800, 200}));
    EXPECT_TRUE(IsRight);
    EXPECT_FALSE(Back.HasTransparency);
}

TEST_F(BackgroundTest, CameraShowingMoreThanTheArea) {
    // The view spans (-100, -100)-(300, 300) over a 200 x 200 area.
    const QTransform View = QTransform::fromScale(2, 2) * QTransform::fromTranslate(-100, -100);
    TImageGeneral Solid;
    Solid.SetFormat(TImageFormat::ifSolid);
    Solid.SetColor1(0xFF00FF00);
    // The canvas is the camera's picture: the view is shrunk onto its 200 x 200 pixels.
    QImage Target = Canvas(200, 200);
    {
        QPainter Painter(&Target);
        Painter.setWorldTransform(View.inverted());
        Solid.Draw(Painter, {0, 0, 200, 200}, 1, &View);
    }
    // The solid fills the whole view, not just the area: canvas pixel (2, 2) lies at page (-96,
    // -96).
    EXPECT_EQ(Target.pixel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(Target.pixel(197, 197), 0xFF00FF00u);

    TImageGeneral Picture;
    Picture.SetFormat(TImageFormat::ifBMP);
    QImage Red(200, 200, QImage::Format_ARGB32_Premultiplied);
    Red.fill(0xFFFF0000);
    Picture.SetBitmap(Red);
    Target = Canvas(200, 200);
    {
        QPainter Painter(&Target);
        Painter.setWorldTransform(View.inverted());
        Picture.Draw(Painter, {0, 0, 200, 200}, 1, &View);
    }
    // A picture leaves black outside its area; the area's page range 0 to 200 lands on canvas
    // pixels 50 to 150, so (100, 100) is red.
    EXPECT_EQ(Target.pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(Target.pixel(100, 100), 0xFFFF0000u);
}

TEST_F(BackgroundTest, Gradients) {
    TImageGeneral Linear;
    Linear.SetFormat(TImageFormat::ifLinear);
    Linear.SetColor1(0xFF000000);
    Linear.SetColor2(0xFFFFFFFF);
    Linear.Point1 = {0, 0};
    Linear.Point2 = {1, 0};
    TImageGeneral Radial;
    Radial.SetFormat(TImageFormat::ifRadial);
    Radial.SetColor1(0xFF0000FF);
    Radial.SetColor2(0xFFFF0000);
    Radial.Point1 = {0.5f, 0.5f};
    Radial.Point2 = {0.5f, 0.5f}; // inner radius equal to the outer one
    QImage Target = Canvas(200, 200);
    {
        QPainter Painter(&Target);
        Linear.Draw(Painter, {0, 0, 200, 100}, 1, nullptr);
        Radial.Draw(Painter, {0, 100, 200, 200}, 1, nullptr);
    }
    // The points are fractions of the area, so the linear gradient runs from black at x 0 to white
    // at x 200; the middle, x 100, is about half red.
    EXPECT_LT(qRed(Target.pixel(5, 50)), 15);
    EXPECT_GT(qRed(Target.pixel(195, 50)), 240);
    EXPECT_NEAR(qRed(Target.pixel(100, 50)), 128, 8);
    // Colour 2 holds out to 0.99 of the radius (50 pixels), colour 1 beyond.
    EXPECT_EQ(Target.pixel(100, 150), 0xFFFF0000u);
    EXPECT_EQ(Target.pixel(100 + 45, 150), 0xFFFF0000u);
    // This corner is about 110 pixels from the centre (100, 150), well beyond the 50-pixel radius.
    EXPECT_EQ(Target.pixel(199, 101), 0xFF0000FFu);
}

TEST_F(BackgroundTest, TransparencyIsTrackedPerFormat) {
    TImageGeneral Back;
    // Each format recomputes HasTransparency: a solid with alpha 0x80 has some, a linear gradient
    // with two opaque colours has none, and a bitmap with one zero pixel has some.
    Back.SetFormat(TImageFormat::ifSolid);
    Back.SetColor1(0x80FFFFFF);
    EXPECT_TRUE(Back.HasTransparency);
    Back.SetFormat(TImageFormat::ifLinear);
    Back.SetColor1(0xFFFFFFFF);
    Back.SetColor2(0xFF000000);
    EXPECT_FALSE(Back.HasTransparency);
    QImage Holey(4, 4, QImage::Format_ARGB32_Premultiplied);
    Holey.fill(0xFFFFFFFF);
    Holey.setPixel(1, 1, 0);
    Back.SetFormat(TImageFormat::ifBMP);
    Back.SetBitmap(Holey);
    EXPECT_TRUE(Back.HasTransparency);
    EXPECT_EQ(Back.FormatStr(), QStringLiteral("bmp"));
    // The process-wide registry holds one background at this point, with opaque white as its first
    // colour.
    EXPECT_EQ(NumBackgrounds(), 1);
    EXPECT_EQ(Backgrounds()[0].Color1(), 0xFFFFFFFFu);
}

TEST_F(BackgroundTest, SetSizeCropsOrPadsWithWhite) {
    TImageGeneral Back;
    Back.SetFormat(TImageFormat::ifJPG);
    QImage Picture(10, 10, QImage::Format_ARGB32_Premultiplied);
    Picture.fill(0xFF000000);
    Back.SetBitmap(Picture);
    // The 10 x 10 picture is padded with white to width 20 and cropped to height 5, and the stored
    // JPEG bytes are re-encoded at the new size.
    Back.SetSize(20, 5);
    EXPECT_EQ(Back.Bitmap.size(), QSize(20, 5));
    EXPECT_EQ(Back.Bitmap.pixel(5, 2), 0xFF000000u);
    EXPECT_EQ(Back.Bitmap.pixel(15, 2), 0xFFFFFFFFu);
    EXPECT_EQ(DecodeImage(Back.JPeg).size(), QSize(20, 5));

    // A picture's clear pixels stay clear, and the background still knows it has some.
    TImageGeneral Clear;
    Clear.SetFormat(TImageFormat::ifBMP);
    QImage Holed(10, 10, QImage::Format_ARGB32_Premultiplied);
    Holed.fill(0xFF000000);
    Holed.setPixel(2, 2, 0);
    Clear.SetBitmap(Holed);
    ASSERT_TRUE(Clear.HasTransparency);
    Clear.SetSize(20, 5);
    EXPECT_EQ(Clear.Bitmap.pixel(2, 2), 0u);
    EXPECT_TRUE(Clear.HasTransparency);
    // A 2 x 2 crop keeps only pixels (0, 0) to (1, 1), dropping the clear pixel at (2, 2), so the
    // flag is recomputed to false.
    Clear.SetSize(2, 2);
    EXPECT_FALSE(Clear.HasTransparency) << "the clear pixel was cropped away";
}

TEST_F(BackgroundTest, HostileImagesAreRefusedBeforeAllocating) {
    struct TCase {
        const char* Name;
        QByteArray Data;
    };
    const TCase Cases[] = {
        {"PNG claiming 100000 x 100000", PngHeader(100000, 100000)},
        {"BMP claiming 50000 x 50000", BmpHeader(50000, 50000)},
        {"corrupt data", QByteArray("\x89PNG\r\n\x1a\n garbage garbage", 25)},
        {"empty", QByteArray()},
    };
    // All four cases throw EImageError: two oversized claims, bytes that are not an image, and
    // empty input.
    for (const TCase& Case : Cases)
        EXPECT_THROW(DecodeImage(Case.Data), EImageError) << Case.Name;
    try {
        DecodeImage(PngHeader(100000, 100000));
    } catch (const EImageError& E) {
        // An oversized claim is reported with "too large" in the message.
        EXPECT_TRUE(QString::fromUtf8(E.what()).contains("too large")) << E.what();
    }
    // Within the limits a real image decodes.
    QByteArray Small;
    QBuffer Out(&Small);
    Out.open(QIODevice::WriteOnly);
    QImage(3, 2, QImage::Format_RGB32).save(&Out, "PNG");
    EXPECT_EQ(DecodeImage(Small).size(), QSize(3, 2));
    // The extra limits 2, 2 make the 3 x 2 image too big, so the same data now throws.
    EXPECT_THROW(DecodeImage(Small, 2, 2), EImageError);
}

TEST_F(BackgroundTest, LoadingFilesReportsProblems) {
    QTemporaryDir Dir;
    const QString Huge = Dir.filePath("huge.png");
    {
        QFile File(Huge);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(PngHeader(40000, 10));
    }
    QImage Bitmap;
    // A 40000-wide PNG gives WrongSize, not an exception.
    EXPECT_EQ(LoadSpriteImage(Bitmap, Huge), TPictureLoad::WrongSize);
    EXPECT_EQ(LoadSpriteImage(Bitmap, Dir.filePath("picture.jpg")),
              TPictureLoad::Unreadable); // not a sprite kind
    // These failures come back only as return codes, with no messages queued.
    EXPECT_TRUE(Messages.isEmpty());

    TImageGeneral Back;
    Back.SetFormat(TImageFormat::ifSolid);
    EXPECT_EQ(Back.LoadFromFile(Dir.filePath("missing.png")), TPictureLoad::Missing);
    // A failed load leaves the background's format as it was.
    EXPECT_EQ(Back.Format(), TImageFormat::ifSolid); // unchanged by the failed load

    const QString Photo = Dir.filePath("photo.jpeg");
    QImage(8, 6, QImage::Format_RGB32).save(Photo, "JPEG");
    EXPECT_EQ(Back.LoadFromFile(Photo), TPictureLoad::Ok);
    EXPECT_EQ(Back.Format(), TImageFormat::ifJPG);
    EXPECT_EQ(Back.Width(), 8);
    EXPECT_FALSE(Back.JPeg.isEmpty());
}

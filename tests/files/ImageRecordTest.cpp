// Image and sprite records written byte by byte from the format's tables: they
// read as documented and write back to the same bytes.

#include "files/MvxRecords.h"

#include "TestSupport.h"
#include "model/core/BinaryStream.h"
#include "model/objects/ImageGeneral.h"
#include "model/objects/SpriteUnit.h"

#include <QBuffer>
#include <QtEndian>

#include <bit>

namespace {
// Little-endian bytes, appended by hand.
class TBytes {
public:
    // Each writer returns *this so calls chain, as in TBytes().U8(2).U32(0x80112233).
    TBytes& U8(uint8_t AValue) {
        Data.append(char(AValue));
        return *this;
    }
    // Least significant byte first: 0x80112233 is appended as 33 22 11 80.
    TBytes& U32(uint32_t AValue) {
        char Raw[4];
        qToLittleEndian(AValue, Raw);
        Data.append(Raw, 4);
        return *this;
    }
    TBytes& I64(int64_t AValue) {
        char Raw[8];
        qToLittleEndian(AValue, Raw);
        Data.append(Raw, 8);
        return *this;
    }
    // Stores the float's bit pattern through U32, so 0.25f is written as its IEEE bits and not
    // converted to an integer.
    TBytes& F32(float AValue) { return U32(std::bit_cast<uint32_t>(AValue)); }
    // An embedded image: its EndOffset, absolute in the payload, then its bytes.
    TBytes& Embedded(const QByteArray& AImage) {
        // The offset counts the bytes already held, its own 8 bytes and the image, so it points
        // just past the image. With the version and format bytes held (size 2), a 100-byte image
        // gives 110.
        I64(Data.size() + 8 + AImage.size());
        Data.append(AImage);
        return *this;
    }
    QByteArray Data = QByteArray(1, char(5)); // the payload's version byte
};

// Encodes into an in-memory buffer in the named format; Embedded wraps these bytes.
QByteArray Encoded(const QImage& AImage, const char* AFormat) {
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    AImage.save(&Buffer, AFormat);
    return Buffer.data();
}

// A 3 by 2 opaque image; with ATransparent, pixel (1, 1) is made fully clear, which is why the PNG
// case expects HasTransparency and the JPEG case does not.
QImage Picture(bool ATransparent) {
    QImage Image(3, 2, QImage::Format_ARGB32);
    Image.fill(qRgba(200, 100, 50, 255));
    if (ATransparent)
        Image.setPixel(1, 1, qRgba(0, 0, 0, 0));
    return Image;
}

// Reads one record after the version byte; the stream must be used up.
template <typename TRead> void ReadAll(const QByteArray& ABytes, TRead ARead) {
    TStreamReader Reader(ABytes.constData(), ABytes.size());
    Reader.ReadUInt8();
    ARead(Reader);
    // A nonzero remainder means the loader read less than the whole record.
    EXPECT_EQ(Reader.Remaining(), 0);
}

// Writes the version byte 5 first, so the output can be compared byte for byte with TBytes data,
// which starts the same way.
template <typename TWrite> QByteArray WriteAll(TWrite AWrite) {
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter Writer(Buffer);
    Writer.WriteUInt8(5);
    AWrite(Writer);
    return Buffer.data();
}

class ImageRecordTest : public TModelTest {};
} // namespace

// Embedded formats report their own size of 3 by 2, while the generated ones take the 640 by 360
// passed to the loader. The expected transparency follows the colours: solid has alpha 0x80,
// linear has two 0xFF alphas, and radial's second colour has alpha 0x10.
TEST_F(ImageRecordTest, EveryBackgroundFormat) {
    const QByteArray Png = Encoded(Picture(true), "PNG");
    const QByteArray Jpeg = Encoded(Picture(false), "JPG");
    const struct {
        const char* Name;
        QByteArray Bytes;
        TImageFormat Format;
        int Width, Height;
        bool Transparent;
    } Cases[] = {
        {"png bitmap", TBytes().U8(0).Embedded(Png).Data, TImageFormat::ifBMP, 3, 2, true},
        {"jpeg", TBytes().U8(1).Embedded(Jpeg).Data, TImageFormat::ifJPG, 3, 2, false},
        {"solid", TBytes().U8(2).U32(0x80112233).Data, TImageFormat::ifSolid, 640, 360, true},
        {"linear", TBytes().U8(3).U32(0xFF112233).U32(0xFF445566).F32(0.25f).F32(0).F32(0.75f).F32(1).Data,
         TImageFormat::ifLinear, 640, 360, false},
        {"radial", TBytes().U8(4).U32(0xFF112233).U32(0x10445566).F32(0.5f).F32(0.5f).F32(1).F32(1).Data,
         TImageFormat::ifRadial, 640, 360, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TImageGeneral Image;
        ReadAll(C.Bytes, [&](TStreamReader& R) { LoadFromStream(Image, R, 640, 360); });
        EXPECT_EQ(Image.Format(), C.Format);
        EXPECT_EQ(Image.Width(), C.Width);
        EXPECT_EQ(Image.Height(), C.Height);
        EXPECT_EQ(Image.HasTransparency, C.Transparent);
        // Saving what was loaded must give back the input exactly, EndOffset included.
        EXPECT_EQ(WriteAll([&](TStreamWriter& W) { SaveToStream(Image, W); }), C.Bytes);
    }
}

TEST_F(ImageRecordTest, SpritesAndTheirEndOffset) {
    const QByteArray Png = Encoded(Picture(true), "PNG");
    TBytes Bytes;
    // Four U32 values after the version byte fill bytes 1 to 16, so the EndOffset written next
    // starts at byte 17.
    Bytes.U32(1).U32(0).U32(2).U32(1); // anchor (1, 0), end point (2, 1)
    Bytes.Embedded(Png);
    TSprite Sprite;
    ReadAll(Bytes.Data, [&](TStreamReader& R) { LoadFromStream(Sprite, R); });
    EXPECT_EQ(Sprite.Width(), 3);
    EXPECT_EQ(Sprite.Height(), 2);
    EXPECT_EQ(Sprite.Anchor(), (TPoint{1, 0}));
    EXPECT_EQ(Sprite.EndPt(), (TPoint{2, 1}));
    EXPECT_EQ(WriteAll([&](TStreamWriter& W) { SaveToStream(Sprite, W); }), Bytes.Data);

    // An EndOffset behind the reader or past the payload's end is damage, however far.
    for (const int64_t End : {int64_t(0), int64_t(Bytes.Data.size() + 1), INT64_MIN, INT64_MAX}) {
        QByteArray Bad = Bytes.Data;
        char Raw[8];
        qToLittleEndian(End, Raw);
        // Overwrites only the 8-byte EndOffset at byte 17, keeping the rest of the record valid.
        Bad.replace(17, 8, Raw, 8);
        TStreamReader Reader(Bad.constData(), Bad.size());
        Reader.ReadUInt8();
        TSprite Damaged;
        EXPECT_THROW(LoadFromStream(Damaged, Reader), EStreamError) << End;
    }
}

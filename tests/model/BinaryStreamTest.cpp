/*
 * Tests TStreamWriter and TStreamReader over a QBuffer: every field kind is written and then read
 * back in the same order, the byte layout is checked to be little-endian, short strings are cut at
 * 255 bytes, and Windows-1252 text converts both ways. Damaged input must throw EStreamError
 * instead of reading past the end.
 */
#include "model/core/BinaryStream.h"

#include "TestSupport.h"
#include "model/core/AnsiText.h"

#include <QBuffer>

#include <limits>

namespace {
QByteArray Bytes(std::initializer_list<int> AValues) {
    QByteArray Result;
    // Each int is cut to a char, so values like 0xFF can be written as plain numbers.
    for (const int V : AValues)
        Result.append(char(V));
    return Result;
}
} // namespace

TEST(BinaryStream, RoundTripOfEveryFieldKind) {
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    TStreamWriter Writer(Buffer);
    Writer.WriteUInt8(0xFE);
    Writer.WriteInt16(-2);
    Writer.WriteUInt16(0xBEEF);
    Writer.WriteInt32(-123456);
    Writer.WriteUInt32(0xDEADBEEF);
    Writer.WriteInt64(-5000000000LL);
    Writer.WriteSingle(1.5f);
    Writer.WriteDouble(-2.25);
    Writer.WriteBoolean(true);
    Writer.WritePointF({3.5f, -4.0f});
    Writer.WriteShortString(QStringLiteral("Caf\u00e9 \u20ac"));
    Writer.WriteWideString(QStringLiteral("\u65e5\u672c"));
    // The writer's position counts every byte written, so it equals the buffer size.
    EXPECT_EQ(Writer.Position(), Buffer.size());

    Buffer.seek(0);
    TStreamReader Reader(Buffer);
    EXPECT_EQ(Reader.ReadUInt8(), 0xFE);
    EXPECT_EQ(Reader.ReadInt16(), -2);
    EXPECT_EQ(Reader.ReadUInt16(), 0xBEEF);
    EXPECT_EQ(Reader.ReadInt32(), -123456);
    EXPECT_EQ(Reader.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(Reader.ReadInt64(), -5000000000LL);
    EXPECT_EQ(Reader.ReadSingle(), 1.5f);
    EXPECT_EQ(Reader.ReadDouble(), -2.25);
    EXPECT_TRUE(Reader.ReadBoolean());
    EXPECT_EQ(Reader.ReadPointF(), (TPointF{3.5f, -4.0f}));
    EXPECT_EQ(Reader.ReadShortString(), QStringLiteral("Caf\u00e9 \u20ac"));
    EXPECT_EQ(Reader.ReadWideString(), QStringLiteral("\u65e5\u672c"));
    // Reading each field back in its written order uses up the buffer exactly, with nothing left
    // over.
    EXPECT_EQ(Reader.Remaining(), 0);
    EXPECT_EQ(Reader.Position(), Buffer.size());
}

TEST(BinaryStream, LittleEndianLayout) {
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter Writer(Buffer);
    Writer.WriteUInt16(0x0102);
    Writer.WriteInt32(-1);
    Writer.WriteSingle(1.0f);
    // Three values make ten bytes (2 + 4 + 4) with no tags, padding or length prefixes, each
    // written least significant byte first.
    EXPECT_EQ(Buffer.data(), Bytes({0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F}));
}

TEST(BinaryStream, ShortStringsAreCutTo255Bytes) {
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter Writer(Buffer);
    Writer.WriteShortString(QString(300, 'x'));
    // A one-byte length of 255 followed by 255 bytes gives 256; an empty string then adds only its
    // length byte, for 257.
    EXPECT_EQ(Buffer.size(), 256);
    EXPECT_EQ(uint8_t(Buffer.data()[0]), 255);
    Writer.WriteShortString(QString());
    EXPECT_EQ(Buffer.size(), 257);
}

TEST(BinaryStream, Windows1252BothWays) {
    EXPECT_EQ(AnsiToString(Bytes({0x80, 0x9F, 0xE9, 0x41})), QStringLiteral("\u20ac\u0178\u00e9A"));
    // A character with no Windows-1252 byte, like the last one here, becomes '?'.
    EXPECT_EQ(StringToAnsi(QStringLiteral("\u20ac\u2122\u00ff\u4e00")), Bytes({0x80, 0x99, 0xFF, '?'}));
}

TEST(BinaryStream, DamagedInputThrowsInsteadOfReadingPastTheEnd) {
    struct TCase {
        const char* Name;
        QByteArray Data;
        std::function<void(TStreamReader&)> Read;
    };
    const TCase Cases[] = {
        {"truncated integer", Bytes({1, 2, 3}), [](TStreamReader& R) { R.ReadInt32(); }},
        {"truncated short string", Bytes({10, 'a', 'b'}), [](TStreamReader& R) { R.ReadShortString(); }},
        {"wide string longer than the data", Bytes({0x00, 0x00, 0x00, 0x40, 'a', 0}),
         [](TStreamReader& R) { R.ReadWideString(); }},
        {"negative wide string length", Bytes({0xFF, 0xFF, 0xFF, 0xFF}),
         [](TStreamReader& R) { R.ReadWideString(); }},
        {"count larger than what remains", Bytes({1, 2, 3, 4}),
         [](TStreamReader& R) { R.CheckCount(3, 2, 1000, "segment"); }},
        {"count over the model's limit", QByteArray(100, 0),
         [](TStreamReader& R) { R.CheckCount(31000, 1, 30000, "segment"); }},
        {"infinite float", Bytes({0x00, 0x00, 0x80, 0x7F}), [](TStreamReader& R) { R.ReadFiniteSingle(); }},
        {"seek past the end", Bytes({1, 2}), [](TStreamReader& R) { R.Seek(3); }},
    };
    // Each case gets its own buffer and reader, so one case's position cannot affect the next.
    for (const TCase& Case : Cases) {
        QByteArray Data = Case.Data;
        QBuffer Buffer(&Data);
        Buffer.open(QIODevice::ReadOnly);
        TStreamReader Reader(Buffer);
        EXPECT_THROW(Case.Read(Reader), EStreamError) << Case.Name;
    }
}

TEST(BinaryStream, CheckCountAcceptsWhatFits) {
    QByteArray Data(12, 0);
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    TStreamReader Reader(Buffer);
    // Three items of 4 bytes need exactly the 12 bytes there and stay under the limit of 10, so
    // the count comes back unchanged; a count of 0 is also accepted.
    EXPECT_EQ(Reader.CheckCount(3, 4, 10, "figure"), 3);
    EXPECT_EQ(Reader.CheckCount(0, 4, 10, "figure"), 0);
}

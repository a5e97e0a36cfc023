/*
 * Tests the zlib stream compression: CompressStream writes a plain zlib stream from one device to
 * another, and DecompressStream inflates from the device's current position, refusing damaged
 * input or output past a size cap with a TInflateError and an optional reason. Local helpers wrap
 * byte arrays in QBuffers, build varied but compressible data, and call zlib directly as an
 * independent reference. Output is checked by round trip, against zlib's own inflate, and against
 * the size of zlib's level 9. Messages, inherited from the fixture, must stay empty when inflation
 * fails.
 */
#include "model/core/Compression.h"

#include "TestSupport.h"
#include "model/core/ErrorLog.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <optional>
#include <zlib.h>

namespace {
bool Inflate(const QByteArray& AData, QByteArray& AResult, int64_t ALimit = DefaultInflateLimit,
             QString* AReason = nullptr) {
    // Copied because QBuffer takes a non-const QByteArray even when only reading.
    QByteArray Source = AData;
    QBuffer In(&Source);
    In.open(QIODevice::ReadOnly);
    QBuffer Out(&AResult);
    Out.open(QIODevice::WriteOnly);
    // Only TInflateError::None counts as success; every other code gives false.
    return DecompressStream(In, Out, ALimit, AReason) == TInflateError::None;
}

QByteArray Mixed(int ASize) {
    QByteArray Data(ASize, Qt::Uninitialized);
    QRandomGenerator Random(42);
    for (int I = 0; I < ASize; ++I)
        Data[I] = char(I % 7 == 0 ? Random.bounded(256) : I / 1000);
    return Data;
}

// zlib itself, not the code under test: the stream at AOffset of AData inflated.
std::optional<QByteArray> ZlibInflate(const QByteArray& AData, int AOffset = 0) {
    z_stream Z{};
    if (inflateInit(&Z) != Z_OK)
        return std::nullopt;
    // zlib's next_in is declared non-const, though inflate only reads through it.
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.constData() + AOffset));
    Z.avail_in = uInt(AData.size() - AOffset);
    QByteArray Out;
    char Block[1 << 16];
    int Result = Z_OK;
    // Inflates in 64 KiB chunks while zlib answers Z_OK; only Z_STREAM_END counts as a whole
    // stream, so truncated or damaged input gives nullopt.
    while (Result == Z_OK) {
        Z.next_out = reinterpret_cast<Bytef*>(Block);
        Z.avail_out = sizeof Block;
        Result = inflate(&Z, Z_NO_FLUSH);
        Out.append(Block, qsizetype(sizeof Block - Z.avail_out));
    }
    inflateEnd(&Z);
    return Result == Z_STREAM_END ? std::optional(Out) : std::nullopt;
}

// Compresses ABytes at level ALevel through CompressStream and returns what the output buffer
// collected.
QByteArray DeflatedAt(const QByteArray& ABytes, int ALevel) {
    QByteArray Source = ABytes;
    QBuffer In(&Source);
    In.open(QIODevice::ReadOnly);
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    CompressStream(In, Out, ALevel);
    return Out.data();
}

class CompressionTest : public TModelTest {};
} // namespace

// Every stored animation and figure type, its payload deflated again as a save
// does, inflates with zlib itself to the very payload, and is at most 1 % larger
// than zlib's own level 9.
TEST_F(CompressionTest, EveryStoredFileDeflatedAgainInflatesWithZlibToItsPayload) {
    int Files = 0;
    // Scans sample files below three folders of the source tree, recursing into subfolders; a file
    // that inflates neither whole nor after its first byte is skipped.
    for (const char* Folder : {"/data/figures", "/fuzz/corpus", "/tests"}) {
        QDirIterator It(QStringLiteral(MOVRA_SOURCE_DIR) + QLatin1String(Folder), {"*.mvx", "*.stk"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (It.hasNext()) {
            const QString Path = It.next();
            SCOPED_TRACE(Path.toStdString());
            QFile File(Path);
            ASSERT_TRUE(File.open(QIODevice::ReadOnly));
            const QByteArray Stored = File.readAll();
            // An animation is one zlib stream; a figure type has a letter before it, or none at all when old.
            std::optional<QByteArray> Payload = ZlibInflate(Stored);
            if (!Payload && Stored.size() > 1)
                Payload = ZlibInflate(Stored, 1);
            if (!Payload)
                continue;
            ++Files;
            const QByteArray Packed = DeflatedAt(*Payload, 9);
            EXPECT_EQ(ZlibInflate(Packed), Payload);
            // compressBound gives compress2 enough room; on return ZlibSize holds the length it
            // really produced.
            uLongf ZlibSize = compressBound(uLong(Payload->size()));
            QByteArray Zlib(qsizetype(ZlibSize), Qt::Uninitialized);
            ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(Zlib.data()), &ZlibSize,
                                reinterpret_cast<const Bytef*>(Payload->constData()), uLong(Payload->size()),
                                9),
                      Z_OK);
            EXPECT_LE(Packed.size(), ZlibSize * 1.01 + 16);
        }
    }
    // Guards against a scan that silently finds nothing: at least ten files must have been
    // checked.
    EXPECT_GE(Files, 10);
}

// Past the size deflated whole, the rest goes through zlib's stream: one stream
// all the same, which inflates whole.
TEST_F(CompressionTest, APayloadTooLongToDeflateWholeRoundTrips) {
    // Just over 65 MiB, three bytes past a round size.
    const QByteArray Data = Mixed(65 * 1024 * 1024 + 3);
    const QByteArray Packed = DeflatedAt(Data, 1);
    QByteArray Unpacked;
    ASSERT_TRUE(Inflate(Packed, Unpacked));
    EXPECT_TRUE(Unpacked == Data);
    EXPECT_TRUE(ZlibInflate(Packed) == Data);
}

TEST_F(CompressionTest, RoundTripAcrossSeveralBlocks) {
    const QByteArray Data = Mixed(3 * 1024 * 1024 + 17);
    const QByteArray Packed = Deflated(Data);
    EXPECT_EQ(uchar(Packed[0]), 0x78); // a zlib header, no length prefix
    QByteArray Unpacked;
    ASSERT_TRUE(Inflate(Packed, Unpacked));
    EXPECT_EQ(Unpacked, Data);
    // A good round trip shows no error message.
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(CompressionTest, EmptyInputRoundTrips) {
    QByteArray Unpacked;
    ASSERT_TRUE(Inflate(Deflated({}), Unpacked));
    EXPECT_TRUE(Unpacked.isEmpty());
}

TEST_F(CompressionTest, InflatesFromTheCurrentPositionAndAppends) {
    // The three header bytes are skipped by seek and Append keeps the existing text, so the result
    // proves inflation starts at the device's position and writes after what is there.
    QByteArray Source = QByteArray("HDR") + Deflated("payload");
    QBuffer In(&Source);
    In.open(QIODevice::ReadOnly);
    In.seek(3);
    QByteArray Result("existing:");
    QBuffer Out(&Result);
    Out.open(QIODevice::WriteOnly | QIODevice::Append);
    ASSERT_EQ(DecompressStream(In, Out), TInflateError::None);
    EXPECT_EQ(Result, QByteArray("existing:payload"));
}

TEST_F(CompressionTest, DamagedStreamsAreRefusedWithAReasonAndNoMessage) {
    const QByteArray Good = Deflated(Mixed(200000));
    QByteArray Flipped = Good;
    // XOR over 50 bytes near the start damages the stream while keeping its length.
    for (int I = 10; I < 60; ++I)
        Flipped[I] = char(Flipped[I] ^ 0x5A);
    struct TCase {
        const char* Name;
        QByteArray Data;
    };
    const TCase Cases[] = {{"truncated", Good.left(Good.size() / 2)},
                           {"corrupt", Flipped},
                           {"not zlib at all", QByteArray("plain text, not compressed")},
                           {"empty", QByteArray()}};
    for (const TCase& Case : Cases) {
        QByteArray Result;
        QString Reason;
        EXPECT_FALSE(Inflate(Case.Data, Result, DefaultInflateLimit, &Reason)) << Case.Name;
        EXPECT_FALSE(Reason.isEmpty()) << Case.Name;
    }
    // Damage is reported only through the result and the reason: no message is shown and
    // ErrorReported stays false.
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

TEST_F(CompressionTest, InflationPastTheCapIsRefusedEarly) {
    // 64 MiB of zeros packs into about 64 KiB: a small file that would grow far past the cap.
    const QByteArray Bomb = Deflated(QByteArray(64 * 1024 * 1024, 0));
    ASSERT_LT(Bomb.size(), 100 * 1024);
    QByteArray Result;
    // With a 1 MiB cap inflation fails, and the output has not grown past the cap, so the full 64
    // MiB is never produced.
    EXPECT_FALSE(Inflate(Bomb, Result, 1024 * 1024));
    EXPECT_LE(Result.size(), 1024 * 1024);
}

TEST_F(CompressionTest, ACompressionThatCannotWriteThrows) {
    QByteArray Data = Mixed(100000);
    QBuffer In(&Data);
    In.open(QIODevice::ReadOnly);
    QBuffer Closed; // never opened: every write fails
    // Writes to an unopened QBuffer fail, and CompressStream must throw std::runtime_error rather
    // than return.
    EXPECT_THROW(CompressStream(In, Closed, 9), std::runtime_error);
}

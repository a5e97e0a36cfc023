#include "model/core/Compression.h"

#include "TestSupport.h"
#include "model/core/ErrorLog.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <zlib.h>

namespace {
bool Inflate(const QByteArray& AData, QByteArray& AResult, int64_t ALimit = DefaultInflateLimit,
             QString* AReason = nullptr) {
    QByteArray Source = AData;
    QBuffer In(&Source);
    In.open(QIODevice::ReadOnly);
    QBuffer Out(&AResult);
    Out.open(QIODevice::WriteOnly);
    return DecompressStream(In, Out, ALimit, AReason) == TInflateError::None;
}

QByteArray Mixed(int ASize) {
    QByteArray Data(ASize, Qt::Uninitialized);
    QRandomGenerator Random(42);
    for (int I = 0; I < ASize; ++I)
        Data[I] = char(I % 7 == 0 ? Random.bounded(256) : I / 1000);
    return Data;
}

class CompressionTest : public TModelTest {};
} // namespace

TEST_F(CompressionTest, RoundTripAcrossSeveralBlocks) {
    const QByteArray Data = Mixed(3 * 1024 * 1024 + 17);
    const QByteArray Packed = Deflated(Data);
    EXPECT_EQ(uchar(Packed[0]), 0x78); // a zlib header, no length prefix
    QByteArray Unpacked;
    ASSERT_TRUE(Inflate(Packed, Unpacked));
    EXPECT_EQ(Unpacked, Data);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(CompressionTest, EmptyInputRoundTrips) {
    QByteArray Unpacked;
    ASSERT_TRUE(Inflate(Deflated({}), Unpacked));
    EXPECT_TRUE(Unpacked.isEmpty());
}

TEST_F(CompressionTest, InflatesFromTheCurrentPositionAndAppends) {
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
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

TEST_F(CompressionTest, InflationPastTheCapIsRefusedEarly) {
    // 64 MiB of zeros packs into about 64 KiB: a small file that would grow far past the cap.
    const QByteArray Bomb = Deflated(QByteArray(64 * 1024 * 1024, 0));
    ASSERT_LT(Bomb.size(), 100 * 1024);
    QByteArray Result;
    EXPECT_FALSE(Inflate(Bomb, Result, 1024 * 1024));
    EXPECT_LE(Result.size(), 1024 * 1024);
}

TEST_F(CompressionTest, ACompressionThatCannotWriteThrows) {
    QByteArray Data = Mixed(100000);
    QBuffer In(&Data);
    In.open(QIODevice::ReadOnly);
    QBuffer Closed; // never opened: every write fails
    EXPECT_THROW(CompressStream(In, Closed, 9), std::runtime_error);
}

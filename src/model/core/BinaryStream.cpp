/*
 * Implements the stream reader and writer. Every typed read or write goes through ReadRaw or
 * WriteRaw, which either works on an in-memory span or calls the QIODevice, and then advances
 * FPosition by the count, so Position reports an absolute offset. Multi-byte values are built from
 * little-endian byte arrays with Qt's endian helpers, and floats are reinterpreted bit for bit
 * from the same integers. Counts taken from a file pass through CheckCount, which weighs them
 * against Remaining before ReadBytes or ReadWideString allocate anything. Seek and Skip keep
 * FPosition in step with the device; a sequential device can only skip by reading.
 */
#include "model/core/BinaryStream.h"

#include "model/core/AnsiText.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

// A device opened part-way keeps its current offset as the starting position, so Position still
// matches offsets in the file; a sequential device has no position and counts from 0.
TStreamReader::TStreamReader(QIODevice& ADevice)
    : FDevice(&ADevice), FPosition(ADevice.isSequential() ? 0 : ADevice.pos()) {}

// A negative size counts as empty, so FSize - FPosition never goes negative.
TStreamReader::TStreamReader(const char* AData, int64_t ASize)
    : FData(AData), FSize(std::max<int64_t>(ASize, 0)) {}

void TStreamReader::ReadRaw(void* ATarget, int64_t ACount) {
    if (FData) {
        // Comparing against FSize - FPosition rather than adding ACount to FPosition keeps a huge
        // count from overflowing.
        if (ACount < 0 || ACount > FSize - FPosition)
            throw EStreamError("Unexpected end of file");
        std::memcpy(ATarget, FData + FPosition, std::size_t(ACount));
    } else if (ACount < 0 || FDevice->read(static_cast<char*>(ATarget), ACount) != ACount) {
        throw EStreamError("Unexpected end of file");
    }
    // FPosition moves only once the whole count has arrived.
    FPosition += ACount;
}

uint8_t TStreamReader::ReadUInt8() {
    uint8_t Value;
    ReadRaw(&Value, 1);
    return Value;
}

int8_t TStreamReader::ReadInt8() {
    return int8_t(ReadUInt8());
}

uint16_t TStreamReader::ReadUInt16() {
    uchar Bytes[2];
    ReadRaw(Bytes, 2);
    // Bytes 0x34 0x12 give 0x1234.
    return qFromLittleEndian<quint16>(Bytes);
}

int16_t TStreamReader::ReadInt16() {
    // The 16 bits are taken as two's complement, so 0xFFFF becomes -1.
    return int16_t(ReadUInt16());
}

uint32_t TStreamReader::ReadUInt32() {
    uchar Bytes[4];
    ReadRaw(Bytes, 4);
    return qFromLittleEndian<quint32>(Bytes);
}

int32_t TStreamReader::ReadInt32() {
    return int32_t(ReadUInt32());
}

int64_t TStreamReader::ReadInt64() {
    uchar Bytes[8];
    ReadRaw(Bytes, 8);
    return qFromLittleEndian<qint64>(Bytes);
}

float TStreamReader::ReadSingle() {
    // bit_cast keeps the exact IEEE bits, NaN included; ReadFiniteSingle refuses those afterwards.
    return std::bit_cast<float>(ReadUInt32());
}

double TStreamReader::ReadDouble() {
    return std::bit_cast<double>(uint64_t(ReadInt64()));
}

float TStreamReader::ReadFiniteSingle() {
    const float Value = ReadSingle();
    if (!std::isfinite(Value))
        throw EStreamError("Invalid number in file");
    return Value;
}

double TStreamReader::ReadFiniteDouble() {
    const double Value = ReadDouble();
    if (!std::isfinite(Value))
        throw EStreamError("Invalid number in file");
    return Value;
}

bool TStreamReader::ReadBoolean() {
    return ReadUInt8() != 0;
}

TPointF TStreamReader::ReadPointF() {
    // X is read in its own statement, which fixes the file order as X then Y.
    const float X = ReadSingle();
    return {X, ReadSingle()};
}

TPointF TStreamReader::ReadFinitePointF() {
    const float X = ReadFiniteSingle();
    return {X, ReadFiniteSingle()};
}

TPoint TStreamReader::ReadPoint() {
    const int32_t X = ReadInt32();
    return {X, ReadInt32()};
}

QString TStreamReader::ReadShortString() {
    // The length byte caps the text at 255 bytes.
    const uint8_t Length = ReadUInt8();
    return AnsiToString(ReadBytes(Length));
}

QString TStreamReader::ReadWideString(int32_t AMaxChars) {
    // Item size 2: a count of 1000 needs 2000 bytes remaining, or it throws before the string is
    // allocated.
    const int64_t Count = CheckCount(ReadInt32(), 2, AMaxChars, "text");
    QString Text(Count, Qt::Uninitialized);
    for (int64_t I = 0; I < Count; ++I)
        Text[I] = QChar(ReadUInt16());
    return Text;
}

QByteArray TStreamReader::ReadBytes(int64_t ACount) {
    // At most INT32_MAX bytes, and all of them must still remain.
    CheckCount(ACount, 1, INT32_MAX, "data block");
    QByteArray Bytes(ACount, Qt::Uninitialized);
    ReadRaw(Bytes.data(), ACount);
    return Bytes;
}

QByteArray TStreamReader::ReadBytesTo(int64_t AEnd) {
    // Compared before subtracting: an end offset from a file may be anything.
    if (AEnd < FPosition || AEnd - FPosition > Remaining())
        throw EStreamError("Invalid block end in file");
    // The difference now lies between 0 and Remaining, so only ReadBytes' INT32_MAX limit can
    // still refuse it.
    return ReadBytes(AEnd - FPosition);
}

int64_t TStreamReader::Remaining() const {
    if (FData)
        return FSize - FPosition;
    // Only what has already arrived is counted, so a larger count is rejected even if more data
    // would follow.
    if (FDevice->isSequential())
        return FDevice->bytesAvailable();
    // Uses the device's own position, which for a random-access device matches FPosition.
    return FDevice->size() - FDevice->pos();
}

void TStreamReader::Seek(int64_t APosition) {
    if (FData) {
        if (APosition < 0 || APosition > FSize)
            throw EStreamError("Invalid position in file");
    } else if (FDevice->isSequential() || APosition < 0 || APosition > FDevice->size() ||
               !FDevice->seek(APosition)) {
        throw EStreamError("Invalid position in file");
    }
    FPosition = APosition;
}

void TStreamReader::Skip(int64_t ACount) {
    // A negative count is refused, and the limit of INT64_MAX leaves the remaining-bytes check as
    // the real bound.
    CheckCount(ACount, 1, INT64_MAX, "skipped block");
    if (!FData && FDevice->isSequential()) {
        // A sequential device can only skip by reading and discarding, and that read allocates the
        // whole block.
        ReadBytes(ACount);
        return;
    }
    // Cannot overflow, because CheckCount has bounded ACount by Remaining.
    Seek(FPosition + ACount);
}

int64_t TStreamReader::CheckCount(int64_t ACount, int64_t AItemSize, int64_t ALimit,
                                  const char* AWhat) const {
    // Rejects negatives and anything above ALimit before any division.
    if (ACount < 0 || ACount > ALimit)
        throw EStreamError(std::string("Invalid ") + AWhat + " count in file");
    // Dividing Remaining avoids multiplying ACount * AItemSize, which could overflow. For example,
    // 3 items of 4 bytes with 10 bytes left: 10/4 = 2 and 3 > 2, so it throws. An item size of 0
    // skips this check.
    if (AItemSize > 0 && ACount > Remaining() / AItemSize)
        throw EStreamError(std::string("Unexpected end of file reading ") + AWhat);
    return ACount;
}

TStreamWriter::TStreamWriter(QIODevice& ADevice)
    : FDevice(&ADevice), FPosition(ADevice.isSequential() ? 0 : ADevice.pos()) {}

// Position starts at the array's current size, so offsets count the bytes already in it.
TStreamWriter::TStreamWriter(QByteArray& ATarget) : FTarget(&ATarget), FPosition(ATarget.size()) {}

void TStreamWriter::WriteRaw(const void* ASource, int64_t ACount) {
    if (FTarget)
        FTarget->append(static_cast<const char*>(ASource), qsizetype(ACount));
    else if (FDevice->write(static_cast<const char*>(ASource), ACount) != ACount)
        throw EStreamError("Could not write to file: " + FDevice->errorString().toStdString());
    FPosition += ACount;
}

void TStreamWriter::WriteUInt8(uint8_t AValue) {
    WriteRaw(&AValue, 1);
}

void TStreamWriter::WriteInt8(int8_t AValue) {
    WriteUInt8(uint8_t(AValue));
}

void TStreamWriter::WriteUInt16(uint16_t AValue) {
    uchar Bytes[2];
    qToLittleEndian<quint16>(AValue, Bytes);
    WriteRaw(Bytes, 2);
}

void TStreamWriter::WriteInt16(int16_t AValue) {
    WriteUInt16(uint16_t(AValue));
}

void TStreamWriter::WriteUInt32(uint32_t AValue) {
    uchar Bytes[4];
    qToLittleEndian<quint32>(AValue, Bytes);
    WriteRaw(Bytes, 4);
}

void TStreamWriter::WriteInt32(int32_t AValue) {
    WriteUInt32(uint32_t(AValue));
}

void TStreamWriter::WriteInt64(int64_t AValue) {
    uchar Bytes[8];
    qToLittleEndian<qint64>(AValue, Bytes);
    WriteRaw(Bytes, 8);
}

void TStreamWriter::WriteSingle(float AValue) {
    // The float's bits are written unchanged, through WriteUInt32.
    WriteUInt32(std::bit_cast<uint32_t>(AValue));
}

void TStreamWriter::WriteDouble(double AValue) {
    WriteInt64(std::bit_cast<int64_t>(AValue));
}

void TStreamWriter::WriteBoolean(bool AValue) {
    WriteUInt8(AValue ? 1 : 0);
}

void TStreamWriter::WritePointF(TPointF AValue) {
    WriteSingle(AValue.X);
    WriteSingle(AValue.Y);
}

void TStreamWriter::WritePoint(TPoint AValue) {
    WriteInt32(AValue.X);
    WriteInt32(AValue.Y);
}

void TStreamWriter::WriteShortString(const QString& AText) {
    // StringToAnsi yields one byte per UTF-16 unit, so the cut to 255 keeps the size within the
    // uint8 length.
    const QByteArray Bytes = StringToAnsi(AText).left(255);
    WriteUInt8(uint8_t(Bytes.size()));
    WriteBytes(Bytes);
}

void TStreamWriter::WriteWideString(const QString& AText) {
    // The count is in UTF-16 code units, so a surrogate pair counts twice, as ReadWideString
    // expects.
    WriteInt32(int32_t(AText.size()));
    for (const QChar C : AText)
        WriteUInt16(C.unicode());
}

void TStreamWriter::WriteBytes(const QByteArray& ABytes) {
    // An empty array writes nothing and leaves Position unchanged.
    if (!ABytes.isEmpty())
        WriteRaw(ABytes.constData(), ABytes.size());
}

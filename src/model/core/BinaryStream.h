#pragma once

// Little-endian readers and writers over a QIODevice, shared by every file format.
// A short read or a failed write throws EStreamError; counts read from a file are
// checked against the bytes that remain before anything is allocated for them.

#include "model/core/GlobalTypes.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

class QIODevice;

class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TStreamReader {
public:
    explicit TStreamReader(QIODevice& ADevice);
    // Reads straight from memory (a mapped file, a byte array that outlives the reader).
    TStreamReader(const char* AData, int64_t ASize);

    uint8_t ReadUInt8();
    int8_t ReadInt8();
    uint16_t ReadUInt16();
    int16_t ReadInt16();
    uint32_t ReadUInt32();
    int32_t ReadInt32();
    int64_t ReadInt64();
    float ReadSingle();
    double ReadDouble();
    // A finite single or double; NaN and infinity are refused as damage.
    float ReadFiniteSingle();
    double ReadFiniteDouble();
    bool ReadBoolean();
    TPointF ReadPointF();
    TPointF ReadFinitePointF();
    TPoint ReadPoint();
    // One length byte and that many Windows-1252 bytes.
    QString ReadShortString();
    // An Int32 count of UTF-16LE code units, at most AMaxChars of them.
    QString ReadWideString(int32_t AMaxChars = 1 << 20);
    QByteArray ReadBytes(int64_t ACount);
    // The bytes from here up to the absolute offset AEnd, which must lie within what remains.
    QByteArray ReadBytesTo(int64_t AEnd);

    // Offset from the start of the device, as the absolute offsets in the files count it.
    int64_t Position() const { return FPosition; }
    // Bytes left to read; for a sequential device, those already available.
    int64_t Remaining() const;
    void Seek(int64_t APosition);
    void Skip(int64_t ACount);

    // Throws unless 0 <= ACount <= ALimit and ACount items of at least AItemSize
    // bytes each can still be read. Returns the count for convenience.
    int64_t CheckCount(int64_t ACount, int64_t AItemSize, int64_t ALimit, const char* AWhat) const;

private:
    void ReadRaw(void* ATarget, int64_t ACount);
    QIODevice* FDevice = nullptr;
    const char* FData = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

class TStreamWriter {
public:
    explicit TStreamWriter(QIODevice& ADevice);
    // Appends to ATarget directly, without a device's cost for every value.
    explicit TStreamWriter(QByteArray& ATarget);

    void WriteUInt8(uint8_t AValue);
    void WriteInt8(int8_t AValue);
    void WriteUInt16(uint16_t AValue);
    void WriteInt16(int16_t AValue);
    void WriteUInt32(uint32_t AValue);
    void WriteInt32(int32_t AValue);
    void WriteInt64(int64_t AValue);
    void WriteSingle(float AValue);
    void WriteDouble(double AValue);
    void WriteBoolean(bool AValue);
    void WritePointF(TPointF AValue);
    void WritePoint(TPoint AValue);
    // Cut to 255 bytes; an empty text writes the length byte alone.
    void WriteShortString(const QString& AText);
    void WriteWideString(const QString& AText);
    void WriteBytes(const QByteArray& ABytes);

    int64_t Position() const { return FPosition; }

private:
    void WriteRaw(const void* ASource, int64_t ACount);
    QIODevice* FDevice = nullptr;
    QByteArray* FTarget = nullptr;
    int64_t FPosition = 0;
};

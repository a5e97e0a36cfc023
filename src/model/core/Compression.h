#pragma once

// Whole-stream zlib (RFC 1950) compression. A payload of moderate size is
// deflated and inflated whole with libdeflate; a larger one goes through zlib
// in blocks, so that neither side needs the whole stream in memory.

#include <QIODevice>

#include <cstddef>
#include <cstdint>
#include <memory>

// Inflated data beyond this is refused, so a small damaged or hostile file cannot
// grow into gigabytes of memory or disk.
inline constexpr int64_t DefaultInflateLimit = int64_t(1) << 30;

// Deflates the whole source, from its start, onto the destination at its current
// position. Throws std::runtime_error on failure, leaving the destination partly written.
void CompressStream(QIODevice& ASource, QIODevice& ADest, int ALevel);

// A write-only device that deflates what is written to it onto ADest: whole, at
// Finish(), while it is up to 64 MB, and otherwise a block at a time, so that a
// long payload never has to be held whole. Finish() ends the
// stream and throws std::runtime_error if anything could not be written. Writing
// more than ALimit bytes in all fails, so that nothing is made that could not be
// inflated again.
class TDeflateDevice : public QIODevice {
public:
    TDeflateDevice(QIODevice& ADest, int ALevel, int64_t ALimit = DefaultInflateLimit);
    ~TDeflateDevice() override;

    void Finish();
    // More than the limit was written.
    bool OverLimit() const;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* AData, qint64 ACount) override;

private:
    struct TState;
    void Deflate(int AFlush);
    // The payload outgrew the whole buffer: zlib's stream takes it from here.
    void StartStream();
    QIODevice& FDest;
    std::unique_ptr<TState> FState;
};

// How a whole deflated buffer is wrapped: as a zlib stream, or as a gzip file.
enum class TDeflateWrap { Zlib, Gzip };

// One buffer deflated whole, at ALevel (zlib's scale), and a zlib stream
// inflated back into exactly ASize bytes at AOut; false when the data is damaged
// or does not fill it. For data held a moment, such as frames kept between
// passes, and for small files written whole. Throws std::runtime_error on failure.
QByteArray DeflateWhole(const char* AData, std::size_t ASize, int ALevel,
                        TDeflateWrap AWrap = TDeflateWrap::Zlib);
bool InflateWholeInto(const QByteArray& APacked, char* AOut, std::size_t ASize);

enum class TInflateError { None, Corrupt, EndsEarly, TooLarge, CannotWrite };

// Inflates from the source's current position to its end, appending to the
// destination. Answers None, or what went wrong (more than ALimit inflated bytes
// is TooLarge) with the reason in AReason; bytes already written stay. Nothing
// is shown.
// WholeFirst tries InflateWhole first; InBlocks goes straight to zlib's stream,
// for a caller that has already tried.
enum class TInflateWay { WholeFirst, InBlocks };

TInflateError DecompressStream(QIODevice& ASource, QIODevice& ADest, int64_t ALimit = DefaultInflateLimit,
                               QString* AReason = nullptr, TInflateWay AWay = TInflateWay::WholeFirst);

// Memory for an inflated payload, mapped straight from the system in huge pages
// where it allows: pages are only taken as they are filled, and filling them
// costs few page faults. Move-only.
class TPayloadBuffer {
public:
    TPayloadBuffer() = default;
    // Room for up to ACapacity bytes; throws std::bad_alloc.
    explicit TPayloadBuffer(std::size_t ACapacity);
    ~TPayloadBuffer();
    TPayloadBuffer(TPayloadBuffer&& AOther) noexcept;
    TPayloadBuffer& operator=(TPayloadBuffer&& AOther) noexcept;

    char* Data() { return FData; }
    const char* Data() const { return FData; }
    std::size_t Capacity() const { return FCapacity; }
    // How much of it holds the payload.
    std::size_t Size() const { return FSize; }
    void SetSize(std::size_t ASize) { FSize = ASize; }

private:
    void Release();
    char* FData = nullptr;
    std::size_t FCapacity = 0;
    std::size_t FSize = 0;
    void* FMapping = nullptr;
    std::size_t FMapped = 0;
};

// Inflates the rest of ASource in one go into AOut, with libdeflate, when the
// source is a file or buffer of moderate size and the payload fits in 256 MB and
// ALimit. False, with the source where it was, otherwise: damaged data among
// them, which DecompressStream then tells apart.
bool InflateWhole(QIODevice& ASource, TPayloadBuffer& AOut, int64_t ALimit = DefaultInflateLimit);

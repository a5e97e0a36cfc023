#pragma once

// Whole-stream zlib (RFC 1950) compression, read and written in blocks so that
// neither side needs the whole stream in memory.

#include <QIODevice>

#include <cstdint>
#include <memory>

// Inflated data beyond this is refused, so a small damaged or hostile file cannot
// grow into gigabytes of memory or disk.
inline constexpr int64_t DefaultInflateLimit = int64_t(1) << 30;

// Deflates the whole source, from its start, onto the destination at its current
// position. Throws std::runtime_error on failure, leaving the destination partly written.
void CompressStream(QIODevice& ASource, QIODevice& ADest, int ALevel);

// A write-only device that deflates what is written to it onto ADest, a block at
// a time, so that a long payload never has to be held whole. Finish() ends the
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
    QIODevice& FDest;
    std::unique_ptr<TState> FState;
};

enum class TInflateError { None, Corrupt, EndsEarly, TooLarge, CannotWrite };

// Inflates from the source's current position to its end, appending to the
// destination. Answers None, or what went wrong (more than ALimit inflated bytes
// is TooLarge) with the reason in AReason; bytes already written stay. Nothing
// is shown.
TInflateError DecompressStream(QIODevice& ASource, QIODevice& ADest, int64_t ALimit = DefaultInflateLimit,
                               QString* AReason = nullptr);

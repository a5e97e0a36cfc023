/*
 * Deflate compression and inflation in the zlib format, choosing between libdeflate, which works
 * on whole buffers, and zlib's streaming interface. TDeflateDevice is a write-only QIODevice that
 * gathers the bytes written while their running total stays within WholeDeflateLimit and
 * compresses them in one call on Finish. Past that limit, StartStream hands the gathered bytes to
 * a zlib stream, and later writes are deflated a block at a time. For reading, DecompressStream
 * first tries InflateWhole, which inflates a seekable source into a TPayloadBuffer of anonymous
 * mapped memory and rewinds on any failure; otherwise Inflate's block loop runs and sorts errors
 * into TInflateError kinds. Failures travel as EZlibError carrying that kind; CompressStream and
 * DeflateWhole throw them, while DecompressStream turns them into its return value.
 */
#include "model/core/Compression.h"

#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>
#include <QScopeGuard>

#include <algorithm>
#include <libdeflate.h>
#include <stdexcept>
#include <vector>
#include <zlib.h>

#include <sys/mman.h>

namespace {
// 1 MiB: the input chunk for streamed deflate, its output buffer, and the size of CompressStream's
// reads.
constexpr int DeflateBlock = 1 << 20;
constexpr int InflateBlock = 1 << 16;
// Up to this much is deflated whole by libdeflate, several times faster than
// zlib's stream; a longer payload goes on through zlib, so memory stays bounded.
constexpr int64_t WholeDeflateLimit = int64_t(64) << 20;
// A compressed stream up to this size is inflated whole in memory, into a buffer
// of at most WholeInflateLimit; anything larger, or anything libdeflate refuses,
// goes through zlib's stream, which also tells how the data is damaged.
constexpr int64_t WholeInflateSource = int64_t(32) << 20;
constexpr int64_t WholeInflateLimit = int64_t(256) << 20;

// libdeflate's levels are not zlib's: its 7 writes within 1 % of zlib's 9 in a
// fifth of the time, and its 6 smaller than zlib's 6, faster.
int LibdeflateLevel(int AZlibLevel) {
    // zlib's default of -1 becomes 6, and levels above 7 are capped, so 9 becomes 7.
    return AZlibLevel < 0 ? 6 : std::min(AZlibLevel, 7);
}

struct TCompressorFree {
    void operator()(libdeflate_compressor* AC) const { libdeflate_free_compressor(AC); }
};
struct TDecompressorFree {
    void operator()(libdeflate_decompressor* AD) const { libdeflate_free_decompressor(AD); }
};

class EZlibError : public std::runtime_error {
public:
    // An error without a kind is reported as corrupt data.
    EZlibError(const std::string& AWhat, TInflateError AKind = TInflateError::Corrupt)
        : std::runtime_error(AWhat), Kind(AKind) {}
    TInflateError Kind;
};

// Owns one z_stream for the duration of a compression or decompression.
class TZStream {
public:
    enum class TMode { Deflate, Inflate };

    TZStream(TMode AMode, int ALevel = Z_DEFAULT_COMPRESSION) : FMode(AMode) {
        // The value-initialised z_stream has null zalloc, zfree and opaque, so zlib uses its own
        // allocator.
        const int Result = AMode == TMode::Deflate ? deflateInit(&Stream, ALevel) : inflateInit(&Stream);
        if (Result != Z_OK)
            throw EZlibError("zlib initialisation failed");
    }
    ~TZStream() {
        if (FMode == TMode::Deflate)
            deflateEnd(&Stream);
        else
            inflateEnd(&Stream);
    }
    // A copy would end the same zlib stream twice.
    TZStream(const TZStream&) = delete;
    TZStream& operator=(const TZStream&) = delete;

    z_stream Stream{};

private:
    TMode FMode;
};

void WriteAll(QIODevice& ADest, const char* AData, int64_t ACount) {
    // A zero count writes nothing; a short write is reported as CannotWrite.
    if (ACount > 0 && ADest.write(AData, ACount) != ACount)
        throw EZlibError("Could not write: " + ADest.errorString().toStdString(), TInflateError::CannotWrite);
}

void Inflate(QIODevice& ASource, QIODevice& ADest, int64_t ALimit) {
    TZStream Z(TZStream::TMode::Inflate);
    std::vector<char> In(InflateBlock), Out(InflateBlock);
    int64_t Total = 0;
    int Result = Z_OK;
    while (Result != Z_STREAM_END) {
        // Reads full blocks, so after Z_STREAM_END the source may have been read past the end of
        // the compressed data. A read of 0 or -1 before the end means EndsEarly.
        const qint64 Got = ASource.read(In.data(), InflateBlock);
        if (Got <= 0)
            throw EZlibError("Compressed data ends early", TInflateError::EndsEarly);
        Z.Stream.next_in = reinterpret_cast<Bytef*>(In.data());
        Z.Stream.avail_in = uInt(Got);
        do {
            Z.Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
            Z.Stream.avail_out = uInt(Out.size());
            Result = inflate(&Z.Stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress was possible with this input; the loop continues
            // with the next block.
            if (Result != Z_OK && Result != Z_STREAM_END && Result != Z_BUF_ERROR)
                throw EZlibError("Compressed data is corrupt");
            const int64_t Produced = int64_t(Out.size()) - Z.Stream.avail_out;
            Total += Produced;
            // The limit is checked before writing. With ALimit 100000 and two full 65536-byte
            // outputs, the total reaches 131072 and the call throws before the second block is
            // written.
            if (Total > ALimit)
                throw EZlibError("Compressed data inflates beyond the allowed size", TInflateError::TooLarge);
            WriteAll(ADest, Out.data(), Produced);
        } while (Z.Stream.avail_out == 0 && Result != Z_STREAM_END);
    }
}
} // namespace

struct TDeflateDevice::TState {
    explicit TState(int ALevel) : Level(ALevel) {}
    int Level;
    // What was written while it may still be deflated whole.
    std::vector<char> Whole;
    // Once the payload outgrew the whole buffer: zlib's stream, a block at a time.
    std::unique_ptr<TZStream> Z;
    std::vector<char> In;
    std::vector<char> Out;
    // After the first failure, every later write returns -1 and Finish throws.
    bool Failed = false;
    int64_t Total = 0;
    int64_t Limit = 0;
};

TDeflateDevice::TDeflateDevice(QIODevice& ADest, int ALevel, int64_t ALimit)
    : FDest(ADest), FState(std::make_unique<TState>(ALevel)) {
    FState->Limit = ALimit;
    // QIODevice::write accepts data only once the device is open.
    open(QIODevice::WriteOnly);
}

TDeflateDevice::~TDeflateDevice() = default;

void TDeflateDevice::Deflate(int AFlush) {
    // Needs the stream that StartStream created.
    z_stream& S = FState->Z->Stream;
    S.next_in = reinterpret_cast<Bytef*>(FState->In.data());
    S.avail_in = uInt(FState->In.size());
    do {
        S.next_out = reinterpret_cast<Bytef*>(FState->Out.data());
        S.avail_out = uInt(FState->Out.size());
        // Only Z_STREAM_ERROR is fatal; Z_BUF_ERROR just means no progress was made.
        if (deflate(&S, AFlush) == Z_STREAM_ERROR)
            throw EZlibError("Compression failed");
        WriteAll(FDest, FState->Out.data(), int64_t(FState->Out.size()) - S.avail_out);
    } while (S.avail_out == 0);
    // Once deflate leaves room in Out it has taken all of In, so In can be emptied.
    FState->In.clear();
}

qint64 TDeflateDevice::writeData(const char* AData, qint64 ACount) {
    if (FState->Failed)
        return -1;
    try {
        // Total is counted before the limit check, so OverLimit also reports a write that was
        // refused.
        FState->Total += ACount;
        if (FState->Total > FState->Limit)
            throw EZlibError("More data than can be inflated again", TInflateError::TooLarge);
        if (!FState->Z) {
            // Three writes of 30 MiB: the first two are held in Whole (60 MiB), and the third
            // brings the total to 90 MiB, so StartStream deflates the 60 MiB before this write is
            // fed in blocks.
            if (FState->Total <= WholeDeflateLimit) {
                FState->Whole.insert(FState->Whole.end(), AData, AData + ACount);
                return ACount;
            }
            StartStream();
        }
        for (qint64 Done = 0; Done < ACount;) {
            // In is topped up to one block, and each full block is deflated without flushing.
            const qint64 Take = std::min<qint64>(ACount - Done, DeflateBlock - qint64(FState->In.size()));
            FState->In.insert(FState->In.end(), AData + Done, AData + Done + Take);
            Done += Take;
            if (FState->In.size() == std::size_t(DeflateBlock))
                Deflate(Z_NO_FLUSH);
        }
        return ACount;
    } catch (const std::exception& E) {
        FState->Failed = true;
        setErrorString(QString::fromStdString(E.what()));
        return -1;
    }
}

bool TDeflateDevice::OverLimit() const {
    return FState->Total > FState->Limit;
}

void TDeflateDevice::StartStream() {
    FState->Z = std::make_unique<TZStream>(TZStream::TMode::Deflate, FState->Level);
    FState->Out.resize(DeflateBlock);
    // The gathered bytes are moved, not copied, into one large first input.
    FState->In = std::move(FState->Whole);
    // The moved-from vector is reset to a known empty state.
    FState->Whole = {};
    Deflate(Z_NO_FLUSH);
    // The whole buffer's room goes back: from here on a block at a time.
    FState->In = {};
    FState->In.reserve(DeflateBlock);
}

void TDeflateDevice::Finish() {
    if (FState->Failed)
        throw EZlibError(errorString().toStdString());
    if (FState->Z) {
        // Z_FINISH flushes what remains in In and ends the stream.
        Deflate(Z_FINISH);
        return;
    }
    // Payloads that stayed small are compressed in a single libdeflate call.
    const QByteArray Packed = DeflateWhole(FState->Whole.data(), FState->Whole.size(), FState->Level);
    WriteAll(FDest, Packed.constData(), Packed.size());
}

QByteArray DeflateWhole(const char* AData, std::size_t ASize, int ALevel, TDeflateWrap AWrap) {
    const std::unique_ptr<libdeflate_compressor, TCompressorFree> Compressor(
        libdeflate_alloc_compressor(LibdeflateLevel(ALevel)));
    // A null compressor is reported as a failure.
    if (!Compressor)
        throw EZlibError("Compression could not start");
    const bool Gzip = AWrap == TDeflateWrap::Gzip;
    // The bound is the worst case for ASize, so a result of 0 can only mean failure.
    QByteArray Packed(qsizetype(Gzip ? libdeflate_gzip_compress_bound(Compressor.get(), ASize)
                                     : libdeflate_zlib_compress_bound(Compressor.get(), ASize)),
                      Qt::Uninitialized);
    const std::size_t Size = Gzip ? libdeflate_gzip_compress(Compressor.get(), AData, ASize, Packed.data(),
                                                             std::size_t(Packed.size()))
                                  : libdeflate_zlib_compress(Compressor.get(), AData, ASize, Packed.data(),
                                                             std::size_t(Packed.size()));
    if (Size == 0)
        throw EZlibError("Compression failed");
    Packed.truncate(qsizetype(Size));
    return Packed;
}

bool InflateWholeInto(const QByteArray& APacked, char* AOut, std::size_t ASize) {
    const std::unique_ptr<libdeflate_decompressor, TDecompressorFree> Decompressor(
        libdeflate_alloc_decompressor());
    std::size_t Made = 0;
    // The inflated size must equal ASize exactly: a longer output fails inside libdeflate, and a
    // shorter one fails the Made check.
    return Decompressor &&
           libdeflate_zlib_decompress(Decompressor.get(), APacked.constData(), std::size_t(APacked.size()),
                                      AOut, ASize, &Made) == LIBDEFLATE_SUCCESS &&
           Made == ASize;
}

void CompressStream(QIODevice& ASource, QIODevice& ADest, int ALevel) {
    // A random-access source is compressed from its start, not from its current position.
    if (!ASource.isSequential() && !ASource.seek(0))
        throw EZlibError("Could not rewind the data to compress");
    TDeflateDevice Deflater(ADest, ALevel);
    std::vector<char> Block(DeflateBlock);
    for (;;) {
        // A read shorter than a block is taken as the end of the source.
        const qint64 Got = ASource.read(Block.data(), DeflateBlock);
        if (Got < 0)
            throw EZlibError("Could not read the data to compress");
        // The deflater's write returns -1 after a failure, and its error string holds the cause.
        if (Got > 0 && Deflater.write(Block.data(), Got) != Got)
            throw EZlibError(Deflater.errorString().toStdString());
        if (Got < DeflateBlock)
            break;
    }
    Deflater.Finish();
}

TInflateError DecompressStream(QIODevice& ASource, QIODevice& ADest, int64_t ALimit, QString* AReason,
                               TInflateWay AWay) {
    try {
        // If InflateWhole declines, it has already put the source back at the same offset, so
        // Inflate starts where it would have.
        if (TPayloadBuffer Whole; AWay == TInflateWay::WholeFirst && InflateWhole(ASource, Whole, ALimit))
            WriteAll(ADest, Whole.Data(), int64_t(Whole.Size()));
        else
            Inflate(ASource, ADest, ALimit);
        return TInflateError::None;
    } catch (const EZlibError& E) {
        if (AReason)
            *AReason = QString::fromUtf8(E.what());
        return E.Kind;
    } catch (const std::exception& E) {
        if (AReason)
            *AReason = QString::fromUtf8(E.what());
        return TInflateError::CannotWrite;
    }
}

TPayloadBuffer::TPayloadBuffer(std::size_t ACapacity) {
    // Huge pages want a mapping that starts on their boundary.
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    // The capacity is rounded up to whole 2 MiB pages, with one page extra for alignment; 3 MiB
    // maps 6 MiB.
    const std::size_t Span = (ACapacity + HugePage - 1) / HugePage * HugePage + HugePage;
    FMapping = mmap(nullptr, Span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (FMapping == MAP_FAILED) {
        FMapping = nullptr;
        throw std::bad_alloc();
    }
    FMapped = Span;
    const auto Start = reinterpret_cast<std::uintptr_t>(FMapping);
    // The start is rounded up to the next 2 MiB boundary. At most one page is lost, so Span -
    // HugePage bytes from FData still lie inside the mapping, and that covers the capacity.
    FData = reinterpret_cast<char*>((Start + HugePage - 1) / HugePage * HugePage);
    FCapacity = ACapacity;
    // The advice is only a hint, and its result is not checked.
    madvise(FData, Span - HugePage, MADV_HUGEPAGE);
}

TPayloadBuffer::~TPayloadBuffer() {
    Release();
}

TPayloadBuffer::TPayloadBuffer(TPayloadBuffer&& AOther) noexcept {
    *this = std::move(AOther);
}

TPayloadBuffer& TPayloadBuffer::operator=(TPayloadBuffer&& AOther) noexcept {
    if (this != &AOther) {
        Release();
        // Release runs first, so after the swap AOther holds nothing and its destructor unmaps
        // nothing.
        std::swap(FData, AOther.FData);
        std::swap(FCapacity, AOther.FCapacity);
        std::swap(FSize, AOther.FSize);
        std::swap(FMapping, AOther.FMapping);
        std::swap(FMapped, AOther.FMapped);
    }
    return *this;
}

void TPayloadBuffer::Release() {
    if (FMapping)
        munmap(FMapping, FMapped);
    FMapping = nullptr;
    FData = nullptr;
    FCapacity = FSize = FMapped = 0;
}

bool InflateWhole(QIODevice& ASource, TPayloadBuffer& AOut, int64_t ALimit) {
    // Sizes and rewinding need a random-access device.
    if (ASource.isSequential())
        return false;
    const qint64 Start = ASource.pos();
    const qint64 Left = ASource.size() - Start;
    const int64_t Most = std::min(ALimit, WholeInflateLimit);
    // An empty source, a source over 32 MiB or a non-positive limit is left to the stream path.
    if (Left <= 0 || Left > WholeInflateSource || Most <= 0)
        return false;
    // The compressed bytes where they already are: a buffer's own, a file's mapping.
    QByteArray Copy;
    const char* Packed = nullptr;
    auto* File = qobject_cast<QFileDevice*>(&ASource);
    // A failed map returns null, and the bytes are then read from the device instead.
    uchar* Mapped = File ? File->map(Start, Left) : nullptr;
    // Unmaps on every return, after libdeflate has finished with the bytes.
    const auto Unmap = qScopeGuard([File, Mapped] {
        if (Mapped)
            File->unmap(Mapped);
    });
    // A QBuffer's bytes are read in place, starting at Start.
    if (auto* Buffer = qobject_cast<QBuffer*>(&ASource))
        Packed = Buffer->data().constData() + Start;
    else if (Mapped)
        Packed = reinterpret_cast<const char*>(Mapped);
    if (!Packed) {
        Copy = ASource.read(Left);
        // A short read leaves Packed null, and the failure path seeks back to Start.
        Packed = Copy.size() == Left ? Copy.constData() : nullptr;
    }
    const std::unique_ptr<libdeflate_decompressor, TDecompressorFree> Decompressor(
        libdeflate_alloc_decompressor());
    if (Packed && Decompressor) {
        // zlib does not store the inflated size: room for the most allowed, of
        // which only what is filled is ever taken from the system.
        TPayloadBuffer Out(std::size_t(Most) + 1);
        std::size_t Used = 0, Made = 0;
        // The _ex form reports how many compressed bytes were consumed, so bytes after the stream
        // stay unread.
        if (libdeflate_zlib_decompress_ex(Decompressor.get(), Packed, std::size_t(Left), Out.Data(),
                                          Out.Capacity(), &Used, &Made) == LIBDEFLATE_SUCCESS &&
            int64_t(Made) <= Most) {
            // Places the source just after the compressed stream, whether the bytes were read,
            // mapped or used in place.
            ASource.seek(Start + qint64(Used));
            Out.SetSize(Made);
            AOut = std::move(Out);
            return true;
        }
    }
    // Rewinds so that the stream fallback starts at the same offset.
    ASource.seek(Start);
    return false;
}

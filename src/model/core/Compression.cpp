#include "model/core/Compression.h"

#include <QIODevice>

#include <algorithm>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace {
constexpr int DeflateBlock = 1 << 20;
constexpr int InflateBlock = 1 << 16;

class EZlibError : public std::runtime_error {
public:
    EZlibError(const std::string& AWhat, TInflateError AKind = TInflateError::Corrupt)
        : std::runtime_error(AWhat), Kind(AKind) {}
    TInflateError Kind;
};

// Owns one z_stream for the duration of a compression or decompression.
class TZStream {
public:
    enum class TMode { Deflate, Inflate };

    TZStream(TMode AMode, int ALevel = Z_DEFAULT_COMPRESSION) : FMode(AMode) {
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
    TZStream(const TZStream&) = delete;
    TZStream& operator=(const TZStream&) = delete;

    z_stream Stream{};

private:
    TMode FMode;
};

void WriteAll(QIODevice& ADest, const char* AData, int64_t ACount) {
    if (ACount > 0 && ADest.write(AData, ACount) != ACount)
        throw EZlibError("Could not write: " + ADest.errorString().toStdString(), TInflateError::CannotWrite);
}

void Inflate(QIODevice& ASource, QIODevice& ADest, int64_t ALimit) {
    TZStream Z(TZStream::TMode::Inflate);
    std::vector<char> In(InflateBlock), Out(InflateBlock);
    int64_t Total = 0;
    int Result = Z_OK;
    while (Result != Z_STREAM_END) {
        const qint64 Got = ASource.read(In.data(), InflateBlock);
        if (Got <= 0)
            throw EZlibError("Compressed data ends early", TInflateError::EndsEarly);
        Z.Stream.next_in = reinterpret_cast<Bytef*>(In.data());
        Z.Stream.avail_in = uInt(Got);
        do {
            Z.Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
            Z.Stream.avail_out = uInt(Out.size());
            Result = inflate(&Z.Stream, Z_NO_FLUSH);
            if (Result != Z_OK && Result != Z_STREAM_END && Result != Z_BUF_ERROR)
                throw EZlibError("Compressed data is corrupt");
            const int64_t Produced = int64_t(Out.size()) - Z.Stream.avail_out;
            Total += Produced;
            if (Total > ALimit)
                throw EZlibError("Compressed data inflates beyond the allowed size", TInflateError::TooLarge);
            WriteAll(ADest, Out.data(), Produced);
        } while (Z.Stream.avail_out == 0 && Result != Z_STREAM_END);
    }
}
} // namespace

struct TDeflateDevice::TState {
    explicit TState(int ALevel) : Z(TZStream::TMode::Deflate, ALevel) { In.reserve(DeflateBlock); }
    TZStream Z;
    std::vector<char> In;
    std::vector<char> Out = std::vector<char>(DeflateBlock);
    bool Failed = false;
    int64_t Total = 0;
    int64_t Limit = 0;
};

TDeflateDevice::TDeflateDevice(QIODevice& ADest, int ALevel, int64_t ALimit)
    : FDest(ADest), FState(std::make_unique<TState>(ALevel)) {
    FState->Limit = ALimit;
    open(QIODevice::WriteOnly);
}

TDeflateDevice::~TDeflateDevice() = default;

void TDeflateDevice::Deflate(int AFlush) {
    z_stream& S = FState->Z.Stream;
    S.next_in = reinterpret_cast<Bytef*>(FState->In.data());
    S.avail_in = uInt(FState->In.size());
    do {
        S.next_out = reinterpret_cast<Bytef*>(FState->Out.data());
        S.avail_out = uInt(FState->Out.size());
        if (deflate(&S, AFlush) == Z_STREAM_ERROR)
            throw EZlibError("Compression failed");
        WriteAll(FDest, FState->Out.data(), int64_t(FState->Out.size()) - S.avail_out);
    } while (S.avail_out == 0);
    FState->In.clear();
}

qint64 TDeflateDevice::writeData(const char* AData, qint64 ACount) {
    if (FState->Failed)
        return -1;
    try {
        FState->Total += ACount;
        if (FState->Total > FState->Limit)
            throw EZlibError("More data than can be inflated again", TInflateError::TooLarge);
        for (qint64 Done = 0; Done < ACount;) {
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

void TDeflateDevice::Finish() {
    if (FState->Failed)
        throw EZlibError(errorString().toStdString());
    Deflate(Z_FINISH);
}

void CompressStream(QIODevice& ASource, QIODevice& ADest, int ALevel) {
    if (!ASource.isSequential() && !ASource.seek(0))
        throw EZlibError("Could not rewind the data to compress");
    TDeflateDevice Deflater(ADest, ALevel);
    std::vector<char> Block(DeflateBlock);
    for (;;) {
        const qint64 Got = ASource.read(Block.data(), DeflateBlock);
        if (Got < 0)
            throw EZlibError("Could not read the data to compress");
        if (Got > 0 && Deflater.write(Block.data(), Got) != Got)
            throw EZlibError(Deflater.errorString().toStdString());
        if (Got < DeflateBlock)
            break;
    }
    Deflater.Finish();
}

TInflateError DecompressStream(QIODevice& ASource, QIODevice& ADest, int64_t ALimit, QString* AReason) {
    try {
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

#include "export/ffmpeg/FfmpegEncoders.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
// The header of a GIF: signature, screen size, flags, background, aspect; then
// the global colour table, which FFmpeg's encoder always writes whole.
constexpr int HeaderSize = 13;
constexpr int FullTable = 256;

// Cuts the global colour table in the encoder's first packet to ATableSize
// entries. The muxer reads the table's size from the header's flags.
bool ShrinkGlobalTable(AVPacket* APacket, int ATableSize) {
    if (APacket->size < HeaderSize + 3 * FullTable || (APacket->data[10] & 0x87) != 0x87)
        return false;
    uint8_t* Data = APacket->data;
    Data[10] = uint8_t((Data[10] & ~0x07) | (std::countr_zero(unsigned(ATableSize)) - 1));
    if (Data[11] >= ATableSize)
        Data[11] = 0;
    const int Cut = 3 * (FullTable - ATableSize);
    std::memmove(Data + HeaderSize + 3 * ATableSize, Data + HeaderSize + 3 * FullTable,
                 size_t(APacket->size - HeaderSize - 3 * FullTable));
    av_shrink_packet(APacket, APacket->size - Cut);
    return true;
}
} // namespace

struct TFfmpegGifEncoder::TState {
    AVCodecContext* Encoder = nullptr;
    AVFormatContext* Muxer = nullptr;
    AVStream* Stream = nullptr;
    AVPacket* Packet = av_packet_alloc();
    TAvFramePtr Frame{av_frame_alloc()};
    int TableSize = FullTable;
    int64_t Pts = 0;
    int LastDelay = 0;
    bool HeaderDone = false;

    ~TState() {
        avcodec_free_context(&Encoder);
        if (Muxer) {
            avio_closep(&Muxer->pb);
            avformat_free_context(Muxer);
        }
        av_packet_free(&Packet);
    }
};

TFfmpegGifEncoder::TFfmpegGifEncoder() = default;
TFfmpegGifEncoder::~TFfmpegGifEncoder() = default;

bool TFfmpegGifEncoder::Open(const QString& APath, int AWidth, int AHeight, const TGifColours& APalette,
                             bool ACrop) {
    F = std::make_unique<TState>();
    if (!F->Packet || !F->Frame)
        return Fail(QStringLiteral("Out of memory"), 0);
    if (APalette.empty() || APalette.size() > size_t(FullTable))
        return Fail(QStringLiteral("A GIF palette holds 1 to 256 colours"), 0);
    F->TableSize = int(std::max<size_t>(2, std::bit_ceil(APalette.size())));
    const AVCodec* Codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (!Codec)
        return Fail(QStringLiteral("The encoder gif is not available"), 0);
    const QByteArray Path = APath.toUtf8();
    int Code = avformat_alloc_output_context2(&F->Muxer, nullptr, "gif", Path.constData());
    if (Code < 0)
        return Fail(QStringLiteral("Cannot create output"), Code);
    F->Encoder = avcodec_alloc_context3(Codec);
    if (!F->Encoder)
        return Fail(QStringLiteral("Out of memory"), 0);
    AVCodecContext* E = F->Encoder;
    E->width = AWidth;
    E->height = AHeight;
    E->pix_fmt = AV_PIX_FMT_PAL8;
    E->time_base = AVRational{1, 100};
    E->sample_aspect_ratio = AVRational{1, 1};
    // "offsetting" writes a frame as the rectangle that changed since the one
    // before, left in place under it. "transdiff" would also make the unchanged
    // pixels inside it transparent, but it takes the first index unused there as
    // the transparent one, which a table cut to the colours in use may not hold.
    Code = av_opt_set(E->priv_data, "gifflags", ACrop ? "offsetting" : "0", 0);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot set up the encoder gif"), Code);
    Code = avcodec_open2(E, Codec, nullptr);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot open the encoder gif"), Code);

    F->Frame->format = AV_PIX_FMT_PAL8;
    F->Frame->width = AWidth;
    F->Frame->height = AHeight;
    Code = av_frame_get_buffer(F->Frame.get(), 0);
    if (Code < 0)
        return Fail(QStringLiteral("Out of memory"), Code);
    // The entries past the palette repeat its first colour: the encoder folds
    // repeated colours when it writes the first frame's own copy of the table.
    auto* Entries = reinterpret_cast<uint32_t*>(F->Frame->data[1]);
    for (int I = 0; I < FullTable; ++I)
        Entries[I] = 0xFF000000 | APalette[size_t(I) < APalette.size() ? size_t(I) : 0];

    F->Stream = avformat_new_stream(F->Muxer, nullptr);
    if (!F->Stream)
        return Fail(QStringLiteral("Out of memory"), 0);
    Code = avcodec_parameters_from_context(F->Stream->codecpar, E);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot create output"), Code);
    F->Stream->time_base = E->time_base;
    Code = avio_open(&F->Muxer->pb, Path.constData(), AVIO_FLAG_WRITE);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot create output"), Code);
    // Loops forever (the muxer's "loop" is 0 unless told otherwise).
    Code = avformat_write_header(F->Muxer, nullptr);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot create output"), Code);
    return true;
}

bool TFfmpegGifEncoder::Write(const std::vector<uint8_t>& AIndices, int ADelay) {
    if (!F || !FError.isEmpty())
        return false;
    AVFrame* Frame = F->Frame.get();
    if (AIndices.size() != size_t(Frame->width) * size_t(Frame->height))
        return Fail(QStringLiteral("A frame has the wrong size"), 0);
    // The encoder may keep a reference to the last frame, to compare the next with.
    int Code = av_frame_make_writable(Frame);
    if (Code < 0)
        return Fail(QStringLiteral("Out of memory"), Code);
    for (int Y = 0; Y < Frame->height; ++Y)
        std::memcpy(Frame->data[0] + ptrdiff_t(Y) * Frame->linesize[0],
                    AIndices.data() + size_t(Y) * Frame->width, size_t(Frame->width));
    Frame->pts = F->Pts;
    F->Pts += ADelay;
    F->LastDelay = ADelay;
    return Send(Frame);
}

bool TFfmpegGifEncoder::Send(const AVFrame* AFrame) {
    const TAvFailure Failure =
        EncodeAndWrite(F->Encoder, F->Packet, F->Muxer, F->Stream, AFrame, [this](AVPacket* APacket) {
            if (F->HeaderDone)
                return QString();
            F->HeaderDone = true;
            return F->TableSize < FullTable && !ShrinkGlobalTable(APacket, F->TableSize)
                       ? QStringLiteral("The encoder gif wrote no colour table")
                       : QString();
        });
    return !Failure || Fail(Failure->first, Failure->second);
}

bool TFfmpegGifEncoder::Finish() {
    if (!F || !FError.isEmpty())
        return false;
    if (!Send(nullptr))
        return false;
    // The muxer learns each frame's delay from the next frame's time; the last one's it is told.
    int Code = av_opt_set_int(F->Muxer->priv_data, "final_delay", F->LastDelay, 0);
    if (Code >= 0)
        Code = av_write_trailer(F->Muxer);
    if (Code >= 0)
        Code = CloseOutput(F->Muxer);
    return Code >= 0 || Fail(QStringLiteral("Cannot write the file"), Code);
}

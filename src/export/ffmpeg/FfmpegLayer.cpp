/*
 * Gathers the helpers that the FFmpeg-based encoders share and the exported entry point that hands
 * the program its layer. EncodeAndWrite runs the send-and-receive loop of an encoder into a muxer,
 * with an optional hook to refuse or alter each packet. CloseOutput turns flush and close results
 * into one error code. TFfmpegLayer is a factory for the encoder and decoder objects and answers
 * queries about muxers and encoders. MovraVideoLayer gives out one static instance only to a
 * caller with the matching interface number.
 */
#include "export/ffmpeg/FfmpegEncoders.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/mem.h>
}

void TAvFrameFree::operator()(AVFrame* AFrame) const {
    av_frame_free(&AFrame);
}

QString FfmpegFailure(const QString& AWhat, int ACode) {
    // Codes of 0 or above are not errors, so AWhat stands alone. Refusals pass 0 for this reason.
    if (ACode >= 0)
        return AWhat;
    char Text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(ACode, Text, sizeof Text);
    return AWhat + QStringLiteral(": ") + QString::fromUtf8(Text);
}

bool TFfmpegFailures::Fail(const QString& AWhat, int ACode) {
    FError = FfmpegFailure(AWhat, ACode);
    return false;
}

TAvFailure EncodeAndWrite(AVCodecContext* AEncoder, AVPacket* APacket, AVFormatContext* AMuxer,
                          AVStream* AStream, const AVFrame* AFrame,
                          const std::function<QString(AVPacket*)>& AMend) {
    // A null AFrame puts the encoder into draining, so the loop below then collects every packet
    // it still holds.
    int Code = avcodec_send_frame(AEncoder, AFrame);
    if (Code < 0)
        return std::pair(QStringLiteral("Cannot encode a frame"), Code);
    for (;;) {
        Code = avcodec_receive_packet(AEncoder, APacket);
        // EAGAIN means the encoder wants more input, and EOF means draining is done; both end the
        // call without failure.
        if (Code == AVERROR(EAGAIN) || Code == AVERROR_EOF)
            return std::nullopt;
        if (Code < 0)
            return std::pair(QStringLiteral("Cannot encode a frame"), Code);
        if (const QString Refused = AMend ? AMend(APacket) : QString(); !Refused.isEmpty())
            return std::pair(Refused, 0);
        // Packets come out in the encoder's time base, but the muxer writes them in the stream's.
        av_packet_rescale_ts(APacket, AEncoder->time_base, AStream->time_base);
        APacket->stream_index = AStream->index;
        Code = av_interleaved_write_frame(AMuxer, APacket);
        if (Code < 0)
            return std::pair(QStringLiteral("Cannot write the file"), Code);
    }
}

int CloseOutput(AVFormatContext* AMuxer) {
    avio_flush(AMuxer->pb);
    // The error is read after the flush and before closing, so an earlier failed write is still
    // reported even if the close succeeds.
    const int Code = AMuxer->pb->error;
    const int Closed = avio_closep(&AMuxer->pb);
    // Code 0 with Closed -5 gives -5. A positive close result gives 0.
    return Code < 0 ? Code : std::min(Closed, 0);
}

namespace {
class TFfmpegLayer final : public TVideoLayer {
public:
    // Runs once, since the only instance is the static one in MovraVideoLayer.
    TFfmpegLayer() {
        // The libraries' notes and statistics are not for the user; errors are reported by what failed.
        av_log_set_level(AV_LOG_ERROR);
        // A file may state any size for a part of it, and some readers allocate what
        // it states. No block Movra needs comes near this (an 8000-pixel-high frame
        // takes 455 MB), so a larger one is refused rather than exhausting memory.
        av_max_alloc(size_t(600) << 20);
    }
    std::unique_ptr<TLayerSoundDecoder> NewSoundDecoder() const override {
        return std::make_unique<TFfmpegSoundDecoder>();
    }
    std::unique_ptr<TLayerSoundEncoder> NewSoundEncoder() const override {
        return std::make_unique<TFfmpegSoundEncoder>();
    }
    std::unique_ptr<TLayerVideoEncoder> NewVideoEncoder() const override {
        return std::make_unique<TFfmpegVideoEncoder>();
    }
    std::unique_ptr<TLayerGifEncoder> NewGifEncoder() const override {
        return std::make_unique<TFfmpegGifEncoder>();
    }
    QString MuxerFor(const QString& AFileName) const override {
        const AVOutputFormat* Format = av_guess_format(nullptr, AFileName.toUtf8().constData(), nullptr);
        return Format ? QString::fromUtf8(Format->name) : QString();
    }
    bool EncoderAvailable(const QString& AName) const override {
        return avcodec_find_encoder_by_name(AName.toUtf8().constData()) != nullptr;
    }
    void FreeFrame(AVFrame* AFrame) const override { av_frame_free(&AFrame); }
    QString Version() const override { return QString::fromLatin1(av_version_info()); }
};
} // namespace

extern "C" Q_DECL_EXPORT const TVideoLayer* MovraVideoLayer(int AInterface) {
    // Built on the first call and shared by every later caller.
    static const TFfmpegLayer Layer;
    // A caller built for a different interface number gets null rather than a table it would
    // misread.
    return AInterface == VideoLayerInterface ? &Layer : nullptr;
}

/*
 * Writes a file that holds sound alone. It allocates a muxer chosen by name, copies the tags into
 * the muxer's metadata and adds one sound stream through TFfmpegSoundStream. It then opens the
 * file, writes the header, has Finish encode the whole track at once, and ends with the trailer
 * and CloseOutput.
 */
#include "export/ffmpeg/FfmpegEncoders.h"

#include "export/ffmpeg/FfmpegSoundStream.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {
struct TMuxerFree {
    void operator()(AVFormatContext* AMuxer) const {
        // The I/O context exists only once avio_open has succeeded, so it is closed only then.
        if (AMuxer->pb)
            avio_closep(&AMuxer->pb);
        avformat_free_context(AMuxer);
    }
};
} // namespace

bool TFfmpegSoundEncoder::Write(const QString& APath, const QString& AMuxer, const TEncoderSound& ASound) {
    const QByteArray Path = APath.toUtf8();
    AVFormatContext* Raw = nullptr;
    int Code = avformat_alloc_output_context2(&Raw, nullptr, AMuxer.toUtf8().constData(), Path.constData());
    if (Code < 0)
        return Fail(QStringLiteral("Cannot create output"), Code);
    // From here on the muxer is freed on every return path.
    const std::unique_ptr<AVFormatContext, TMuxerFree> Muxer(Raw);
    for (const auto& [Name, Value] : ASound.Tags)
        av_dict_set(&Muxer->metadata, Name.constData(), Value.constData(), 0);
    TFfmpegSoundStream Stream;
    if (const TAvFailure Failure = Stream.Open(Muxer.get(), ASound))
        return Fail(Failure->first, Failure->second);
    // The stream must be added before the header is written, and the file must be open before it.
    Code = avio_open(&Muxer->pb, Path.constData(), AVIO_FLAG_WRITE);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot create output"), Code);
    Code = avformat_write_header(Muxer.get(), nullptr);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot create output"), Code);
    // WriteUntil is never called here, so Finish encodes the whole stretch and then flushes the
    // encoder.
    if (const TAvFailure Failure = Stream.Finish())
        return Fail(Failure->first, Failure->second);
    Code = av_write_trailer(Muxer.get());
    if (Code >= 0)
        Code = CloseOutput(Muxer.get());
    return Code >= 0 || Fail(QStringLiteral("Cannot write the file"), Code);
}

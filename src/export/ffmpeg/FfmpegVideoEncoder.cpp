/*
 * Turns a run of same-size QImages into a video file, or, with no path, only runs them through the
 * filters. Each image enters a libavfilter graph as BGRA through the source buffer; the graph is
 * the settings' filter chain followed by conversion to a pixel format the encoder takes, with an
 * optional second input. With a path, frames leaving the sink are encoded and muxed. A sound
 * stream is written beside them, kept level with the number of frames given. Without a path there
 * is no muxer or encoder, and only the last filtered frame is kept for TakeLastFrame. The order is
 * Open, then Write for each frame, then Finish; Write and Finish refuse to run once FError holds
 * text.
 */
#include "export/ffmpeg/FfmpegEncoders.h"

#include "animation/SoundTrack.h"
#include "export/ffmpeg/FfmpegSoundStream.h"

#include "export/OpaquePixels.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>

namespace {
struct TDictFree {
    void operator()(AVDictionary* ADict) const { av_dict_free(&ADict); }
};
using TDictPtr = std::unique_ptr<AVDictionary, TDictFree>;

// Frees the whole linked list that avfilter_graph_parse2 returns.
struct TInOutFree {
    void operator()(AVFilterInOut* AList) const { avfilter_inout_free(&AList); }
};
using TInOutPtr = std::unique_ptr<AVFilterInOut, TInOutFree>;

// What is left in a dictionary after a library took the options it knows.
QString UnknownOption(const AVDictionary* ADict) {
    // An empty key with AV_DICT_IGNORE_SUFFIX matches any entry, so the first leftover is
    // reported: a leftover "foo" gives "unknown option -foo".
    const AVDictionaryEntry* Entry = av_dict_get(ADict, "", nullptr, AV_DICT_IGNORE_SUFFIX);
    return Entry ? QStringLiteral("unknown option -%1").arg(QString::fromUtf8(Entry->key)) : QString();
}

// AFrame with straight alpha. Where every pixel is opaque the bytes are the same
// either way, and the picture is shared rather than converted.
QImage Unpremultiplied(const QImage& AFrame) {
    // Any format other than premultiplied ARGB32, or a premultiplied picture with a pixel that is
    // not fully opaque, is converted.
    if (AFrame.format() != QImage::Format_ARGB32_Premultiplied || !EveryPixelOpaque(AFrame))
        return AFrame.convertToFormat(QImage::Format_ARGB32);
    return AFrame;
}

// The pixel formats of an encoder as the format filter lists them: "yuv420p|yuvj420p".
QString PixelFormatList(const AVCodec* ACodec) {
    QStringList Names;
    // An encoder that lists no pixel formats gives an empty string, and then no format filter is
    // added unless the settings name one.
    for (const AVPixelFormat* P = ACodec->pix_fmts; P && *P != AV_PIX_FMT_NONE; ++P)
        Names << QString::fromUtf8(av_get_pix_fmt_name(*P));
    return Names.join(QLatin1Char('|'));
}
} // namespace

// Owns the filter graph, the encoder and the muxer with its file. Source, Extra and Sink are
// filters inside Graph and are freed along with it.
struct TFfmpegVideoEncoder::TState {
    AVFilterGraph* Graph = nullptr;
    AVFilterContext* Source = nullptr;
    AVFilterContext* Extra = nullptr;
    AVFilterContext* Sink = nullptr;
    const AVOutputFormat* Format = nullptr;
    const AVCodec* Codec = nullptr;
    AVCodecContext* Encoder = nullptr;
    AVFormatContext* Muxer = nullptr;
    AVStream* Stream = nullptr;
    AVPacket* Packet = av_packet_alloc();
    // Reused for every frame taken from the sink.
    AVFrame* Filtered = av_frame_alloc();
    // Holds the latest filtered frame, and is filled only when there is no encoder.
    TAvFramePtr Last;
    std::unique_ptr<TFfmpegSoundStream> Sound;
    // Frames per second, at least 1, used to turn the frame count into a sound position.
    int Rate = 1;
    int Width = 0;
    int Height = 0;
    // Number of frames given so far, which is also the next frame's pts in units of 1/Rate.
    int64_t Pts = 0;
    // The filters give pictures with transparency: frames need straight alpha.
    bool KeepsAlpha = true;

    // The file is closed only for formats that do their I/O through pb; the muxer context is freed
    // after that.
    ~TState() {
        avfilter_graph_free(&Graph);
        avcodec_free_context(&Encoder);
        if (Muxer) {
            if (!(Muxer->oformat->flags & AVFMT_NOFILE))
                avio_closep(&Muxer->pb);
            avformat_free_context(Muxer);
        }
        av_packet_free(&Packet);
        av_frame_free(&Filtered);
    }
};

TFfmpegVideoEncoder::TFfmpegVideoEncoder() = default;
TFfmpegVideoEncoder::~TFfmpegVideoEncoder() = default;

bool TFfmpegVideoEncoder::Open(const QString& APath, const TEncoderSettings& ASettings, int AWidth,
                               int AHeight, int ARate, const AVFrame* AExtraInput,
                               const TEncoderSound* ASound) {
    F = std::make_unique<TState>();
    // The clamp guards the sound position's division; OpenFilters still receives ARate as given.
    F->Rate = std::max(ARate, 1);
    F->Width = AWidth;
    F->Height = AHeight;
    if (!F->Packet || !F->Filtered)
        return Fail(QStringLiteral("Out of memory"), 0);
    // An empty path means filters only, so no file format or encoder is looked up.
    if (!APath.isEmpty()) {
        // A named muxer is used when given; otherwise the format is guessed from the path.
        F->Format =
            av_guess_format(ASettings.Muxer.isEmpty() ? nullptr : ASettings.Muxer.toUtf8().constData(),
                            APath.toUtf8().constData(), nullptr);
        if (!F->Format)
            return Fail(QStringLiteral("No file format for %1").arg(APath), 0);
        // Without a codec name, the file format's default video encoder is used.
        F->Codec = ASettings.Codec.isEmpty()
                       ? avcodec_find_encoder(F->Format->video_codec)
                       : avcodec_find_encoder_by_name(ASettings.Codec.toUtf8().constData());
        if (!F->Codec)
            return Fail(
                QStringLiteral("The encoder %1 is not available")
                    .arg(ASettings.Codec.isEmpty() ? QStringLiteral("for this file") : ASettings.Codec),
                0);
    }
    // The filters come first, because the encoder takes its size, pixel format and time base from
    // the sink.
    return OpenFilters(ASettings, AWidth, AHeight, ARate, AExtraInput) &&
           (APath.isEmpty() || OpenOutput(APath, ASettings, ARate, ASound));
}

bool TFfmpegVideoEncoder::OpenFilters(const TEncoderSettings& ASettings, int AWidth, int AHeight, int ARate,
                                      const AVFrame* AExtraInput) {
    F->Graph = avfilter_graph_alloc();
    if (!F->Graph)
        return Fail(QStringLiteral("Out of memory"), 0);
    // Frames enter as BGRA, matching what Write hands in. The time base is 1/ARate, so each pts is
    // a frame index.
    const QByteArray SourceArgs =
        QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/%4:pixel_aspect=1/1")
            .arg(AWidth)
            .arg(AHeight)
            .arg(int(AV_PIX_FMT_BGRA))
            .arg(ARate)
            .toUtf8();
    int Code = avfilter_graph_create_filter(&F->Source, avfilter_get_by_name("buffer"), "in",
                                            SourceArgs.constData(), nullptr, F->Graph);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot make the frame input"), Code);
    // The extra input is described by the given frame's own size and pixel format.
    if (AExtraInput) {
        const QByteArray ExtraArgs =
            QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/%4:pixel_aspect=1/1")
                .arg(AExtraInput->width)
                .arg(AExtraInput->height)
                .arg(AExtraInput->format)
                .arg(ARate)
                .toUtf8();
        Code = avfilter_graph_create_filter(&F->Extra, avfilter_get_by_name("buffer"), "extra",
                                            ExtraArgs.constData(), nullptr, F->Graph);
        if (Code < 0)
            return Fail(QStringLiteral("Cannot add additional input"), Code);
    }
    Code = avfilter_graph_create_filter(&F->Sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                        F->Graph);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot make the filter output"), Code);

    // The options' filters, then the conversion to a pixel format the encoder takes.
    QString Chain = ASettings.Filter.isEmpty() ? QStringLiteral("null") : ASettings.Filter;
    // A pixel format from the settings wins, then the encoder's list, then none. For example,
    // filter "scale=640:-1" with pixel format "yuv420p" gives
    // "scale=640:-1,format=pix_fmts=yuv420p".
    const QString Formats = !ASettings.PixelFormat.isEmpty() ? ASettings.PixelFormat
                            : F->Codec                       ? PixelFormatList(F->Codec)
                                                             : QString();
    if (!Formats.isEmpty())
        Chain += QStringLiteral(",format=pix_fmts=") + Formats;
    AVFilterInOut* RawInputs = nullptr;
    AVFilterInOut* RawOutputs = nullptr;
    // Returns the chain's unconnected input pads and output pads as two lists.
    Code = avfilter_graph_parse2(F->Graph, Chain.toUtf8().constData(), &RawInputs, &RawOutputs);
    // Wrapped right away, so both lists are freed on every return.
    const TInOutPtr Inputs(RawInputs);
    const TInOutPtr Outputs(RawOutputs);
    if (Code < 0)
        return Fail(QStringLiteral("The filters \"%1\" cannot be used").arg(ASettings.Filter), Code);
    // The open inputs take the frames and then the extra input, in order.
    AVFilterContext* Feeds[] = {F->Source, F->Extra};
    int Fed = 0;
    for (AVFilterInOut* In = Inputs.get(); In; In = In->next) {
        // A third open input, or a second one when no extra frame was given, cannot be fed.
        if (Fed == 2 || !Feeds[Fed])
            return Fail(QStringLiteral("The filters \"%1\" need more inputs").arg(ASettings.Filter), 0);
        Code = avfilter_link(Feeds[Fed++], 0, In->filter_ctx, In->pad_idx);
        if (Code < 0)
            return Fail(QStringLiteral("Cannot connect the filters"), Code);
    }
    // The chain must leave exactly one unconnected output, and it feeds the sink.
    if (!Outputs || Outputs->next)
        return Fail(QStringLiteral("The filters \"%1\" must give one output").arg(ASettings.Filter), 0);
    Code = avfilter_link(Outputs->filter_ctx, Outputs->pad_idx, F->Sink, 0);
    if (Code >= 0)
        Code = avfilter_graph_config(F->Graph, nullptr);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot set up the filters"), Code);
    const AVPixFmtDescriptor* Output = av_pix_fmt_desc_get(AVPixelFormat(av_buffersink_get_format(F->Sink)));
    // Alpha or palette output keeps transparency, and an unknown descriptor is treated the same
    // way.
    F->KeepsAlpha = !Output || (Output->flags & (AV_PIX_FMT_FLAG_ALPHA | AV_PIX_FMT_FLAG_PAL));
    if (F->Extra) {
        // A clone is sent because the buffer source takes over the frame's references; the
        // caller's frame stays untouched.
        TAvFramePtr Copy(av_frame_clone(AExtraInput));
        if (!Copy)
            return Fail(QStringLiteral("Out of memory"), 0);
        Copy->pts = 0;
        Code = av_buffersrc_add_frame(F->Extra, Copy.get());
        if (Code >= 0)
            Code = av_buffersrc_add_frame(F->Extra, nullptr);
        if (Code < 0)
            return Fail(QStringLiteral("Cannot add additional input"), Code);
    }
    return true;
}

bool TFfmpegVideoEncoder::OpenOutput(const QString& APath, const TEncoderSettings& ASettings, int ARate,
                                     const TEncoderSound* ASound) {
    const QByteArray Path = APath.toUtf8();
    // The format is already chosen, so the path only names the output.
    int Code = avformat_alloc_output_context2(&F->Muxer, F->Format, nullptr, Path.constData());
    if (Code < 0)
        return Fail(QStringLiteral("Cannot create output"), Code);
    F->Encoder = avcodec_alloc_context3(F->Codec);
    if (!F->Encoder)
        return Fail(QStringLiteral("Out of memory"), 0);
    AVCodecContext* E = F->Encoder;
    // These values come from the sink, so a scaling filter changes the encoded size.
    E->width = av_buffersink_get_w(F->Sink);
    E->height = av_buffersink_get_h(F->Sink);
    E->pix_fmt = AVPixelFormat(av_buffersink_get_format(F->Sink));
    E->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(F->Sink);
    E->time_base = av_buffersink_get_time_base(F->Sink);
    E->framerate = AVRational{ARate, 1};
    E->bit_rate = ASettings.BitRate;
    if (F->Format->flags & AVFMT_GLOBALHEADER)
        E->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    // Each option goes to the muxer when it knows it, and to the encoder otherwise.
    AVDictionary* RawCodec = nullptr;
    AVDictionary* RawMuxer = nullptr;
    // Set first, so an option "threads" in the settings replaces it.
    av_dict_set(&RawCodec, "threads", "auto", 0);
    for (const auto& [Name, Value] : ASettings.Options) {
        const QByteArray Key = Name.toUtf8();
        // Searches the muxer's private options through a fake object, without needing a muxer
        // instance.
        const bool ForMuxer =
            F->Format->priv_class && av_opt_find(const_cast<AVClass**>(&F->Format->priv_class),
                                                 Key.constData(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
        av_dict_set(ForMuxer ? &RawMuxer : &RawCodec, Key.constData(), Value.toUtf8().constData(), 0);
    }
    TDictPtr CodecOptions(RawCodec);
    TDictPtr MuxerOptions(RawMuxer);
    // avcodec_open2 may replace the dictionary with the options it left unused, so ownership is
    // handed over and then taken back.
    RawCodec = CodecOptions.release();
    Code = avcodec_open2(E, F->Codec, &RawCodec);
    CodecOptions.reset(RawCodec);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot open the encoder %1").arg(QString::fromUtf8(F->Codec->name)),
                    Code);
    // Anything the encoder left unused was known to neither library.
    if (const QString Unknown = UnknownOption(CodecOptions.get()); !Unknown.isEmpty())
        return Fail(Unknown, 0);

    F->Stream = avformat_new_stream(F->Muxer, nullptr);
    if (!F->Stream)
        return Fail(QStringLiteral("Out of memory"), 0);
    Code = avcodec_parameters_from_context(F->Stream->codecpar, E);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot create output"), Code);
    F->Stream->time_base = E->time_base;
    F->Stream->avg_frame_rate = E->framerate;
    // The sound stream has to be added before the header is written.
    if (ASound) {
        F->Sound = std::make_unique<TFfmpegSoundStream>();
        if (const TAvFailure Failure = F->Sound->Open(F->Muxer, *ASound))
            return Fail(Failure->first, Failure->second);
    }
    // Formats marked AVFMT_NOFILE do their own I/O and get no opened file.
    if (!(F->Format->flags & AVFMT_NOFILE)) {
        Code = avio_open(&F->Muxer->pb, Path.constData(), AVIO_FLAG_WRITE);
        if (Code < 0)
            return Fail(QStringLiteral("Cannot create output"), Code);
    }
    RawMuxer = MuxerOptions.release();
    // The muxer options are handed over and taken back in the same way as the encoder's.
    Code = avformat_write_header(F->Muxer, &RawMuxer);
    MuxerOptions.reset(RawMuxer);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot create output"), Code);
    if (const QString Unknown = UnknownOption(MuxerOptions.get()); !Unknown.isEmpty())
        return Fail(Unknown, 0);
    return true;
}

bool TFfmpegVideoEncoder::Write(const QImage& AFrame) {
    if (!F || !FError.isEmpty())
        return false;
    if (AFrame.width() != F->Width || AFrame.height() != F->Height)
        return Fail(QStringLiteral("A frame has the wrong size"), 0);
    // The frame's pixels are handed over without a copy; the buffer keeps the picture
    // alive. Where the file keeps no transparency, premultiplied colours are right:
    // what is transparent comes out black.
    auto* Held = new QImage(F->KeepsAlpha ? Unpremultiplied(AFrame) : AFrame);
    // From here the buffer owns Held and deletes it when the last reference goes.
    TAvFramePtr In(av_frame_alloc());
    AVBufferRef* Buffer = av_buffer_create(
        const_cast<uint8_t*>(Held->constBits()), size_t(Held->sizeInBytes()),
        [](void* AHeld, uint8_t*) { delete static_cast<QImage*>(AHeld); }, Held, AV_BUFFER_FLAG_READONLY);
    if (!In || !Buffer) {
        if (!Buffer)
            delete Held;
        return Fail(QStringLiteral("Out of memory"), 0);
    }
    In->buf[0] = Buffer;
    In->data[0] = Buffer->data;
    In->linesize[0] = int(Held->bytesPerLine());
    In->format = AV_PIX_FMT_BGRA;
    In->width = F->Width;
    In->height = F->Height;
    In->sample_aspect_ratio = AVRational{1, 1};
    // Frame index in the source's 1/ARate time base.
    In->pts = F->Pts++;
    const int Code = av_buffersrc_add_frame_flags(F->Source, In.get(), 0);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot filter a frame"), Code);
    // Encodes whatever the filters have ready; EAGAIN here just means they want more input.
    if (!Drain(false))
        return false;
    // The sound keeps pace with the frames given, so the muxer holds little of either.
    return !F->Sound || WriteSound(F->Sound->WriteUntil(F->Pts * TrackRate / F->Rate));
}

bool TFfmpegVideoEncoder::WriteSound(const TAvFailure& AFailure) {
    return !AFailure || Fail(AFailure->first, AFailure->second);
}

// Takes every frame the sink has ready. At the end EAGAIN is an error, because the closed source
// should bring the graph to EOF, and EOF flushes the encoder when there is one.
bool TFfmpegVideoEncoder::Drain(bool AAtEnd) {
    for (;;) {
        const int Code = av_buffersink_get_frame(F->Sink, F->Filtered);
        if (Code == AVERROR(EAGAIN))
            return !AAtEnd || Fail(QStringLiteral("The filters did not finish"), 0);
        if (Code == AVERROR_EOF)
            return !AAtEnd || !F->Encoder || Encode(nullptr);
        if (Code < 0)
            return Fail(QStringLiteral("Cannot filter a frame"), Code);
        if (!F->Encoder) {
            // Each frame replaces the one before, so only the final frame stays.
            F->Last.reset(av_frame_alloc());
            if (!F->Last)
                return Fail(QStringLiteral("Out of memory"), 0);
            av_frame_move_ref(F->Last.get(), F->Filtered);
            continue;
        }
        // Cleared so the encoder picks each frame's type itself.
        F->Filtered->pict_type = AV_PICTURE_TYPE_NONE;
        const bool Encoded = Encode(F->Filtered);
        av_frame_unref(F->Filtered);
        if (!Encoded)
            return false;
    }
}

bool TFfmpegVideoEncoder::Encode(AVFrame* AFrame) {
    const TAvFailure Failure = EncodeAndWrite(F->Encoder, F->Packet, F->Muxer, F->Stream, AFrame);
    return !Failure || Fail(Failure->first, Failure->second);
}

bool TFfmpegVideoEncoder::Finish() {
    if (!F || !FError.isEmpty())
        return false;
    // A null frame closes the source, so the filters can give out what they still hold.
    int Code = av_buffersrc_add_frame(F->Source, nullptr);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot filter a frame"), Code);
    if (!Drain(true))
        return false;
    // Without a muxer, success means the filters gave at least one frame.
    if (!F->Muxer)
        return F->Last || Fail(QStringLiteral("The filters gave no frame"), 0);
    // The rest of the sound and the audio flush go out before the trailer.
    if (F->Sound && !WriteSound(F->Sound->Finish()))
        return false;
    Code = av_write_trailer(F->Muxer);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot write the file"), Code);
    if (!(F->Format->flags & AVFMT_NOFILE) && (Code = CloseOutput(F->Muxer)) < 0)
        return Fail(QStringLiteral("Cannot write the file"), Code);
    return true;
}

// The caller takes ownership; a second call, or one made before any frame, gives null.
AVFrame* TFfmpegVideoEncoder::TakeLastFrame() {
    return F ? F->Last.release() : nullptr;
}

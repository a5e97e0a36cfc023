/*
 * Reads the sound of a file on this machine and turns it into interleaved signed 16-bit stereo
 * samples at TrackRate. Open builds a fresh TState: it opens the file with only the file protocol
 * allowed, picks the best audio stream and its decoder, and sets up a libswresample context for
 * the decoder's layout, format and rate. Decode needs a successful Open. It reads every packet,
 * feeds those of the chosen stream to the decoder, and passes each decoded frame to Convert, which
 * appends the resampled samples to the output. When a frame's layout, format or rate differs from
 * the ones recorded in TState, Convert rebuilds the resampler. StatedSeconds only sizes the
 * output's reservation, and Tag reads the container's metadata.
 */
#include "export/ffmpeg/FfmpegEncoders.h"

#include "animation/SoundTrack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libswresample/swresample.h>
}

#include <QFileInfo>

#include <algorithm>

namespace {
// Bounds on an input rate that SetUpResampler accepts, inclusive: 44100 passes, while 500 or
// 1000000 is rejected with a message that names the rate.
constexpr int LowestRate = 1000;
constexpr int HighestRate = 768000;
} // namespace

// Owns every libav object of one opened file. The destructor frees the resampler, the decoder and
// then the input; each of these libav free calls accepts a null pointer, so a partly finished Open
// is also cleaned up.
struct TFfmpegSoundDecoder::TState {
    AVFormatContext* Input = nullptr;
    AVCodecContext* Decoder = nullptr;
    SwrContext* Resampler = nullptr;
    // What the resampler was set up to take.
    AVChannelLayout InLayout{};
    // The sample format the resampler takes. It is -1 (no format) and InRate is 0 until
    // SetUpResampler succeeds, so no real frame matches them before that.
    int InFormat = -1;
    int InRate = 0;
    AVPacket* Packet = av_packet_alloc();
    TAvFramePtr Frame{av_frame_alloc()};
    // Index of the chosen audio stream in Input->streams, or -1 before one is found.
    int Stream = -1;

    ~TState() {
        swr_free(&Resampler);
        av_channel_layout_uninit(&InLayout);
        avcodec_free_context(&Decoder);
        avformat_close_input(&Input);
        av_packet_free(&Packet);
    }
};

TFfmpegSoundDecoder::TFfmpegSoundDecoder() = default;
TFfmpegSoundDecoder::~TFfmpegSoundDecoder() = default;

bool TFfmpegSoundDecoder::Open(const QString& APath) {
    // A new state replaces any earlier one, so opening a second file releases everything held for
    // the first.
    F = std::make_unique<TState>();
    // The packet and frame are allocated in the member initialisers, and either can be null when
    // memory runs out.
    if (!F->Packet || !F->Frame)
        return Fail(QStringLiteral("Out of memory"), 0);
    // Only ever a file on this machine: a name that looks like a URL, or a
    // playlist inside the file that names others, must not reach the network.
    const QByteArray Url = "file:" + QFileInfo(APath).absoluteFilePath().toUtf8();
    // avformat_open_input takes the options it recognises out of the dictionary, and whatever is
    // left is freed right after.
    AVDictionary* Options = nullptr;
    av_dict_set(&Options, "protocol_whitelist", "file", 0);
    // On failure avformat_open_input frees the context and leaves Input null, so the destructor
    // has nothing more to close.
    int Code = avformat_open_input(&F->Input, Url.constData(), nullptr, &Options);
    av_dict_free(&Options);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot read the file"), Code);
    // Probes the streams for codec parameters that the headers alone do not give.
    Code = avformat_find_stream_info(F->Input, nullptr);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot read the file"), Code);
    const AVCodec* Codec = nullptr;
    // Returns the stream index, or a negative error. A missing decoder is told apart from a
    // missing stream so the message can say which of the two went wrong.
    F->Stream = av_find_best_stream(F->Input, AVMEDIA_TYPE_AUDIO, -1, -1, &Codec, 0);
    if (F->Stream == AVERROR_DECODER_NOT_FOUND)
        return Fail(QStringLiteral("There is no decoder for the file's sound"), 0);
    if (F->Stream < 0 || !Codec)
        return Fail(QStringLiteral("The file holds no sound"), 0);
    F->Decoder = avcodec_alloc_context3(Codec);
    if (!F->Decoder)
        return Fail(QStringLiteral("Out of memory"), 0);
    // Each call runs only if the one before succeeded, so one message covers a failure of either.
    Code = avcodec_parameters_to_context(F->Decoder, F->Input->streams[F->Stream]->codecpar);
    if (Code >= 0)
        Code = avcodec_open2(F->Decoder, Codec, nullptr);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot decode the file's sound"), Code);
    // The resampler is built for what the decoder declares. Convert rebuilds it if the frames turn
    // out to differ.
    return SetUpResampler(F->Decoder->ch_layout, F->Decoder->sample_fmt, F->Decoder->sample_rate);
}

// Builds a resampler from the given input to stereo S16 at TrackRate. A layout of unspecified
// order is replaced by the default layout for its channel count; for example, two unordered
// channels become plain stereo, so the channels can be mapped.
bool TFfmpegSoundDecoder::SetUpResampler(const AVChannelLayout& ALayout, int AFormat, int ARate) {
    AVChannelLayout Source{};
    if (ALayout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&Source, ALayout.nb_channels);
    else if (av_channel_layout_copy(&Source, &ALayout) < 0)
        return Fail(QStringLiteral("Out of memory"), 0);
    // A negative format is AV_SAMPLE_FMT_NONE. Zero channels also get here, because the default
    // layout for zero channels is empty.
    if (Source.nb_channels < 1 || ARate < 1 || AFormat < 0) {
        // Source may own an allocated channel map, so it is released on every exit path.
        av_channel_layout_uninit(&Source);
        return Fail(QStringLiteral("The file's sound has no channels or no rate"), 0);
    }
    // Rates past any recording's take the resampler seconds to set up for nothing.
    if (ARate < LowestRate || ARate > HighestRate) {
        av_channel_layout_uninit(&Source);
        return Fail(QStringLiteral("The file's sound has a rate of %1 Hz, outside %2 to %3 Hz")
                        .arg(ARate)
                        .arg(LowestRate)
                        .arg(HighestRate),
                    0);
    }
    // The output layout here is fixed at stereo, and this check ties it to TrackChannels.
    static_assert(TrackChannels == 2, "tracks are stereo");
    AVChannelLayout Stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Freeing first makes swr_alloc_set_opts2 allocate a new context, instead of setting options
    // on the old one.
    swr_free(&F->Resampler);
    int Code = swr_alloc_set_opts2(&F->Resampler, &Stereo, AV_SAMPLE_FMT_S16, TrackRate, &Source,
                                   AVSampleFormat(AFormat), ARate, 0, nullptr);
    // swr_alloc_set_opts2 keeps its own copy of the layout, so Source can be released before
    // swr_init runs.
    av_channel_layout_uninit(&Source);
    if (Code >= 0)
        Code = swr_init(F->Resampler);
    if (Code < 0)
        return Fail(QStringLiteral("Cannot convert the file's sound"), Code);
    // The layout recorded is the one given, not the default that replaced an unspecified one,
    // because Convert compares it with the frames' own layouts. An unordered frame layout then
    // still matches.
    av_channel_layout_uninit(&F->InLayout);
    av_channel_layout_copy(&F->InLayout, &ALayout);
    F->InFormat = AFormat;
    F->InRate = ARate;
    return true;
}

// Prefers the stream's duration in its time base; for example, 441000 units at 1/44100 give 10
// seconds. Otherwise it uses the container's duration in AV_TIME_BASE units, and it returns -1
// when neither is known or not opened.
double TFfmpegSoundDecoder::StatedSeconds() const {
    if (!F || !F->Input || F->Stream < 0)
        return -1;
    const AVStream* Stream = F->Input->streams[F->Stream];
    if (Stream->duration != AV_NOPTS_VALUE && Stream->duration > 0)
        return double(Stream->duration) * av_q2d(Stream->time_base);
    if (F->Input->duration != AV_NOPTS_VALUE && F->Input->duration > 0)
        return double(F->Input->duration) / AV_TIME_BASE;
    return -1;
}

// Resamples AFrame (nullptr: what the resampler still holds) onto the end of AOut.
bool TFfmpegSoundDecoder::Convert(const AVFrame* AFrame, std::vector<int16_t>& AOut, int64_t AMaxFrames) {
    // A damaged or changing stream may hand over frames unlike those before: what
    // the resampler holds is let out, and it is set up again for the new ones.
    if (AFrame && (AFrame->format != F->InFormat || AFrame->sample_rate != F->InRate ||
                   av_channel_layout_compare(&AFrame->ch_layout, &F->InLayout) != 0)) {
        // The recursive call with a null frame only flushes, and never recurses further. Samples
        // buffered under the old settings come out before the resampler is replaced.
        if (!Convert(nullptr, AOut, AMaxFrames) ||
            !SetUpResampler(AFrame->ch_layout, AFrame->format, AFrame->sample_rate))
            return false;
    }
    // A null frame means zero input samples, and swr_convert with null input then gives out only
    // what it still buffers.
    const int InSamples = AFrame ? AFrame->nb_samples : 0;
    // An upper bound on the output for InSamples plus the buffered delay; for example, 1024 input
    // samples at half the track rate need room for about 2048 sample frames and more.
    const int Room = swr_get_out_samples(F->Resampler, InSamples);
    if (Room < 0)
        return Fail(QStringLiteral("Cannot convert the file's sound"), Room);
    const std::size_t Had = AOut.size();
    // The vector counts int16 values, two per sample frame, so room for 2048 frames grows it by
    // 4096 values.
    AOut.resize(Had + std::size_t(Room) * TrackChannels);
    // Interleaved S16 has a single plane, so one pointer into the vector's storage is all
    // swr_convert needs.
    auto* Out = reinterpret_cast<uint8_t*>(AOut.data() + Had);
    const int Made =
        swr_convert(F->Resampler, &Out, Room,
                    AFrame ? const_cast<const uint8_t**>(AFrame->extended_data) : nullptr, InSamples);
    if (Made < 0)
        return Fail(QStringLiteral("Cannot convert the file's sound"), Made);
    // Shrinks to what was actually produced, which can be less than the room reserved.
    AOut.resize(Had + std::size_t(Made) * TrackChannels);
    // The limit is checked after appending, so on this failure AOut holds up to one frame's output
    // past AMaxFrames.
    if (int64_t(AOut.size() / TrackChannels) > AMaxFrames)
        return Fail(QStringLiteral("The sound is longer than allowed"), 0);
    return true;
}

bool TFfmpegSoundDecoder::Decode(std::vector<int16_t>& AOut, int64_t AMaxFrames) {
    if (!F || !F->Resampler)
        return Fail(QStringLiteral("The sound was not opened"), 0);
    // Any earlier content is dropped, so the output holds only this decode.
    AOut.clear();
    // Reserves the stated length plus one second of margin, capped at AMaxFrames. For example, 10
    // stated seconds reserve 11 × TrackRate sample frames, which is 22 × TrackRate values. An
    // unknown length (-1) reserves nothing.
    if (const double Stated = StatedSeconds(); Stated > 0)
        AOut.reserve(std::size_t(std::min<double>(Stated * TrackRate + TrackRate, double(AMaxFrames))) *
                     TrackChannels);
    // Takes every frame the decoder has ready. EAGAIN (it wants another packet) and EOF (after the
    // flush) both count as success.
    const auto Receive = [&] {
        for (;;) {
            const int Code = avcodec_receive_frame(F->Decoder, F->Frame.get());
            if (Code == AVERROR(EAGAIN) || Code == AVERROR_EOF)
                return true;
            if (Code < 0)
                return Fail(QStringLiteral("Cannot decode the file's sound"), Code);
            const bool Converted = Convert(F->Frame.get(), AOut, AMaxFrames);
            // The frame is released before the result is checked, so it is empty for the next
            // receive even after a failure.
            av_frame_unref(F->Frame.get());
            if (!Converted)
                return false;
        }
    };
    for (;;) {
        // Yields packets of every stream in the file; the loop ends at end of file.
        int Code = av_read_frame(F->Input, F->Packet);
        if (Code == AVERROR_EOF)
            break;
        if (Code < 0)
            return Fail(QStringLiteral("Cannot read the file"), Code);
        // Packets of other streams are only released.
        if (F->Packet->stream_index == F->Stream) {
            Code = avcodec_send_packet(F->Decoder, F->Packet);
            // A damaged packet is skipped, as players do; the rest of the sound still plays.
            if (Code < 0 && Code != AVERROR_INVALIDDATA) {
                // The packet is released before returning so it holds no reference while waiting
                // for the next read.
                av_packet_unref(F->Packet);
                return Fail(QStringLiteral("Cannot decode the file's sound"), Code);
            }
        }
        av_packet_unref(F->Packet);
        // Draining after each packet keeps avcodec_send_packet from refusing input while frames
        // are still waiting.
        if (!Receive())
            return false;
    }
    // A null packet puts the decoder into draining mode; Receive then collects the last frames,
    // and Convert(nullptr) gives out the resampler's tail.
    avcodec_send_packet(F->Decoder, nullptr);
    return Receive() && Convert(nullptr, AOut, AMaxFrames);
}

// Looks only at container-level metadata. av_dict_get without AV_DICT_MATCH_CASE ignores case, so
// "title" also finds "TITLE". It returns an empty array when nothing is open or the key is absent.
QByteArray TFfmpegSoundDecoder::Tag(const char* AName) const {
    if (!F || !F->Input)
        return {};
    const AVDictionaryEntry* Entry = av_dict_get(F->Input->metadata, AName, nullptr, 0);
    return Entry ? QByteArray(Entry->value) : QByteArray();
}

/*
 * Encodes a stretch of a track's interleaved int16 stereo samples as one audio stream of a muxer
 * that belongs to the caller. Open must run before the muxer's header is written. It picks the
 * encoder by name and the first sample format the encoder lists among the four Fill can write,
 * sets it to stereo at TrackRate, and adds the stream. WriteUntil then fills frames starting at
 * sample First+Done, scales them by Volume and hands them to EncodeAndWrite. Finish writes what
 * remains and flushes with a null frame. Done counts the sample frames handed over and serves as
 * each frame's pts.
 */
#include "export/ffmpeg/FfmpegSoundStream.h"

#include "animation/SoundTrack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>

namespace {
// Frame length in sample frames, used when the encoder accepts frames of any size.
constexpr int PlainFrameSize = 1024;

// The sample formats Fill knows how to write.
bool Takes(AVSampleFormat AFormat) {
    return AFormat == AV_SAMPLE_FMT_S16 || AFormat == AV_SAMPLE_FMT_S16P || AFormat == AV_SAMPLE_FMT_FLT ||
           AFormat == AV_SAMPLE_FMT_FLTP;
}

// The first of the encoder's formats that the samples convert to here.
AVSampleFormat FormatFor(const AVCodec* ACodec) {
    // An encoder that lists no formats is given S16.
    if (!ACodec->sample_fmts)
        return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* Format = ACodec->sample_fmts; *Format != AV_SAMPLE_FMT_NONE; ++Format)
        if (Takes(*Format))
            return *Format;
    return AV_SAMPLE_FMT_NONE;
}
} // namespace

struct TFfmpegSoundStream::TState {
    TEncoderSound Sound;
    AVFormatContext* Muxer = nullptr;
    AVCodecContext* Encoder = nullptr;
    AVStream* Stream = nullptr;
    AVPacket* Packet = av_packet_alloc();
    TAvFramePtr Frame{av_frame_alloc()};
    int FrameSize = PlainFrameSize;
    // Whether the last frame may be shorter than the others.
    bool ShortLast = true;
    // Sample frames already encoded, counted from the start of the stretch. With a time base of
    // 1/TrackRate this is also the next frame's pts.
    int64_t Done = 0;

    // The muxer belongs to the caller, and it owns the stream, so neither is freed here.
    ~TState() {
        avcodec_free_context(&Encoder);
        av_packet_free(&Packet);
    }

    // Fills Frame with ACount sample frames from Done, at the volume.
    void Fill(int ACount);
};

TFfmpegSoundStream::TFfmpegSoundStream() = default;
TFfmpegSoundStream::~TFfmpegSoundStream() = default;

TAvFailure TFfmpegSoundStream::Open(AVFormatContext* AMuxer, const TEncoderSound& ASound) {
    F = std::make_unique<TState>();
    // A private copy, so the ASF adjustment below changes only this stream's view of the sound.
    F->Sound = ASound;
    F->Muxer = AMuxer;
    if (!F->Packet || !F->Frame)
        return std::pair(QStringLiteral("Out of memory"), 0);
    const AVCodec* Codec = avcodec_find_encoder_by_name(ASound.Codec.toUtf8().constData());
    if (!Codec)
        return std::pair(QStringLiteral("The sound encoder %1 is not available").arg(ASound.Codec), 0);
    const AVSampleFormat Format = FormatFor(Codec);
    if (Format == AV_SAMPLE_FMT_NONE)
        return std::pair(QStringLiteral("The sound encoder %1 takes no format Movra gives").arg(ASound.Codec),
                         0);
    F->Encoder = avcodec_alloc_context3(Codec);
    if (!F->Encoder)
        return std::pair(QStringLiteral("Out of memory"), 0);
    AVCodecContext* E = F->Encoder;
    E->sample_fmt = Format;
    E->sample_rate = TrackRate;
    E->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    // One tick per sample frame, so a pts is a count of sample frames.
    E->time_base = AVRational{1, TrackRate};
    E->bit_rate = ASound.BitRate;
    // Muxers that want global headers need the encoder to put its extradata there rather than in
    // each packet.
    if (AMuxer->oformat->flags & AVFMT_GLOBALHEADER)
        E->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int Code = avcodec_open2(E, Codec, nullptr);
    if (Code < 0)
        return std::pair(QStringLiteral("Cannot open the sound encoder %1").arg(ASound.Codec), Code);
    // ASF has no way to say how many samples the encoder's delay adds, and players
    // drop that many from the start: silence in front keeps the sound in time.
    if (std::strcmp(AMuxer->oformat->name, "asf") == 0) {
        // For example, with an initial padding of 1024 and First 0, First becomes -1024 and Frames
        // grows by 1024. Fill writes zeros wherever the position is below 0, so 1024 silent sample
        // frames come first.
        F->Sound.First -= E->initial_padding;
        F->Sound.Frames += E->initial_padding;
    }
    // Either the encoder takes any length, or it states no fixed frame size.
    const bool AnySize = (Codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || E->frame_size <= 0;
    F->FrameSize = AnySize ? PlainFrameSize : E->frame_size;
    // A short last frame is allowed when any size is, or when the encoder says it accepts a small
    // last frame.
    F->ShortLast = AnySize || (Codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
    F->Stream = avformat_new_stream(AMuxer, nullptr);
    if (!F->Stream)
        return std::pair(QStringLiteral("Out of memory"), 0);
    Code = avcodec_parameters_from_context(F->Stream->codecpar, E);
    if (Code < 0)
        return std::pair(QStringLiteral("Cannot create output"), Code);
    // The muxer may still change the stream's time base when the header is written.
    F->Stream->time_base = E->time_base;
    return std::nullopt;
}

void TFfmpegSoundStream::TState::Fill(int ACount) {
    const std::vector<int16_t>* Samples = Sound.Samples.get();
    // A track with no samples gives Have 0, so every value written is silence.
    const int64_t Have = Samples ? int64_t(Samples->size()) / TrackChannels : 0;
    const auto Format = AVSampleFormat(Frame->format);
    const bool Planar = av_sample_fmt_is_planar(Format);
    const bool Float = Format == AV_SAMPLE_FMT_FLT || Format == AV_SAMPLE_FMT_FLTP;
    for (int I = 0; I < ACount; ++I) {
        const int64_t At = Sound.First + Done + I;
        for (int C = 0; C < TrackChannels; ++C) {
            int Value = 0;
            if (At >= 0 && At < Have)
                Value = std::clamp((*Samples)[std::size_t(At * TrackChannels + C)] * Sound.Volume / 100,
                                   -32768, 32767);
            const int Slot = Planar ? I : I * TrackChannels + C;
            uint8_t* Plane = Frame->data[Planar ? C : 0];
            if (Float)
                reinterpret_cast<float*>(Plane)[Slot] = float(Value) / 32768.0f;
            else
                reinterpret_cast<int16_t*>(Plane)[Slot] = int16_t(Value);
        }
    }
}

TAvFailure TFfmpegSoundStream::WriteUntil(int64_t AUntil) {
    // Nothing past the stretch's end is ever written, whatever AUntil asks.
    const int64_t Until = std::min(AUntil, F->Sound.Frames);
    while (F->Done < Until) {
        const int64_t Left = F->Sound.Frames - F->Done;
        // A stretch shorter than a frame waits for more, unless it is the end.
        if (Until - F->Done < F->FrameSize && Left > Until - F->Done)
            break;
        const int Count = int(std::min<int64_t>(F->FrameSize, Left));
        // An encoder whose frames are all one size gets silence after the end.
        const int Size = F->ShortLast ? Count : F->FrameSize;
        AVFrame* Frame = F->Frame.get();
        // av_frame_get_buffer needs a frame that holds no buffer, and the encoder may still keep a
        // reference to the last one.
        av_frame_unref(Frame);
        Frame->format = F->Encoder->sample_fmt;
        Frame->sample_rate = TrackRate;
        Frame->nb_samples = Size;
        av_channel_layout_copy(&Frame->ch_layout, &F->Encoder->ch_layout);
        int Code = av_frame_get_buffer(Frame, 0);
        if (Code < 0)
            return std::pair(QStringLiteral("Out of memory"), Code);
        F->Fill(Count);
        if (Size > Count)
            av_samples_set_silence(Frame->extended_data, Count, Size - Count, TrackChannels,
                                   F->Encoder->sample_fmt);
        // Only real samples advance Done; the silence added after the end is not counted.
        Frame->pts = F->Done;
        F->Done += Count;
        if (TAvFailure Failure = EncodeAndWrite(F->Encoder, F->Packet, F->Muxer, F->Stream, Frame))
            return Failure;
    }
    return std::nullopt;
}

TAvFailure TFfmpegSoundStream::Finish() {
    if (TAvFailure Failure = WriteUntil(F->Sound.Frames))
        return Failure;
    // A null frame flushes the encoder's delayed packets.
    return EncodeAndWrite(F->Encoder, F->Packet, F->Muxer, F->Stream, nullptr);
}

#pragma once

// A sound stream of a file being written: a stretch of a sound track, at its
// volume, converted to what the encoder takes and fed to it a frame at a time.
// The video encoder writes one beside its frames, the sound file writer alone.

#include "export/ffmpeg/FfmpegEncoders.h"

class TFfmpegSoundStream {
public:
    TFfmpegSoundStream();
    ~TFfmpegSoundStream();
    TFfmpegSoundStream(const TFfmpegSoundStream&) = delete;
    TFfmpegSoundStream& operator=(const TFfmpegSoundStream&) = delete;

    // Adds the stream to AMuxer, before its header is written.
    TAvFailure Open(AVFormatContext* AMuxer, const TEncoderSound& ASound);
    // Encodes and writes the sound up to sample frame AUntil of the file.
    TAvFailure WriteUntil(int64_t AUntil);
    // The rest of the sound, and the encoder flushed.
    TAvFailure Finish();

private:
    struct TState;
    std::unique_ptr<TState> F;
};

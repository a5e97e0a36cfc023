/*
 * Chooses the sound encoder for each video choice and cuts the project's track to the exported
 * frames. Only efVideo carries sound. Other formats, and choices not listed, get an empty codec
 * name, which CarriesSound and ExportSound read as no sound.
 */
#include "export/video/ExportSound.h"

TSoundCodec SoundCodecOf(const TVideoOptions& AOptions) {
    if (AOptions.Format != TExportFormat::efVideo)
        return {};
    switch (AOptions.Choice) {
    case TVideoChoice::Wmv:
        return {QStringLiteral("wmav2"), 128'000};
    case TVideoChoice::WebM:
        return {QStringLiteral("libopus"), 128'000};
    case TVideoChoice::Mpeg4:
    case TVideoChoice::H264:
        return {QStringLiteral("aac"), 160'000};
    case TVideoChoice::Ffv1:
    case TVideoChoice::WindowsAvi:
        // PCM is uncompressed, so it is given no bit rate.
        return {QStringLiteral("pcm_s16le"), 0};
    }
    return {};
}

bool CarriesSound(const TVideoOptions& AOptions) {
    return !SoundCodecOf(AOptions).Name.isEmpty();
}

std::optional<TEncoderSound> ExportSound(const TSoundTrack& ATrack, const TVideoOptions& AOptions,
                                         int64_t AFirst, int64_t AFrames, int ARate) {
    const TSoundCodec Codec = SoundCodecOf(AOptions);
    // A run of no frames yields no sound rather than an empty stream.
    if (ATrack.Empty() || ATrack.Muted || Codec.Name.isEmpty() || AFrames <= 0)
        return std::nullopt;
    TEncoderSound Sound;
    Sound.Samples = ATrack.Samples;
    // Frame indices become sample positions through SampleAt. The length is the difference between
    // the two ends, so it matches where a run starting at AFirst + AFrames would begin.
    Sound.First = ATrack.SampleAt(AFirst, ARate);
    // The sound lasts as long as the frames do, to the sample frame.
    Sound.Frames = ATrack.SampleAt(AFirst + AFrames, ARate) - Sound.First;
    Sound.Volume = ATrack.Volume;
    Sound.Codec = Codec.Name;
    Sound.BitRate = Codec.BitRate;
    return Sound;
}

#pragma once

// The sound a video export writes: the stretch of the project's track under
// the exported frames, cut or padded with silence to their length, with the
// encoder each format carries sound with.

#include "animation/SoundTrack.h"
#include "export/video/VideoFormats.h"
#include "export/video/VideoLayer.h"

#include <optional>

// The FFmpeg sound encoder of a format and its bit rate; an empty name for the
// formats that carry no sound (GIF, APNG).
struct TSoundCodec {
    QString Name;
    int64_t BitRate = 0;
};
TSoundCodec SoundCodecOf(const TVideoOptions& AOptions);
bool CarriesSound(const TVideoOptions& AOptions);

// The sound of played frames AFirst on, AFrames of them at ARate frames a
// second; none when the track is empty or muted, or the format carries no sound.
std::optional<TEncoderSound> ExportSound(const TSoundTrack& ATrack, const TVideoOptions& AOptions,
                                         int64_t AFirst, int64_t AFrames, int ARate);

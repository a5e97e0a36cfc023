#pragma once

// Sound read from a file for a sound track: WAV, FLAC, MP3, Ogg Vorbis, Opus or
// the sound of a video, decoded once and whole to the track's samples (48 kHz
// stereo 16-bit) through the video layer, which is loaded on the first import.

#include "animation/SoundTrack.h"

#include <QString>

#include <functional>

class TLayerSoundDecoder;

// Longer sounds are refused: ten minutes already take about 110 MB.
inline constexpr int SoundLongestSeconds = 600;

// Reads APath into ATrack, named after the file and placed at the first frame.
// False, with AError saying why in the user's words, when the file cannot be
// read, holds no sound, or lasts longer than SoundLongestSeconds; a file that
// states such a length is refused before anything is decoded. ATrack is left as
// it was on failure.
bool ImportSound(const QString& APath, TSoundTrack& ATrack, QString& AError);

// The same, ATags then reading what else the file keeps before it is closed.
bool DecodeSoundFile(const QString& APath, TSoundTrack& ATrack, QString& AError,
                     const std::function<void(const TLayerSoundDecoder&)>& ATags);

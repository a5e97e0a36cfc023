#pragma once

// Sound read from a file for a sound track: WAV, FLAC, MP3, Ogg Vorbis, Opus or
// the sound of a video, decoded once and whole to 48 kHz stereo 16-bit samples
// through the video layer, which is loaded on the first import.

#include <QString>

#include <cstdint>
#include <vector>

inline constexpr int SoundRate = 48000;
// Longer sounds are refused: ten minutes already take about 110 MB.
inline constexpr int SoundLongestSeconds = 600;

// Reads APath into ASamples, left and right interleaved. False, with AError
// saying why in the user's words, when the file cannot be read, holds no sound,
// or lasts longer than SoundLongestSeconds; a file that states such a length is
// refused before anything is decoded. ASamples is left empty on failure.
bool ImportSound(const QString& APath, std::vector<int16_t>& ASamples, QString& AError);

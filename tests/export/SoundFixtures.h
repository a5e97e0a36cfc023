#pragma once

// Sounds made for the tests: WAV files and click tracks, and where the clicks of
// decoded samples lie.

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <vector>

// A 16-bit PCM WAV file of AFrames sample frames, each channel's sample from ASample.
QByteArray Wav(int ARate, int AChannels, int64_t AFrames,
               const std::function<int16_t(int64_t, int)>& ASample);

// Where each click (a run of loud samples after quiet) starts, in sample frames
// of left and right interleaved samples.
std::vector<int64_t> ClickStarts(const std::vector<int16_t>& ASamples, int AChannel);

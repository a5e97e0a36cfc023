/*
 * Builds test sounds as WAV bytes and finds where clicks begin in decoded samples. Wav writes a
 * 44-byte RIFF header for 16-bit PCM, then each frame's samples channel by channel when ASample is
 * set. ClickStarts walks one channel of left/right interleaved samples.
 */
#include "SoundFixtures.h"

#include <cstdlib>

QByteArray Wav(int ARate, int AChannels, int64_t AFrames,
               const std::function<int16_t(int64_t, int)>& ASample) {
    const auto DataBytes = uint32_t(AFrames * AChannels * 2);
    QByteArray Bytes;
    const auto Put32 = [&](uint32_t V) { Bytes.append(reinterpret_cast<const char*>(&V), 4); };
    const auto Put16 = [&](uint16_t V) { Bytes.append(reinterpret_cast<const char*>(&V), 2); };
    Bytes.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data. For 2
    // s of 48 kHz stereo that is 36 + 96000 * 4 = 384036.
    Put32(36 + DataBytes);
    Bytes.append("WAVEfmt ");
    Put32(16);
    Put16(1);
    Put16(uint16_t(AChannels));
    Put32(uint32_t(ARate));
    Put32(uint32_t(ARate * AChannels * 2));
    Put16(uint16_t(AChannels * 2));
    Put16(16);
    Bytes.append("data");
    Put32(DataBytes);
    // With an empty ASample only the header is written, though it still states AFrames frames of
    // data.
    if (ASample)
        for (int64_t F = 0; F < AFrames; ++F)
            for (int C = 0; C < AChannels; ++C)
                Put16(uint16_t(ASample(F, C)));
    return Bytes;
}

std::vector<int64_t> ClickStarts(const std::vector<int16_t>& ASamples, int AChannel) {
    std::vector<int64_t> Starts;
    bool Loud = false;
    for (std::size_t F = 0; F < ASamples.size() / 2; ++F) {
        // 2 * F + AChannel picks this channel's sample of frame F. Loud means above 8000 in
        // magnitude, and only the frame where the channel turns loud is recorded.
        const bool Now = std::abs(ASamples[2 * F + std::size_t(AChannel)]) > 8000;
        if (Now && !Loud)
            Starts.push_back(int64_t(F));
        Loud = Now;
    }
    return Starts;
}

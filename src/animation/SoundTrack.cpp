/*
 * TSoundPeaks reduces interleaved stereo samples to a lowest and highest value per block.
 * TSoundTrack maps played frames to sample frames, so the timeline can ask for the peaks under a
 * span of frames. It gets them either as one range or split into waveform columns, scaled by the
 * track's loudness and volume.
 */
#include "animation/SoundTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

TSoundPeaks::TSoundPeaks(const std::vector<int16_t>& ASamples) {
    // A trailing sample that completes no frame is ignored.
    const std::size_t Frames = ASamples.size() / TrackChannels;
    FFrames = int64_t(Frames);
    // Rounded up, so a partial last block is kept: 1000 frames give 3 blocks, the last one holding
    // 40 frames.
    const std::size_t Blocks = (Frames + BlockFrames - 1) / BlockFrames;
    FLow.resize(Blocks);
    FHigh.resize(Blocks);
    for (std::size_t B = 0; B < Blocks; ++B) {
        const auto First = ASamples.begin() + std::ptrdiff_t(B * BlockFrames * TrackChannels);
        const auto Last =
            ASamples.begin() + std::ptrdiff_t(std::min(Frames, (B + 1) * BlockFrames) * TrackChannels);
        // Both channels are scanned together, as a block spans their interleaved samples.
        const auto [Low, High] = std::minmax_element(First, Last);
        FLow[B] = *Low;
        FHigh[B] = *High;
        FLoudest = std::max({FLoudest, std::abs(int(*Low)), std::abs(int(*High))});
    }
}

std::pair<int16_t, int16_t> TSoundPeaks::Range(int64_t AFirst, int64_t ALast) const {
    const int64_t First = std::max<int64_t>(AFirst, 0);
    const int64_t Last = std::min(ALast, FFrames);
    if (First >= Last)
        return {0, 0};
    // The range widens to whole blocks: frames 500 to 1000 read blocks 1 and 2, since Last - 1 =
    // 999 falls in block 2.
    const auto Low = FLow.begin() + First / BlockFrames;
    const auto High = FHigh.begin() + First / BlockFrames;
    const std::ptrdiff_t Blocks = (Last - 1) / BlockFrames - First / BlockFrames + 1;
    return {*std::min_element(Low, Low + Blocks), *std::max_element(High, High + Blocks)};
}

TSoundTrack TSoundTrack::FromSamples(std::vector<int16_t> ASamples, const QString& ASourceName) {
    TSoundTrack Track;
    Track.Peaks = std::make_shared<const TSoundPeaks>(ASamples);
    Track.Samples = std::make_shared<const std::vector<int16_t>>(std::move(ASamples));
    Track.SourceName = ASourceName;
    return Track;
}

int64_t TSoundTrack::SampleAt(int64_t APlayed, int AFrameRate) const {
    const int64_t Offset = APlayed - StartFrame;
    const int64_t Rate = std::max(AFrameRate, 1);
    // Rounded down, also before the start, so that frames split the sound without gaps.
    const int64_t Scaled = Offset * TrackRate;
    // E.g. at 7 fps the played frame after StartFrame gives 6857, and the one before gives -6858
    // rather than -6857.
    return Scaled >= 0 ? Scaled / Rate : -((-Scaled + Rate - 1) / Rate);
}

std::pair<int16_t, int16_t> TSoundTrack::PeaksDuring(int64_t AFirst, int64_t ALast, int AFrameRate) const {
    if (Empty() || !Peaks)
        return {0, 0};
    // Range clamps negative sample frames to 0, so a span wholly before the sound starts reads as
    // silence.
    return Peaks->Range(SampleAt(AFirst, AFrameRate), SampleAt(ALast, AFrameRate));
}

void TSoundTrack::ColumnPeaks(int64_t AFirst, int64_t ALast, int AFrameRate, int AColumns,
                              std::vector<std::pair<int16_t, int16_t>>& AOut) const {
    AOut.clear();
    if (Empty() || !Peaks || AColumns <= 0 || ALast <= AFirst)
        return;
    const int64_t From = SampleAt(AFirst, AFrameRate);
    const int64_t Span = SampleAt(ALast, AFrameRate) - From;
    // E.g. with the loudest sample at 16384 and volume 100, each peak is roughly doubled; volume
    // 200 doubles it again, clamped to the 16-bit range.
    const double Scale = 32767.0 / std::max(Peaks->Loudest(), 1) * Volume / 100;
    const auto Scaled = [Scale](int16_t ASample) {
        return int16_t(std::clamp(std::lround(ASample * Scale), -32768L, 32767L));
    };
    AOut.resize(std::size_t(AColumns));
    for (int C = 0; C < AColumns; ++C) {
        // Integer division shares the sample frames out so that neighbouring columns neither
        // overlap nor leave gaps.
        const auto [Low, High] = Peaks->Range(From + Span * C / AColumns, From + Span * (C + 1) / AColumns);
        AOut[std::size_t(C)] = {Scaled(Low), Scaled(High)};
    }
}

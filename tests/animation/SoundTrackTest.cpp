// A sound track under the played frames: which samples each frame covers, and
// the peak summary the waveform is drawn from.

#include "animation/SoundTrack.h"

#include <gtest/gtest.h>

namespace {
// Ten blocks of quiet (left +100, right -100) with a spike on the left at sample
// frame 1000 and a dip on the right at 4000; the last block is half full.
TSoundTrack Track() {
    std::vector<int16_t> Samples;
    const int Frames = 9 * TSoundPeaks::BlockFrames + TSoundPeaks::BlockFrames / 2;
    for (int F = 0; F < Frames; ++F) {
        Samples.push_back(F == 1000 ? 30000 : 100);
        Samples.push_back(F == 4000 ? -20000 : -100);
    }
    return TSoundTrack::FromSamples(std::move(Samples), QStringLiteral("beat.wav"));
}
} // namespace

TEST(SoundTrack, PeaksHoldTheLowestAndHighestOfTheBlocksAsked) {
    const TSoundTrack Sound = Track();
    ASSERT_EQ(Sound.Peaks->BlockCount(), 10u);
    const struct {
        int64_t First, Last;
        int16_t Low, High;
    } Cases[] = {
        {0, 960, -100, 100},        // blocks 0 and 1
        {960, 1001, -100, 30000},   // the spike's block
        {1440, 3840, -100, 100},    // between them
        {3840, 3841, -20000, 100},  // the dip's block, by its first frame
        {-500, 10, -100, 100},      // before the sound: clipped
        {4000, 99999, -20000, 100}, // past its end: clipped
        {4320, 99999, -100, 100},   // the half-full last block alone
        {4560, 6000, 0, 0},         // wholly after the sound
        {300, 300, 0, 0},           // an empty range
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Sound.Peaks->Range(C.First, C.Last), std::make_pair(C.Low, C.High))
            << C.First << "-" << C.Last;
}

TEST(SoundTrack, PlayedFramesSplitTheSoundWithoutGapsFromTheStartFrame) {
    TSoundTrack Sound = Track();
    Sound.StartFrame = 37;
    const struct {
        int64_t Played;
        int Rate;
        int64_t Sample;
    } Cases[] = {{37, 24, 0},    {38, 24, 2000},  {36, 24, -2000},
                 {38, 13, 3692}, {36, 13, -3693}, {137, 30, 160000}};
    for (const auto& C : Cases)
        EXPECT_EQ(Sound.SampleAt(C.Played, C.Rate), C.Sample) << C.Played << " at " << C.Rate;
    // Each frame begins where the one before ended, before and after the start.
    int64_t Covered = 0;
    for (int64_t P = 0; P < 100; ++P)
        Covered += Sound.SampleAt(P + 1, 13) - Sound.SampleAt(P, 13);
    EXPECT_EQ(Covered, Sound.SampleAt(100, 13) - Sound.SampleAt(0, 13));
    EXPECT_EQ(Sound.PeaksDuring(37, 38, 24), Sound.Peaks->Range(0, 2000));
    EXPECT_EQ(Sound.PeaksDuring(0, 37, 24), std::make_pair(int16_t(0), int16_t(0)));

    // Copies share the samples: an undo step or an export's copy costs nothing.
    const TSoundTrack Copy = Sound;
    EXPECT_EQ(Copy.Samples.get(), Sound.Samples.get());
    EXPECT_EQ(Copy.SampleFrames(), 9 * TSoundPeaks::BlockFrames + TSoundPeaks::BlockFrames / 2);
    EXPECT_TRUE(TSoundTrack().Empty());
}

TEST(SoundTrack, WaveformColumnsAreScaledToTheLoudestSampleAndTheVolume) {
    // 24 frames a second: three played frames are 6000 sample frames, 500 a column.
    TSoundTrack Sound = Track();
    std::vector<std::pair<int16_t, int16_t>> Columns;
    Sound.ColumnPeaks(0, 3, 24, 12, Columns);
    ASSERT_EQ(Columns.size(), 12u);
    // The spike at 1000 is the loudest sample: its column fills the scale, the quiet ones a 300th of it.
    EXPECT_EQ(Columns[2].second, 32767);
    EXPECT_NEAR(Columns[0].second, 100 * 32767 / 30000, 1);
    EXPECT_NEAR(Columns[0].first, -100 * 32767 / 30000, 1);
    EXPECT_NEAR(Columns[8].first, -20000 * 32767 / 30000, 1); // the dip at 4000
    Sound.Volume = 50;
    Sound.ColumnPeaks(0, 3, 24, 12, Columns);
    EXPECT_NEAR(Columns[2].second, 16384, 1);
    // Before the sound starts, and without sound, there is nothing to draw.
    Sound.StartFrame = 5;
    Sound.ColumnPeaks(0, 3, 24, 12, Columns);
    const std::vector<std::pair<int16_t, int16_t>> Silent(12, {0, 0});
    EXPECT_EQ(Columns, Silent);
    TSoundTrack{}.ColumnPeaks(0, 3, 24, 12, Columns);
    EXPECT_TRUE(Columns.empty());
}

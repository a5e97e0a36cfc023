#pragma once

// A sound track: decoded samples laid under the played frames from a start frame,
// with a volume, and the peak summary that the timeline's waveform is drawn from.
// The samples and the summary are shared and never change, so copying a track
// (into an undo step, or an export's copy of the project) costs nothing.

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The rate and layout every track holds: 48 kHz, left and right interleaved, 16-bit.
inline constexpr int TrackRate = 48000;
inline constexpr int TrackChannels = 2;

// The lowest and highest sample of each block of BlockFrames sample frames, over
// both channels: a minute of sound takes 47 KB.
class TSoundPeaks {
public:
    static constexpr int BlockFrames = 480;

    TSoundPeaks() = default;
    explicit TSoundPeaks(const std::vector<int16_t>& ASamples);

    // The lowest and highest sample between sample frames AFirst and ALast
    // (excluded), to the blocks that hold them; {0, 0} where there is no sound.
    std::pair<int16_t, int16_t> Range(int64_t AFirst, int64_t ALast) const;
    std::size_t BlockCount() const { return FLow.size(); }
    // The largest magnitude of any sample; 0 for silence.
    int Loudest() const { return FLoudest; }

private:
    std::vector<int16_t> FLow, FHigh;
    int64_t FFrames = 0;
    int FLoudest = 0;
};

struct TSoundTrack {
    std::shared_ptr<const std::vector<int16_t>> Samples;
    std::shared_ptr<const TSoundPeaks> Peaks;
    // The file it came from, as the user named it.
    QString SourceName;
    // Where the samples can be read again: the file imported, or the sound kept
    // beside the saved animation. A recovery copy names it.
    QString SourcePath;
    // The played frame at which the sound starts.
    int64_t StartFrame = 0;
    // Percent, 0 to 200.
    int Volume = 100;
    bool Muted = false;

    // A track of ASamples, its peaks summed up once.
    static TSoundTrack FromSamples(std::vector<int16_t> ASamples, const QString& ASourceName);

    bool Empty() const { return !Samples || Samples->empty(); }
    // The same samples, placed and named alike.
    bool SameAs(const TSoundTrack& AOther) const {
        return Samples == AOther.Samples && StartFrame == AOther.StartFrame && Volume == AOther.Volume &&
               Muted == AOther.Muted && SourceName == AOther.SourceName && SourcePath == AOther.SourcePath;
    }
    int64_t SampleFrames() const { return Samples ? int64_t(Samples->size()) / TrackChannels : 0; }
    // The sample frame heard at the start of played frame APlayed, at AFrameRate
    // frames a second; below 0 before the sound starts.
    int64_t SampleAt(int64_t APlayed, int AFrameRate) const;
    // The lowest and highest sample heard during played frames AFirst to ALast (excluded).
    std::pair<int16_t, int16_t> PeaksDuring(int64_t AFirst, int64_t ALast, int AFrameRate) const;
    // The same for AColumns equal parts of played frames AFirst to ALast (excluded): one
    // column of a waveform each, at the track's volume, where the track's loudest sample
    // fills the scale, so that a quiet recording shows its shape too. Empty without sound.
    void ColumnPeaks(int64_t AFirst, int64_t ALast, int AFrameRate, int AColumns,
                     std::vector<std::pair<int16_t, int16_t>>& AOut) const;
};

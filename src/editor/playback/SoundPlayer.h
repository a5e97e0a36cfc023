#pragma once

// The project's sound as it is heard while playing or scrubbing: the track's
// samples from a played frame on, at its volume, handed to a sink, whose count
// of samples heard is the clock that the picture follows.

#include "animation/SoundTrack.h"
#include "editor/playback/SoundSink.h"

#include <QIODevice>

#include <cstdint>
#include <memory>

// The samples of a track from a sample frame on, silence where the track has
// none, for at most a number of sample frames (or without end).
class TTrackReader : public QIODevice {
public:
    TTrackReader(TSoundTrack ATrack, int64_t AFirst, int64_t AFrames);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* AData, qint64 AMaxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TSoundTrack FTrack;
    int64_t FNext;
    int64_t FLeft; // sample frames still to give; below 0 without end
};

class TSoundPlayer {
public:
    explicit TSoundPlayer(TSoundSinkFactory ASinks) : FSinks(std::move(ASinks)) {}
    ~TSoundPlayer();
    TSoundPlayer(const TSoundPlayer&) = delete;
    TSoundPlayer& operator=(const TSoundPlayer&) = delete;

    // Plays ATrack from played frame AFirst at AFrameRate, for ACount played frames
    // or, with -1, until stopped. False when there is no sound output, with AError
    // saying more when there is more to say.
    bool Start(const TSoundTrack& ATrack, int AFrameRate, int64_t AFirst, int64_t ACount, QString& AError);
    void Stop();
    bool Running() const { return FSink != nullptr; }
    // The played frame being heard, by the sink's clock.
    int64_t PlayedFrame() const;

private:
    TSoundSinkFactory FSinks;
    std::unique_ptr<TSoundSink> FSink;
    std::unique_ptr<TTrackReader> FReader;
    int FRate = 1;
    int64_t FFirst = 0;
};

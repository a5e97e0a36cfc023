#pragma once

// Where played sound goes: the computer's sound output, or in tests a sink that
// records what it was given. A sink pulls the track's samples (TrackRate,
// TrackChannels, 16-bit) from a device, and says how much of them it has played,
// which is the clock the picture follows.
//
// The sound output is Qt Multimedia's, in a module of its own (movra_audio.so)
// loaded on the first play with sound: linked into the program, it and the
// sound server's libraries would be mapped at every start.

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TSoundSink {
public:
    virtual ~TSoundSink() = default;
    // Starts pulling from ASource, which outlives the sink's playing; false when
    // there is no sound output, with Error() saying more when there is more to say.
    virtual bool Start(QIODevice& ASource) = 0;
    virtual void Stop() = 0;
    // Sample frames heard since Start.
    virtual int64_t PlayedFrames() const = 0;
    virtual QString Error() const = 0;
};

using TSoundSinkFactory = std::function<std::unique_ptr<TSoundSink>()>;

// Raised whenever TSoundSink changes, so that a module of another build is refused.
inline constexpr int SoundSinkInterface = 1;
using TSoundSinkEntry = TSoundSink* (*)(int AInterface);
inline constexpr char SoundSinkEntryName[] = "MovraNewSoundSink";

// A sink on the computer's sound output; null, with AError, when the module
// cannot be loaded.
std::unique_ptr<TSoundSink> NewDeviceSoundSink(QString& AError);

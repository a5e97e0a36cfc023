#pragma once

// The project's sound track as the user changes it: placing an imported sound,
// moving it, its volume and muting, and removing it. Each change is one step of
// the frame history, so undo brings the track back as it was.

#include "animation/SoundTrack.h"
#include "model/app/PhraseType.h"

#include <cstdint>

class TEditSession;
struct TEditState;

class TSessionSound {
public:
    // How far from the first played frame a sound may start, either way.
    static constexpr int64_t MaxStartFrame = 10'000'000;

    TSessionSound(TEditSession& ASession, TEditState& AState) : FSession(ASession), FState(AState) {}

    // The project's track; empty when it has none.
    const TSoundTrack& Track() const;
    // Puts an imported sound under the frames in place of the one there, starting
    // at the first played frame.
    void Place(TSoundTrack ATrack);
    void SetStartFrame(int64_t AFrame);
    void SetVolume(int APercent);
    void SetMuted(bool AMuted);
    void Remove();

private:
    // Makes ATrack the project's in one undo step named by APhrase; nothing when
    // it is the same.
    void Change(TPhraseType APhrase, TSoundTrack ATrack);

    TEditSession& FSession;
    TEditState& FState;
};

#pragma once

// The project's sound track as the user changes it: placing an imported sound,
// moving it, its volume and muting, and removing it. Each change is one step of
// the frame history, so undo brings the track back as it was.

#include "animation/SoundTrack.h"
#include "files/RecoveryFiles.h"
#include "model/app/PhraseType.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TEditSession;
class TReplacementFile;
class TSoundFiles;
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
    // Start, volume and muting at once, as the sound window sets them: one step.
    void SetPlacement(int64_t AStartFrame, int AVolume, bool AMuted);
    void Remove();

    // The sound files of the program; without them no sound is read or kept.
    void UseSoundFiles(const TSoundFiles* AFiles);

    // Saving to AMvxPath: the track written to a temporary file beside it, which
    // Keep puts in place once the animation is saved. Nothing when there is no
    // track, or it is there already. Throws std::runtime_error when it cannot be written.
    std::unique_ptr<TReplacementFile> PrepareKeeping(const QString& AMvxPath) const;
    // The animation was saved: the prepared file takes its place, or, with no
    // track, a sound left beside it from before goes.
    void Keep(std::unique_ptr<TReplacementFile> APrepared, const QString& AMvxPath);
    // The animation at AMvxPath was opened: its sound comes with it. One that
    // cannot be read is said, and the animation stays open without it.
    void ReadBeside(const QString& AMvxPath);
    // What a recovery copy notes of the track; nothing without one.
    std::optional<TRecoverySound> ForRecovery() const;
    // A recovered project takes its sound back; one that is gone is said.
    void Recover(const TRecoverySound& ASound);

private:
    // Makes ATrack the project's in one undo step named by APhrase; nothing when
    // it is the same.
    void Change(TPhraseType APhrase, TSoundTrack ATrack);

    TEditSession& FSession;
    TEditState& FState;
};

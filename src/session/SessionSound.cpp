/*
 * Changes to the project's sound track, each made as a whole new track: a copy of the current one
 * is altered and clamped, then handed to Change. Change skips changes that alter nothing.
 * Otherwise it records a TSoundChange inside a frame step, so undo and redo swap the stored track
 * back and forth, and then it marks the animation unsaved and signals SoundChanged.
 */
#include "session/SessionSound.h"

#include "session/EditSession.h"

#include <algorithm>

namespace {
// The track before or after a change: each undo or redo swaps it with the project's.
class TSoundChange : public TProjectCommand {
public:
    // Undo and Redo are the same swap, so they only work in turn: FOther always holds whichever
    // track is not the project's at that moment.
    explicit TSoundChange(TSoundTrack AOther) : FOther(std::move(AOther)) {}
    void Undo(TProject& AProject, TRegistryEffects& AEffects) override { Swap(AProject, AEffects); }
    void Redo(TProject& AProject, TRegistryEffects& AEffects) override { Swap(AProject, AEffects); }

private:
    void Swap(TProject& AProject, TRegistryEffects& AEffects) {
        std::swap(AProject.Sound, FOther);
        // Flags in AEffects that the sound was touched, for whoever runs the undo or redo.
        AEffects.Sound = true;
    }

    TSoundTrack FOther;
};
} // namespace

const TSoundTrack& TSessionSound::Track() const {
    return FState.Project.Sound;
}

void TSessionSound::Place(TSoundTrack ATrack) {
    // An imported track's own placement is dropped: it starts at frame 0, at volume 100, unmuted.
    ATrack.StartFrame = 0;
    ATrack.Volume = 100;
    ATrack.Muted = false;
    Change(TPhraseType::SImport, std::move(ATrack));
}

void TSessionSound::SetStartFrame(int64_t AFrame) {
    TSoundTrack Changed = Track();
    // A sound may begin before the first played frame, its start then unheard.
    Changed.StartFrame = std::clamp<int64_t>(AFrame, -MaxStartFrame, MaxStartFrame);
    Change(TPhraseType::SMove, std::move(Changed));
}

void TSessionSound::SetVolume(int APercent) {
    TSoundTrack Changed = Track();
    // Volume is kept in 0–200 percent, so 250 becomes 200 and -5 becomes 0.
    Changed.Volume = std::clamp(APercent, 0, 200);
    Change(TPhraseType::SVolume, std::move(Changed));
}

void TSessionSound::SetMuted(bool AMuted) {
    TSoundTrack Changed = Track();
    Changed.Muted = AMuted;
    Change(TPhraseType::SMute, std::move(Changed));
}

void TSessionSound::SetPlacement(int64_t AStartFrame, int AVolume, bool AMuted) {
    TSoundTrack Changed = Track();
    // The same start clamp as SetStartFrame, so 12,000,000 becomes 10,000,000; all three values
    // land in one undo step.
    Changed.StartFrame = std::clamp<int64_t>(AStartFrame, -MaxStartFrame, MaxStartFrame);
    Changed.Volume = std::clamp(AVolume, 0, 200);
    Changed.Muted = AMuted;
    Change(TPhraseType::SSound, std::move(Changed));
}

void TSessionSound::Remove() {
    // A default track; Change ignores it when the project has no track either.
    Change(TPhraseType::SRemove, {});
}

void TSessionSound::Change(TPhraseType APhrase, TSoundTrack ATrack) {
    // Equal tracks, or two empty ones, make no undo step and leave the saved state alone.
    if (ATrack.SameAs(FState.Project.Sound) || (ATrack.Empty() && Track().Empty()))
        return;
    {
        // The braces close the frame step before InitUndo, SetSaved and the signal run.
        const TEditSession::TFrameStep Step(FSession, APhrase);
        FState.History.Do(std::make_unique<TSoundChange>(std::move(ATrack)));
    }
    FSession.InitUndo();
    FSession.SetSaved(false);
    emit FSession.SoundChanged();
}

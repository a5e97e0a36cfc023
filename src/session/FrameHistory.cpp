/*
 * Groups project commands into steps for undo and redo. Begin and End bracket a step and nest
 * through a depth count, so only the outermost pair opens and closes it. Change, Do and Record add
 * commands to the open step and record nothing when none is open. Frame replacements are kept as
 * TFrameRun copies of just the affected frames, before and after. End drops the undone steps,
 * appends the new one and trims the oldest beyond Size; Undo runs a step's commands in reverse,
 * Redo in order, and each returns the editing state to go back to.
 */
#include "session/FrameHistory.h"

#include "animation/Document.h"

#include <algorithm>

namespace {
// A run of stored frames that others replaced, kept as copies of both.
class TFrameRun : public TProjectCommand {
public:
    // FBefore copies the ACount frames from AAt as they stand before the change; FAfter is filled
    // later by Changed.
    TFrameRun(const TDocument& ADoc, int32_t AAt, int32_t ACount)
        : FAt(AAt), FBefore(Copy(ADoc, AAt, ACount)) {}
    void Changed(const TDocument& ADoc, int32_t ACount) { FAfter = Copy(ADoc, FAt, ACount); }
    void Undo(TProject& AProject, TRegistryEffects&) override { Replace(AProject.Doc, FAfter, FBefore); }
    void Redo(TProject& AProject, TRegistryEffects&) override { Replace(AProject.Doc, FBefore, FAfter); }

private:
    // Every copy is stored unselected, so neither undo nor redo brings back a frame selection.
    static TFrameSequence Copy(const TDocument& ADoc, int32_t AAt, int32_t ACount) {
        TFrameSequence Copies;
        Copies.reserve(std::size_t(ACount));
        // The at() call throws if the run reaches past the end of the frame list.
        for (int32_t F = AAt; F < AAt + ACount; ++F) {
            Copies.push_back(std::make_unique<TFigures>());
            Copies.back()->Assign(*ADoc.Frames.at(std::size_t(F)), true);
            Copies.back()->FrameSelected = false;
        }
        return Copies;
    }
    // Puts copies of AWith in place of the frames AOut stands for, and links the
    // frames around them again.
    void Replace(TDocument& ADoc, const TFrameSequence& AOut, const TFrameSequence& AWith) const {
        TFrameSequence& Frames = ADoc.Frames;
        // Removes as many frames as AOut holds, which is the count currently in place, then
        // inserts fresh copies so the stored sequences stay intact for the next undo or redo.
        Frames.erase(Frames.begin() + FAt, Frames.begin() + FAt + std::ptrdiff_t(AOut.size()));
        for (std::size_t I = 0; I < AWith.size(); ++I) {
            auto Copy = std::make_unique<TFigures>();
            Copy->Assign(*AWith[I], true);
            Frames.insert(Frames.begin() + FAt + std::ptrdiff_t(I), std::move(Copy));
        }
        // The neighbours of the replaced run have changed, so the links are rebuilt.
        LinkAllFrames(ADoc);
    }

    int32_t FAt;
    TFrameSequence FBefore;
    TFrameSequence FAfter;
};
} // namespace

void TFrameHistory::Begin(TPhraseType APhrase, TEditing ABefore) {
    // Only the outermost Begin resets FOpen; an inner call just deepens the count, and its phrase
    // and before-state are dropped.
    if (FDepth++ > 0)
        return;
    FOpen = TStep();
    FOpen.Phrase = APhrase;
    FOpen.Before = std::move(ABefore);
}

void TFrameHistory::Change(int32_t AAt, int32_t ARemoved, const std::function<void()>& AChange) {
    TDocument& Doc = FProject.Doc;
    auto Run = std::make_unique<TFrameRun>(Doc, AAt, ARemoved);
    const int32_t Count = Doc.NumFrames();
    AChange();
    // The after count is ARemoved plus the growth: replacing 2 frames at 5 with 3 new ones grows
    // the list by 1, so the run copies 3 frames from 5.
    Run->Changed(Doc, ARemoved + Doc.NumFrames() - Count);
    // With no open step the change still happens but cannot be undone.
    if (FDepth > 0)
        FOpen.Changes.push_back(std::move(Run));
}

void TFrameHistory::Do(std::unique_ptr<TProjectCommand> ACommand) {
    TRegistryEffects Effects;
    ACommand->Redo(FProject, Effects);
    Record(std::move(ACommand));
}

void TFrameHistory::Record(std::unique_ptr<TProjectCommand> ACommand) {
    if (FDepth > 0)
        FOpen.Changes.push_back(std::move(ACommand));
}

void TFrameHistory::End(TEditing AAfter) {
    // An inner End only unwinds the depth, and a step that recorded nothing is not kept.
    if (--FDepth > 0 || FOpen.Changes.empty())
        return;
    FOpen.After = std::move(AAfter);
    // Any steps beyond FDone were undone; a new step makes them unreachable.
    FSteps.erase(FSteps.begin() + FDone, FSteps.end());
    FSteps.push_back(std::move(FOpen));
    // Past Size the oldest step falls off, so FDone ends equal to the count and never exceeds 50.
    if (int(FSteps.size()) > Size)
        FSteps.pop_front();
    FDone = int(FSteps.size());
    FOpen = TStep();
}

TFrameHistory::TEditing TFrameHistory::Undo(TRegistryEffects& AEffects) {
    // FDone is lowered first so it indexes the newest step in effect; the commands run backwards
    // because later ones were done on top of earlier ones.
    TStep& Step = FSteps[std::size_t(--FDone)];
    for (auto Change = Step.Changes.rbegin(); Change != Step.Changes.rend(); ++Change)
        (*Change)->Undo(FProject, AEffects);
    return Step.Before;
}

TFrameHistory::TEditing TFrameHistory::Redo(TRegistryEffects& AEffects) {
    // Reads the step at FDone, the first undone one, then advances.
    TStep& Step = FSteps[std::size_t(FDone++)];
    for (const auto& Change : Step.Changes)
        Change->Redo(FProject, AEffects);
    return Step.After;
}

void TFrameHistory::Clear() {
    FSteps.clear();
    FDone = 0;
}

void TFrameHistory::DropRedo() {
    // FDone stays put, so CanRedo becomes false.
    FSteps.erase(FSteps.begin() + FDone, FSteps.end());
}

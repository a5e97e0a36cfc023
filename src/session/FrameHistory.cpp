#include "session/FrameHistory.h"

#include "animation/Document.h"

#include <algorithm>

TFrameSequence TFrameHistory::CopyFrames(int32_t AAt, int32_t ACount) const {
    const TFrameSequence& Frames = FDoc.Frames;
    TFrameSequence Copies;
    Copies.reserve(std::size_t(ACount));
    for (int32_t F = AAt; F < AAt + ACount; ++F) {
        Copies.push_back(std::make_unique<TFigures>());
        Copies.back()->Assign(*Frames.at(std::size_t(F)), true);
        Copies.back()->FrameSelected = false;
    }
    return Copies;
}

// Puts copies of AWith in place of the ACount stored frames from AAt, and links
// the frames around them again.
void TFrameHistory::ReplaceFrames(int32_t AAt, int32_t ACount, const TFrameSequence& AWith) {
    TFrameSequence& Frames = FDoc.Frames;
    Frames.erase(Frames.begin() + AAt, Frames.begin() + AAt + ACount);
    for (std::size_t I = 0; I < AWith.size(); ++I) {
        auto Copy = std::make_unique<TFigures>();
        Copy->Assign(*AWith[I], true);
        Frames.insert(Frames.begin() + AAt + std::ptrdiff_t(I), std::move(Copy));
    }
    LinkAllFrames(FDoc);
}

void TFrameHistory::Begin(TPhraseType APhrase, TEditing ABefore) {
    if (FDepth++ > 0)
        return;
    FOpen = TStep();
    FOpen.Phrase = APhrase;
    FOpen.Before = std::move(ABefore);
}

void TFrameHistory::Change(int32_t AAt, int32_t ARemoved, const std::function<void()>& AChange) {
    TRun Run;
    Run.At = AAt;
    Run.Before = CopyFrames(AAt, ARemoved);
    const int32_t Count = FDoc.NumFrames();
    AChange();
    Run.After = CopyFrames(AAt, ARemoved + FDoc.NumFrames() - Count);
    if (FDepth > 0)
        FOpen.Runs.push_back(std::move(Run));
}

void TFrameHistory::End(TEditing AAfter) {
    if (--FDepth > 0 || FOpen.Runs.empty())
        return;
    FOpen.After = std::move(AAfter);
    FSteps.erase(FSteps.begin() + FDone, FSteps.end());
    FSteps.push_back(std::move(FOpen));
    if (int(FSteps.size()) > Size)
        FSteps.pop_front();
    FDone = int(FSteps.size());
    FOpen = TStep();
}

TFrameHistory::TEditing TFrameHistory::Undo() {
    const TStep& Step = FSteps[std::size_t(--FDone)];
    for (auto Run = Step.Runs.rbegin(); Run != Step.Runs.rend(); ++Run)
        ReplaceFrames(Run->At, int32_t(Run->After.size()), Run->Before);
    return Step.Before;
}

TFrameHistory::TEditing TFrameHistory::Redo() {
    const TStep& Step = FSteps[std::size_t(FDone++)];
    for (const TRun& Run : Step.Runs)
        ReplaceFrames(Run.At, int32_t(Run.Before.size()), Run.After);
    return Step.After;
}

void TFrameHistory::Clear() {
    FSteps.clear();
    FDone = 0;
}

void TFrameHistory::DropRedo() {
    FSteps.erase(FSteps.begin() + FDone, FSteps.end());
}

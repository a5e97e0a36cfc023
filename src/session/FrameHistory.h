#pragma once

// Undo and redo of changes to the stored frames and the registries. A step is one
// user command: runs of stored frames replaced by others, kept as copies of just
// those frames, and registry changes, each recorded as what it did, with what was
// being edited before and after.

#include "animation/Project.h"
#include "model/app/PhraseType.h"
#include "session/RegistryCommands.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TFrameHistory {
public:
    // Steps kept; the oldest falls off.
    static constexpr int Size = 50;

    // The history of AProject, which must outlive it.
    explicit TFrameHistory(TProject& AProject) : FProject(AProject) {}

    // What was being edited: which stored frame (-1 for a new one), the edit frame,
    // the in-between box and whether the edit frame held unstored edits.
    struct TEditing {
        int Frame = -1;
        std::shared_ptr<TFigures> EditFrame;
        int TweenBox = 0;
        // The edit frame held edits not stored, which undo must not drop.
        bool FrameEdited = false;
    };

    // Opens a step; opening one inside another joins the outer one.
    void Begin(TPhraseType APhrase, TEditing ABefore);
    // Runs AChange, which replaces the ARemoved stored frames from AAt by others
    // (as many more as the frame list grows by), and records the run in the open step.
    void Change(int32_t AAt, int32_t ARemoved, const std::function<void()>& AChange);
    // Carries out ACommand and records it in the open step.
    void Do(std::unique_ptr<TProjectCommand> ACommand);
    // Records ACommand, already carried out, in the open step.
    void Record(std::unique_ptr<TProjectCommand> ACommand);
    // Closes the step; one that changed nothing is not kept.
    void End(TEditing AAfter);

    bool CanUndo() const { return FDone > 0; }
    bool CanRedo() const { return FDone < int(FSteps.size()); }
    TPhraseType UndoPhrase() const { return FSteps[std::size_t(FDone) - 1].Phrase; }
    TPhraseType RedoPhrase() const { return FSteps[std::size_t(FDone)].Phrase; }
    // Takes the newest step back (brings the next one back) on the project, adds
    // what it did to the registries to AEffects, and answers what to edit then.
    TEditing Undo(TRegistryEffects& AEffects);
    TEditing Redo(TRegistryEffects& AEffects);
    void Clear();
    // A new edit after an undo: what was undone cannot come back.
    void DropRedo();

private:
    struct TStep {
        TPhraseType Phrase = TPhraseType::Undo;
        std::vector<std::unique_ptr<TProjectCommand>> Changes;
        TEditing Before;
        TEditing After;
    };

    TProject& FProject;
    std::deque<TStep> FSteps;
    int FDone = 0; // steps from the oldest that are in effect
    int FDepth = 0;
    TStep FOpen;
};

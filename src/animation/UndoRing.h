#pragma once

// Undo and redo of the edit frame: 20 snapshots, each taken after an edit and
// named by the phrase of the step that made it.

#include "animation/FiguresUnit.h"
#include "model/app/PhraseType.h"
#include "model/core/SnapshotRing.h"

#include <QString>

class TUndoRing {
public:
    static constexpr int Size = 20;

    TUndoRing();

    // A new history whose only snapshot is the current edit frame.
    void InitUndo(const TFigures& AEditFrame);
    // Records a step after the edit frame changed. A run of scale steps on one figure is one step.
    void AssignUndo(const TFigures& AEditFrame, TPhraseType APhrase);
    // The newest snapshot takes the edit frame as it is now: a step still going on.
    void AmendUndo(const TFigures& AEditFrame) { FRing.ReplaceNewest(AEditFrame, FRing.UndoLabel()); }
    bool CanUndo() const { return FRing.CanUndo(); }
    bool CanRedo() const { return FRing.CanRedo(); }
    // Copy the previous (next) snapshot into the edit frame; false when there is none.
    bool Undo(TFigures& AEditFrame) { return FRing.Undo(AEditFrame); }
    bool Redo(TFigures& AEditFrame) { return FRing.Redo(AEditFrame); }
    // The menu captions: "Undo" or "Undo <step>", "Redo" or "Redo <step>".
    QString UndoCaption() const;
    QString RedoCaption() const;
    int UndoableSteps() const { return FRing.UndoableSteps(); }

private:
    TSnapshotRing<TFigures, TPhraseType> FRing;
    int FUndoLastSelected = -1;
};

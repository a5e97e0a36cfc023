#pragma once

// Undo and redo of the edit frame: a ring of 20 snapshots, each taken after an
// edit and named by the phrase of the step that made it.

#include "FiguresUnit.h"
#include "PhraseType.h"

#include <QString>

#include <array>
#include <memory>

class TUndoRing {
public:
    static constexpr int Size = 20;

    TUndoRing();

    // A new history whose only snapshot is the current edit frame.
    void InitUndo(const TFigures& AEditFrame);
    // Records a step after the edit frame changed. A run of scale steps on one figure is one step.
    void AssignUndo(const TFigures& AEditFrame, TPhraseType APhrase);
    bool CanUndo() const { return FUndoPos > 1; }
    bool CanRedo() const { return FRedoNum > 0; }
    // Copy the previous (next) snapshot into the edit frame; false when there is none.
    bool Undo(TFigures& AEditFrame);
    bool Redo(TFigures& AEditFrame);
    // The menu captions: "Undo" or "Undo <step>", "Redo" or "Redo <step>".
    QString UndoCaption() const;
    QString RedoCaption() const;
    int UndoableSteps() const { return FUndoPos - 1; }

private:
    int Slot(int AOffset) const { return (FUndoStart + AOffset) % Size; }

    std::array<std::unique_ptr<TFigures>, Size> FFigures;
    std::array<TPhraseType, Size> FPhrase{};
    int FUndoStart = 0;
    int FUndoPos = 0;
    int FRedoNum = 0;
    int FUndoLastSelected = -1;
};

/*
 * Keeps the edit frame's history in a fixed ring. FUndoStart is the oldest slot, FUndoPos counts
 * snapshots from it, and slot FUndoPos - 1 holds the current frame. Undo and redo move FUndoPos
 * and copy that snapshot back. A new step clears redo.
 */
#include "UndoRing.h"

#include "MultiLanguage.h"

TUndoRing::TUndoRing() {
    for (auto& Snapshot : FFigures)
        Snapshot = std::make_unique<TFigures>();
}

void TUndoRing::InitUndo(const TFigures& AEditFrame) {
    FUndoPos = 0;
    FUndoStart = 0;
    FUndoLastSelected = -1;
    AssignUndo(AEditFrame, TPhraseType::Undo);
}

void TUndoRing::AssignUndo(const TFigures& AEditFrame, TPhraseType APhrase) {
    const int FirstSelected = AEditFrame.EditSelected.empty() ? -1 : AEditFrame.EditSelected[0];
    // A scale step right after another on the same first-selected figure overwrites the previous
    // snapshot. FUndoPos > 1 keeps the base snapshot from being overwritten.
    if (APhrase == TPhraseType::MUndoScale && FirstSelected >= 0 && FUndoPos > 1 &&
        FPhrase[Slot(FUndoPos - 1)] == TPhraseType::MUndoScale && FirstSelected == FUndoLastSelected)
        --FUndoPos;
    FUndoLastSelected = FirstSelected;
    const int S = Slot(FUndoPos);
    FFigures[S]->Assign(AEditFrame, true);
    FPhrase[S] = APhrase;
    if (FUndoPos < Size)
        ++FUndoPos;
    else
        FUndoStart = (FUndoStart + 1) % Size;
    FRedoNum = 0;
}

bool TUndoRing::Undo(TFigures& AEditFrame) {
    if (!CanUndo())
        return false;
    --FUndoPos;
    AEditFrame.Assign(*FFigures[Slot(FUndoPos - 1)], true);
    ++FRedoNum;
    return true;
}

bool TUndoRing::Redo(TFigures& AEditFrame) {
    if (!CanRedo())
        return false;
    ++FUndoPos;
    AEditFrame.Assign(*FFigures[Slot(FUndoPos - 1)], true);
    --FRedoNum;
    return true;
}

QString TUndoRing::UndoCaption() const {
    const TMultiLang& Lang = MultiLang();
    if (!CanUndo())
        return Lang.GetStr(TPhraseType::Undo);
    return Lang.GetStr(TPhraseType::Undo) + ' ' + Lang.GetStr(FPhrase[Slot(FUndoPos - 1)]);
}

QString TUndoRing::RedoCaption() const {
    const TMultiLang& Lang = MultiLang();
    if (!CanRedo())
        return Lang.GetStr(TPhraseType::Redo);
    return Lang.GetStr(TPhraseType::Redo) + ' ' + Lang.GetStr(FPhrase[Slot(FUndoPos)]);
}

/*
 * Keeps the edit frame's undo history in a ring of Size snapshots, copied with TFigures::Assign.
 * It also remembers the first selected figure of the last step, so that runs of scale steps can be
 * merged.
 */
#include "animation/UndoRing.h"

#include "model/app/MultiLanguage.h"

TUndoRing::TUndoRing()
    : FRing(Size, [](TFigures& ATarget, const TFigures& ASource) { ATarget.Assign(ASource, true); }) {}

void TUndoRing::InitUndo(const TFigures& AEditFrame) {
    FUndoLastSelected = -1;
    FRing.Reset(AEditFrame, TPhraseType::Undo);
}

void TUndoRing::AssignUndo(const TFigures& AEditFrame, TPhraseType APhrase) {
    const int FirstSelected = AEditFrame.EditSelected.empty() ? -1 : AEditFrame.EditSelected[0];
    // Merges only when the newest snapshot is a scale step and the same figure is still first
    // selected. Scaling figure 2, then 2 again makes one step; scaling 3 next makes a new one.
    const bool Merge = APhrase == TPhraseType::MUndoScale && FirstSelected >= 0 && FRing.CanUndo() &&
                       FRing.UndoLabel() == TPhraseType::MUndoScale && FirstSelected == FUndoLastSelected;
    FUndoLastSelected = FirstSelected;
    if (Merge)
        FRing.ReplaceNewest(AEditFrame, APhrase);
    else
        FRing.Push(AEditFrame, APhrase);
}

QString TUndoRing::UndoCaption() const {
    const TMultiLang& Lang = MultiLang();
    if (!CanUndo())
        return Lang.GetStr(TPhraseType::Undo);
    return Lang.GetStr(TPhraseType::Undo) + ' ' + Lang.GetStr(FRing.UndoLabel());
}

QString TUndoRing::RedoCaption() const {
    const TMultiLang& Lang = MultiLang();
    if (!CanRedo())
        return Lang.GetStr(TPhraseType::Redo);
    return Lang.GetStr(TPhraseType::Redo) + ' ' + Lang.GetStr(FRing.RedoLabel());
}

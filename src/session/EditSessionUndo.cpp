// Undo and redo: the edit frame's ring first, then the steps of the frame history.

#include "session/EditSession.h"

#include "animation/FrameListOps.h"
#include "model/app/MultiLanguage.h"

// Undo and redo try the edit frame's undo ring first and fall back to the frame history. A history
// step returns a TEditing snapshot: the editing frame, a copy of the edit frame, the tween box and
// the edited flag. ApplyEditing restores that snapshot and sends signals for what changed.
// CurrentEditing builds such a snapshot. AssignUndo records an edit-frame step and drops the
// history's redo steps.
TFrameHistory::TEditing TEditSession::CurrentEditing() const {
    auto Copy = std::make_shared<TFigures>();
    Copy->Assign(FState.EditFrame, true);
    return {FState.EditingFrame, std::move(Copy), FState.TweenBox, FState.FrameEdited};
}

void TEditSession::ApplyEditing(const TFrameHistory::TEditing& AEditing, const TRegistryEffects& AEffects) {
    for (const auto& [Type, Came] : AEffects.TypeMoves)
        if (Came)
            emit FigureTypeInserted(Type);
        else
            emit FigureTypeRemoved(Type);
    // Clamping keeps the frame index within the frames left after the step.
    SetEditingFrame(std::min(AEditing.Frame, FState.Project.Doc.NumFrames() - 1));
    SetFrameEdited(AEditing.FrameEdited);
    FState.EditFrame.Assign(*AEditing.EditFrame, true);
    FState.TweenBox = AEditing.TweenBox;
    // The ring starts again from the restored frame, so edit-frame undo cannot cross the history
    // step.
    FState.UndoRing.InitUndo(FState.EditFrame);
    SetSaved(false);
    emit UndoChanged();
    emit EditingFrameChanged();
    emit FramesChanged();
    emit TweensChanged();
    emit EditFrameChanged();
    if (AEffects.Types)
        emit FigureTypesChanged();
    if (AEffects.Backgrounds)
        emit BackgroundsChanged();
    if (AEffects.Sound)
        emit SoundChanged();
}

void TEditSession::InitUndo() {
    FState.UndoRing.InitUndo(FState.EditFrame);
    emit UndoChanged();
}

void TEditSession::AssignUndo(TPhraseType APhrase) {
    FState.UndoRing.AssignUndo(FState.EditFrame, APhrase);
    FState.History.DropRedo();
    // A step named Undo does not mark the frame edited.
    if (APhrase != TPhraseType::Undo)
        SetFrameEdited(true);
    emit UndoChanged();
}

bool TEditSession::Undo() {
    return TakeStep(true);
}

bool TEditSession::Redo() {
    return TakeStep(false);
}

bool TEditSession::TakeStep(bool ABack) {
    if (ABack ? FState.UndoRing.Undo(FState.EditFrame) : FState.UndoRing.Redo(FState.EditFrame)) {
        emit UndoChanged();
        emit EditFrameChanged();
        return true;
    }
    if (!(ABack ? FState.History.CanUndo() : FState.History.CanRedo()))
        return false;
    // The frame selection is cleared before a history step changes the frames.
    ClearFrameSelection(FState.Project.Doc);
    TRegistryEffects Effects;
    const TFrameHistory::TEditing Editing =
        ABack ? FState.History.Undo(Effects) : FState.History.Redo(Effects);
    ApplyEditing(Editing, Effects);
    return true;
}

QString TEditSession::UndoCaption() const {
    // The ring's caption is used while it can undo, or when the history cannot.
    if (FState.UndoRing.CanUndo() || !FState.History.CanUndo())
        return FState.UndoRing.UndoCaption();
    return Phrase(TPhraseType::Undo) + ' ' + Phrase(FState.History.UndoPhrase());
}

QString TEditSession::RedoCaption() const {
    if (FState.UndoRing.CanRedo() || !FState.History.CanRedo())
        return FState.UndoRing.RedoCaption();
    return Phrase(TPhraseType::Redo) + ' ' + Phrase(FState.History.RedoPhrase());
}

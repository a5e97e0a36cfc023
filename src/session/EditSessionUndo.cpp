// Undo and redo: the edit frame's ring first, then the steps of the frame history.

#include "session/EditSession.h"

#include "animation/FrameListOps.h"
#include "model/app/MultiLanguage.h"

TFrameHistory::TEditing TEditSession::CurrentEditing() const {
    auto Copy = std::make_shared<TFigures>();
    Copy->Assign(FEditFrame, true);
    return {FEditingFrame, std::move(Copy), FTweenBox};
}

void TEditSession::ApplyEditing(const TFrameHistory::TEditing& AEditing, const TRegistryEffects& AEffects) {
    for (const auto& [Type, Came] : AEffects.TypeMoves)
        if (Came)
            emit FigureTypeInserted(Type);
        else
            emit FigureTypeRemoved(Type);
    SetEditingFrame(std::min(AEditing.Frame, FProject.Doc.NumFrames() - 1));
    FEditFrame.Assign(*AEditing.EditFrame, true);
    FTweenBox = AEditing.TweenBox;
    FUndoRing.InitUndo(FEditFrame);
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
}

void TEditSession::InitUndo() {
    FUndoRing.InitUndo(FEditFrame);
    emit UndoChanged();
}

void TEditSession::AssignUndo(TPhraseType APhrase) {
    FUndoRing.AssignUndo(FEditFrame, APhrase);
    FFrameHistory.DropRedo();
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
    if (ABack ? FUndoRing.Undo(FEditFrame) : FUndoRing.Redo(FEditFrame)) {
        emit UndoChanged();
        emit EditFrameChanged();
        return true;
    }
    if (!(ABack ? FFrameHistory.CanUndo() : FFrameHistory.CanRedo()))
        return false;
    ClearFrameSelection(FProject.Doc);
    TRegistryEffects Effects;
    const TFrameHistory::TEditing Editing = ABack ? FFrameHistory.Undo(Effects) : FFrameHistory.Redo(Effects);
    ApplyEditing(Editing, Effects);
    return true;
}

QString TEditSession::UndoCaption() const {
    if (FUndoRing.CanUndo() || !FFrameHistory.CanUndo())
        return FUndoRing.UndoCaption();
    return Phrase(TPhraseType::Undo) + ' ' + Phrase(FFrameHistory.UndoPhrase());
}

QString TEditSession::RedoCaption() const {
    if (FUndoRing.CanRedo() || !FFrameHistory.CanRedo())
        return FUndoRing.RedoCaption();
    return Phrase(TPhraseType::Redo) + ' ' + Phrase(FFrameHistory.RedoPhrase());
}

// The session's frame list and edit frame: storing, selecting, inserting and
// deleting frames, tween counts, figures and undo.

#include "session/EditSession.h"

#include "animation/Document.h"
#include "animation/FrameListOps.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/core/ErrorLog.h"

namespace {

bool Confirm(TPhraseType APhrase) {
    return Confirm(Phrase(APhrase));
}
} // namespace

TEditSession::TEditSession(QObject* AParent) : QObject(AParent) {
    InitUndo();
}

int TEditSession::EditingFrameNumber() const {
    return FEditingFrame >= 0 ? FEditingFrame + 1 : Document().NumFrames() + 1;
}

void TEditSession::SetSaved(bool AValue) {
    if (AValue == FSaved)
        return;
    FSaved = AValue;
    emit SavedChanged();
}

void TEditSession::SetEditingFrame(int AValue) {
    FEditingFrame = AValue;
    FFrameEditedSinceSelected = false;
}

void TEditSession::SetEditFrame(int AFrame) {
    Guarded("TEditSession.SetEditFrame", [&] {
        const TDocument& Doc = Document();
        int LastIndex = -1;
        int32_t LastID = -1;
        if (!EditFrame.EditSelected.empty()) {
            LastIndex = EditFrame.EditSelected.back();
            LastID = EditFrame.Figures[LastIndex].ID;
        }
        SetEditingFrame(AFrame);
        const TFigures* Source = nullptr;
        if (AFrame == -1) {
            FTweenBox = 0;
            Source = Doc.Frames.empty() ? nullptr : Doc.Frames.back().get();
        } else {
            Source = Doc.Frames.at(AFrame).get();
            FTweenBox = Source->FrameTween() - 1;
        }
        if (Source)
            EditFrame.Assign(*Source, true);
        EditFrame.FrameSelected = false;
        // The figure selected last stays selected when the next frame has it too.
        if (LastID >= 0) {
            const int Found = EditFrame.FindID(LastID, LastIndex, -1, -1);
            if (Found >= 0)
                EditFrame.SelectFigure(Found, true);
        }
        InitUndo();
        emit EditingFrameChanged();
        emit EditFrameChanged();
    });
}

bool TEditSession::AddFrame() {
    return Guarded("TEditSession.AddFrame", false, [&] {
        TDocument& Doc = Document();
        if (FEditingFrame >= 0) {
            StoreEditedFrame(true, true);
            return false;
        }
        if (Doc.NumFrames() >= MaxFrames) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
            return false;
        }
        SetSaved(false);
        FFrameEditedSinceSelected = false;
        AppendFrame(EditFrame, TweenFromBox(FTweenBox));
        FTweenBox = 0;
        emit FramesChanged();
        emit EditingFrameChanged();
        return true;
    });
}

void TEditSession::StoreEditedFrame(bool GoToLastFrame, bool SetSelectedAsEdited) {
    if (FEditingFrame < 0)
        return;
    Guarded("TEditSession.StoreEditedFrame", [&] {
        TDocument& Doc = Document();
        SetSaved(false);
        TFigures& Stored = *Doc.Frames.at(FEditingFrame);
        const bool BackChanged = Stored.Background() != EditFrame.Background() ||
                                 Stored.BackgroundRatio() != EditFrame.BackgroundRatio();
        const bool WasSelected = Stored.FrameSelected;
        Stored.Assign(EditFrame, true);
        Stored.FrameSelected = WasSelected;
        Stored.SetFrameTween(TweenFromBox(FTweenBox));
        if (FEditingFrame > 0)
            LinkFrames(*Doc.Frames[FEditingFrame - 1], Stored);
        if (FEditingFrame + 1 < Doc.NumFrames())
            LinkFrames(Stored, *Doc.Frames[FEditingFrame + 1]);
        if (SetSelectedAsEdited && Doc.SelectedFrames.size() > 1 && BackChanged) {
            bool Asked = false;
            for (const int32_t F : Doc.SelectedFrames) {
                TFigures& Other = *Doc.Frames[F];
                if (F == FEditingFrame || Other.Background() == EditFrame.Background())
                    continue;
                if (!Asked && !Confirm(TPhraseType::MOverwriteBack))
                    break;
                Asked = true;
                Other.SetBackground(EditFrame.Background());
                Other.SetBackgroundRatio(EditFrame.BackgroundRatio());
            }
        }
        if (GoToLastFrame) {
            ClearFrameSelection();
            SetEditFrame(-1);
        }
        emit FramesChanged();
        InitUndo();
    });
}

bool TEditSession::CheckUnstoredFrame(int AFrame) {
    if (!FFrameEditedSinceSelected || (FEditingFrame >= 0 && AFrame != FEditingFrame))
        return false;
    if (!Confirm(TPhraseType::MUnstoredFrame))
        return true;
    FFrameEditedSinceSelected = false;
    return false;
}

void TEditSession::SelectFrame(int AFrame, TFrameSelect AHow) {
    Guarded("TEditSession.SelectFrame", [&] {
        if (CheckUnstoredFrame(AFrame))
            return;
        if (AFrame != FEditingFrame)
            StoreEditedFrame(false, true);
        SetEditFrame(AFrame);
        if (AFrame == -1) {
            ClearFrameSelection();
        } else if (AHow == TFrameSelect::Toggle) {
            FLastFrameClicked = AFrame;
            ToggleSelectedFrame(AFrame);
        } else if (AHow == TFrameSelect::Range && FLastFrameClicked >= 0 &&
                   FLastFrameClicked < Document().NumFrames()) {
            SelectFrameRange(FLastFrameClicked, AFrame);
        } else {
            ClearFrameSelection();
            ToggleSelectedFrame(AFrame);
            FLastFrameClicked = AFrame;
        }
        emit FramesChanged();
    });
}

void TEditSession::InsertFrame(int AFrame) {
    Guarded("TEditSession.InsertFrame", [&] {
        TDocument& Doc = Document();
        if (Doc.NumFrames() >= MaxFrames) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
            return;
        }
        if (CheckUnstoredFrame(-2) || AFrame < 0 || AFrame >= Doc.NumFrames())
            return;
        int32_t Editing = FEditingFrame;
        ShiftFrames(AFrame, 1, true, Editing);
        FEditingFrame = Editing;
        ClearFrameSelection();
        SetSaved(false);
        SelectFrame(AFrame, TFrameSelect::Single);
    });
}

void TEditSession::DeleteFrame(int AFrame) {
    Guarded("TEditSession.DeleteFrame", [&] {
        TDocument& Doc = Document();
        if (AFrame < 0 || AFrame >= Doc.NumFrames() || !Confirm(TPhraseType::MDel1FrameCheck))
            return;
        ::DeleteFrame(AFrame);
        const bool WasEdited = AFrame == FEditingFrame;
        if (AFrame < FEditingFrame)
            FEditingFrame -= 1;
        SetSaved(Doc.NumFrames() == 0);
        if (WasEdited)
            SetEditFrame(-1);
        else
            emit EditingFrameChanged();
        emit FramesChanged();
    });
}

void TEditSession::DeleteSelectedFrames() {
    Guarded("TEditSession.DeleteSelectedFrames", [&] {
        TDocument& Doc = Document();
        if (Doc.SelectedFrames.empty() || !Confirm(TPhraseType::MDelFrameCheck))
            return;
        ::DeleteSelectedFrames();
        SetSaved(Doc.NumFrames() == 0);
        SetEditFrame(-1);
        emit FramesChanged();
    });
}

void TEditSession::SetFrameTween(int AFrame, int ATweenCount, bool SetSelected) {
    Guarded("TEditSession.SetFrameTween", [&] {
        TDocument& Doc = Document();
        if (AFrame < 0 || AFrame >= Doc.NumFrames())
            return;
        SetSaved(false);
        TFigures& Frame = *Doc.Frames[AFrame];
        const bool Changed = Frame.FrameTween() != std::min(ATweenCount, 0xFFFF);
        Frame.SetFrameTween(ATweenCount);
        if (Frame.FrameSelected || AFrame == FEditingFrame) {
            FTweenBox = Frame.FrameTween() - 1;
            emit EditingFrameChanged();
        }
        if (SetSelected && Changed && Doc.SelectedFrames.size() > 1) {
            bool Confirmed = false;
            for (const int32_t F : Doc.SelectedFrames) {
                TFigures& Other = *Doc.Frames[F];
                if (Other.FrameTween() == Frame.FrameTween())
                    continue;
                if (!Confirmed && !Confirm(TPhraseType::MOverwriteTween))
                    break;
                Confirmed = true;
                Other.SetFrameTween(Frame.FrameTween());
            }
        }
        emit FramesChanged();
        emit TweensChanged();
    });
}

void TEditSession::TweenToTimeline() {
    StoreEditedFrame(false, false);
    int32_t Editing = FEditingFrame;
    if (!TweenSelectedToFrames(Document().TweenLinear, Editing)) {
        if (CanTweenSelectedToFrames())
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
        return;
    }
    FEditingFrame = Editing;
    if (FEditingFrame >= 0)
        FTweenBox = Document().Frames[FEditingFrame]->FrameTween() - 1;
    SetSaved(false);
    emit EditingFrameChanged();
    emit FramesChanged();
}

void TEditSession::AddFigure(uint16_t AFigureType, TPointF APos, bool AddingMultiple, float AScale) {
    Guarded("TEditSession.AddFigure", [&] {
        if (EditFrame.NumFigures() >= 0xFFFE) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFig));
            return;
        }
        const uint16_t Index = EditFrame.NumFigures();
        EditFrame.SetNumFigures(Index + 1);
        TFigure& Figure = EditFrame.Figures[Index];
        Figure.SetFigType(AFigureType);
        Figure.SetScale(AScale);
        Figure.Move(APos - Figure.FigVertices[0].Point);
        Figure.ID = Document().NewFigureID();
        EditFrame.SelectFigure(Index, true);
        if (!AddingMultiple)
            AssignUndo(TPhraseType::MUndoAddFig);
        emit EditFrameChanged();
    });
}

void TEditSession::DuplicateSelected(float AOffset) {
    if (!EditFrame.DuplicateSelected(AOffset))
        return;
    AssignUndo(TPhraseType::BUndoDuplicate);
    emit EditFrameChanged();
}

void TEditSession::DeleteSelected() {
    if (EditFrame.NumSelected() == 0)
        return;
    EditFrame.DeleteSelected();
    AssignUndo(TPhraseType::MUndoDelete);
    emit EditFrameChanged();
}

void TEditSession::ResetSelectedPose() {
    EditFrame.ResetSelectedPose();
    AssignUndo(TPhraseType::BUndoMove);
    emit EditFrameChanged();
}

void TEditSession::SelectAll(bool ASameType) {
    if (ASameType)
        EditFrame.SelectSameType();
    else
        EditFrame.SelectAll();
    emit EditFrameChanged();
}

void TEditSession::InitUndo() {
    FUndoRing.InitUndo(EditFrame);
    emit UndoChanged();
}

void TEditSession::AssignUndo(TPhraseType APhrase) {
    FUndoRing.AssignUndo(EditFrame, APhrase);
    if (APhrase != TPhraseType::Undo)
        FFrameEditedSinceSelected = true;
    emit UndoChanged();
}

bool TEditSession::Undo() {
    if (!FUndoRing.Undo(EditFrame))
        return false;
    emit UndoChanged();
    emit EditFrameChanged();
    return true;
}

bool TEditSession::Redo() {
    if (!FUndoRing.Redo(EditFrame))
        return false;
    emit UndoChanged();
    emit EditFrameChanged();
    return true;
}

// The session's frame list and edit frame: storing, selecting, inserting and
// deleting frames, tween counts, and adding, deleting and selecting figures.

#include "session/EditSession.h"

#include "animation/FrameListOps.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>

namespace {

bool Confirm(TPhraseType APhrase) {
    return Confirm(Phrase(APhrase));
}
} // namespace

TEditSession::TEditSession(TEdition AEdition, QObject* AParent) : QObject(AParent), FEdition(AEdition) {
    InitUndo();
}

TEditSession::TExportLock::TExportLock(TEditSession& ASession) : FSession(ASession) {
    if (FSession.FExports++ == 0)
        emit FSession.ExportingChanged();
}

TEditSession::TExportLock::~TExportLock() {
    if (--FSession.FExports == 0)
        emit FSession.ExportingChanged();
}

TEditSession::TFrameStep::TFrameStep(TEditSession& ASession, TPhraseType APhrase) : FSession(ASession) {
    FSession.FFrameHistory.Begin(APhrase, FSession.CurrentEditing());
}

TEditSession::TFrameStep::~TFrameStep() {
    FSession.FFrameHistory.End(FSession.CurrentEditing());
    emit FSession.UndoChanged();
}

int TEditSession::EditingFrameNumber() const {
    return FEditingFrame >= 0 ? FEditingFrame + 1 : FProject.Doc.NumFrames() + 1;
}

void TEditSession::SetSaved(bool AValue) {
    if (AValue == FSaved)
        return;
    FSaved = AValue;
    emit SavedChanged();
}

void TEditSession::SetEditingFrame(int AValue) {
    FEditingFrame = AValue;
    SetFrameEdited(false);
}

void TEditSession::SetFrameEdited(bool AValue) {
    if (AValue == FFrameEditedSinceSelected)
        return;
    const bool WasUnsaved = HasUnsavedWork();
    FFrameEditedSinceSelected = AValue;
    if (HasUnsavedWork() != WasUnsaved)
        emit SavedChanged();
}

void TEditSession::SetEditFrame(int AFrame) {
    Guarded("TEditSession.SetEditFrame", [&] {
        const TDocument& Doc = FProject.Doc;
        int LastIndex = -1;
        int32_t LastID = -1;
        if (!FEditFrame.EditSelected.empty()) {
            LastIndex = FEditFrame.EditSelected.back();
            LastID = FEditFrame.Figures[LastIndex].ID;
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
            FEditFrame.Assign(*Source, true);
        FEditFrame.FrameSelected = false;
        // The figure selected last stays selected when the next frame has it too.
        if (LastID >= 0) {
            const int Found = FEditFrame.FindID(LastID, LastIndex, -1, -1);
            if (Found >= 0)
                FEditFrame.SelectFigure(Found, true);
        }
        InitUndo();
        emit EditingFrameChanged();
        emit EditFrameChanged();
    });
}

bool TEditSession::AddFrame() {
    return Guarded("TEditSession.AddFrame", false, [&] {
        TDocument& Doc = FProject.Doc;
        if (FEditingFrame >= 0) {
            StoreEditedFrame(true, true);
            return false;
        }
        if (Doc.NumFrames() >= MaxFrames) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
            return false;
        }
        const TFrameStep Step(*this, TPhraseType::MAddFrameCap);
        SetSaved(false);
        SetFrameEdited(false);
        FFrameHistory.Change(Doc.NumFrames(), 0,
                             [&] { AppendFrame(FProject.Doc, FEditFrame, TweenFromBox(FTweenBox)); });
        FTweenBox = 0;
        InitUndo();
        emit FramesChanged();
        emit EditingFrameChanged();
        return true;
    });
}

void TEditSession::StoreEditedFrame(bool GoToLastFrame, bool SetSelectedAsEdited) {
    if (FEditingFrame < 0)
        return;
    Guarded("TEditSession.StoreEditedFrame", [&] {
        TDocument& Doc = FProject.Doc;
        const TFrameStep Step(*this, TPhraseType::MStoreFrameCap);
        TFigures& Stored = *Doc.Frames.at(FEditingFrame);
        const bool BackChanged = Stored.Background() != FEditFrame.Background() ||
                                 Stored.BackgroundRatio() != FEditFrame.BackgroundRatio();
        const auto Store = [&] {
            const bool WasSelected = Stored.FrameSelected;
            Stored.Assign(FEditFrame, true);
            Stored.FrameSelected = WasSelected;
            Stored.SetFrameTween(TweenFromBox(FTweenBox));
            if (FEditingFrame > 0)
                LinkFrames(*Doc.Frames[FEditingFrame - 1], Stored);
            if (FEditingFrame + 1 < Doc.NumFrames())
                LinkFrames(Stored, *Doc.Frames[FEditingFrame + 1]);
        };
        // Storing a frame as it was is no step of its own, and no change to save.
        if (FFrameEditedSinceSelected || BackChanged || Stored.FrameTween() != TweenFromBox(FTweenBox)) {
            FFrameHistory.Change(FEditingFrame, 1, Store);
            SetSaved(false);
        } else {
            Store();
        }
        SetFrameEdited(false);
        if (SetSelectedAsEdited && Doc.SelectedFrames.size() > 1 && BackChanged) {
            bool Asked = false;
            for (const int32_t F : Doc.SelectedFrames) {
                TFigures& Other = *Doc.Frames[F];
                if (F == FEditingFrame || Other.Background() == FEditFrame.Background())
                    continue;
                if (!Asked && !Confirm(TPhraseType::MOverwriteBack))
                    break;
                Asked = true;
                SetSaved(false);
                FFrameHistory.Change(F, 1, [&] {
                    Other.SetBackground(FEditFrame.Background());
                    Other.SetBackgroundRatio(FEditFrame.BackgroundRatio());
                });
            }
        }
        if (GoToLastFrame) {
            ClearFrameSelection(FProject.Doc);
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
    SetFrameEdited(false);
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
            ClearFrameSelection(FProject.Doc);
        } else if (AHow == TFrameSelect::Toggle) {
            FLastFrameClicked = AFrame;
            ToggleSelectedFrame(FProject.Doc, AFrame);
        } else if (AHow == TFrameSelect::Range && FLastFrameClicked >= 0 &&
                   FLastFrameClicked < FProject.Doc.NumFrames()) {
            SelectFrameRange(FProject.Doc, FLastFrameClicked, AFrame);
        } else {
            ClearFrameSelection(FProject.Doc);
            ToggleSelectedFrame(FProject.Doc, AFrame);
            FLastFrameClicked = AFrame;
        }
        emit FramesChanged();
    });
}

void TEditSession::InsertFrame(int AFrame) {
    Guarded("TEditSession.InsertFrame", [&] {
        TDocument& Doc = FProject.Doc;
        if (Doc.NumFrames() >= MaxFrames) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
            return;
        }
        if (CheckUnstoredFrame(-2) || AFrame < 0 || AFrame >= Doc.NumFrames())
            return;
        // The frames that get a copy of themselves in front: the clicked one, and
        // every selected one when the user agrees.
        std::vector<int32_t> At{AFrame};
        if (AskApplyToSelectedFrames(TPhraseType::MTLInsert))
            for (const int32_t F : Doc.SelectedFrames)
                if (F != AFrame)
                    At.push_back(F);
        if (Doc.NumFrames() + int64_t(At.size()) > MaxFrames)
            At = {AFrame};
        std::sort(At.begin(), At.end());
        // Where the copy made in front of AOld ends up once all are in.
        const auto NewIndex = [&At](int32_t AOld) {
            return AOld + int32_t(std::lower_bound(At.begin(), At.end(), AOld) - At.begin());
        };
        ClearFrameSelection(FProject.Doc);
        const TFrameStep Step(*this, TPhraseType::MTLInsert);
        FFrameHistory.Change(At.front(), At.back() - At.front() + 1, [&] {
            // From the end, so that each place is still where it was.
            int32_t Unused = -1;
            for (auto F = At.rbegin(); F != At.rend(); ++F)
                ShiftFrames(FProject.Doc, *F, 1, false, Unused);
        });
        if (FEditingFrame >= 0)
            FEditingFrame =
                FEditingFrame + int32_t(std::upper_bound(At.begin(), At.end(), FEditingFrame) - At.begin());
        SetSaved(false);
        SelectFrame(NewIndex(AFrame), TFrameSelect::Single);
        for (const int32_t F : At)
            if (F != AFrame)
                ToggleSelectedFrame(FProject.Doc, NewIndex(F));
        emit FramesChanged();
    });
}

void TEditSession::DeleteFrame(int AFrame) {
    Guarded("TEditSession.DeleteFrame", [&] {
        TDocument& Doc = FProject.Doc;
        if (AFrame < 0 || AFrame >= Doc.NumFrames() || !Confirm(TPhraseType::MDel1FrameCheck))
            return;
        const TFrameStep Step(*this, TPhraseType::MTLDelete);
        FFrameHistory.Change(AFrame, 1, [&] { ::DeleteFrame(FProject.Doc, AFrame); });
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
        TDocument& Doc = FProject.Doc;
        if (Doc.SelectedFrames.empty() || !Confirm(TPhraseType::MDelFrameCheck))
            return;
        const TFrameStep Step(*this, TPhraseType::MTLDeleteSel);
        const int32_t First = *std::min_element(Doc.SelectedFrames.begin(), Doc.SelectedFrames.end());
        const int32_t Last = *std::max_element(Doc.SelectedFrames.begin(), Doc.SelectedFrames.end());
        FFrameHistory.Change(First, Last - First + 1, [this] { ::DeleteSelectedFrames(FProject.Doc); });
        SetSaved(Doc.NumFrames() == 0);
        SetEditFrame(-1);
        emit FramesChanged();
    });
}

void TEditSession::SetFrameTween(int AFrame, int ATweenCount, bool SetSelected) {
    Guarded("TEditSession.SetFrameTween", [&] {
        TDocument& Doc = FProject.Doc;
        if (AFrame < 0 || AFrame >= Doc.NumFrames())
            return;
        SetSaved(false);
        const TFrameStep Step(*this, TPhraseType::MTweenNum);
        TFigures& Frame = *Doc.Frames[AFrame];
        const bool Changed = Frame.FrameTween() != std::min(ATweenCount, 0xFFFF);
        if (Changed)
            FFrameHistory.Change(AFrame, 1, [&] { Frame.SetFrameTween(ATweenCount); });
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
                FFrameHistory.Change(F, 1, [&] { Other.SetFrameTween(Frame.FrameTween()); });
            }
        }
        emit FramesChanged();
        emit TweensChanged();
    });
}

void TEditSession::TweenToTimeline() {
    const TFrameStep Step(*this, TPhraseType::MTweenToAnim);
    StoreEditedFrame(false, false);
    int32_t Editing = FEditingFrame;
    const std::vector<int32_t>& Selected = FProject.Doc.SelectedFrames;
    if (Selected.empty())
        return;
    // The in-betweens come in after each selected key frame, inside this run.
    const int32_t First = *std::min_element(Selected.begin(), Selected.end());
    const int32_t Last = *std::max_element(Selected.begin(), Selected.end());
    bool Made = false;
    FFrameHistory.Change(First, Last - First + 1, [&] {
        Made = TweenSelectedToFrames(FProject.Doc, FProject.Doc.TweenLinear, Editing);
    });
    if (!Made) {
        if (CanTweenSelectedToFrames(FProject.Doc))
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
        return;
    }
    FEditingFrame = Editing;
    if (FEditingFrame >= 0)
        FTweenBox = FProject.Doc.Frames[FEditingFrame]->FrameTween() - 1;
    SetSaved(false);
    emit EditingFrameChanged();
    emit FramesChanged();
}

void TEditSession::AddFigure(uint16_t AFigureType, TPointF APos, bool AddingMultiple, float AScale) {
    Guarded("TEditSession.AddFigure", [&] {
        if (FEditFrame.NumFigures() >= 0xFFFE) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFig));
            return;
        }
        const int32_t ID = FProject.Doc.NewFigureID();
        const auto Add = [&](TFigures& AFrame) {
            const uint16_t Index = AFrame.NumFigures();
            AFrame.SetNumFigures(Index + 1);
            TFigure& Figure = AFrame.Figures[Index];
            Figure.SetFigType(FProject.FigureTypes, AFigureType);
            Figure.SetScale(AScale);
            Figure.Move(APos - Figure.FigVertices[0].Point);
            Figure.ID = ID;
        };
        Add(FEditFrame);
        FEditFrame.SelectFigure(FEditFrame.NumFigures() - 1, true);
        // Figures added together are all asked about with the first, and are one undo step.
        if (!AddingMultiple) {
            AssignUndo(TPhraseType::MUndoAddFig);
            FAddFigureDoMultiFrame = AskApplyToSelectedFrames(TPhraseType::MUndoAddFig);
        } else {
            FUndoRing.AmendUndo(FEditFrame);
        }
        if (FAddFigureDoMultiFrame)
            ChangeSelectedFrames(TPhraseType::MUndoAddFig, false, nullptr, [&](TFigures& AFrame) {
                if (AFrame.NumFigures() <= 0xFFFD)
                    Add(AFrame);
            });
        emit EditFrameChanged();
    });
}

void TEditSession::DuplicateSelected(float AOffset) {
    if (!FEditFrame.DuplicateSelected(AOffset, FProject.Doc.LastFigureID))
        return;
    AssignUndo(TPhraseType::BUndoDuplicate);
    emit EditFrameChanged();
}

void TEditSession::DeleteSelected() {
    if (FEditFrame.NumSelected() == 0)
        return;
    // Figures and the types they leave unused go, and come back, together.
    const TFrameStep Step(*this, TPhraseType::MUndoDelete);
    // The types of the figures going, the last selected first.
    std::vector<uint16_t> Types;
    for (auto Fig = FEditFrame.EditSelected.rbegin(); Fig != FEditFrame.EditSelected.rend(); ++Fig)
        if (const uint16_t Type = FEditFrame.Figures[*Fig].FigType();
            std::find(Types.begin(), Types.end(), Type) == Types.end())
            Types.push_back(Type);
    const bool Several = FEditFrame.NumSelected() > 1;
    const auto Delete = [](TFigures& AFrame) {
        AFrame.DeleteSelected();
        if (AFrame.NumFigures() > 0)
            AFrame.SelectFigure(AFrame.NumFigures() - 1, true);
    };
    const bool InFrames = AskApplyToSelectedFrames(TPhraseType::MUndoDelete);
    if (InFrames)
        ChangeSelectedFrames(TPhraseType::MUndoDelete, true, Delete, Delete);
    else {
        Delete(FEditFrame);
        // Letting a type go stores the frame, and that must be kept with the step.
        SetFrameEdited(true);
    }
    if (!RemoveUnusedTypes(Types, Several ? TRemoval::AskEachOfSeveral : TRemoval::AskOne) && !InFrames)
        AssignUndo(TPhraseType::MUndoDelete);
    emit EditFrameChanged();
}

void TEditSession::DeleteFiguresOutsideArea(const std::function<void(int)>& AProgress) {
    TDocument& Doc = FProject.Doc;
    const int32_t Count = Doc.NumFrames();
    if (Count == 0)
        return;
    StoreEditedFrame(false, false);
    {
        const TFrameStep Step(*this, TPhraseType::MUndoDelete);
        FFrameHistory.Change(0, Count, [&] {
            for (int32_t F = 0; F < Count; ++F) {
                if (F % 20 == 0 && AProgress)
                    AProgress(int(int64_t(F) * 100 / Count));
                DeleteUnseenFigures(*Doc.Frames[F], Doc.AnimWidth, Doc.AnimHeight);
                if (F > 0)
                    LinkFrames(*Doc.Frames[F - 1], *Doc.Frames[F]);
            }
        });
    }
    if (AProgress)
        AProgress(100);
    // A stored frame is shown as it now is; a new frame keeps its pose, less what no one sees.
    if (FEditingFrame >= 0) {
        SetEditFrame(FEditingFrame);
    } else {
        DeleteUnseenFigures(FEditFrame, Doc.AnimWidth, Doc.AnimHeight);
        InitUndo();
        emit EditFrameChanged();
    }
    SetSaved(false);
    emit FramesChanged();
}

void TEditSession::ResetSelectedPose() {
    FEditFrame.ResetSelectedPose();
    AssignUndo(TPhraseType::BUndoMove);
    emit EditFrameChanged();
}

void TEditSession::SelectAll(bool ASameType) {
    if (ASameType)
        FEditFrame.SelectSameType();
    else
        FEditFrame.SelectAll();
    emit EditFrameChanged();
}

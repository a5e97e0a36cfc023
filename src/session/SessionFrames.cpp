// The session's frame list: storing, selecting, inserting and deleting frames,
// and tween counts.

#include "session/SessionFrames.h"
#include "session/EditSession.h"

#include "animation/FrameListOps.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>

namespace {

// Lets the calls below pass a phrase type instead of its text.
bool Confirm(TPhraseType APhrase) {
    return Confirm(Phrase(APhrase));
}
} // namespace

// The last selected figure's index and ID are read before the edit frame is overwritten, so the
// selection can follow the figure into the new frame.
void TSessionFrames::SetEditFrame(int AFrame) {
    Guarded("TSessionFrames.SetEditFrame", [&] {
        const TDocument& Doc = FState.Project.Doc;
        int LastIndex = -1;
        int32_t LastID = -1;
        if (!FState.EditFrame.EditSelected.empty()) {
            LastIndex = FState.EditFrame.EditSelected.back();
            LastID = FState.EditFrame.Figures[LastIndex].ID;
        }
        FSession.SetEditingFrame(AFrame);
        const TFigures* Source = nullptr;
        // -1 is the new frame after the last: it starts as a copy of the last stored frame, or
        // keeps its figures when there are no frames. A stored frame sets the box to its tween
        // count minus one.
        if (AFrame == -1) {
            FState.TweenBox = 0;
            Source = Doc.Frames.empty() ? nullptr : Doc.Frames.back().get();
        } else {
            Source = Doc.Frames.at(AFrame).get();
            FState.TweenBox = Source->FrameTween() - 1;
        }
        if (Source)
            FState.EditFrame.Assign(*Source, true);
        FState.EditFrame.FrameSelected = false;
        // The figure selected last stays selected when the next frame has it too.
        if (LastID >= 0) {
            const int Found = FState.EditFrame.FindID(LastID, LastIndex, -1, -1);
            if (Found >= 0)
                FState.EditFrame.SelectFigure(Found, true);
        }
        // Each frame switch starts a new undo history for the edit frame.
        FSession.InitUndo();
        emit FSession.EditingFrameChanged();
        emit FSession.EditFrameChanged();
    });
}

bool TSessionFrames::AddFrame() {
    return Guarded("TSessionFrames.AddFrame", false, [&] {
        TDocument& Doc = FState.Project.Doc;
        // While a stored frame is open, Add Frame stores it and returns to the new frame instead
        // of appending; false because nothing was added.
        if (FState.EditingFrame >= 0) {
            StoreEditedFrame(true, true);
            return false;
        }
        if (Doc.NumFrames() >= MaxFrames) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
            return false;
        }
        const TEditSession::TFrameStep Step(FSession, TPhraseType::MAddFrameCap);
        FSession.SetSaved(false);
        FSession.SetFrameEdited(false);
        // Recorded as a change at the end that replaces zero frames; the edit frame keeps its
        // figures as the start of the next pose.
        FState.History.Change(Doc.NumFrames(), 0, [&] {
            AppendFrame(FState.Project.Doc, FState.EditFrame, TweenFromBox(FState.TweenBox));
        });
        FState.TweenBox = 0;
        FSession.InitUndo();
        emit FSession.FramesChanged();
        emit FSession.EditingFrameChanged();
        return true;
    });
}

void TSessionFrames::StoreEditedFrame(bool GoToLastFrame, bool SetSelectedAsEdited) {
    // Nothing to store while editing the new frame after the last.
    if (FState.EditingFrame < 0)
        return;
    Guarded("TSessionFrames.StoreEditedFrame", [&] {
        TDocument& Doc = FState.Project.Doc;
        const TEditSession::TFrameStep Step(FSession, TPhraseType::MStoreFrameCap);
        TFigures& Stored = *Doc.Frames.at(FState.EditingFrame);
        const bool BackChanged = Stored.Background() != FState.EditFrame.Background() ||
                                 Stored.BackgroundRatio() != FState.EditFrame.BackgroundRatio();
        const auto Store = [&] {
            // Assign would overwrite the stored frame's timeline selection, so it is kept across
            // the copy.
            const bool WasSelected = Stored.FrameSelected;
            Stored.Assign(FState.EditFrame, true);
            Stored.FrameSelected = WasSelected;
            Stored.SetFrameTween(TweenFromBox(FState.TweenBox));
            if (FState.EditingFrame > 0)
                LinkFrames(*Doc.Frames[FState.EditingFrame - 1], Stored);
            if (FState.EditingFrame + 1 < Doc.NumFrames())
                LinkFrames(Stored, *Doc.Frames[FState.EditingFrame + 1]);
        };
        // Storing a frame as it was is no step of its own, and no change to save.
        if (FState.FrameEdited || BackChanged || Stored.FrameTween() != TweenFromBox(FState.TweenBox)) {
            FState.History.Change(FState.EditingFrame, 1, Store);
            FSession.SetSaved(false);
        } else {
            Store();
        }
        FSession.SetFrameEdited(false);
        // The background question is asked once, at the first selected frame with a different
        // background. No stops the loop; Yes applies to that frame and every later one without
        // asking again, each as its own change within the same frame step.
        if (SetSelectedAsEdited && Doc.SelectedFrames.size() > 1 && BackChanged) {
            bool Asked = false;
            for (const int32_t F : Doc.SelectedFrames) {
                TFigures& Other = *Doc.Frames[F];
                if (F == FState.EditingFrame || Other.Background() == FState.EditFrame.Background())
                    continue;
                if (!Asked && !Confirm(TPhraseType::MOverwriteBack))
                    break;
                Asked = true;
                FSession.SetSaved(false);
                FState.History.Change(F, 1, [&] {
                    Other.SetBackground(FState.EditFrame.Background());
                    Other.SetBackgroundRatio(FState.EditFrame.BackgroundRatio());
                });
            }
        }
        if (GoToLastFrame) {
            ClearFrameSelection(FState.Project.Doc);
            SetEditFrame(-1);
        }
        emit FSession.FramesChanged();
        FSession.InitUndo();
    });
}

// True means the caller must stop. Only an edited pose is at stake: in the new frame, or in the
// stored frame AFrame names. With a pose edited in stored frame 3, clicking frame 5 returns false
// because SelectFrame stores it; clicking frame 3 asks. With -2, from InsertFrame, only the new
// frame's pose is asked about. Agreeing drops the pose.
bool TSessionFrames::CheckUnstoredFrame(int AFrame) {
    if (!FState.FrameEdited || (FState.EditingFrame >= 0 && AFrame != FState.EditingFrame))
        return false;
    if (!Confirm(TPhraseType::MUnstoredFrame))
        return true;
    FSession.SetFrameEdited(false);
    return false;
}

void TSessionFrames::SelectFrame(int AFrame, TFrameSelect AHow) {
    Guarded("TSessionFrames.SelectFrame", [&] {
        if (CheckUnstoredFrame(AFrame))
            return;
        // The open frame is stored before switching, unless the click is on that same frame.
        if (AFrame != FState.EditingFrame)
            StoreEditedFrame(false, true);
        SetEditFrame(AFrame);
        if (AFrame == -1) {
            ClearFrameSelection(FState.Project.Doc);
        } else if (AHow == TFrameSelect::Toggle) {
            FState.LastFrameClicked = AFrame;
            ToggleSelectedFrame(FState.Project.Doc, AFrame);
        } else if (AHow == TFrameSelect::Range && FState.LastFrameClicked >= 0 &&
                   FState.LastFrameClicked < FState.Project.Doc.NumFrames()) {
            SelectFrameRange(FState.Project.Doc, FState.LastFrameClicked, AFrame);
        } else {
            ClearFrameSelection(FState.Project.Doc);
            ToggleSelectedFrame(FState.Project.Doc, AFrame);
            FState.LastFrameClicked = AFrame;
        }
        emit FSession.FramesChanged();
    });
}

void TSessionFrames::InsertFrame(int AFrame) {
    Guarded("TSessionFrames.InsertFrame", [&] {
        TDocument& Doc = FState.Project.Doc;
        if (Doc.NumFrames() >= MaxFrames) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
            return;
        }
        if (CheckUnstoredFrame(-2) || AFrame < 0 || AFrame >= Doc.NumFrames())
            return;
        // The frames that get a copy of themselves in front: the clicked one, and
        // every selected one when the user agrees.
        std::vector<int32_t> At{AFrame};
        if (FSession.AskApplyToSelectedFrames(TPhraseType::MTLInsert))
            for (const int32_t F : Doc.SelectedFrames)
                if (F != AFrame)
                    At.push_back(F);
        // If copies for every selected frame would pass MaxFrames, only the clicked frame gets
        // one.
        if (Doc.NumFrames() + int64_t(At.size()) > MaxFrames)
            At = {AFrame};
        std::sort(At.begin(), At.end());
        // Where the copy made in front of AOld ends up once all are in.
        const auto NewIndex = [&At](int32_t AOld) {
            return AOld + int32_t(std::lower_bound(At.begin(), At.end(), AOld) - At.begin());
        };
        ClearFrameSelection(FState.Project.Doc);
        const TEditSession::TFrameStep Step(FSession, TPhraseType::MTLInsert);
        // One change spans the first to the last insertion point, so a single undo step restores
        // them all.
        FState.History.Change(At.front(), At.back() - At.front() + 1, [&] {
            // From the end, so that each place is still where it was.
            int32_t Unused = -1;
            for (auto F = At.rbegin(); F != At.rend(); ++F)
                ShiftFrames(FState.Project.Doc, *F, 1, false, Unused);
        });
        // upper_bound counts insertion points at or before the edited frame; editing frame 5 with
        // At {2, 5} moves it to 7, past both copies.
        if (FState.EditingFrame >= 0)
            FState.EditingFrame =
                FState.EditingFrame +
                int32_t(std::upper_bound(At.begin(), At.end(), FState.EditingFrame) - At.begin());
        FSession.SetSaved(false);
        SelectFrame(NewIndex(AFrame), TFrameSelect::Single);
        for (const int32_t F : At)
            if (F != AFrame)
                ToggleSelectedFrame(FState.Project.Doc, NewIndex(F));
        emit FSession.FramesChanged();
    });
}

void TSessionFrames::DeleteFrame(int AFrame) {
    Guarded("TSessionFrames.DeleteFrame", [&] {
        TDocument& Doc = FState.Project.Doc;
        if (AFrame < 0 || AFrame >= Doc.NumFrames() || !Confirm(TPhraseType::MDel1FrameCheck))
            return;
        const TEditSession::TFrameStep Step(FSession, TPhraseType::MTLDelete);
        // Recorded before EditingFrame is adjusted, using the index the frame had before deletion.
        FState.History.Change(AFrame, 1, [&] { ::DeleteFrame(FState.Project.Doc, AFrame); });
        const bool WasEdited = AFrame == FState.EditingFrame;
        if (AFrame < FState.EditingFrame)
            FState.EditingFrame -= 1;
        // Saved is true only when no frames remain; any other deletion is unsaved work.
        FSession.SetSaved(Doc.NumFrames() == 0);
        if (WasEdited)
            SetEditFrame(-1);
        else
            emit FSession.EditingFrameChanged();
        emit FSession.FramesChanged();
    });
}

void TSessionFrames::DeleteSelectedFrames() {
    Guarded("TSessionFrames.DeleteSelectedFrames", [&] {
        TDocument& Doc = FState.Project.Doc;
        if (Doc.SelectedFrames.empty() || !Confirm(TPhraseType::MDelFrameCheck))
            return;
        const TEditSession::TFrameStep Step(FSession, TPhraseType::MTLDeleteSel);
        const int32_t First = *std::min_element(Doc.SelectedFrames.begin(), Doc.SelectedFrames.end());
        const int32_t Last = *std::max_element(Doc.SelectedFrames.begin(), Doc.SelectedFrames.end());
        // The change covers the whole span from the first to the last selected frame, including
        // unselected frames between them, so one undo step restores it.
        FState.History.Change(First, Last - First + 1,
                              [this] { ::DeleteSelectedFrames(FState.Project.Doc); });
        FSession.SetSaved(Doc.NumFrames() == 0);
        // Always goes to the new frame, as the edited frame may be among those deleted.
        SetEditFrame(-1);
        emit FSession.FramesChanged();
    });
}

void TSessionFrames::SetFrameTween(int AFrame, int ATweenCount, bool SetSelected) {
    Guarded("TSessionFrames.SetFrameTween", [&] {
        TDocument& Doc = FState.Project.Doc;
        if (AFrame < 0 || AFrame >= Doc.NumFrames())
            return;
        // Marked unsaved even when the count turns out unchanged.
        FSession.SetSaved(false);
        const TEditSession::TFrameStep Step(FSession, TPhraseType::MTweenNum);
        TFigures& Frame = *Doc.Frames[AFrame];
        // Compared with the count capped at 0xFFFF: a stored 65535 and a request of 70000 count as
        // no change, so neither the history nor the other frames are touched.
        const bool Changed = Frame.FrameTween() != std::min(ATweenCount, 0xFFFF);
        if (Changed)
            FState.History.Change(AFrame, 1, [&] { Frame.SetFrameTween(ATweenCount); });
        if (Frame.FrameSelected || AFrame == FState.EditingFrame) {
            FState.TweenBox = Frame.FrameTween() - 1;
            emit FSession.EditingFrameChanged();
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
                FState.History.Change(F, 1, [&] { Other.SetFrameTween(Frame.FrameTween()); });
            }
        }
        emit FSession.FramesChanged();
        emit FSession.TweensChanged();
    });
}

void TSessionFrames::TweenToTimeline() {
    // The step begins before the store, so storing the edited frame and the tweening make one undo
    // step.
    const TEditSession::TFrameStep Step(FSession, TPhraseType::MTweenToAnim);
    StoreEditedFrame(false, false);
    int32_t Editing = FState.EditingFrame;
    const std::vector<int32_t>& Selected = FState.Project.Doc.SelectedFrames;
    if (Selected.empty())
        return;
    // The in-betweens come in after each selected key frame, inside this run.
    const int32_t First = *std::min_element(Selected.begin(), Selected.end());
    const int32_t Last = *std::max_element(Selected.begin(), Selected.end());
    bool Made = false;
    FState.History.Change(First, Last - First + 1, [&] {
        // Editing is passed in and updated, so the open frame can follow its own frame after
        // in-betweens are inserted before it.
        Made = TweenSelectedToFrames(FState.Project.Doc, FState.Project.Doc.TweenLinear, Editing);
    });
    if (!Made) {
        // When tweening was possible but made nothing, the frame limit is the reason given;
        // otherwise nothing is reported.
        if (CanTweenSelectedToFrames(FState.Project.Doc))
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
        return;
    }
    FState.EditingFrame = Editing;
    if (FState.EditingFrame >= 0)
        FState.TweenBox = FState.Project.Doc.Frames[FState.EditingFrame]->FrameTween() - 1;
    FSession.SetSaved(false);
    emit FSession.EditingFrameChanged();
    emit FSession.FramesChanged();
}

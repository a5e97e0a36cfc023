// The main window's frame list: adding and storing frames, moving between them,
// selecting, inserting and deleting frames, tween counts and thumbnails.

#include "editor/mainwindow/MainUnit.h"

#include "model/app/Asker.h"
#include "animation/Document.h"
#include "model/core/ErrorLog.h"
#include "animation/FrameDraw.h"
#include "animation/FrameListOps.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "editor/mainwindow/SpinBoxUtils.h"
#include "editor/timeline/TimelineUnit.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

namespace {
QString Phrase(TPhraseType APhrase) { return MultiLang().GetStr(APhrase); }

bool Confirm(TPhraseType APhrase) { return Confirm(Phrase(APhrase)); }
} // namespace

void TMainForm::BuildFramePopup() {
    FramePopupMenu = new QMenu(this);
    QAction* Insert = FramePopupMenu->addAction(Phrase(TPhraseType::MTLInsert), this, &TMainForm::Insert1Click);
    QAction* Delete = FramePopupMenu->addAction(Phrase(TPhraseType::MTLDelete), this, &TMainForm::Delete1Click);
    QAction* Multi = FramePopupMenu->addAction(Phrase(TPhraseType::MTLMultiSel), this, &TMainForm::MultiSelect1Click);
    connect(FramePopupMenu, &QMenu::aboutToShow, this, [this, Insert, Delete, Multi] {
        Insert->setEnabled(!Playing());
        Delete->setEnabled(!Playing());
        const int Frame = Timeline->PopupFrame();
        Multi->setEnabled(FEditingFrame >= 0 && Frame != FEditingFrame && Frame != TLLastFrameClicked);
    });
    Timeline->FramePopupMenu = FramePopupMenu;
}

void TMainForm::RefreshFrameButtons() {
    DeleteSelFrameButton->setEnabled(!Document().SelectedFrames.empty());
    SaveSelectedAction->setEnabled(!Document().SelectedFrames.empty());
}

void TMainForm::SetEditingFrame(int AValue) {
    FEditingFrame = AValue;
    FFrameEditedSinceSelected = false;
    AddFrameButton->setText(Phrase(AValue == -1 ? TPhraseType::MAddFrameCap : TPhraseType::MStoreFrameCap));
}

int TMainForm::CommitTweenBox() {
    SanitiseSpinBox(*TweenSpinEdit, 0, false);
    return TweenSpinEdit->value();
}

void TMainForm::UpdateOnions() {
    Renderer.Onions.clear();
    Renderer.OnionFigure = -1;
    const int N = Settings().NumOnion;
    if (N <= 0 || EditFrame.NumSelected() != 1)
        return;
    const TOnions Found = FindOnions(EditFrame, FEditingFrame, N, Settings().OnionAhead);
    const TDocument& Doc = Document();
    const int Base = FEditingFrame < 0 ? Doc.NumFrames() : FEditingFrame;
    const auto Add = [&](int AFrame, int AIndex, int AK) {
        if (AFrame < 0 || AFrame >= Doc.NumFrames() || AIndex < 0)
            return;
        const TFigure& Figure = Doc.Frames[AFrame]->Figures.at(AIndex);
        Renderer.Onions.push_back({&Figure, OnionGreyTrans(AK, N, Figure.Transparency())});
    };
    // Farthest first, so that the nearest lies on top.
    for (int I = std::min(N, TOnions::MaxOnions); I >= 1; --I)
        Add(Base - I, Found.Prev[I - 1], I);
    if (Settings().OnionAhead && FEditingFrame >= 0)
        for (int J = std::min(N, TOnions::MaxOnions); J >= 1; --J)
            Add(FEditingFrame + J, Found.Next[J - 1], J);
    Renderer.OnionFigure = EditFrame.EditSelected[0];
}

void TMainForm::SetEditFrame(int AFrame) {
    Guarded("TMainForm.SetEditFrame", [&] {
        Interaction->EndDrag();
        TDocument& Doc = Document();
        int LastIndex = -1;
        int32_t LastID = -1;
        if (!EditFrame.EditSelected.empty()) {
            LastIndex = EditFrame.EditSelected.back();
            LastID = EditFrame.Figures[LastIndex].ID;
        }
        SetEditingFrame(AFrame);
        const TFigures* Source = nullptr;
        if (AFrame == -1) {
            TweenSpinEdit->setValue(0);
            FrameNumberText = QString::number(Doc.NumFrames() + 1);
            Source = Doc.Frames.empty() ? nullptr : Doc.Frames.back().get();
        } else {
            Source = Doc.Frames.at(AFrame).get();
            TweenSpinEdit->setValue(Source->FrameTween() - 1);
            FrameNumberText = QString::number(AFrame + 1);
        }
        SetFrameNumber();
        if (Source)
            EditFrame.Assign(*Source, true);
        EditFrame.FrameSelected = false;
        if (LastID >= 0) {
            const int Found = EditFrame.FindID(LastID, LastIndex, -1, -1);
            if (Found >= 0)
                EditFrame.SelectFigure(Found, true);
        }
        DrawGhostEdit();
        InitUndo();
        SetFigureStatus();
        DrawFigures();
        SetFrameStatus();
    });
}

void TMainForm::NextFrameButtonClick() {
    Guarded("TMainForm.NextFrameButtonClick", [&] {
        TDocument& Doc = Document();
        if (FEditingFrame >= 0) {
            Interaction->EndDrag();
            StoreEditedFrame(true, true);
            SetSaved(false);
            return;
        }
        if (Doc.NumFrames() >= MaxFrames) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
            return;
        }
        SetSaved(false);
        FFrameEditedSinceSelected = false;
        AppendFrame(EditFrame, TweenFromBox(CommitTweenBox()));
        Timeline->SetNumFrames(Doc.NumFrames());
        DrawGhostEdit();
        DrawFigures();
        Timeline->GoToEnd();
        FrameNumberText = QString::number(Doc.NumFrames() + 1);
        SetFrameNumber();
        TweenSpinEdit->setValue(0);
    });
}

void TMainForm::StoreEditedFrame(bool GoToLastFrame, bool SetSelectedAsEdited) {
    if (FEditingFrame < 0)
        return;
    Guarded("TMainForm.StoreEditedFrame", [&] {
        TDocument& Doc = Document();
        SetSaved(false);
        const int Tween = CommitTweenBox();
        TFigures& Stored = *Doc.Frames.at(FEditingFrame);
        const bool BackChanged = Stored.Background() != EditFrame.Background() ||
                                 Stored.BackgroundRatio() != EditFrame.BackgroundRatio();
        const bool WasSelected = Stored.FrameSelected;
        Stored.Assign(EditFrame, true);
        Stored.FrameSelected = WasSelected;
        Stored.SetFrameTween(TweenFromBox(Tween));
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
            RefreshFrameButtons();
            SetEditFrame(-1);
        }
        Timeline->Draw();
        SetFrameStatus();
        InitUndo();
    });
}

bool TMainForm::CheckUnstoredFrame(int AFrame) {
    if (!FFrameEditedSinceSelected || (FEditingFrame >= 0 && AFrame != FEditingFrame))
        return false;
    if (!Confirm(TPhraseType::MUnstoredFrame))
        return true;
    FFrameEditedSinceSelected = false;
    return false;
}

void TMainForm::SelectFrame(int AFrame, bool MultiSelect) {
    Guarded("TMainForm.SelectFrame", [&] {
        if (CheckUnstoredFrame(AFrame))
            return;
        const TKeyState& Keys = KeyState();
        const bool Toggle = MultiSelect && Keys.IsCtrlDown();
        const bool Range = MultiSelect && !Keys.IsCtrlDown() && (Keys.IsShiftDown() || ForceMultiSelect);
        if (AFrame != FEditingFrame)
            StoreEditedFrame(false, true);
        SetEditFrame(AFrame);
        if (AFrame == -1) {
            ClearFrameSelection();
        } else if (Toggle) {
            TLLastFrameClicked = AFrame;
            ToggleSelectedFrame(AFrame);
        } else if (Range && TLLastFrameClicked >= 0 && TLLastFrameClicked < Document().NumFrames()) {
            SelectFrameRange(TLLastFrameClicked, AFrame);
        } else {
            ClearFrameSelection();
            ToggleSelectedFrame(AFrame);
            TLLastFrameClicked = AFrame;
        }
        RefreshFrameButtons();
        Timeline->PositionFrameBevels(AFrame);
    });
}

void TMainForm::MultiSelect1Click() {
    ForceMultiSelect = true;
    SelectFrame(Timeline->PopupFrame(), true);
    ForceMultiSelect = false;
}

void TMainForm::Insert1Click() {
    Guarded("TMainForm.Insert1Click", [&] {
        if (Playing())
            return;
        TDocument& Doc = Document();
        if (Doc.NumFrames() >= MaxFrames) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
            return;
        }
        if (CheckUnstoredFrame(-2))
            return;
        const int F = Timeline->PopupFrame();
        if (F < 0 || F >= Doc.NumFrames())
            return;
        int32_t Editing = FEditingFrame;
        ShiftFrames(F, 1, true, Editing);
        FEditingFrame = Editing;
        ClearFrameSelection();
        Timeline->SetNumFrames(Doc.NumFrames());
        SelectFrame(F, false);
        Timeline->Draw();
        SetSaved(false);
    });
}

void TMainForm::Delete1Click() {
    Guarded("TMainForm.Delete1Click", [&] {
        if (Playing())
            return;
        TDocument& Doc = Document();
        const int F = Timeline->PopupFrame();
        if (F < 0 || F >= Doc.NumFrames() || !Confirm(TPhraseType::MDel1FrameCheck))
            return;
        DeleteFrame(F);
        Timeline->SetNumFrames(Doc.NumFrames());
        const bool WasEdited = F == FEditingFrame;
        if (F < FEditingFrame) {
            FEditingFrame -= 1;
            FrameNumberText = QString::number(FEditingFrame + 1);
            SetFrameNumber();
        }
        if (WasEdited) {
            SetEditFrame(-1);
        } else {
            if (FEditingFrame == -1) {
                FrameNumberText = QString::number(Doc.NumFrames() + 1);
                SetFrameNumber();
            }
            DrawGhostEdit();
            DrawFigures();
        }
        RefreshFrameButtons();
        SetSaved(Doc.NumFrames() == 0);
        Timeline->Draw();
    });
}

void TMainForm::DeleteSelFrameButtonClick() {
    Guarded("TMainForm.DeleteSelFrameButtonClick", [&] {
        TDocument& Doc = Document();
        if (Doc.SelectedFrames.empty() || !Confirm(TPhraseType::MDelFrameCheck))
            return;
        DeleteSelectedFrames();
        Timeline->SetNumFrames(Doc.NumFrames());
        RefreshFrameButtons();
        SetEditFrame(-1);
        SetSaved(Doc.NumFrames() == 0);
        Timeline->Draw();
    });
}

void TMainForm::SetFrameTween(int AFrame, int ATweenCount, bool SetSelected, bool DrawTimeline) {
    Guarded("TMainForm.SetFrameTween", [&] {
        TDocument& Doc = Document();
        if (AFrame < 0 || AFrame >= Doc.NumFrames())
            return;
        SetSaved(false);
        if (Player && !Previewing())
            Player->ForceTweenRestart();
        TFigures& Frame = *Doc.Frames[AFrame];
        const bool Changed = Frame.FrameTween() != std::min(ATweenCount, 0xFFFF);
        Frame.SetFrameTween(ATweenCount);
        if (Frame.FrameSelected || AFrame == FEditingFrame)
            TweenSpinEdit->setValue(Frame.FrameTween() - 1);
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
        SetFrameNumber();
        if (DrawTimeline)
            Timeline->Draw();
    });
}

void TMainForm::DrawFrameNumber(QImage& ABitmap, int AFrame) {
    const TDocument& Doc = Document();
    if (AFrame < 0 || AFrame >= Doc.NumFrames() || Doc.AnimHeight <= 0)
        return;
    QPainter Painter(&ABitmap);
    Painter.setRenderHint(QPainter::Antialiasing);
    const double Scale = double(ABitmap.height()) / Doc.AnimHeight;
    Painter.scale(Scale, Scale);
    DrawFrame(Painter, *Doc.Frames[AFrame], true);
}

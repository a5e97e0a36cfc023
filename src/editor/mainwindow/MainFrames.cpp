// The main window's frame list: the frame panel and the timeline's popup forward
// to the session, and the window follows what the session signals.

#include "editor/mainwindow/MainUnit.h"

#include "animation/Document.h"
#include "animation/FrameListOps.h"
#include "editor/mainwindow/SpinBoxUtils.h"
#include "editor/timeline/TimelineUnit.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

void TMainForm::BuildFramePopup() {
    // The entries are made once; aboutToShow sets their enabled state each time the menu opens,
    // from playback and the frame the popup was opened on.
    FramePopupMenu = new QMenu(this);
    QAction* Insert =
        FramePopupMenu->addAction(Phrase(TPhraseType::MTLInsert), this, &TMainForm::Insert1Click);
    QAction* Delete =
        FramePopupMenu->addAction(Phrase(TPhraseType::MTLDelete), this, &TMainForm::Delete1Click);
    QAction* Multi =
        FramePopupMenu->addAction(Phrase(TPhraseType::MTLMultiSel), this, &TMainForm::MultiSelect1Click);
    connect(FramePopupMenu, &QMenu::aboutToShow, this, [this, Insert, Delete, Multi] {
        Insert->setEnabled(!Playing());
        Delete->setEnabled(!Playing());
        const int Frame = Timeline->PopupFrame();
        const int Editing = Session.EditingFrame();
        // Multi-select needs a stored frame being edited (Editing is -1 otherwise) and a popup
        // frame that is neither that frame nor the last one clicked.
        Multi->setEnabled(Editing >= 0 && Frame != Editing && Frame != Session.LastFrameClicked());
    });
    Timeline->FramePopupMenu = FramePopupMenu;
}

void TMainForm::CommitTweenBox() {
    // Callers run this before saving, adding, inserting or selecting frames, so a number typed
    // into the tween box reaches the session first.
    SanitiseSpinBox(*TweenSpinEdit, 0, false);
    Session.SetTweenBox(TweenSpinEdit->value());
}

void TMainForm::UpdateOnions() {
    Renderer.Onions.clear();
    Renderer.OnionFigure = -1;
    const TFigures& EditFrame = Session.EditFrame;
    const int N = Settings().NumOnion;
    // Onions show only for exactly one selected figure and a positive NumOnion.
    if (N <= 0 || EditFrame.NumSelected() != 1)
        return;
    const int Editing = Session.EditingFrame();
    const TOnions Found = FindOnions(EditFrame, Editing, N, Settings().OnionAhead);
    const TDocument& Doc = Document();
    // With no stored frame being edited (-1), the frames behind are the document's last ones: 10
    // frames and N 2 take frames 8 and 9.
    const int Base = Editing < 0 ? Doc.NumFrames() : Editing;
    const auto Add = [&](int AFrame, int AIndex, int AK) {
        // Frames outside the document and negative figure indexes from FindOnions add nothing.
        if (AFrame < 0 || AFrame >= Doc.NumFrames() || AIndex < 0)
            return;
        const TFigure& Figure = Doc.Frames[AFrame]->Figures.at(AIndex);
        Renderer.Onions.push_back({&Figure, OnionGreyTrans(AK, N, Figure.Transparency())});
    };
    // Farthest first, so that the nearest lies on top.
    for (int I = std::min(N, TOnions::MaxOnions); I >= 1; --I)
        Add(Base - I, Found.Prev[I - 1], I);
    // Frames ahead, 7 then 6 when editing frame 5 with N 2, come only when a stored frame is
    // edited, and are added after all those behind.
    if (Settings().OnionAhead && Editing >= 0)
        for (int J = std::min(N, TOnions::MaxOnions); J >= 1; --J)
            Add(Editing + J, Found.Next[J - 1], J);
    Renderer.OnionFigure = EditFrame.EditSelected[0];
}

void TMainForm::EditingFrameChanged() {
    AddFrameButton->setText(
        Phrase(Session.EditingFrame() == -1 ? TPhraseType::MAddFrameCap : TPhraseType::MStoreFrameCap));
    // The blocker keeps setValue from emitting the spin box's signals while the session's tween
    // count is shown.
    const QSignalBlocker Quiet(TweenSpinEdit);
    TweenSpinEdit->setValue(Session.TweenBox());
    SetFrameNumber();
}

void TMainForm::FramesChanged() {
    Timeline->SetNumFrames(Document().NumFrames());
    Timeline->Draw();
    const bool Any = !Document().SelectedFrames.empty();
    DeleteSelFrameButton->setEnabled(Any && !Playing());
    SaveSelectedAction->setEnabled(Any);
    SetFrameNumber();
    SetFrameStatus();
}

void TMainForm::NextFrameButtonClick() {
    Interaction->EndDrag();
    CommitTweenBox();
    // Drag and tween box are settled first so the stored frame has them; the redraw and the scroll
    // to the end happen only when AddFrame succeeds.
    if (Session.AddFrame()) {
        DrawGhostEdit();
        DrawFigures();
        Timeline->GoToEnd();
    }
}

void TMainForm::SelectFrame(int AFrame, bool MultiSelect) {
    Interaction->EndDrag();
    CommitTweenBox();
    const TKeyState& Keys = KeyState();
    TFrameSelect How = TFrameSelect::Single;
    // Ctrl wins over Shift when both are held; without MultiSelect the keys are ignored and one
    // frame is selected.
    if (MultiSelect && Keys.IsCtrlDown())
        How = TFrameSelect::Toggle;
    else if (MultiSelect && Keys.IsShiftDown())
        How = TFrameSelect::Range;
    Session.SelectFrame(AFrame, How);
    Timeline->PositionFrameBevels(AFrame);
}

void TMainForm::MultiSelect1Click() {
    Interaction->EndDrag();
    CommitTweenBox();
    const int Frame = Timeline->PopupFrame();
    // The popup never selects a single frame: Ctrl toggles the popup frame, anything else extends
    // a range to it.
    Session.SelectFrame(Frame, KeyState().IsCtrlDown() ? TFrameSelect::Toggle : TFrameSelect::Range);
    Timeline->PositionFrameBevels(Frame);
}

void TMainForm::Insert1Click() {
    if (Playing())
        return;
    CommitTweenBox();
    Session.InsertFrame(Timeline->PopupFrame());
}

void TMainForm::Delete1Click() {
    if (Playing())
        return;
    Session.DeleteFrame(Timeline->PopupFrame());
}

void TMainForm::DeleteSelFrameButtonClick() {
    if (!Playing())
        Session.DeleteSelectedFrames();
}

void TMainForm::SetFrameTween(int AFrame, int ATweenCount, bool SetSelected) {
    Session.SetFrameTween(AFrame, ATweenCount, SetSelected);
    if (Player && !Previewing())
        Player->ForceTweenRestart();
}

void TMainForm::TweenToTimelineClick() {
    if (Playing())
        return;
    CommitTweenBox();
    Session.TweenToTimeline();
}

void TMainForm::DrawFrameNumber(QImage& ABitmap, int AFrame) {
    const TDocument& Doc = Document();
    // An out-of-range frame or a non-positive AnimHeight leaves the bitmap untouched; the latter
    // would otherwise divide by zero below.
    if (AFrame < 0 || AFrame >= Doc.NumFrames() || Doc.AnimHeight <= 0)
        return;
    // One scale for both axes, from the heights: a 60-pixel bitmap of a 480-high animation draws
    // at 0.125.
    const double Scale = double(ABitmap.height()) / Doc.AnimHeight;
    Thumbnails.Transform = QTransform::fromScale(Scale, Scale);
    Thumbnails.Render(ABitmap, *Doc.Frames[AFrame]);
}

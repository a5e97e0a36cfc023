/*
 * Binds the timeline widget to the edit session by installing callbacks for clicks, thumbnails,
 * selection and tween queries, tween edits, the sound waveform and sound drags, and by building
 * the frame popup menu. Session signals redraw the timeline and mark a cached list of played-frame
 * starts stale; PlayedStarts rebuilds that list on demand. The list turns a timeline frame into a
 * span of played frames: frame F covers Starts[F] up to Starts[F + 1]. During a drag the offset is
 * applied only to a copy of the track, and it reaches the session once, when the button is
 * released.
 */
#include "editor/timeline/FrameListController.h"

#include "model/app/Captions.h"

#include "animation/Player.h"
#include "editor/timeline/TimelineUnit.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "session/EditSession.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cmath>

TFrameListController::TFrameListController(TTimeline& ATimeline, TEditSession& ASession, QObject* AParent)
    : QObject(AParent), FTimeline(ATimeline), FSession(ASession), FThumbnails(ASession.Project()) {
    FTimeline.OnFrameClick = [this](int AFrame, bool AMulti) { SelectFrame(AFrame, AMulti); };
    FTimeline.OnDrawFrame = [this](QImage& ABitmap, int AFrame) { DrawThumbnail(ABitmap, AFrame); };
    // Bounds-checked so the timeline can ask about any slot: an out-of-range frame is unselected
    // and reports a tween of 1.
    FTimeline.IsFrameSelected = [this](int AFrame) {
        const TDocument& Doc = FSession.Project().Doc;
        return AFrame >= 0 && AFrame < Doc.NumFrames() && Doc.Frames[AFrame]->FrameSelected;
    };
    FTimeline.GetFrameTween = [this](int AFrame) {
        const TDocument& Doc = FSession.Project().Doc;
        return AFrame >= 0 && AFrame < Doc.NumFrames() ? int(Doc.Frames[AFrame]->FrameTween()) : 1;
    };
    // The callback's last argument is not used.
    FTimeline.OnSetValue = [this](int AFrame, int AValue, bool ASetSelected, bool) {
        FSession.Frames().SetFrameTween(AFrame, AValue, ASetSelected);
    };
    FTimeline.OnSoundPeaks = [this](int AFrame, int AColumns,
                                    std::vector<std::pair<int16_t, int16_t>>& AOut) {
        SoundPeaks(AFrame, AColumns, AOut);
    };
    FTimeline.OnSoundDrag = [this](double ADistance, int AFrame, bool AEnd) {
        SoundDragged(ADistance, AFrame, AEnd);
    };
    BuildPopup();
    connect(&FSession, &TEditSession::FramesChanged, this, [this] {
        FStartsStale = true;
        FTimeline.SetNumFrames(FSession.Project().Doc.NumFrames());
        FTimeline.Draw();
    });
    // Tweens change how many frames each frame plays, so the starts go stale and the waveform is
    // redrawn.
    connect(&FSession, &TEditSession::TweensChanged, this, [this] {
        FStartsStale = true;
        ShowSound();
    });
    connect(&FSession, &TEditSession::SoundChanged, this, &TFrameListController::ShowSound);
    connect(&FSession, &TEditSession::ProjectReplaced, this, &TFrameListController::ProjectReplaced);
}

// Rebuilt at most once between frame or tween changes, however many columns ask for peaks.
const std::vector<int64_t>& TFrameListController::PlayedStarts() {
    if (FStartsStale)
        FPlayedStarts = PlayedFrameStarts(FSession.Project().Doc.Frames);
    FStartsStale = false;
    return FPlayedStarts;
}

void TFrameListController::ShowSound() {
    const TSoundTrack& Track = FSession.Sound().Track();
    FTimeline.ShowSound(!Track.Empty(), Track.Muted);
}

void TFrameListController::SoundPeaks(int AFrame, int AColumns,
                                      std::vector<std::pair<int16_t, int16_t>>& AOut) {
    const std::vector<int64_t>& Starts = PlayedStarts();
    // Frame F needs an entry after it to have an end; a frame without one gets an empty waveform.
    if (AFrame < 0 || std::size_t(AFrame) + 1 >= Starts.size()) {
        AOut.clear();
        return;
    }
    // A copy, so adding the drag offset previews the move without touching the session's track.
    TSoundTrack Track = FSession.Sound().Track();
    Track.StartFrame += FSoundDrag;
    Track.ColumnPeaks(Starts[std::size_t(AFrame)], Starts[std::size_t(AFrame) + 1],
                      FSession.Project().Doc.FrameRate, AColumns, AOut);
}

void TFrameListController::SoundDragged(double ADistance, int AFrame, bool AEnd) {
    const std::vector<int64_t>& Starts = PlayedStarts();
    if (AFrame < 0 || std::size_t(AFrame) + 1 >= Starts.size())
        return;
    // The span is clamped to 1 so a frame that plays for nothing still moves the sound. A frame
    // spanning 4 played frames dragged 1.5 slots gives an offset of 6.
    const int64_t Played =
        std::max<int64_t>(Starts[std::size_t(AFrame) + 1] - Starts[std::size_t(AFrame)], 1);
    FSoundDrag = std::llround(ADistance * double(Played));
    if (!AEnd) {
        ShowSound();
        return;
    }
    const int64_t Moved = FSoundDrag;
    // Cleared before SetStartFrame, so any redraw that follows does not add the offset on top of
    // the new start.
    FSoundDrag = 0;
    if (Moved != 0)
        FSession.Sound().SetStartFrame(FSession.Sound().Track().StartFrame + Moved);
    else
        ShowSound();
}

void TFrameListController::UseEarlierEditionMenu() {
    for (QAction* Action : {MultiAction, CopyAction, PasteAction})
        Action->setVisible(false);
}

void TFrameListController::BuildPopup() {
    PopupMenu = new QMenu(&FTimeline);
    // Each action is created with empty text; BindText supplies the text in the current language.
    InsertAction = PopupMenu->addAction(QString(), this, &TFrameListController::Insert);
    BindText(InsertAction, TPhraseType::MTLInsert);
    DeleteAction = PopupMenu->addAction(QString(), this, &TFrameListController::Delete);
    BindText(DeleteAction, TPhraseType::MTLDelete);
    MultiAction = PopupMenu->addAction(QString(), this, &TFrameListController::MultiSelect);
    BindText(MultiAction, TPhraseType::MTLMultiSel);
    PopupMenu->addSeparator();
    CopyAction = PopupMenu->addAction(QString(), this, [this] { FSession.Clipboard().CopyFrames(); });
    BindText(CopyAction, TPhraseType::MTLCopySel);
    PasteAction = PopupMenu->addAction(QString(), this, [this] { FSession.Clipboard().PasteFramesAtEnd(); });
    BindText(PasteAction, TPhraseType::MPasteFrames);
    PasteInsertAction = PopupMenu->addAction(
        QString(), this, [this] { FSession.Clipboard().PasteFrames(FTimeline.PopupFrame()); });
    BindText(PasteInsertAction, TPhraseType::MTLPasteInsert);
    connect(PopupMenu, &QMenu::aboutToShow, this, [this] {
        // An unset Playing counts as not playing. Paste Insert also needs CanPaste when it is set,
        // Copy needs a selection, and Multi needs a frame being edited that is neither the popup's
        // frame nor the last one clicked.
        const bool Editable = !(Playing && Playing());
        for (QAction* Action : {InsertAction, DeleteAction, PasteAction, PasteInsertAction})
            Action->setEnabled(Editable && (Action != PasteInsertAction || !CanPaste || CanPaste()));
        CopyAction->setEnabled(Editable && !FSession.Project().Doc.SelectedFrames.empty());
        const int Frame = FTimeline.PopupFrame();
        const int Editing = FSession.EditingFrame();
        MultiAction->setEnabled(Editing >= 0 && Frame != Editing && Frame != FSession.LastFrameClicked());
    });
    FTimeline.FramePopupMenu = PopupMenu;
}

void TFrameListController::ProjectReplaced() {
    FStartsStale = true;
    const TDocument& Doc = FSession.Project().Doc;
    FTimeline.Reset();
    // Height is clamped to at least 1 against division by zero; 640 x 360 gives about 1.78.
    FTimeline.SetAspectRatio(double(Doc.AnimWidth) / std::max(Doc.AnimHeight, 1));
    FTimeline.SetNumFrames(Doc.NumFrames());
    FTimeline.GoToEnd();
    ShowSound();
}

void TFrameListController::SelectFrame(int AFrame, bool MultiSelect) {
    if (BeforeCommand)
        BeforeCommand();
    const TKeyState& Keys = KeyState();
    TFrameSelect How = TFrameSelect::Single;
    // Ctrl wins when both keys are held; with MultiSelect false the keys are ignored and the
    // selection is always single.
    if (MultiSelect && Keys.IsCtrlDown())
        How = TFrameSelect::Toggle;
    else if (MultiSelect && Keys.IsShiftDown())
        How = TFrameSelect::Range;
    FSession.Frames().SelectFrame(AFrame, How);
    FTimeline.PositionFrameBevels(AFrame);
}

void TFrameListController::StepFrame(int ADirection, bool AWrap) {
    const int Count = FSession.Project().Doc.NumFrames();
    if (Count == 0)
        return;
    const int Editing = FSession.EditingFrame();
    // -2 means no move, and -1 is the new frame after the last stored one. With 5 frames: from 4,
    // stepping +1 without wrap gives -1; from -1, stepping -1 gives 4; with wrap, 4 + 1 gives 0
    // and 0 - 1 gives 4; from 0, stepping -1 without wrap stays put.
    int Target = -2;
    if (Editing < 0)
        Target = ADirection < 0 ? Count - 1 : AWrap ? 0 : -2;
    else if (AWrap)
        Target = (Editing + ADirection + Count) % Count;
    else if (Editing + ADirection >= Count)
        Target = -1;
    else if (Editing + ADirection >= 0)
        Target = Editing + ADirection;
    if (Target != -2)
        SelectFrame(Target, true);
}

void TFrameListController::MultiSelect() {
    if (BeforeCommand)
        BeforeCommand();
    const int Frame = FTimeline.PopupFrame();
    // Without Ctrl this selects the run from the earlier click to the popup's frame.
    FSession.Frames().SelectFrame(Frame,
                                  KeyState().IsCtrlDown() ? TFrameSelect::Toggle : TFrameSelect::Range);
    FTimeline.PositionFrameBevels(Frame);
}

void TFrameListController::Insert() {
    // Checked before BeforeCommand, so a refused insert does not end a drag or take typed input.
    if (Playing && Playing())
        return;
    if (BeforeCommand)
        BeforeCommand();
    FSession.Frames().InsertFrame(FTimeline.PopupFrame());
}

void TFrameListController::Delete() {
    if (!(Playing && Playing()))
        FSession.Frames().DeleteFrame(FTimeline.PopupFrame());
}

void TFrameListController::DrawThumbnail(QImage& ABitmap, int AFrame) {
    const TDocument& Doc = FSession.Project().Doc;
    if (AFrame < 0 || AFrame >= Doc.NumFrames() || Doc.AnimHeight <= 0)
        return;
    // Scales by height only; the width follows from the aspect ratio given to the timeline. A
    // 45-pixel bitmap of a 360-high animation gives 0.125.
    const double Scale = double(ABitmap.height()) / Doc.AnimHeight;
    FThumbnails.Transform = QTransform::fromScale(Scale, Scale);
    FThumbnails.Render(ABitmap, *Doc.Frames[AFrame]);
}

// The main window's keys: the single-letter commands, the frame keys, the space
// bar and the arrow keys over the canvas. Menu shortcuts are the menus' own.

#include "editor/mainwindow/MainUnit.h"

#include "editor/canvas/ArrowKeys.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/VideoExportRun.h"
#include "editor/panel/FigureControls.h"
#include "editor/playback/PlaybackController.h"
#include "editor/timeline/FrameListController.h"
#include "editor/timeline/FramePanel.h"
#include "model/app/Settings.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSpinBox>

bool TMainForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // A number box has no use for letters and spaces: they are the editor's keys.
    if (AEvent->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(AEvent);
        const QString Text = Key->text();
        if ((Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && Text.size() == 1 &&
            (Text[0].isLetter() || Text[0] == ' ')) {
            keyPressEvent(Key);
            return true;
        }
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void TMainForm::keyPressEvent(QKeyEvent* AEvent) {
    if (FProcessingKeyDown || AEvent->key() == Qt::Key_CapsLock)
        return;
    const Qt::KeyboardModifiers Mods =
        AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (AEvent->key() == Qt::Key_S && Mods == Qt::NoModifier) {
        Playback->Stop();
        return;
    }
    if (StepFrameKey(AEvent->text()))
        return;
    // While playing, the document stays as it is.
    if (Playing())
        return;
    if (AEvent->key() == Qt::Key_P && (Mods == Qt::NoModifier || Mods == Qt::ControlModifier)) {
        Playback->Play(Mods == Qt::ControlModifier);
        return;
    }
    if ((Mods == Qt::NoModifier || Mods == Qt::ShiftModifier) && ZoomKey(*AEvent, Mods))
        return;
    if ((Mods == Qt::NoModifier && LetterKey(*AEvent)) || FigureKey(AEvent->key(), Mods))
        return;
    // The space bar adds a frame when it is let go, unless it was held to pan.
    if (AEvent->key() == Qt::Key_Space) {
        if (!AEvent->isAutoRepeat())
            EditImage->PannedWithSpace = false;
        return;
    }
    if (Canvas->MouseOver() && !Canvas->Interaction->Dragging() &&
        ArrowKeys->KeyDown(AEvent->key(), AEvent->modifiers()))
        return;
    QMainWindow::keyPressEvent(AEvent);
}

// The frame keys: period for the next frame, comma for the one before.
bool TMainForm::StepFrameKey(const QString& ATyped) {
    if (ATyped != "." && ATyped != ">" && ATyped != "," && ATyped != "<")
        return false;
    // A preview stays on and shows each frame stepped to, round and round with Loop.
    const QScopedValueRollback Processing(FProcessingKeyDown, true);
    const bool Previewing = Playback->Previewing();
    {
        const QScopedValueRollback ByKeys(FSelectFrameWithKeysPreviewing, Previewing);
        FrameList->StepFrame(ATyped == "." || ATyped == ">" ? 1 : -1, Previewing && Settings().LoopPlay);
    }
    Playback->UpdatePreview();
    return true;
}

// Plus and minus zoom in and out; with Shift (and not as the shifted key itself) by a finer step.
bool TMainForm::ZoomKey(const QKeyEvent& AEvent, Qt::KeyboardModifiers AMods) {
    const QString Text = AEvent.text();
    const bool Shift = AMods == Qt::ShiftModifier;
    if (Text == "+" || Text == "=")
        EditImage->ZoomStep(1, Shift && AEvent.key() != Qt::Key_Plus);
    else if (Text == "-" || Text == "_")
        EditImage->ZoomStep(-1, Shift && AEvent.key() != Qt::Key_Underscore);
    else
        return false;
    return true;
}

// The single-letter commands without modifiers.
bool TMainForm::LetterKey(const QKeyEvent& AEvent) {
    switch (AEvent.key()) {
    case Qt::Key_F:
        AddFigureButtonClick();
        return true;
    case Qt::Key_B:
        BackgroundButtonClick();
        return true;
    case Qt::Key_3:
        if (Session.EditFrame().NumSelected() > 0)
            EditImage->ZoomToRect(Session.EditFrame().SelectedRectMinimal(), 5);
        return true;
    case Qt::Key_J:
        EndDragAndStop();
        Session.ToggleJoin();
        return true;
    case Qt::Key_C:
        EndDragAndStop();
        FigureControls->ColorButtonClick();
        return true;
    case Qt::Key_E:
        EditTypeButtonClick();
        return true;
    case Qt::Key_A:
        if (AEvent.isAutoRepeat())
            return false;
        NextFrameButtonClick();
        return true;
    case Qt::Key_I:
        InputSegmentValuesClick();
        return true;
    default:
        return false;
    }
}

// O centres the selected figures (Shift: in the view), L takes the handle under
// the pointer from the frame before (Shift: after), M flips the selected
// figures (Ctrl: vertically).
bool TMainForm::FigureKey(int AKey, Qt::KeyboardModifiers AMods) {
    if (AKey != Qt::Key_O && AKey != Qt::Key_L && AKey != Qt::Key_M)
        return false;
    EndDragAndStop();
    if (AKey == Qt::Key_O)
        Session.CenterSelected(AMods & Qt::ShiftModifier ? std::optional(EditImage->CentrePage())
                                                         : std::nullopt);
    else if (AKey == Qt::Key_L)
        Canvas->CopyHandleFromAdjacentFrame(AMods & Qt::ShiftModifier);
    else
        Session.FlipSelected(AMods & Qt::ControlModifier);
    return true;
}

void TMainForm::keyReleaseEvent(QKeyEvent* AEvent) {
    if (AEvent->isAutoRepeat())
        return;
    ArrowKeys->KeyUp();
    if (AEvent->key() == Qt::Key_Space) {
        const bool Panned = EditImage->PannedWithSpace;
        EditImage->PannedWithSpace = false;
        if (!Panned && !Playing())
            NextFrameButtonClick();
        return;
    }
    QMainWindow::keyReleaseEvent(AEvent);
}

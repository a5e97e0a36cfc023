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
    // The frame keys: period for the next frame, comma for the one before.
    const QString Typed = AEvent->text();
    if (Typed == "." || Typed == ">" || Typed == "," || Typed == "<") {
        // A preview stays on and shows each frame stepped to, round and round with Loop.
        const QScopedValueRollback Processing(FProcessingKeyDown, true);
        const bool Previewing = Playback->Previewing();
        {
            const QScopedValueRollback ByKeys(FSelectFrameWithKeysPreviewing, Previewing);
            FrameList->StepFrame(Typed == "." || Typed == ">" ? 1 : -1, Previewing && Settings().LoopPlay);
        }
        Playback->UpdatePreview();
        return;
    }
    // While playing, the document stays as it is.
    if (Playing())
        return;
    if (AEvent->key() == Qt::Key_P && (Mods == Qt::NoModifier || Mods == Qt::ControlModifier)) {
        Playback->Play(Mods == Qt::ControlModifier);
        return;
    }
    if (Mods == Qt::NoModifier || Mods == Qt::ShiftModifier) {
        const QString Text = AEvent->text();
        if (Text == "+" || Text == "=") {
            EditImage->ZoomStep(1, Mods == Qt::ShiftModifier && AEvent->key() != Qt::Key_Plus);
            return;
        }
        if (Text == "-" || Text == "_") {
            EditImage->ZoomStep(-1, Mods == Qt::ShiftModifier && AEvent->key() != Qt::Key_Underscore);
            return;
        }
        if (AEvent->key() == Qt::Key_F && Mods == Qt::NoModifier) {
            AddFigureButtonClick();
            return;
        }
        if (AEvent->key() == Qt::Key_B && Mods == Qt::NoModifier) {
            BackgroundButtonClick();
            return;
        }
        if (AEvent->key() == Qt::Key_3 && Mods == Qt::NoModifier) {
            if (Session.EditFrame.NumSelected() > 0)
                EditImage->ZoomToRect(Session.EditFrame.SelectedRectMinimal(), 5);
            return;
        }
        if (AEvent->key() == Qt::Key_J && Mods == Qt::NoModifier) {
            EndDragAndStop();
            Session.ToggleJoin();
            return;
        }
        if (AEvent->key() == Qt::Key_C && Mods == Qt::NoModifier) {
            EndDragAndStop();
            FigureControls->ColorButtonClick();
            return;
        }
        if (AEvent->key() == Qt::Key_E && Mods == Qt::NoModifier) {
            EditTypeButtonClick();
            return;
        }
        if (AEvent->key() == Qt::Key_A && Mods == Qt::NoModifier && !AEvent->isAutoRepeat()) {
            NextFrameButtonClick();
            return;
        }
        if (AEvent->key() == Qt::Key_I && Mods == Qt::NoModifier) {
            InputSegmentValuesClick();
            return;
        }
    }
    // The selected figures: O centres (Shift: in the view), M flips (Ctrl:
    // vertically), Shift+Up and Shift+Down raise and lower (Ctrl: one step).
    if (AEvent->key() == Qt::Key_O) {
        EndDragAndStop();
        Session.CenterSelected(Mods & Qt::ShiftModifier ? std::optional(EditImage->CentrePage())
                                                        : std::nullopt);
        return;
    }
    if (AEvent->key() == Qt::Key_L) {
        EndDragAndStop();
        Canvas->CopyHandleFromAdjacentFrame(Mods & Qt::ShiftModifier);
        return;
    }
    if (AEvent->key() == Qt::Key_M) {
        EndDragAndStop();
        Session.FlipSelected(Mods & Qt::ControlModifier);
        return;
    }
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

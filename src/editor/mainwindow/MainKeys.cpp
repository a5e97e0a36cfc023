#include "editor/mainwindow/MainKeys.h"

#include "editor/canvas/ArrowKeys.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/SegmentInputForm.h"
#include "editor/mainwindow/BuilderLink.h"
#include "editor/mainwindow/SceneryCommands.h"
#include "editor/mainwindow/SegmentInputLink.h"
#include "editor/mainwindow/ViewCommands.h"
#include "editor/panel/FigureControls.h"
#include "editor/playback/PlaybackController.h"
#include "editor/timeline/FrameListController.h"
#include "model/app/Settings.h"
#include "session/EditSession.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

TMainKeys::TMainKeys(const TMainParts& AParts, TCommands ACommands)
    : QObject(&AParts.Window), FParts(AParts), FCommands(std::move(ACommands)),
      FArrowKeys(std::make_unique<TArrowKeys>(AParts.Session, AParts.Canvas)) {}

TMainKeys::~TMainKeys() = default;

bool TMainKeys::KeyPress(const QKeyEvent& AEvent) {
    if (FProcessingKeyDown || AEvent.key() == Qt::Key_CapsLock)
        return true;
    const Qt::KeyboardModifiers Mods =
        AEvent.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (AEvent.key() == Qt::Key_S && Mods == Qt::NoModifier) {
        FParts.Playback.Stop();
        return true;
    }
    if (StepFrameKey(AEvent.text()))
        return true;
    // While playing, the document stays as it is.
    if (FParts.Playing())
        return true;
    if (AEvent.key() == Qt::Key_P && (Mods == Qt::NoModifier || Mods == Qt::ControlModifier)) {
        FParts.Playback.Play(Mods == Qt::ControlModifier);
        return true;
    }
    if ((Mods == Qt::NoModifier || Mods == Qt::ShiftModifier) && ZoomKey(AEvent, Mods))
        return true;
    if ((Mods == Qt::NoModifier && LetterKey(AEvent)) || FigureKey(AEvent.key(), Mods))
        return true;
    // The space bar adds a frame when it is let go, unless it was held to pan.
    if (AEvent.key() == Qt::Key_Space) {
        if (!AEvent.isAutoRepeat())
            FParts.EditImage.PannedWithSpace = false;
        return true;
    }
    return FParts.Canvas.MouseOver() && !FParts.Canvas.Interaction->Dragging() &&
           FArrowKeys->KeyDown(AEvent.key(), AEvent.modifiers());
}

// The frame keys: period for the next frame, comma for the one before.
bool TMainKeys::StepFrameKey(const QString& ATyped) {
    if (ATyped != "." && ATyped != ">" && ATyped != "," && ATyped != "<")
        return false;
    // A preview stays on and shows each frame stepped to, round and round with Loop.
    const QScopedValueRollback Processing(FProcessingKeyDown, true);
    const bool Previewing = FParts.Playback.Previewing();
    {
        const QScopedValueRollback ByKeys(FSelectFrameWithKeysPreviewing, Previewing);
        FCommands.FrameList.StepFrame(ATyped == "." || ATyped == ">" ? 1 : -1,
                                      Previewing && Settings().LoopPlay);
    }
    FParts.Playback.UpdatePreview();
    return true;
}

// Plus and minus zoom in and out; with Shift (and not as the shifted key itself) by a finer step.
bool TMainKeys::ZoomKey(const QKeyEvent& AEvent, Qt::KeyboardModifiers AMods) {
    const QString Text = AEvent.text();
    const bool Shift = AMods == Qt::ShiftModifier;
    if (Text == "+" || Text == "=")
        FParts.EditImage.ZoomStep(1, Shift && AEvent.key() != Qt::Key_Plus);
    else if (Text == "-" || Text == "_")
        FParts.EditImage.ZoomStep(-1, Shift && AEvent.key() != Qt::Key_Underscore);
    else
        return false;
    return true;
}

// The single-letter commands without modifiers.
bool TMainKeys::LetterKey(const QKeyEvent& AEvent) {
    switch (AEvent.key()) {
    case Qt::Key_F:
        FCommands.Scenery.AddFigure();
        return true;
    case Qt::Key_B:
        FCommands.Scenery.ChooseBackground();
        return true;
    case Qt::Key_3:
        FCommands.View.ZoomToSelected();
        return true;
    case Qt::Key_J:
        FParts.EndDragAndStop();
        FParts.Session.Figures().ToggleJoin();
        return true;
    case Qt::Key_C:
        FParts.EndDragAndStop();
        FCommands.FigureControls.ColorButtonClick();
        return true;
    case Qt::Key_E:
        FCommands.Builder.EditType();
        return true;
    case Qt::Key_A:
        if (AEvent.isAutoRepeat())
            return false;
        FCommands.AddFrame();
        return true;
    case Qt::Key_I:
        FCommands.SegmentInput.InputSegmentValues();
        return true;
    case Qt::Key_G:
        FCommands.ToggleGhosts();
        return true;
    default:
        return false;
    }
}

// O centres the selected figures (Shift: in the view), L takes the handle under
// the pointer from the frame before (Shift: after), M flips the selected
// figures (Ctrl: vertically).
bool TMainKeys::FigureKey(int AKey, Qt::KeyboardModifiers AMods) {
    if (AKey != Qt::Key_O && AKey != Qt::Key_L && AKey != Qt::Key_M)
        return false;
    FParts.EndDragAndStop();
    if (AKey == Qt::Key_O)
        FParts.Session.Figures().CenterSelected(
            AMods & Qt::ShiftModifier ? std::optional(FParts.EditImage.CentrePage()) : std::nullopt);
    else if (AKey == Qt::Key_L)
        FParts.Canvas.CopyHandleFromAdjacentFrame(AMods & Qt::ShiftModifier);
    else
        FParts.Session.Figures().FlipSelected(AMods & Qt::ControlModifier);
    return true;
}

bool TMainKeys::KeyRelease(const QKeyEvent& AEvent) {
    if (AEvent.isAutoRepeat())
        return true;
    FArrowKeys->KeyUp();
    if (AEvent.key() != Qt::Key_Space)
        return false;
    const bool Panned = FParts.EditImage.PannedWithSpace;
    FParts.EditImage.PannedWithSpace = false;
    if (!Panned && !FParts.Playing())
        FCommands.AddFrame();
    return true;
}

void TMainKeys::CtrlWheel(int ADirection) {
    if (FParts.Playing() || FCommands.SegmentInput.SegmentInput->isVisible())
        return;
    FArrowKeys->KeyDown(ADirection < 0 ? Qt::Key_Left : Qt::Key_Right, Qt::ControlModifier);
    FArrowKeys->KeyUp();
}

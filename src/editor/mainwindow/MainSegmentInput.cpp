// "Input Segment Values" (key I): exact values for the segment, figure position
// or camera the pointer is on, or for what was dragged or selected last, with
// the canvas following every change in the dialog.

#include "editor/mainwindow/MainUnit.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/SegmentInputForm.h"
#include "editor/mainwindow/MainStatusBar.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "session/SegmentInputCommand.h"

#include <QAction>

// With AUnderMouse and the pointer on the canvas, it looks for a handle at the pointer and, only
// while the camera is shown, a camera handle; ChooseSegmentInputTarget weighs these against the
// last dragged handle, and an empty result means nothing to edit.
std::optional<TSegmentInputTarget> TMainForm::SegmentInputTarget(bool AUnderMouse) const {
    const TFigures& Frame = Session.EditFrame();
    THandleRef Handle;
    bool OnCamera = false;
    if (AUnderMouse && Canvas->MouseOver()) {
        const TPointF At = Canvas->Interaction->MousePage();
        const float Scale = EditImage->View().Scale();
        Handle = Frame.HandleAtPosition(At, Scale, Canvas->Renderer.Options);
        OnCamera =
            Settings().ShowCamera &&
            Frame.Camera.HandleAtPosition(At, Scale, Session.Project().Doc.Area()) != TCameraHandle::none;
    }
    return ChooseSegmentInputTarget(Frame, Handle, OnCamera, Canvas->Interaction->LastDragged());
}

void TMainForm::InputSegmentValuesClick() {
    // Ignored during playback and while the dialog is already open.
    if (Playing() || SegmentInput->isVisible())
        return;
    const std::optional<TSegmentInputTarget> Target = SegmentInputTarget(true);
    if (!Target)
        return;
    EndDragAndStop();
    Canvas->Interaction->SetLastDragged(Target->Handle);
    const TTools Tools = Canvas->Interaction->Tools;
    // Isolation comes from the toolbar or Caps Lock, edit mode from the toolbar or a held R key.
    const bool Isolated = (Tools & ttIsolate) || KeyState().IsCapsLockDown();
    const bool EditMode = (Tools & ttEditMode) || KeyState().IsKeyDown(Qt::Key_R);
    const bool IsCam = Target->Mode == TSegmentInputMode::Camera;
    // Edit takes each live change from the dialog and is told at the end by Finish whether the
    // values count.
    TSegmentInputEdit Edit(Session, *Target, Isolated, EditMode);
    const auto Redraw = [this, IsCam] {
        if (IsCam)
            Canvas->Redraw();
        else
            Canvas->DrawFigures();
    };

    // Placed at the canvas's top right corner once for each canvas size.
    QWidget* Surface = EditImage->Surface();
    // The dialog is moved only when the canvas size differs from the last placement, so a place
    // the user chose stays while the canvas keeps its size.
    if (SegmentInput->PlacedForCanvas != Surface->size()) {
        SegmentInput->PlacedForCanvas = Surface->size();
        SegmentInput->move(Surface->mapToGlobal(QPoint(Surface->width() - SegmentInput->width(), 0)));
    }
    SegmentInput->Initialise(
        Session.EditFrame(), Target->Figure, Target->Segment, false,
        [&](float AThickness, float ALength, double ABend, double AAngle) {
            Edit.Update(AThickness, ALength, ABend, AAngle);
            Redraw();
        },
        IsCam);
    // Changed only when the dialog was accepted and a value actually differs.
    const bool Changed = SegmentInput->exec() == QDialog::Accepted && SegmentInput->ValuesChanged();
    Edit.Finish(Changed);
    if (Changed) {
        if (IsCam) {
            // A camera change alters the canvas dimensions and the frame's status text.
            Canvas->UpdateCanvasDim(false);
            Status->ShowFrame();
        } else if (Target->Mode == TSegmentInputMode::Position) {
            Status->ShowFigure();
        } else {
            Status->ShowSegment(Target->Segment);
        }
    }
    Redraw();
    // Gives the main window back the activation after the dialog closes.
    activateWindow();
}

// The caption follows the target found without the pointer; with no target it shows the segment
// caption.
void TMainForm::ShowInputSegmentCaption() {
    const std::optional<TSegmentInputTarget> Target = SegmentInputTarget(false);
    InputSegmentAction->setText(
        Phrase(SegmentInputCaption(Target ? Target->Mode : TSegmentInputMode::Segment)) +
        QStringLiteral("\tI"));
}

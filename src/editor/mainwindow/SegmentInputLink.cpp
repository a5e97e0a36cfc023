/*
 * Runs Input Segment Values: it picks a target from the pointer or the last dragged handle, opens
 * the value dialog modally, and passes each change through a TSegmentInputEdit with a redraw,
 * finishing the edit once when the dialog closes. The same choice, without the pointer, names the
 * Edit menu entry whenever the menu opens.
 */
#include "editor/mainwindow/SegmentInputLink.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/SegmentInputForm.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/mainwindow/MainStatusBar.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "session/EditSession.h"

#include <QAction>
#include <QMenu>

TSegmentInputLink::TSegmentInputLink(const TMainParts& AParts) : QObject(&AParts.Window), FParts(AParts) {
    SegmentInput = new TSegmentInputForm(&FParts.Window);
}

void TSegmentInputLink::Contribute(TActionTable& ATable) {
    ATable.Contribute(
        QStringLiteral("edit.inputsegment"),
        {{TPhraseType::MInputSegment, "\tI"}, {}, [this] { InputSegmentValues(); }, afEdits, &FAction});
}

void TSegmentInputLink::Attach(const TActionTable& ATable) {
    if (QMenu* Edit = ATable.Menu(QStringLiteral("EditMenu")))
        connect(Edit, &QMenu::aboutToShow, this, &TSegmentInputLink::ShowCaption);
}

std::optional<TSegmentInputTarget> TSegmentInputLink::Target(bool AUnderMouse) const {
    const TFigures& Frame = FParts.Session.EditFrame();
    const TEditCanvas& Canvas = FParts.Canvas;
    THandleRef Handle;
    bool OnCamera = false;
    // The pointer counts only when asked and over the canvas, with the handle found at the current
    // zoom scale and the camera only while it is shown; otherwise only the last dragged handle
    // decides.
    if (AUnderMouse && Canvas.MouseOver()) {
        const TPointF At = Canvas.Interaction->MousePage();
        const float Scale = FParts.EditImage.View().Scale();
        Handle = Frame.HandleAtPosition(At, Scale, Canvas.Renderer.Options);
        OnCamera = Settings().ShowCamera &&
                   Frame.Camera.HandleAtPosition(At, Scale, FParts.Session.Project().Doc.Area()) !=
                       TCameraHandle::none;
    }
    return ChooseSegmentInputTarget(Frame, Handle, OnCamera, Canvas.Interaction->LastDragged());
}

void TSegmentInputLink::InputSegmentValues() {
    // A press during playback, or while the dialog is already open, does nothing.
    if (FParts.Playing() || SegmentInput->isVisible())
        return;
    const std::optional<TSegmentInputTarget> Chosen = Target(true);
    if (!Chosen)
        return;
    FParts.EndDragAndStop();
    TEditCanvas& Canvas = FParts.Canvas;
    // The chosen handle becomes the last dragged one, so a later call with the pointer elsewhere
    // picks the same target.
    Canvas.Interaction->SetLastDragged(Chosen->Handle);
    const TTools Tools = Canvas.Interaction->Tools;
    // Isolation and edit mode come from the tool buttons or, held at this moment, Caps Lock and
    // the R key.
    const bool Isolated = (Tools & ttIsolate) || KeyState().IsCapsLockDown();
    const bool EditMode = (Tools & ttEditMode) || KeyState().IsKeyDown(Qt::Key_R);
    const bool IsCam = Chosen->Mode == TSegmentInputMode::Camera;
    TSegmentInputEdit Edit(FParts.Session, *Chosen, Isolated, EditMode);
    // Camera changes redraw the whole canvas; other changes redraw only the figures.
    const auto Redraw = [&Canvas, IsCam] {
        if (IsCam)
            Canvas.Redraw();
        else
            Canvas.DrawFigures();
    };

    // Placed at the canvas's top right corner once for each canvas size.
    QWidget* Surface = FParts.EditImage.Surface();
    // Placement is redone only when the canvas size differs from the last placement, so a dialog
    // the user has moved stays put between calls.
    if (SegmentInput->PlacedForCanvas != Surface->size()) {
        SegmentInput->PlacedForCanvas = Surface->size();
        SegmentInput->move(Surface->mapToGlobal(QPoint(Surface->width() - SegmentInput->width(), 0)));
    }
    SegmentInput->Initialise(
        FParts.Session.EditFrame(), Chosen->Figure, Chosen->Segment, false,
        [&](float AThickness, float ALength, double ABend, double AAngle) {
            Edit.Update(AThickness, ALength, ABend, AAngle);
            Redraw();
        },
        IsCam);
    // A change counts only when the dialog is accepted and its values differ; Finish is told
    // either way, and the status bar then shows the frame, figure or segment to match the target's
    // mode.
    const bool Changed = SegmentInput->exec() == QDialog::Accepted && SegmentInput->ValuesChanged();
    Edit.Finish(Changed);
    if (Changed) {
        if (IsCam) {
            Canvas.UpdateCanvasDim(false);
            FParts.Status.ShowFrame();
        } else if (Chosen->Mode == TSegmentInputMode::Position) {
            FParts.Status.ShowFigure();
        } else {
            FParts.Status.ShowSegment(Chosen->Segment);
        }
    }
    Redraw();
    FParts.Window.activateWindow();
}

void TSegmentInputLink::ShowCaption() {
    // With no target the caption falls back to the segment wording.
    const std::optional<TSegmentInputTarget> Chosen = Target(false);
    FAction->setText(Phrase(SegmentInputCaption(Chosen ? Chosen->Mode : TSegmentInputMode::Segment)) +
                     QStringLiteral("\tI"));
}

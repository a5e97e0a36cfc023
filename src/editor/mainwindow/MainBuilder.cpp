// The main window's side of the figure builder: opening it, the new figures it
// hands back, and the canvas that follows it while it lies over the canvas.

#include "editor/mainwindow/MainUnit.h"

#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/TextForm.h"
#include "editor/panel/FigureControls.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"
#include "session/TextObject.h"

#include <QGuiApplication>

// The builder is owned by the main window yet shown as its own top-level window; its callbacks
// read the canvas at call time, so it gets the current page centre and zoom.
void TMainForm::BuildBuilder() {
    Builder = new TFigureBuilderForm(Session, this);
    Builder->setWindowFlag(Qt::Window);
    Builder->AnimationPoint = [this] { return EditImage->CentrePage(); };
    Builder->MainZoom = [this] { return EditImage->View().Scale(); };
    Builder->ShowHelp = [this] { OpenHelpFile(QStringLiteral("guide/figure-builder.html")); };
    connect(Builder, &TFigureBuilderForm::AlignCanvases, this, &TMainForm::AlignBuilderCanvas);
    connect(FigureControls, &TFigureControls::EditTypeRequested, this, &TMainForm::EditTypeButtonClick);
}

void TMainForm::CreateFigureType1Click() {
    EndDragAndStop();
    // Clearing the flag and saving the canvas view here gives AlignBuilderCanvas a view to return
    // to once the builder no longer lies over the canvas.
    FCanvasAligned = false;
    FCanvasZoomSave = EditImage->View().GetState();
    Builder->show();
    Builder->raise();
    Builder->activateWindow();
}

void TMainForm::EditTypeButtonClick() {
    EndDragAndStop();
    const TFigures& Frame = Session.EditFrame();
    if (Frame.NumSelected() == 0)
        return;
    // With several figures selected, only the type of the first in EditSelected is edited.
    const uint16_t Type = Frame.Figures.at(Frame.EditSelected.front()).FigType();
    // A text object is edited as text.
    if (!Session.Project().FigureTypes[Type].Text.empty()) {
        // A non-empty Text marks a text type: types that IsTextType accepts open in the text
        // dialog, others only bring a message, and neither reaches the builder.
        if (IsTextType(Session.Project().FigureTypes[Type]))
            TextMenuItemClick(Type);
        else
            Asker().Inform(Phrase(TPhraseType::BTextLoad));
        return;
    }
    FCanvasAligned = false;
    FCanvasZoomSave = EditImage->View().GetState();
    Builder->EditFigureType(Type);
}

void TMainForm::EditJoinedFiguresClick() {
    EndDragAndStop();
    TFigureType Merged;
    // False leaves the builder closed and the saved canvas view untouched.
    if (!Session.EditFrame().MergeJoinedSelected(Merged))
        return;
    FCanvasAligned = false;
    FCanvasZoomSave = EditImage->View().GetState();
    Builder->EditMergedType(Merged);
}

void TMainForm::TextMenuItemClick(uint16_t AType) {
    EndDragAndStop();
    TextForm->SetFigTypeEdit(AType);
    // Type 0 opens the dialog without loading any figure type into it.
    if (AType != 0)
        TextForm->FigTypeToText(Session.Project().FigureTypes[AType]);
    TextForm->exec();
}

void TMainForm::AlignBuilderCanvas() {
    // Only X11 tells a window where it and the others are on the screen; elsewhere
    // the builder is an ordinary window that opens at the canvas's zoom.
    const bool Over = QGuiApplication::platformName() == QLatin1String("xcb") && Builder->isVisible() &&
                      Builder->OverlayLevel() > 0 && Settings().BuildMatchZoom;
    if (Over) {
        const QPoint Builders = Builder->Image1->Surface()->mapToGlobal(QPoint());
        const QPoint Mine = EditImage->Surface()->mapToGlobal(QPoint());
        const QRect BuilderRect(Builders, Builder->Image1->Surface()->size());
        // Alignment starts only when both drawing surfaces overlap on screen; the canvas view is
        // saved only on the first aligned call, so later calls keep the view from before.
        if (BuilderRect.intersects(QRect(Mine, EditImage->Surface()->size()))) {
            if (!FCanvasAligned)
                FCanvasZoomSave = EditImage->View().GetState();
            FCanvasAligned = true;
            Builder->SetPageSize(Session.Project().Doc.AnimWidth, Session.Project().Doc.AnimHeight);
            TZoomState State = Builder->Image1->View().GetState();
            // The builder's view is shifted by the gap between the surfaces' screen corners:
            // builder at (300,200) and canvas at (100,50) add (200,150) to its offset before it
            // goes to the canvas.
            State.Offset =
                State.Offset + TPointF{float(Builders.x() - Mine.x()), float(Builders.y() - Mine.y())};
            EditImage->SetZoomState(State);
            return;
        }
    }
    // Any other case returns the canvas once to the view saved before alignment.
    if (FCanvasAligned) {
        FCanvasAligned = false;
        EditImage->SetZoomState(FCanvasZoomSave);
    }
}

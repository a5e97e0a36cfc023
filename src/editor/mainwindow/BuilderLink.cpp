/*
 * This links the main window to the figure builder and the text editor. It creates both dialogs
 * once, gives them callbacks into the canvas and the help files, and contributes three menu
 * commands that open them. Before the builder opens, KeepCanvasView saves the canvas zoom. On the
 * builder's AlignCanvases signal, AlignBuilderCanvas copies the builder's zoom onto the canvas
 * while their surfaces overlap on X11, and restores the saved zoom when they stop overlapping.
 * Editing the type of a selected figure goes to the text editor for text types and to the builder
 * for the others.
 */
#include "editor/mainwindow/BuilderLink.h"

#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/TextForm.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/panel/FigureControls.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"
#include "session/EditSession.h"
#include "session/TextObject.h"

#include <QFileInfo>
#include <QGuiApplication>

TBuilderLink::TBuilderLink(const TMainParts& AParts, TFigureControls& AControls)
    : QObject(&AParts.Window), FParts(AParts) {
    Builder = new TFigureBuilderForm(FParts.Session, &FParts.Window);
    // The builder is a top-level window of its own while still parented to the main window.
    Builder->setWindowFlag(Qt::Window);
    Builder->AnimationPoint = [this] { return FParts.EditImage.CentrePage(); };
    Builder->MainZoom = [this] { return FParts.EditImage.View().Scale(); };
    Builder->ShowHelp = [this] { FParts.OpenHelpFile(QStringLiteral("guide/figure-builder.html")); };
    connect(Builder, &TFigureBuilderForm::AlignCanvases, this, &TBuilderLink::AlignBuilderCanvas);
    connect(&AControls, &TFigureControls::EditTypeRequested, this, &TBuilderLink::EditType);
    TextForm = new TTextForm(FParts.Session, &FParts.Window);
    TextForm->CanvasCentre = [this] { return FParts.EditImage.CentrePage(); };
    TextForm->ShowHelp = [this] {
        FParts.OpenHelpFile(QStringLiteral("guide/getting-started.html#scenery"));
    };
}

void TBuilderLink::Contribute(TActionTable& ATable) {
    using P = TPhraseType;
    ATable.Contribute(
        QStringLiteral("file.createfig"),
        {P::MFCreateFig, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), [this] { CreateFigureType(); }});
    ATable.Contribute(QStringLiteral("file.createtext"),
                      {P::MFCreateText, QKeySequence(Qt::CTRL | Qt::Key_T), [this] { EditText(0); }});
    ATable.Contribute(QStringLiteral("edit.joined"), {P::MEditJoined, QKeySequence(Qt::CTRL | Qt::Key_E),
                                                      [this] { EditJoinedFigures(); }, afEdits});
}

void TBuilderLink::KeepCanvasView() {
    // The zoom saved here is what AlignBuilderCanvas restores when the canvas stops following the
    // builder. With the flag false, it saves a fresh state at the first overlap.
    FCanvasAligned = false;
    FCanvasZoomSave = FParts.EditImage.View().GetState();
}

void TBuilderLink::CreateFigureType() {
    FParts.EndDragAndStop();
    KeepCanvasView();
    Builder->show();
    Builder->raise();
    Builder->activateWindow();
}

void TBuilderLink::OpenFigureFile(const QString& APath) {
    CreateFigureType();
    // The builder is shown before the figure is opened, and it gets an absolute path.
    Builder->Builder().OpenFigure(QFileInfo(APath).absoluteFilePath());
}

void TBuilderLink::EditType() {
    FParts.EndDragAndStop();
    const TFigures& Frame = FParts.Session.EditFrame();
    if (Frame.NumSelected() == 0)
        return;
    // Only the first entry of EditSelected decides which type is edited.
    const uint16_t Type = Frame.Figures.at(Frame.EditSelected.front()).FigType();
    const TFigureType& Edited = FParts.Session.Project().FigureTypes[Type];
    // A text object is edited as text.
    if (!Edited.Text.empty()) {
        // A type that has text but fails IsTextType opens in neither editor. The user gets the
        // BTextLoad message instead.
        if (IsTextType(Edited))
            EditText(Type);
        else
            Asker().Inform(Phrase(TPhraseType::BTextLoad));
        return;
    }
    KeepCanvasView();
    Builder->EditFigureType(Type);
}

void TBuilderLink::EditJoinedFigures() {
    FParts.EndDragAndStop();
    TFigureType Merged;
    // When MergeJoinedSelected returns false, the builder stays closed and the canvas zoom is not
    // saved.
    if (!FParts.Session.EditFrame().MergeJoinedSelected(Merged))
        return;
    KeepCanvasView();
    Builder->EditMergedType(Merged);
}

void TBuilderLink::EditText(uint16_t AType) {
    FParts.EndDragAndStop();
    TextForm->SetFigTypeEdit(AType);
    if (AType != 0)
        TextForm->FigTypeToText(FParts.Session.Project().FigureTypes[AType]);
    // exec is modal, so the main window waits until the text editor closes.
    TextForm->exec();
}

void TBuilderLink::AlignBuilderCanvas() {
    TZoomImage& Canvas = FParts.EditImage;
    // Only X11 tells a window where it and the others are on the screen; elsewhere
    // the builder is an ordinary window that opens at the canvas's zoom.
    const bool Over = QGuiApplication::platformName() == QLatin1String("xcb") && Builder->isVisible() &&
                      Builder->OverlayLevel() > 0 && Settings().BuildMatchZoom;
    if (Over) {
        const QPoint Builders = Builder->Image1->Surface()->mapToGlobal(QPoint());
        const QPoint Mine = Canvas.Surface()->mapToGlobal(QPoint());
        const QRect BuilderRect(Builders, Builder->Image1->Surface()->size());
        // The canvas follows the builder only while the two drawing surfaces overlap on screen.
        if (BuilderRect.intersects(QRect(Mine, Canvas.Surface()->size()))) {
            // The canvas's own zoom is saved only on the first aligned call, so later calls do not
            // overwrite it with the builder's.
            if (!FCanvasAligned)
                FCanvasZoomSave = Canvas.View().GetState();
            FCanvasAligned = true;
            const TDocument& Doc = FParts.Session.Project().Doc;
            Builder->SetPageSize(Doc.AnimWidth, Doc.AnimHeight);
            TZoomState State = Builder->Image1->View().GetState();
            // With the builder's surface at screen (500,300) and the canvas's at (100,100),
            // (400,200) is added to the builder's offset. This lines the canvas page up with the
            // builder's page on screen.
            State.Offset =
                State.Offset + TPointF{float(Builders.x() - Mine.x()), float(Builders.y() - Mine.y())};
            Canvas.SetZoomState(State);
            return;
        }
    }
    // When Over is false or the surfaces no longer overlap, the zoom saved before aligning is
    // restored once.
    if (FCanvasAligned) {
        FCanvasAligned = false;
        Canvas.SetZoomState(FCanvasZoomSave);
    }
}

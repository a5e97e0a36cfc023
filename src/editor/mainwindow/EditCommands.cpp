/*
 * Registers the Edit menu's actions in an action table, adds shortcut-only actions straight to the
 * window, and keeps the Undo, Redo, Select All and Tween actions to update them later. Contribute
 * must run before Attach: Contribute gives the table the addresses of the action pointers, and
 * Attach uses FRedo and FSelectAll with no null check. Most commands first end any drag and stop
 * playback through the shared parts, so no command acts on a half-done drag. The session's
 * UndoChanged signal keeps the Undo and Redo captions current.
 */
#include "editor/mainwindow/EditCommands.h"

#include "animation/FrameListOps.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/timeline/FramePanel.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "session/EditSession.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

TEditCommands::TEditCommands(const TMainParts& AParts, TFramePanel& AFramePanel)
    : QObject(&AParts.Window), FParts(AParts), FFramePanel(AFramePanel) {
    // UpdateUndoMenu returns early while FUndo is still null, so an UndoChanged signal that comes
    // before Attach does no harm.
    connect(&FParts.Session, &TEditSession::UndoChanged, this, &TEditCommands::UpdateUndoMenu);
    AddKeyCommands();
}

// The returned function holds this, so it must not be called after this object is gone.
std::function<void()> TEditCommands::EditCommand(std::function<void()> ACommand) const {
    return [this, ACommand] {
        FParts.EndDragAndStop();
        ACommand();
    };
}

void TEditCommands::Contribute(TActionTable& ATable) {
    using P = TPhraseType;
    TEditSession& Session = FParts.Session;
    const auto Add = [&ATable](const char* AName, TActionEntry AEntry) {
        ATable.Contribute(QString::fromLatin1(AName), std::move(AEntry));
    };
    // The last field is where the action the table makes is kept; Attach and UpdateUndoMenu read
    // it from there.
    Add("edit.undo", {P::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Undo(); }, afEdits, &FUndo});
    Add("edit.redo", {P::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { Redo(); }, afEdits, &FRedo});
    Add("edit.selectall",
        {P::MSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A),
         [&Session] { Session.Figures().SelectAll(KeyState().IsShiftDown()); }, afEdits, &FSelectAll});
    Add("edit.tweentotimeline", {P::MTweenToAnim, {}, [this] { TweenToTimeline(); }, 0, &FTweenToTimeline});
    Add("edit.duplicate",
        {P::MDuplicateHint, QKeySequence(Qt::CTRL | Qt::Key_D), EditCommand([this] {
             // Duplicates are offset by 20 screen pixels: dividing by the view's scale turns that
             // into page units, so at scale 2 the offset is 10 and at scale 0.5 it is 40.
             FParts.Session.Figures().DuplicateSelected(20 / FParts.EditImage.View().Scale());
         }),
         afEdits});
    Add("edit.delete", {P::MUndoDelete, QKeySequence(Qt::Key_Delete),
                        EditCommand([&Session] { Session.Figures().DeleteSelected(); }), afEdits});
    Add("edit.resetpose", {P::MResetFigPose, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P),
                           EditCommand([&Session] { Session.Figures().ResetSelectedPose(); }), afEdits});
    ContributeHidden(ATable);
}

// Commands for the curious, shown by Shift+Ctrl+clicking Add Frame.
void TEditCommands::ContributeHidden(TActionTable& ATable) {
    using P = TPhraseType;
    TEditSession& Session = FParts.Session;
    ATable.Contribute(QStringLiteral("edit.deloutside"),
                      {P::MDelOutside,
                       {},
                       [this] {
                           // This command is not wrapped by EditCommand because it also sets a
                           // wait cursor and shows the percentage done in the window title;
                           // ShowTitle puts the usual title back when it ends.
                           FParts.EndDragAndStop();
                           QApplication::setOverrideCursor(Qt::WaitCursor);
                           FParts.Session.Figures().DeleteFiguresOutsideArea([this](int APercent) {
                               FParts.Window.setWindowTitle(Phrase(P::MOptimizing).arg(APercent));
                           });
                           QApplication::restoreOverrideCursor();
                           FParts.ShowTitle();
                       },
                       afHidden});
    ATable.Contribute(
        QStringLiteral("edit.delunused"),
        {P::MDelUnused, {}, EditCommand([&Session] { Session.Registries().DeleteUnusedTypes(); }), afHidden});
    ATable.Contribute(
        QStringLiteral("edit.importsvg"),
        {QStringLiteral("Import SVG (beta)"),
         {},
         EditCommand([this] { FParts.Session.Registries().ImportSvgFigure(FParts.EditImage.CentrePage()); }),
         afHidden});
    ATable.Contribute(QStringLiteral("edit.svghandles"),
                      {QStringLiteral("SVG handles"),
                       {},
                       EditCommand([this] {
                           // This one passes the canvas renderer's options and the next passes
                           // nullptr; both pass the view's current scale.
                           FParts.Session.Files().SaveSvgFrame(&FParts.Canvas.Renderer.Options,
                                                               FParts.EditImage.View().Scale());
                       }),
                       afHidden});
    ATable.Contribute(QStringLiteral("edit.svgnohandles"),
                      {QStringLiteral("SVG no handles"),
                       {},
                       EditCommand([this] {
                           FParts.Session.Files().SaveSvgFrame(nullptr, FParts.EditImage.View().Scale());
                       }),
                       afHidden});
}

void TEditCommands::AddKeyCommands() {
    TEditSession& Session = FParts.Session;
    // Each key action is owned by this object and added to the window, so its shortcut works with
    // no menu item. While playing it does nothing, whereas the menu commands wrapped by
    // EditCommand stop playback and run.
    const auto KeyCommand = [this](QKeyCombination AKey, std::function<void()> ACommand) {
        auto* Action = new QAction(this);
        Action->setShortcut(QKeySequence(AKey));
        connect(Action, &QAction::triggered, this, [this, ACommand] {
            if (FParts.Playing())
                return;
            FParts.EndDragAndStop();
            ACommand();
        });
        FParts.Window.addAction(Action);
    };
    KeyCommand(Qt::CTRL | Qt::ALT | Qt::Key_D, [&Session] { Session.Frames().DeleteSelectedFrames(); });
    KeyCommand(Qt::CTRL | Qt::Key_C, [&Session] { Session.Clipboard().CopyFigures(); });
    KeyCommand(Qt::CTRL | Qt::Key_V, [&Session] { Session.Clipboard().PasteFigures(); });
    KeyCommand(Qt::CTRL | Qt::ALT | Qt::Key_C, [&Session] { Session.Clipboard().CopyFrames(); });
    KeyCommand(Qt::CTRL | Qt::ALT | Qt::Key_V, [&Session] { Session.Clipboard().PasteFramesAtEnd(); });
}

void TEditCommands::Attach(const TActionTable& ATable) {
    FRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Shift with Select All takes the figures of the selected figure's type.
    FSelectAll->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)});
    // Whether there is anything to turn into frames is judged as the menu opens.
    if (QMenu* Edit = ATable.Menu(QStringLiteral("EditMenu")))
        connect(Edit, &QMenu::aboutToShow, this, [this] {
            // On only when nothing plays and the document's selected frames have in-betweens that
            // can become frames.
            FTweenToTimeline->setEnabled(!FParts.Playing() &&
                                         CanTweenSelectedToFrames(FParts.Session.Project().Doc));
        });
    UpdateUndoMenu();
}

void TEditCommands::UpdateUndoMenu() {
    // Called from the constructor's connection before Attach has run, when the actions do not yet
    // exist.
    if (!FUndo)
        return;
    const TEditSession& Session = FParts.Session;
    FUndo->setText(Session.UndoCaption());
    // Undo and Redo stay off during playback even when the session has steps to take.
    FUndo->setEnabled(Session.CanUndo() && !FParts.Playing());
    FRedo->setText(Session.RedoCaption());
    FRedo->setEnabled(Session.CanRedo() && !FParts.Playing());
}

void TEditCommands::Undo() {
    FParts.EndDragAndStop();
    FParts.Session.Undo();
}

void TEditCommands::Redo() {
    FParts.EndDragAndStop();
    FParts.Session.Redo();
}

void TEditCommands::TweenToTimeline() {
    // Its entry has no flags and no EditCommand wrapper, so the playing check is made here.
    if (FParts.Playing())
        return;
    // The tween box is committed first, so its value counts when the in-betweens become frames.
    FFramePanel.CommitTweenBox();
    FParts.Session.Frames().TweenToTimeline();
}

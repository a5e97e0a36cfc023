/*
 * Turns File menu choices into session file calls. Most of them first end any drag and stop
 * playback; Save and Save As only end the drag and commit the frame panel's tween box. The
 * constructor follows the session's recent-file and frame signals, Contribute registers the
 * actions, and Attach must come after it, as it uses the Save Selected and V4 actions without null
 * checks. The object also owns the autosave, which StartAutosave makes and which offers other
 * sessions' orphaned copies on the next pass of the event loop. CloseProject decides whether the
 * window may close.
 */
#include "editor/mainwindow/FileCommands.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/RecoveryForm.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/mainwindow/BuilderLink.h"
#include "editor/timeline/FramePanel.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "session/Autosave.h"
#include "session/EditSession.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

TFileCommands::TFileCommands(const TMainParts& AParts, TFramePanel& AFramePanel, TBuilderLink& ABuilder)
    : QObject(&AParts.Window), FParts(AParts), FFramePanel(AFramePanel), FBuilder(ABuilder) {
    connect(&FParts.Session, &TEditSession::RecentFilesChanged, this, &TFileCommands::UpdateRecentMenu);
    connect(&FParts.Session, &TEditSession::FramesChanged, this, [this] {
        // FramesChanged can come before Attach has set the action; Save Selected is on only while
        // frames are selected.
        if (FSaveSelected)
            FSaveSelected->setEnabled(!FParts.Session.Project().Doc.SelectedFrames.empty());
    });
}

TFileCommands::~TFileCommands() = default;

void TFileCommands::Contribute(TActionTable& ATable) {
    using P = TPhraseType;
    const auto Add = [&ATable](const char* AName, TActionEntry AEntry) {
        ATable.Contribute(QString::fromLatin1(AName), std::move(AEntry));
    };
    // New does nothing unless ConfirmNew lets it go on.
    Add("file.new", {P::MFNew, QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
                         if (ConfirmNew())
                             NewProject();
                     }});
    Add("file.open", {P::MFOpen, QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenAnimation(); }});
    Add("file.save", {P::MFSave, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); }});
    Add("file.loadfig", {P::MFLoadFig, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { LoadFigure(); }});
    Add("file.saveas", {P::MFSaveAs, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), [this] { SaveAs(); }});
    Add("file.savesel", {P::MTLSaveSel, {}, [this] { SaveSelected(); }, afHidden, &FSaveSelected});
    Add("file.batchmvx",
        {QStringLiteral("Batch Load / Save Mvx"), {}, [this] { BatchLoadSave(); }, afHidden});
    Add("file.batchstk",
        {QStringLiteral("Batch Load / Save Stk"), {}, [this] { BatchLoadSaveStk(); }, afHidden});
    // A checkable action with no command; Attach hands its toggled state to the session.
    Add("file.savev4", {QStringLiteral("Save As V4 MVX"), {}, {}, afHidden | afCheckable, &FSaveV4});
    Add("file.exit", {P::MFExit, QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { FParts.Window.close(); }});
}

void TFileCommands::Attach(const TActionTable& ATable) {
    FRecentMenu = ATable.Menu(QStringLiteral("RecentMenu"));
    UpdateRecentMenu();
    // Starts off; the next FramesChanged turns it on once frames are selected.
    FSaveSelected->setEnabled(false);
    connect(FSaveV4, &QAction::toggled, this, [this](bool AOn) { FParts.Session.SetSaveAsV4(AOn); });
    // Ctrl+Q works while an export greys the menus, to hear why Movra stays.
    FParts.Window.addAction(ATable.Action(QStringLiteral("file.exit")));
}

bool TFileCommands::ConfirmNew() const {
    // Unstored edits are the session's own question.
    const TEditSession& Session = FParts.Session;
    // No question is asked when the document has frames, when the session reports unsaved work, or
    // when the edit frame holds at most one figure and there are at most two types. With three
    // figures, no frames and nothing unsaved, Confirm is shown.
    return Session.Project().Doc.NumFrames() > 0 || Session.HasUnsavedWork() ||
           (Session.EditFrame().NumFigures() <= 1 && Session.Project().TypeCount() <= 2) ||
           Confirm(Phrase(TPhraseType::MUnsaved), TTone::Warning);
}

void TFileCommands::NewProject() {
    FParts.EndDragAndStop();
    FParts.Session.Files().NewProject();
}

void TFileCommands::LoadProject(const QString& APath) {
    FParts.EndDragAndStop();
    FParts.Session.Files().OpenProject(APath);
}

void TFileCommands::OpenAnimation() {
    FParts.EndDragAndStop();
    FParts.Session.Files().OpenAnimation();
}

void TFileCommands::OpenStartupFile(const QString& APath) {
    FParts.EndDragAndStop();
    // The suffix is lowered first, so "walk.STK" also opens in the builder; any other file goes to
    // the session with the page centre as its place.
    if (QFileInfo(APath).suffix().toLower() == QLatin1String("stk")) {
        FBuilder.OpenFigureFile(APath);
        return;
    }
    FParts.Session.Files().OpenStartupFile(APath, FParts.EditImage.CentrePage());
}

void TFileCommands::Save() {
    // Playback is not stopped here; only the drag is ended.
    FParts.Canvas.Interaction->EndDrag();
    FFramePanel.CommitTweenBox();
    FParts.Session.Files().Save();
}

void TFileCommands::SaveAs() {
    FParts.Canvas.Interaction->EndDrag();
    FFramePanel.CommitTweenBox();
    FParts.Session.Files().SaveAs();
}

void TFileCommands::SaveSelected() {
    FFramePanel.CommitTweenBox();
    FParts.Session.Files().SaveSelected();
}

void TFileCommands::BatchLoadSave() {
    FParts.EndDragAndStop();
    FParts.Session.Files().BatchLoadSave();
}

void TFileCommands::BatchLoadSaveStk() {
    // The count is read before LoadFigure, which may add types, and then handed to
    // SaveFigureTypes.
    const uint16_t Before = FParts.Session.Project().TypeCount();
    LoadFigure();
    FParts.Session.Files().SaveFigureTypes(Before);
}

void TFileCommands::LoadFigure() {
    FParts.EndDragAndStop();
    FParts.Session.Files().LoadFigures(FParts.EditImage.CentrePage());
}

void TFileCommands::LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos) {
    FParts.EndDragAndStop();
    FParts.Session.Files().LoadFigureTypeFiles(AFiles, APos);
}

void TFileCommands::UpdateRecentMenu() {
    if (!FRecentMenu)
        return;
    // The entry being chosen may be the one that goes: deleted once its signal is done.
    for (QAction* Action : FRecentMenu->actions()) {
        FRecentMenu->removeAction(Action);
        Action->deleteLater();
    }
    for (const QString& Path : Settings().RecentFiles)
        FRecentMenu->addAction(Path, this, [this, Path] {
            FParts.EndDragAndStop();
            FParts.Session.Files().OpenRecent(Path);
        });
    // The menu is off when there are no recent files.
    FRecentMenu->setEnabled(!Settings().RecentFiles.isEmpty());
}

void TFileCommands::StartAutosave() {
    // Each call makes a new autosave and drops any earlier one.
    Autosave = std::make_unique<TAutosave>(FParts.Session, RecoveryFolder(Settings().AppDataDir));
    // An unusable autosave stays in place but is never started, and no recovery is offered.
    if (!Autosave->Usable()) {
        // Said once; the program works on without copies.
        Asker().Inform(Phrase(TPhraseType::MNoAutosave).arg(QDir::toNativeSeparators(Autosave->Folder())),
                       TTone::Warning);
        return;
    }
    Autosave->Start();
    // A zero-delay single shot runs after the current event handling, so the offer comes once the
    // window is up.
    QTimer::singleShot(0, this, &TFileCommands::OfferRecovery);
}

void TFileCommands::OfferRecovery() {
    std::vector<TRecoveryOffer> Offers = ClaimOrphanedRecoveries(Autosave->Folder());
    if (Offers.empty())
        return;
    FParts.EndDragAndStop();
    TRecoveryForm Form(Offers, &FParts.Window);
    // Cancelling, or accepting with no copy chosen, recovers nothing.
    if (Form.exec() != QDialog::Accepted || Form.Chosen() < 0)
        return;
    Autosave->Recover(Offers[std::size_t(Form.Chosen())]);
}

bool TFileCommands::CloseProject() {
    // The session asks about unsaved work; false leaves the window open.
    if (!FParts.Session.Files().ConfirmDiscardProject())
        return false;
    // The user let the unsaved work go.
    if (Autosave)
        Autosave->Discard();
    return true;
}

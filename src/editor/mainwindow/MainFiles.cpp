// The main window's file commands, forwarded to the session, and the recent
// animations menu.

#include "editor/mainwindow/MainUnit.h"

#include "editor/builder/FigureBuilderForm.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "files/AnimationFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"
#include "session/Autosave.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

void TMainForm::NewProject() {
    EndDragAndStop();
    Session.NewProject();
}

void TMainForm::LoadProject(const QString& APath) {
    EndDragAndStop();
    Session.OpenProject(APath);
}

void TMainForm::OpenAnimation1Click() {
    EndDragAndStop();
    Session.OpenAnimation();
}

void TMainForm::OpenStartupFile(const QString& APath) {
    EndDragAndStop();
    // A figure type opens in the figure builder, to be looked at or changed.
    if (QFileInfo(APath).suffix().toLower() == QLatin1String("stk")) {
        CreateFigureType1Click();
        Builder->Builder().OpenFigure(QFileInfo(APath).absoluteFilePath());
        return;
    }
    Session.OpenStartupFile(APath, EditImage->CentrePage());
}

void TMainForm::Save1Click() {
    Canvas->Interaction->EndDrag();
    CommitTweenBox();
    Session.Save();
}

void TMainForm::SaveAs1Click() {
    Canvas->Interaction->EndDrag();
    CommitTweenBox();
    Session.SaveAs();
}

void TMainForm::SaveSelected1Click() {
    CommitTweenBox();
    Session.SaveSelected();
}

void TMainForm::BatchLoadSave1Click() {
    EndDragAndStop();
    Session.BatchLoadSave();
}

void TMainForm::BatchLoadSaveStkClick() {
    const uint16_t Before = Session.Project().TypeCount();
    LoadFigure1Click();
    Session.SaveFigureTypes(Before);
}

void TMainForm::LoadFigure1Click() {
    EndDragAndStop();
    Session.LoadFigures(EditImage->CentrePage());
}

void TMainForm::LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos) {
    EndDragAndStop();
    Session.LoadFigureTypeFiles(AFiles, APos);
}

void TMainForm::UpdateRecentMenu() {
    // The entry being chosen may be the one that goes: deleted once its signal is done.
    for (QAction* Action : RecentMenu->actions()) {
        RecentMenu->removeAction(Action);
        Action->deleteLater();
    }
    for (const QString& Path : Settings().RecentFiles)
        RecentMenu->addAction(Path, this, [this, Path] {
            EndDragAndStop();
            Session.OpenRecent(Path);
        });
    RecentMenu->setEnabled(!Settings().RecentFiles.isEmpty());
}

void TMainForm::closeEvent(QCloseEvent* AEvent) {
    // The export would be dropped half written; Ctrl+Q and the desktop's
    // logout come here too.
    if (Session.Exporting()) {
        Asker().Inform(Phrase(TPhraseType::MExportClose), TTone::Warning);
        AEvent->ignore();
        return;
    }
    EndDragAndStop();
    CommitTweenBox();
    // Kept even when the close is called off below.
    SaveSettings();
    if (!Session.ConfirmDiscardProject()) {
        AEvent->ignore();
        return;
    }
    // The user let the unsaved work go.
    if (Autosave)
        Autosave->Discard();
    AEvent->accept();
}

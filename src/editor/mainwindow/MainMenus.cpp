// The main window's menus: where each command that a controller contributes goes.

#include "editor/dialogs/AboutForm.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/mainwindow/BuilderLink.h"
#include "editor/mainwindow/EditCommands.h"
#include "editor/mainwindow/ExportCommands.h"
#include "editor/mainwindow/FileCommands.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/mainwindow/MainUnit.h"
#include "editor/mainwindow/SceneryCommands.h"
#include "editor/mainwindow/SegmentInputLink.h"
#include "editor/mainwindow/SoundCommands.h"
#include "editor/mainwindow/ViewCommands.h"
#include "editor/mainwindow/WindowSettings.h"
#include "model/app/Settings.h"

#include <QAction>
#include <QMenuBar>

namespace {

using P = TPhraseType;

// Each entry gives the menu's title phrase, its object name and its command keys in order; "-" is
// a separator and "menu:" names one of MainSubmenus by its object name.
const std::vector<TMenuLayout> MainMenus = {
    {P::MFile,
     QStringLiteral("FileMenu"),
     {"file.new", "file.open", "menu:RecentMenu", "file.save", "file.background", "file.backcolor",
      "file.sprite", "file.loadfig", "file.createfig", "file.createtext", "file.saveas", "menu:ExportMenu",
      "-", "sound.import", "sound.placement", "sound.remove", "-",
      // Commands for the curious, shown by Shift+Ctrl+clicking Add Frame.
      "file.savesel", "edit.deloutside", "edit.delunused", "file.batchmvx", "file.batchstk", "export.test",
      "edit.importsvg", "edit.svghandles", "edit.svgnohandles", "file.savev4", "-", "file.exit"}},
    {P::Edit,
     QStringLiteral("EditMenu"),
     {"edit.undo", "edit.redo", "-", "edit.selectall", "edit.tweentotimeline", "edit.duplicate",
      "edit.joined", "edit.delete", "edit.resetpose", "edit.inputsegment", "-", "edit.options"}},
    {P::MView,
     QStringLiteral("ViewMenu"),
     {"view.zoomin", "view.zoomout", "view.zoom100", "view.zoom200", "view.zoom50", "view.zoomselected",
      "view.zoomanimation", "view.zoomcamera", "view.fitzoom", "-", "view.handles", "view.camera", "-",
      "camera.reset", "camera.centre", "camera.apply", "camera.copy", "camera.paste", "camera.align"}},
    {P::MHelp, QStringLiteral("HelpMenu"), {"help.guide", "help.figures", "help.readme", "help.about"}},
};

// RecentMenu starts empty and is filled by UpdateRecentMenu; EnableControlsExport finds ExportMenu
// by this object name, and under another name it would do nothing.
const std::vector<TMenuLayout> MainSubmenus = {
    {P::MRecentMvxs, QStringLiteral("RecentMenu"), {}},
    {P::MFExport,
     QStringLiteral("ExportMenu"),
     {"export.gif", "export.apng", "export.video", "export.images", "export.lottie"}},
};

} // namespace

void TMainForm::BuildMenus() {
    // Each controller and then the help entries add their commands by key before Build places them
    // by the layouts above.
    FActions = std::make_unique<TActionTable>();
    TActionTable& Table = *FActions;
    Files->Contribute(Table);
    Edits->Contribute(Table);
    View->Contribute(Table);
    Scenery->Contribute(Table);
    Sounds->Contribute(Table);
    Exports->Contribute(Table);
    Builder->Contribute(Table);
    SegmentInput->Contribute(Table);
    WindowSettings->Contribute(Table);
    // Each call returns a separate command holding its own copy of the document name.
    const auto Help = [this](const QString& AName) { return [this, AName] { FParts->OpenHelpFile(AName); }; };
    Table.Contribute(QStringLiteral("help.guide"),
                     {P::MUserGuide, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H),
                      Help(QStringLiteral("guide/index.html"))});
    // The address is read from the settings at click time, so a changed setting applies without
    // rebuilding the menu.
    Table.Contribute(QStringLiteral("help.figures"),
                     {P::MDownloadStk, {}, [this] { OpenWebPage(Settings().FiguresUrl, OpenUrl); }});
    Table.Contribute(
        QStringLiteral("help.readme"),
        {P::MHReadMe, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), Help(QStringLiteral("README.md"))});
    // The about box is made on the stack and presented from there at each click.
    Table.Contribute(QStringLiteral("help.about"), {P::MHAbout, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A),
                                                    [this] { TAboutForm(this, OpenUrl).Present(); }});
    Table.Build(*menuBar(), MainMenus, MainSubmenus, this);
    // The edit and hidden action lists are moved out of the table right after Build; the
    // controllers attach to the built actions after that.
    FEditActions = std::move(Table.Edits);
    FHiddenActions = std::move(Table.Hidden);
    Files->Attach(Table);
    Edits->Attach(Table);
    Exports->Attach(Table);
    SegmentInput->Attach(Table);
    // The view commands sync from the settings last, once their actions exist.
    View->SyncFromSettings();
}

QAction* TMainForm::Action(const QString& AName) const {
    // FActions is made only in BuildMenus, so this must not be called before it.
    return FActions->Action(AName);
}

void TMainForm::ShowHiddenCommands() {
    // Every action Build put in the hidden list becomes visible; nothing here hides them again.
    for (QAction* Action : FHiddenActions)
        Action->setVisible(true);
}

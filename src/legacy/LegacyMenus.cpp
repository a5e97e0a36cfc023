// The earlier edition's menus, and the keys of its buttons.

#include "legacy/MainUnit.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/AboutForm.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/panel/FigureControls.h"
#include "editor/playback/PlaybackController.h"
#include "editor/timeline/FramePanel.h"
#include "legacy/LegacyExport.h"
#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>

// Wraps a command so that any canvas drag ends, playback stops and the frame panel's tween box
// commits its pending entry before the command runs. Commands that only select or copy, or that
// stop playback themselves, are left unwrapped below.
std::function<void()> TLegacyMainForm::EditCommand(std::function<void()> ACommand) {
    return [this, ACommand] {
        EndDragAndStop();
        FramePanel->CommitTweenBox();
        ACommand();
    };
}

// The menu is added with an empty title and takes its caption from ACaption through BindText on
// its menu action.
QMenu* TLegacyMainForm::AddMenu(TPhraseType ACaption) {
    QMenu* Added = menuBar()->addMenu(QString());
    BindText(Added->menuAction(), ACaption);
    return Added;
}

// All three menus fill one action table, and its hidden list is kept once the last menu is built.
// AddFrameButton must already exist, so the left panel is built first. Its click also reaches
// AddFrameClick through the connection made with the panel, so the revealing click adds a frame
// too. Nothing shown here hides the revealed actions again.
void TLegacyMainForm::BuildMenus() {
    TActionTable Table;
    BuildFileMenu(Table);
    BuildEditMenu(Table);
    BuildHelpMenu(Table);
    HiddenActions = std::move(Table.Hidden);
    connect(AddFrameButton, &QPushButton::clicked, this, [this] {
        // The modifiers are read when the click arrives, so both keys must be held during the
        // click itself.
        if (KeyState().IsCtrlDown() && KeyState().IsShiftDown())
            for (QAction* Action : HiddenActions)
                Action->setVisible(true);
    });
    // The button keys come last; like the menus they are window actions on this form.
    BuildButtonKeys();
}

void TLegacyMainForm::BuildFileMenu(TActionTable& ATable) {
    using P = TPhraseType;
    // Each entry gives a caption, a shortcut, a command and, optionally, flags and a pointer that
    // receives the made action. The empty entries come between groups of commands. New and Create
    // Figure are not wrapped, because NewProject and CreateFigureTypeClick end the drag and stop
    // playback themselves.
    ATable.Add(
        *AddMenu(P::MFile),
        {
            {P::MFNew, QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewProject(); }},
            {P::MFOpen, QKeySequence(Qt::CTRL | Qt::Key_O),
             EditCommand([this] { Session.Files().OpenAnimation(); })},
            {P::MFSave, QKeySequence(Qt::CTRL | Qt::Key_S), EditCommand([this] { Session.Files().Save(); })},
            {P::MFSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
             EditCommand([this] { Session.Files().SaveAs(); })},
            {P::MFExport, QKeySequence(Qt::CTRL | Qt::Key_E), EditCommand([this] { Export->Run(); })},
            {},
            {P::MFBack, QKeySequence(Qt::CTRL | Qt::Key_B),
             EditCommand([this] { Session.Registries().LoadBackground(); })},
            {P::MFSprite, QKeySequence(Qt::CTRL | Qt::Key_I),
             EditCommand([this] { Session.Registries().LoadSprites(EditImage->CentrePage()); })},
            {P::MFLoadFig, QKeySequence(Qt::CTRL | Qt::Key_F),
             EditCommand([this] { Session.Files().LoadFigures(EditImage->CentrePage()); })},
            {P::MFCreateFig, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
             [this] { CreateFigureTypeClick(); }},
            // Commands for the curious, shown by Shift+Ctrl+clicking Add Frame.
            {QStringLiteral("SVG handles"),
             {},
             EditCommand([this] {
                 // This entry passes the canvas renderer's options and the next one passes null,
                 // as their captions say; both take the current view scale.
                 Session.Files().SaveSvgFrame(&Canvas->Renderer.Options, EditImage->View().Scale());
             }),
             afHidden},
            {QStringLiteral("SVG no handles"),
             {},
             EditCommand([this] { Session.Files().SaveSvgFrame(nullptr, EditImage->View().Scale()); }),
             afHidden},
            {P::MDelOutside,
             {},
             EditCommand([this] {
                 // The wait cursor stays up while figures outside the area are deleted, and the
                 // area is given as a default-constructed value.
                 QApplication::setOverrideCursor(Qt::WaitCursor);
                 Session.Figures().DeleteFiguresOutsideArea({});
                 QApplication::restoreOverrideCursor();
             }),
             afHidden},
            {},
            {P::MFExit, QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); }},
        },
        this);
}

void TLegacyMainForm::BuildEditMenu(TActionTable& ATable) {
    using P = TPhraseType;
    // Select All and Copy Figures run unwrapped, so they work during playback. Duplicate offsets
    // the copies by 20 divided by the view scale, so the shift looks the same on screen: at scale
    // 2 it is 10 page units, at 0.5 it is 40. The two paste actions are kept so ClipboardChanged
    // can enable them, and Show Handles is checkable with no command of its own.
    ATable.Add(
        *AddMenu(P::Edit),
        {
            {P::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z), EditCommand([this] { Session.Undo(); })},
            {P::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y), EditCommand([this] { Session.Redo(); })},
            {},
            {P::MSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A),
             [this] { Session.Figures().SelectAll(false); }},
            {P::MDuplicateHint, QKeySequence(Qt::CTRL | Qt::Key_D),
             EditCommand([this] { Session.Figures().DuplicateSelected(20 / EditImage->View().Scale()); })},
            {P::MCopyFigures, QKeySequence(Qt::CTRL | Qt::Key_C),
             [this] { Session.Clipboard().CopyFigures(); }},
            {P::MPasteFigures, QKeySequence(Qt::CTRL | Qt::Key_V),
             EditCommand([this] { Session.Clipboard().PasteFigures(); }), 0, &PasteFiguresAction},
            {},
            {P::MTLDeleteSel, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D),
             EditCommand([this] { Session.Frames().DeleteSelectedFrames(); })},
            {P::MTLCopySel, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
             EditCommand([this] { Session.Clipboard().CopyFrames(); })},
            {P::MPasteFrames, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V),
             EditCommand([this] { Session.Clipboard().PasteFramesAtEnd(); }), 0, &PasteFramesAction},
            {},
            {P::MShowHandles, QKeySequence(Qt::CTRL | Qt::Key_H), nullptr, afCheckable, &ShowHandlesAction},
            {P::MOptions, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), [this] { OptionsClick(); }},
        },
        this);
    // The state is set before the toggled handler is connected, so this first setting neither
    // writes the setting back nor redraws. Later calls to setChecked that change the state go
    // through the handler.
    ShowHandlesAction->setChecked(Settings().ShowHandles);
    connect(ShowHandlesAction, &QAction::toggled, this, [this](bool AOn) {
        Settings().ShowHandles = AOn;
        Canvas->Redraw();
    });
}

// Both help commands use OpenUrl, which the constructor sets to open links through the desktop
// services.
void TLegacyMainForm::BuildHelpMenu(TActionTable& ATable) {
    using P = TPhraseType;
    ATable.Add(*AddMenu(P::MHelp),
               {
                   {P::MHReadMe, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                    [this] { OpenHelpFile(QStringLiteral("README.md"), OpenUrl); }},
                   {P::MHAbout, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
                    [this] { TAboutForm(this, OpenUrl).Present(); }},
               },
               this);
}

// Each key is a QAction added to the form, so it works while any widget of this window has focus.
// Every key except Stop is wrapped in Editing, so it does nothing while playback runs; Stop alone
// must still work then.
void TLegacyMainForm::BuildButtonKeys() {
    // The buttons' keys, as their hints name them.
    const auto Key = [this](QKeySequence AKey, std::function<void()> ACommand) {
        // The action is parented to the form and lives as long as it.
        auto* Action = new QAction(this);
        Action->setShortcut(AKey);
        connect(Action, &QAction::triggered, this, ACommand);
        addAction(Action);
    };
    // The playing check comes before any wrapped EditCommand, so a key pressed during playback
    // neither ends a drag nor stops playback.
    const auto Editing = [this](std::function<void()> ACommand) {
        return [this, ACommand] {
            if (!Playback->Playing())
                ACommand();
        };
    };
    Key(Qt::Key_A, Editing([this] { AddFrameClick(); }));
    Key(Qt::Key_F, Editing([this] { AddFigureClick(); }));
    Key(Qt::Key_B, Editing([this] { BackgroundClick(); }));
    // Delete removes the selected figures, ending any drag and committing the tween box first.
    Key(Qt::Key_Delete, Editing(EditCommand([this] { Session.Figures().DeleteSelected(); })));
    Key(Qt::Key_E, Editing([this] { EditFigureTypeClick(); }));
    // Plain O passes no point and Shift+O passes the page point at the canvas centre.
    Key(Qt::Key_O, Editing(EditCommand([this] { Session.Figures().CenterSelected(std::nullopt); })));
    Key(Qt::SHIFT | Qt::Key_O,
        Editing(EditCommand([this] { Session.Figures().CenterSelected(EditImage->CentrePage()); })));
    // M passes false and Ctrl+M passes true to the same flip call.
    Key(Qt::Key_M, Editing(EditCommand([this] { Session.Figures().FlipSelected(false); })));
    Key(Qt::CTRL | Qt::Key_M, Editing(EditCommand([this] { Session.Figures().FlipSelected(true); })));
    Key(Qt::Key_C, Editing([this] { FigureControls->ColorButtonClick(); }));
    Key(Qt::Key_J, Editing(EditCommand([this] { Session.Figures().ToggleJoin(); })));
    // Shift with the arrows calls ChangeFigOrder with true for up and false for down; adding Ctrl
    // sets its second argument to true.
    Key(Qt::SHIFT | Qt::Key_Up,
        Editing(EditCommand([this] { Session.Figures().ChangeFigOrder(true, false); })));
    Key(Qt::SHIFT | Qt::Key_Down,
        Editing(EditCommand([this] { Session.Figures().ChangeFigOrder(false, false); })));
    Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Up,
        Editing(EditCommand([this] { Session.Figures().ChangeFigOrder(true, true); })));
    Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Down,
        Editing(EditCommand([this] { Session.Figures().ChangeFigOrder(false, true); })));
    // P plays normally and Ctrl+P passes true for preview, as the Play button does with Ctrl held.
    Key(Qt::Key_P, Editing([this] { PlayClick(false); }));
    Key(Qt::CTRL | Qt::Key_P, Editing([this] { PlayClick(true); }));
    // Stop is left unguarded, since it is needed while playing.
    Key(Qt::Key_S, [this] { StopClick(); });
}

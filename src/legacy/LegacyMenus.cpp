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

void TLegacyMainForm::BuildMenus() {
    using P = TPhraseType;
    // Commands that change the project wait for playback to stop and any drag to end.
    const auto Edit = [this](auto ACommand) {
        return [this, ACommand] {
            EndDragAndStop();
            FramePanel->CommitTweenBox();
            ACommand();
        };
    };
    const auto Menu = [this](P ACaption) {
        QMenu* Added = menuBar()->addMenu(QString());
        BindText(Added->menuAction(), ACaption);
        return Added;
    };
    TActionTable Table;
    Table.Add(
        *Menu(P::MFile),
        {
            {P::MFNew, QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewProject(); }},
            {P::MFOpen, QKeySequence(Qt::CTRL | Qt::Key_O), Edit([this] { Session.OpenAnimation(); })},
            {P::MFSave, QKeySequence(Qt::CTRL | Qt::Key_S), Edit([this] { Session.Save(); })},
            {P::MFSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), Edit([this] { Session.SaveAs(); })},
            {P::MFExport, QKeySequence(Qt::CTRL | Qt::Key_E), Edit([this] { Export->Run(); })},
            {},
            {P::MFBack, QKeySequence(Qt::CTRL | Qt::Key_B), Edit([this] { Session.LoadBackground(); })},
            {P::MFSprite, QKeySequence(Qt::CTRL | Qt::Key_I),
             Edit([this] { Session.LoadSprites(EditImage->CentrePage()); })},
            {P::MFLoadFig, QKeySequence(Qt::CTRL | Qt::Key_F),
             Edit([this] { Session.LoadFigures(EditImage->CentrePage()); })},
            {P::MFCreateFig, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
             [this] { CreateFigureTypeClick(); }},
            // Commands for the curious, shown by Shift+Ctrl+clicking Add Frame.
            {QStringLiteral("SVG handles"),
             {},
             Edit([this] { Session.SaveSvgFrame(&Canvas->Renderer.Options, EditImage->View().Scale()); }),
             afHidden},
            {QStringLiteral("SVG no handles"),
             {},
             Edit([this] { Session.SaveSvgFrame(nullptr, EditImage->View().Scale()); }),
             afHidden},
            {P::MDelOutside,
             {},
             Edit([this] {
                 QApplication::setOverrideCursor(Qt::WaitCursor);
                 Session.DeleteFiguresOutsideArea({});
                 QApplication::restoreOverrideCursor();
             }),
             afHidden},
            {},
            {P::MFExit, QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); }},
        },
        this);
    Table.Add(
        *Menu(P::Edit),
        {
            {P::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z), Edit([this] { Session.Undo(); })},
            {P::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y), Edit([this] { Session.Redo(); })},
            {},
            {P::MSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A), [this] { Session.SelectAll(false); }},
            {P::MDuplicateHint, QKeySequence(Qt::CTRL | Qt::Key_D),
             Edit([this] { Session.DuplicateSelected(20 / EditImage->View().Scale()); })},
            {P::MCopyFigures, QKeySequence(Qt::CTRL | Qt::Key_C), [this] { Session.CopyFigures(); }},
            {P::MPasteFigures, QKeySequence(Qt::CTRL | Qt::Key_V), Edit([this] { Session.PasteFigures(); }),
             0, &PasteFiguresAction},
            {},
            {P::MTLDeleteSel, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D),
             Edit([this] { Session.DeleteSelectedFrames(); })},
            {P::MTLCopySel, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
             Edit([this] { Session.CopyFrames(); })},
            {P::MPasteFrames, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V),
             Edit([this] { Session.PasteFramesAtEnd(); }), 0, &PasteFramesAction},
            {},
            {P::MShowHandles, QKeySequence(Qt::CTRL | Qt::Key_H), nullptr, afCheckable, &ShowHandlesAction},
            {P::MOptions, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), [this] { OptionsClick(); }},
        },
        this);
    ShowHandlesAction->setChecked(Settings().ShowHandles);
    connect(ShowHandlesAction, &QAction::toggled, this, [this](bool AOn) {
        Settings().ShowHandles = AOn;
        Canvas->Redraw();
    });
    Table.Add(*Menu(P::MHelp),
              {
                  {P::MHReadMe, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                   [this] { OpenHelpFile(QStringLiteral("README.md"), OpenUrl); }},
                  {P::MHAbout, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
                   [this] { TAboutForm(this, OpenUrl).Present(); }},
              },
              this);
    HiddenActions = std::move(Table.Hidden);
    connect(AddFrameButton, &QPushButton::clicked, this, [this] {
        if (KeyState().IsCtrlDown() && KeyState().IsShiftDown())
            for (QAction* Action : HiddenActions)
                Action->setVisible(true);
    });

    // The buttons' keys, as their hints name them.
    const auto Key = [this](QKeySequence AKey, std::function<void()> ACommand) {
        auto* Action = new QAction(this);
        Action->setShortcut(AKey);
        connect(Action, &QAction::triggered, this, ACommand);
        addAction(Action);
    };
    const auto Editing = [this](std::function<void()> ACommand) {
        return [this, ACommand] {
            if (!Playback->Playing())
                ACommand();
        };
    };
    Key(Qt::Key_A, Editing([this] { AddFrameClick(); }));
    Key(Qt::Key_F, Editing([this] { AddFigureClick(); }));
    Key(Qt::Key_B, Editing([this] { BackgroundClick(); }));
    Key(Qt::Key_Delete, Editing(Edit([this] { Session.DeleteSelected(); })));
    Key(Qt::Key_E, Editing([this] { EditFigureTypeClick(); }));
    Key(Qt::Key_O, Editing(Edit([this] { Session.CenterSelected(std::nullopt); })));
    Key(Qt::SHIFT | Qt::Key_O, Editing(Edit([this] { Session.CenterSelected(EditImage->CentrePage()); })));
    Key(Qt::Key_M, Editing(Edit([this] { Session.FlipSelected(false); })));
    Key(Qt::CTRL | Qt::Key_M, Editing(Edit([this] { Session.FlipSelected(true); })));
    Key(Qt::Key_C, Editing([this] { FigureControls->ColorButtonClick(); }));
    Key(Qt::Key_J, Editing(Edit([this] { Session.ToggleJoin(); })));
    Key(Qt::SHIFT | Qt::Key_Up, Editing(Edit([this] { Session.ChangeFigOrder(true, false); })));
    Key(Qt::SHIFT | Qt::Key_Down, Editing(Edit([this] { Session.ChangeFigOrder(false, false); })));
    Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Up, Editing(Edit([this] { Session.ChangeFigOrder(true, true); })));
    Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Down, Editing(Edit([this] { Session.ChangeFigOrder(false, true); })));
    Key(Qt::Key_P, Editing([this] { PlayClick(false); }));
    Key(Qt::CTRL | Qt::Key_P, Editing([this] { PlayClick(true); }));
    Key(Qt::Key_S, [this] { StopClick(); });
}

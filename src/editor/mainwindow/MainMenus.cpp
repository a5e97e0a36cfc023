// The main window's menus, from one table.

#include "editor/mainwindow/ActionTable.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/mainwindow/MainStatusBar.h"
#include "editor/mainwindow/MainUnit.h"

#include "animation/Document.h"
#include "animation/FrameListOps.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/AboutText.h"
#include "model/app/Asker.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QUrl>

void TMainForm::BuildMenus() {
    using P = TPhraseType;
    const auto ZoomTo = [this](float AScale) { return [this, AScale] { EditImage->ZoomToScale(AScale); }; };
    const auto EditCommand = [this](auto ACommand) {
        return [this, ACommand] {
            EndDragAndStop();
            ACommand();
        };
    };
    // A camera command: the canvas widens to take in where the camera went.
    const auto CameraCommand = [this](auto ACommand) {
        return [this, ACommand] {
            EndDragAndStop();
            ACommand();
            Canvas->UpdateCanvasDim(true);
            Status->ShowFrame();
        };
    };
    QAction* Handles = nullptr;
    QAction* Camera = nullptr;
    QAction* FitZoom = nullptr;
    TActionTable Table;

    QMenu* File = menuBar()->addMenu(Phrase(P::MFile));
    Table.Add(*File,
              {
                  {Phrase(P::MFNew), QKeySequence(Qt::CTRL | Qt::Key_N),
                   [this] {
                       if (Document().NumFrames() == 0 &&
                           (Session.EditFrame.NumFigures() > 1 || NumFigureTypes() > 2) &&
                           !Confirm(Phrase(P::MUnsaved), TTone::Warning))
                           return;
                       NewProject();
                   }},
                  {Phrase(P::MFOpen), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenAnimation1Click(); }},
              },
              this);
    RecentMenu = File->addMenu(Phrase(P::MRecentMvxs));
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    UpdateRecentMenu();
    Table.Add(
        *File,
        {
            {Phrase(P::MFSave), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save1Click(); }},
            {Phrase(P::MFLoadFig), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { LoadFigure1Click(); }},
            {Phrase(P::MFSaveAs), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), [this] { SaveAs1Click(); }},
        },
        this);
    QMenu* Export = File->addMenu(QStringLiteral("Export Animation"));
    Export->setObjectName(QStringLiteral("ExportMenu"));
    Table.Add(*Export,
              {
                  {Phrase(P::MFAnimatedGif), {}, [this] { ExportVideoClick(TExportFormat::efGif); }},
                  {Phrase(P::MFAnimatedPng), {}, [this] { ExportVideoClick(TExportFormat::efPng); }},
                  {Phrase(P::MFAVIVideo), {}, [this] { ExportVideoClick(TExportFormat::efVideo); }},
                  {Phrase(P::MFImages), {}, [this] { ExportImagesClick(); }},
              },
              this);
    Table.Add(
        *File,
        {
            // Commands for the curious, shown by Shift+Ctrl+clicking Add Frame.
            {QStringLiteral("Save Selected"),
             {},
             [this] { SaveSelected1Click(); },
             afHidden,
             &SaveSelectedAction},
            {QStringLiteral("Delete figures outside area"),
             {},
             [this] {
                 EndDragAndStop();
                 QApplication::setOverrideCursor(Qt::WaitCursor);
                 Session.DeleteFiguresOutsideArea([this](int APercent) {
                     setWindowTitle(QStringLiteral("Optimizing Animation %1%").arg(APercent));
                 });
                 QApplication::restoreOverrideCursor();
                 UpdateTitle();
             },
             afHidden},
            {QStringLiteral("Delete unused figure types"),
             {},
             [this] {
                 EndDragAndStop();
                 Session.DeleteUnusedTypes();
             },
             afHidden},
            {QStringLiteral("Batch Load / Save Mvx"), {}, [this] { BatchLoadSave1Click(); }, afHidden},
            {QStringLiteral("Batch Load / Save Stk"), {}, [this] { BatchLoadSaveStkClick(); }, afHidden},
            {QStringLiteral("Export Test"), {}, [this] { ExportTestClick(); }, afHidden},
            {QStringLiteral("Save As V4 MVX"), {}, {}, afHidden | afCheckable, &SaveV4Action},
            {},
            {Phrase(P::MFExit), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); }},
        },
        this);
    SaveSelectedAction->setEnabled(false);
    connect(SaveV4Action, &QAction::toggled, this, [this](bool AOn) { Session.SaveAsV4 = AOn; });

    QMenu* Edit = menuBar()->addMenu(Phrase(P::Edit));
    Table.Add(
        *Edit,
        {
            {Phrase(P::Undo), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Undo1Click(); }, afEdits,
             &UndoAction},
            {Phrase(P::Redo), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { Redo1Click(); }, afEdits,
             &RedoAction},
            {},
            {Phrase(P::MSelectAll), QKeySequence(Qt::CTRL | Qt::Key_A),
             [this] { Session.SelectAll(KeyState().IsShiftDown()); }, afEdits, &SelectAllAction},
            {Phrase(P::MTweenToAnim), {}, [this] { TweenToTimelineClick(); }, 0, &TweenToTimelineAction},
            {Phrase(P::BUndoDuplicate), QKeySequence(Qt::CTRL | Qt::Key_D),
             EditCommand([this] { Session.DuplicateSelected(20 / EditImage->View().Scale()); }), afEdits},
            {Phrase(P::MUndoDelete), QKeySequence(Qt::Key_Delete),
             EditCommand([this] { Session.DeleteSelected(); }), afEdits},
            {Phrase(P::MResetFigPose), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P),
             EditCommand([this] { Session.ResetSelectedPose(); }), afEdits},
        },
        this);
    RedoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Shift with Select All takes the figures of the selected figure's type.
    SelectAllAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)});
    // Delete Frames has a key but no menu item: the frame panel's button is the command.
    auto* DeleteFrames = new QAction(this);
    DeleteFrames->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    connect(DeleteFrames, &QAction::triggered, this, [this] {
        if (Playing())
            return;
        EndDragAndStop();
        Session.DeleteSelectedFrames();
    });
    addAction(DeleteFrames);
    // Whether there is anything to turn into frames is judged as the menu opens.
    connect(Edit, &QMenu::aboutToShow, this,
            [this] { TweenToTimelineAction->setEnabled(!Playing() && CanTweenSelectedToFrames()); });

    QMenu* View = menuBar()->addMenu(Phrase(P::MView));
    Table.Add(
        *View,
        {
            {Phrase(P::MVZoomIn) + "\t+", {}, [this] { EditImage->ZoomStep(1, KeyState().IsShiftDown()); }},
            {Phrase(P::MVZoomOut) + "\t-", {}, [this] { EditImage->ZoomStep(-1, KeyState().IsShiftDown()); }},
            {Phrase(P::MVZoom100), QKeySequence(Qt::Key_F1), ZoomTo(1)},
            {Phrase(P::MVZoom200), QKeySequence(Qt::Key_F2), ZoomTo(2)},
            {Phrase(P::MVZoom50), QKeySequence(Qt::Key_F5), ZoomTo(0.5f)},
            {Phrase(P::MVZoomSelected), QKeySequence(Qt::Key_F3),
             [this] {
                 if (Session.EditFrame.NumSelected() > 0)
                     EditImage->ZoomToRect(Session.EditFrame.SelectedRectMinimal(), 5);
             }},
            {Phrase(P::MVZoomAnimation), QKeySequence(Qt::Key_F4),
             [this] {
                 EditImage->ZoomToRect({0, 0, float(Document().AnimWidth), float(Document().AnimHeight)}, 5);
             }},
            {Phrase(P::MVZoomCamera), QKeySequence(Qt::Key_F6),
             [this] { EditImage->ZoomToRect(Session.EditFrame.Camera.ViewRect(), 0); }},
            {Phrase(P::MVFitZoomPlay),
             {},
             [] { Settings().PlayFitZoom = !Settings().PlayFitZoom; },
             afCheckable,
             &FitZoom},
            {},
            {Phrase(P::MVShowHandles), QKeySequence(Qt::CTRL | Qt::Key_H),
             [this] {
                 Settings().ShowHandles = !Settings().ShowHandles;
                 Canvas->DrawFigures();
             },
             afCheckable, &Handles},
            {Phrase(P::MVShowCamera), QKeySequence(Qt::CTRL | Qt::Key_K),
             [this] {
                 Settings().ShowCamera = !Settings().ShowCamera;
                 Status->ShowFrame();
                 Canvas->Redraw();
             },
             afCheckable, &Camera},
            {},
            {QStringLiteral("Dark Theme"),
             {},
             [this] {
                 Settings().DarkMode = !Settings().DarkMode;
                 ApplyTheme();
             },
             afCheckable,
             &DarkThemeAction},
            {},
            {Phrase(P::MVResetCamera), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K),
             CameraCommand([this] { Session.ResetCamera(); }), afEdits},
            {Phrase(P::MVCenterCamFigs), QKeySequence(Qt::Key_F8),
             CameraCommand([this] { Session.CenterCameraOverSelected(); }), afEdits},
            {Phrase(P::MVApplyCamera), QKeySequence(Qt::Key_F9),
             CameraCommand([this] { Session.ApplyCameraToFigures(); }), afEdits},
            {Phrase(P::MVAlignCamera), QKeySequence(Qt::Key_F10), CameraCommand([this] {
                 const float Scale = EditImage->View().Scale();
                 const QSize View = EditImage->Surface()->size();
                 Session.AlignCameraWithCanvas(EditImage->CentrePage(),
                                               {View.width() / Scale, View.height() / Scale});
             }),
             afEdits},
        },
        this);
    Handles->setChecked(Settings().ShowHandles);
    FitZoom->setChecked(Settings().PlayFitZoom);
    Camera->setChecked(Settings().ShowCamera);

    QMenu* Help = menuBar()->addMenu(Phrase(P::MHelp));
    const auto ShowHelpFile = [this](const QString& AName) {
        return [this, AName] {
            const QString Path = FindHelpFile(AName);
            if (Path.isEmpty() || !OpenUrl(QUrl::fromLocalFile(Path)))
                Asker().Inform(Phrase(TPhraseType::MNoReadMe), TTone::Warning);
        };
    };
    Table.Add(*Help,
              {
                  {Phrase(P::MUserGuide), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H),
                   ShowHelpFile(QStringLiteral("user-guide.html"))},
                  {Phrase(P::MHReadMe), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
                   ShowHelpFile(QStringLiteral("README.md"))},
                  {Phrase(P::MHAbout), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A),
                   [] { Asker().Inform(AboutText()); }},
              },
              this);
    EditActions = std::move(Table.Edits);
    HiddenActions = std::move(Table.Hidden);
    UpdateUndoMenu();
}

// The main window's menus, from one table.

#include "editor/mainwindow/ActionTable.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/mainwindow/MainStatusBar.h"
#include "editor/mainwindow/MainUnit.h"
#include "model/app/Captions.h"

#include "animation/FrameListOps.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/AboutForm.h"
#include "model/app/Asker.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QUrl>

std::function<void()> TMainForm::EditCommand(std::function<void()> ACommand) {
    return [this, ACommand] {
        EndDragAndStop();
        ACommand();
    };
}

std::function<void()> TMainForm::CameraCommand(std::function<void()> ACommand) {
    // The canvas widens to take in where the camera went.
    return [this, ACommand] {
        EndDragAndStop();
        ACommand();
        Canvas->UpdateCanvasDim(true);
        Status->ShowFrame();
    };
}

void TMainForm::BuildMenus() {
    TActionTable Table;
    BuildFileMenu(Table);
    BuildEditMenu(Table);
    BuildViewMenu(Table);
    BuildHelpMenu(Table);
    EditActions = std::move(Table.Edits);
    HiddenActions = std::move(Table.Hidden);
    UpdateUndoMenu();
}

void TMainForm::BuildFileMenu(TActionTable& ATable) {
    using P = TPhraseType;
    QMenu* File = menuBar()->addMenu(QString());
    BindText(File->menuAction(), P::MFile);
    ATable.Add(*File,
               {
                   {P::MFNew, QKeySequence(Qt::CTRL | Qt::Key_N),
                    [this] {
                        // Unstored edits are the session's own question.
                        if (Session.Project().Doc.NumFrames() == 0 && !Session.HasUnsavedWork() &&
                            (Session.EditFrame().NumFigures() > 1 || Session.Project().TypeCount() > 2) &&
                            !Confirm(Phrase(P::MUnsaved), TTone::Warning))
                            return;
                        NewProject();
                    }},
                   {P::MFOpen, QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenAnimation1Click(); }},
               },
               this);
    RecentMenu = File->addMenu(QString());
    BindText(RecentMenu->menuAction(), P::MRecentMvxs);
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    UpdateRecentMenu();
    ATable.Add(*File,
               {
                   {P::MFSave, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save1Click(); }},
                   {P::MFBack, QKeySequence(Qt::CTRL | Qt::Key_B),
                    [this] {
                        EndDragAndStop();
                        Session.LoadBackground();
                    }},
                   {P::MFBackColor, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B),
                    [this] { BackgroundColor1Click(); }},
                   {P::MFSprite, QKeySequence(Qt::CTRL | Qt::Key_I),
                    [this] {
                        EndDragAndStop();
                        Session.LoadSprites(EditImage->CentrePage());
                    }},
                   {P::MFLoadFig, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { LoadFigure1Click(); }},
                   {P::MFCreateFig, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F),
                    [this] { CreateFigureType1Click(); }},
                   {P::MFCreateText, QKeySequence(Qt::CTRL | Qt::Key_T), [this] { TextMenuItemClick(0); }},
                   {P::MFSaveAs, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), [this] { SaveAs1Click(); }},
               },
               this);
    QMenu* Export = File->addMenu(QString());
    BindText(Export->menuAction(), P::MFExport);
    Export->setObjectName(QStringLiteral("ExportMenu"));
    ATable.Add(*Export,
               {
                   {P::MFAnimatedGif, {}, [this] { ExportVideoClick(TExportFormat::efGif); }},
                   {P::MFAnimatedPng, {}, [this] { ExportVideoClick(TExportFormat::efPng); }},
                   {P::MFAVIVideo, {}, [this] { ExportVideoClick(TExportFormat::efVideo); }},
                   {P::MFImages, {}, [this] { ExportImagesClick(); }},
               },
               this);
    ATable.Add(*File, CuriousFileRows(), this);
    // Ctrl+Q works while an export greys the menus, to hear why Movra stays.
    addAction(ExitAction);
    SaveSelectedAction->setEnabled(false);
    connect(SaveV4Action, &QAction::toggled, this, [this](bool AOn) { Session.SetSaveAsV4(AOn); });
}

// Commands for the curious, shown by Shift+Ctrl+clicking Add Frame, and Exit.
std::vector<TActionEntry> TMainForm::CuriousFileRows() {
    using P = TPhraseType;
    return {
        {P::MTLSaveSel, {}, [this] { SaveSelected1Click(); }, afHidden, &SaveSelectedAction},
        {P::MDelOutside,
         {},
         [this] {
             EndDragAndStop();
             QApplication::setOverrideCursor(Qt::WaitCursor);
             Session.DeleteFiguresOutsideArea(
                 [this](int APercent) { setWindowTitle(Phrase(P::MOptimizing).arg(APercent)); });
             QApplication::restoreOverrideCursor();
             UpdateTitle();
         },
         afHidden},
        {P::MDelUnused, {}, EditCommand([this] { Session.DeleteUnusedTypes(); }), afHidden},
        {QStringLiteral("Batch Load / Save Mvx"), {}, [this] { BatchLoadSave1Click(); }, afHidden},
        {QStringLiteral("Batch Load / Save Stk"), {}, [this] { BatchLoadSaveStkClick(); }, afHidden},
        {QStringLiteral("Export Test"), {}, [this] { ExportTestClick(); }, afHidden},
        {QStringLiteral("Import SVG (beta)"),
         {},
         EditCommand([this] { Session.ImportSvgFigure(EditImage->CentrePage()); }),
         afHidden},
        {QStringLiteral("SVG handles"),
         {},
         EditCommand([this] { Session.SaveSvgFrame(&Canvas->Renderer.Options, EditImage->View().Scale()); }),
         afHidden},
        {QStringLiteral("SVG no handles"),
         {},
         EditCommand([this] { Session.SaveSvgFrame(nullptr, EditImage->View().Scale()); }),
         afHidden},
        {QStringLiteral("Save As V4 MVX"), {}, {}, afHidden | afCheckable, &SaveV4Action},
        {},
        {P::MFExit, QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); }, 0, &ExitAction},
    };
}

void TMainForm::BuildEditMenu(TActionTable& ATable) {
    using P = TPhraseType;
    QMenu* Edit = menuBar()->addMenu(QString());
    BindText(Edit->menuAction(), P::Edit);
    ATable.Add(
        *Edit,
        {
            {P::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Undo1Click(); }, afEdits, &UndoAction},
            {P::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { Redo1Click(); }, afEdits, &RedoAction},
            {},
            {P::MSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A),
             [this] { Session.SelectAll(KeyState().IsShiftDown()); }, afEdits, &SelectAllAction},
            {P::MTweenToAnim, {}, [this] { TweenToTimelineClick(); }, 0, &TweenToTimelineAction},
            {P::MDuplicateHint, QKeySequence(Qt::CTRL | Qt::Key_D),
             EditCommand([this] { Session.DuplicateSelected(20 / EditImage->View().Scale()); }), afEdits},
            {P::MEditJoined, QKeySequence(Qt::CTRL | Qt::Key_E), [this] { EditJoinedFiguresClick(); },
             afEdits},
            {P::MUndoDelete, QKeySequence(Qt::Key_Delete), EditCommand([this] { Session.DeleteSelected(); }),
             afEdits},
            {P::MResetFigPose, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P),
             EditCommand([this] { Session.ResetSelectedPose(); }), afEdits},
            {{P::MInputSegment, "\tI"},
             {},
             [this] { InputSegmentValuesClick(); },
             afEdits,
             &InputSegmentAction},
            {},
            {P::MOptions, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O), [this] { Options1Click(); }},
        },
        this);
    RedoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Shift with Select All takes the figures of the selected figure's type.
    SelectAllAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)});
    // Commands with a key but no menu item: the panels' buttons and the timeline's menu show them.
    const auto KeyCommand = [this](QKeyCombination AKey, auto ACommand) {
        auto* Action = new QAction(this);
        Action->setShortcut(QKeySequence(AKey));
        connect(Action, &QAction::triggered, this, [this, ACommand] {
            if (Playing())
                return;
            EndDragAndStop();
            ACommand();
        });
        addAction(Action);
    };
    KeyCommand(Qt::CTRL | Qt::ALT | Qt::Key_D, [this] { Session.DeleteSelectedFrames(); });
    KeyCommand(Qt::CTRL | Qt::Key_C, [this] { Session.CopyFigures(); });
    KeyCommand(Qt::CTRL | Qt::Key_V, [this] { Session.PasteFigures(); });
    KeyCommand(Qt::CTRL | Qt::ALT | Qt::Key_C, [this] { Session.CopyFrames(); });
    KeyCommand(Qt::CTRL | Qt::ALT | Qt::Key_V, [this] { Session.PasteFramesAtEnd(); });
    // Whether there is anything to turn into frames is judged as the menu opens.
    connect(Edit, &QMenu::aboutToShow, this, [this] {
        TweenToTimelineAction->setEnabled(!Playing() && CanTweenSelectedToFrames(Session.Project().Doc));
    });
    connect(Edit, &QMenu::aboutToShow, this, &TMainForm::ShowInputSegmentCaption);
}

void TMainForm::BuildViewMenu(TActionTable& ATable) {
    using P = TPhraseType;
    const auto ZoomTo = [this](float AScale) { return [this, AScale] { EditImage->ZoomToScale(AScale); }; };
    QMenu* View = menuBar()->addMenu(QString());
    BindText(View->menuAction(), P::MView);
    ATable.Add(
        *View,
        {
            {{P::MVZoomIn, "\t+"}, {}, [this] { EditImage->ZoomStep(1, KeyState().IsShiftDown()); }},
            {{P::MVZoomOut, "\t-"}, {}, [this] { EditImage->ZoomStep(-1, KeyState().IsShiftDown()); }},
            {P::MVZoom100, QKeySequence(Qt::Key_F1), ZoomTo(1)},
            {P::MVZoom200, QKeySequence(Qt::Key_F2), ZoomTo(2)},
            {P::MVZoom50, QKeySequence(Qt::Key_F5), ZoomTo(0.5f)},
            {P::MVZoomSelected, QKeySequence(Qt::Key_F3),
             [this] {
                 if (Session.EditFrame().NumSelected() > 0)
                     EditImage->ZoomToRect(Session.EditFrame().SelectedRectMinimal(), 5);
             }},
            {P::MVZoomAnimation, QKeySequence(Qt::Key_F4),
             [this] {
                 EditImage->ZoomToRect(
                     {0, 0, float(Session.Project().Doc.AnimWidth), float(Session.Project().Doc.AnimHeight)},
                     5);
             }},
            {P::MVZoomCamera, QKeySequence(Qt::Key_F6),
             [this] {
                 EditImage->ZoomToRect(Session.EditFrame().Camera.ViewRect(Session.Project().Doc.Area()), 0);
             }},
            {P::MVFitZoomPlay,
             {},
             [] { Settings().PlayFitZoom = !Settings().PlayFitZoom; },
             afCheckable,
             &FitZoomAction},
            {},
            {P::MVShowHandles, QKeySequence(Qt::CTRL | Qt::Key_H),
             [this] {
                 Settings().ShowHandles = !Settings().ShowHandles;
                 Canvas->DrawFigures();
             },
             afCheckable, &ShowHandlesAction},
            {P::MVShowCamera, QKeySequence(Qt::CTRL | Qt::Key_K),
             [this] {
                 Settings().ShowCamera = !Settings().ShowCamera;
                 Status->ShowFrame();
                 Canvas->Redraw();
             },
             afCheckable, &ShowCameraAction},
            {},
            {P::MVResetCamera, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K),
             CameraCommand([this] { Session.ResetCamera(); }), afEdits},
            {P::MVCenterCamFigs, QKeySequence(Qt::Key_F8),
             CameraCommand([this] { Session.CenterCameraOverSelected(); }), afEdits},
            {P::MVApplyCamera, QKeySequence(Qt::Key_F9),
             CameraCommand([this] { Session.ApplyCameraToFigures(); }), afEdits},
            {P::MVCopyCamera, QKeySequence(Qt::Key_F11), [this] { Session.CopyCamera(); }, afEdits},
            {P::MVPasteCamera, QKeySequence(Qt::Key_F12), CameraCommand([this] { Session.PasteCamera(); }),
             afEdits},
            {P::MVAlignCamera, QKeySequence(Qt::Key_F10), CameraCommand([this] {
                 const float Scale = EditImage->View().Scale();
                 const QSize View = EditImage->Surface()->size();
                 Session.AlignCameraWithCanvas(EditImage->CentrePage(),
                                               {View.width() / Scale, View.height() / Scale});
             }),
             afEdits},
        },
        this);
    ShowHandlesAction->setChecked(Settings().ShowHandles);
    FitZoomAction->setChecked(Settings().PlayFitZoom);
    ShowCameraAction->setChecked(Settings().ShowCamera);
}

void TMainForm::BuildHelpMenu(TActionTable& ATable) {
    using P = TPhraseType;
    QMenu* Help = menuBar()->addMenu(QString());
    BindText(Help->menuAction(), P::MHelp);
    const auto ShowHelpFile = [this](const QString& AName) { return [this, AName] { OpenHelpFile(AName); }; };
    ATable.Add(*Help,
               {
                   {P::MUserGuide, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H),
                    ShowHelpFile(QStringLiteral("guide/index.html"))},
                   {P::MDownloadStk, {}, [this] { OpenWebPage(Settings().FiguresUrl, OpenUrl); }},
                   {P::MHReadMe, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
                    ShowHelpFile(QStringLiteral("README.md"))},
                   {P::MHAbout, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A),
                    [this] { TAboutForm(this, OpenUrl).Present(); }},
               },
               this);
}

void TMainForm::OpenHelpFile(const QString& AName) {
    ::OpenHelpFile(AName, OpenUrl);
}

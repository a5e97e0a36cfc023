/*
 * Assembles the editor window: the constructor builds the canvas, playback, timeline, panels and
 * status bar, packs references to them into TMainParts for every command controller, and wires
 * canvas, toolbar and session signals to status and panel updates. Order matters: FParts must
 * exist before BuildControllers dereferences it, and the controllers before ConnectCanvas connects
 * to Files and Sounds. The first show loads the settings, starts a new project and then autosave;
 * keys go through TMainKeys, and closing saves the window settings before the file commands decide
 * whether the project may close.
 */
#include "editor/mainwindow/MainUnit.h"

#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ToolbarFrame.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/mainwindow/BuilderLink.h"
#include "editor/mainwindow/EditCommands.h"
#include "editor/mainwindow/ExportCommands.h"
#include "editor/mainwindow/FileCommands.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/mainwindow/MainKeys.h"
#include "editor/mainwindow/MainStatusBar.h"
#include "editor/mainwindow/SceneryCommands.h"
#include "editor/mainwindow/SegmentInputLink.h"
#include "editor/mainwindow/SoundCommands.h"
#include "editor/mainwindow/ViewCommands.h"
#include "editor/mainwindow/WindowLayout.h"
#include "editor/mainwindow/WindowSettings.h"
#include "editor/panel/FigureControls.h"
#include "editor/panel/TrackBarLabel.h"
#include "editor/playback/PlaybackController.h"
#include "editor/playback/PlaybackPanel.h"
#include "editor/timeline/FrameListController.h"
#include "editor/timeline/FramePanel.h"
#include "editor/timeline/TimelineUnit.h"
#include "export/video/SoundFile.h"
#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/ErrorLog.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Fixed width of the left column, in pixels.
constexpr int LeftPanelWidth = 140;

// Each command button gets its hint with the key text after it and takes no focus, so keyboard
// focus stays where it was.
QPushButton* CommandButton(QWidget* AParent, const QString& AName, TPhraseType AHint,
                           const QString& AKey = {}) {
    auto* Button = new QPushButton(AParent);
    Button->setObjectName(AName);
    BindToolTip(Button, AHint, AKey);
    Button->setFocusPolicy(Qt::NoFocus);
    return Button;
}
} // namespace

TMainForm::TMainForm(QWidget* AParent) : QMainWindow(AParent) {
    setObjectName(QStringLiteral("MainForm"));
    // Kept as a member because FParts holds only a reference to it, which must outlive the
    // controllers.
    OpenUrl = [](const QUrl& AUrl) { return QDesktopServices::openUrl(AUrl); };
    // The sound beside an animation is read and written through the video layer.
    static const TLayerSoundFiles SoundFiles;
    FSession.Sound().UseSoundFiles(&SoundFiles);
    auto* Central = new QWidget(this);
    EditImage = new TZoomImage(Central);
    EditImage->setObjectName(QStringLiteral("EditImage"));
    Canvas = new TEditCanvas(*EditImage, FSession, this);
    // The toolbar is made on the canvas surface.
    Toolbar = new TToolbarFrame(EditImage->Surface(), EditorToolButtons);
    Playback = new TPlaybackController(*Canvas, FSession, this);
    Timeline = new TTimeline(Central);
    Timeline->setObjectName(QStringLiteral("Timeline"));
    LayOutEditorWindow(*this, Central, BuildLeftPanel(), Timeline, EditImage);
    Status = new TMainStatusBar(FSession, this);
    setStatusBar(Status);
    // Built once every part it refers to exists; the form owns those parts, FParts only refers to
    // them.
    FParts.emplace(TMainParts{FSession, *EditImage, *Canvas, *Playback, *Status, *this, OpenUrl});
    FrameList = new TFrameListController(*Timeline, FSession, this);
    // Before a frame-list command: end the drag, stop playback unless the keys are stepping under
    // a preview, and take in a tween value still being typed.
    FrameList->BeforeCommand = [this] {
        Canvas->Interaction->EndDrag();
        if (!FKeys->SteppingUnderPreview())
            Playback->Stop();
        FramePanel->CommitTweenBox();
    };
    FrameList->Playing = [this] { return Playback->Playing(); };
    BuildControllers();
    BuildMenus();
    ConnectCanvas();
    ConnectToolbar();
    ConnectSession();
    connect(&Captions(), &TCaptions::Changed, this, &TMainForm::LanguageChanged);
    // Until a placement is kept, the window takes most of the screen, centred.
    const QRect Area = screen()->availableGeometry();
    resize(Area.size() * 0.8);
    move(Area.center() - QPoint(width() / 2, height() / 2));
    FParts->ShowTitle();
}

TMainForm::~TMainForm() = default;

// The column holds, top to bottom, the frame panel, the add-figure and background group, the
// figure controls, the playback panel, a stretch, and the add-frame button.
QWidget* TMainForm::BuildLeftPanel() {
    auto* Panel = new QWidget(this);
    Panel->setFixedWidth(LeftPanelWidth);
    auto* Column = new QVBoxLayout(Panel);
    Column->setContentsMargins(0, 0, 0, 0);
    FramePanel = new TFramePanel(FSession, Panel);
    Column->addWidget(FramePanel);

    auto* Controls = new QGroupBox(Panel);
    auto* ControlColumn = new QVBoxLayout(Controls);
    AddFigureButton = CommandButton(Controls, QStringLiteral("AddFigureButton"), TPhraseType::MAddFigHint,
                                    QStringLiteral(" (F)"));
    BindText(AddFigureButton, TPhraseType::MAddFigCap);
    connect(AddFigureButton, &QPushButton::clicked, this, [this] { Scenery->AddFigure(); });
    ControlColumn->addWidget(AddFigureButton);
    BackgroundButton = CommandButton(Controls, QStringLiteral("BackgroundButton"), TPhraseType::MBackHint,
                                     QStringLiteral(" (B)"));
    BindText(BackgroundButton, TPhraseType::MBackCap);
    connect(BackgroundButton, &QPushButton::clicked, this, [this] { Scenery->ChooseBackground(); });
    ControlColumn->addWidget(BackgroundButton);
    AddFrameButton = CommandButton(Controls, QStringLiteral("AddFrameButton"), TPhraseType::MAddFrameHint);
    AddFrameButton->setText(Phrase(TPhraseType::MAddFrameCap));
    AddFrameButton->setMinimumHeight(40);
    connect(AddFrameButton, &QPushButton::clicked, this, &TMainForm::NextFrameButtonClick);
    // Shift+Ctrl when pressing shows the hidden commands; the click on release still adds a frame.
    connect(AddFrameButton, &QPushButton::pressed, this, [this] {
        if (KeyState().IsShiftDown() && KeyState().IsCtrlDown())
            ShowHiddenCommands();
    });
    Column->addWidget(Controls);
    FigureControls = new TFigureControls(FSession, Panel);
    Column->addWidget(FigureControls);
    PlaybackPanel = new TPlaybackPanel(*Playback, Panel);
    Column->addWidget(PlaybackPanel);
    Column->addStretch(1);
    // Added after the stretch, so it sits at the bottom of the panel even though it was made in
    // the controls group.
    Column->addWidget(AddFrameButton);
    return Panel;
}

// Every controller shares FParts; Builder comes before Files, which takes it, and the windows in
// Placed are the ones whose placement WindowSettings keeps.
void TMainForm::BuildControllers() {
    Exports = new TExportCommands(*FParts);
    Builder = new TBuilderLink(*FParts, *FigureControls);
    SegmentInput = new TSegmentInputLink(*FParts);
    Scenery = new TSceneryCommands(*FParts);
    Sounds = new TSoundCommands(*FParts);
    Files = new TFileCommands(*FParts, *FramePanel, *Builder);
    Edits = new TEditCommands(*FParts, *FramePanel);
    View = new TViewCommands(*FParts);
    std::vector<QWidget*> Placed{this, Builder->Builder};
    for (QWidget* Selector : Scenery->Selectors())
        Placed.push_back(Selector);
    WindowSettings = new TWindowSettings(*FParts, *PlaybackPanel, std::move(Placed));
    connect(WindowSettings, &TWindowSettings::SettingsChanged, this, &TMainForm::SettingsChanged);
    connect(WindowSettings, &TWindowSettings::SizeChosen, this, &TMainForm::SetAnimationDimensions);
    FKeys =
        new TMainKeys(*FParts, {*Scenery, *View, *Builder, *SegmentInput, *FigureControls, *FrameList,
                                [this] { NextFrameButtonClick(); },
                                [this] { Toolbar->PressTool(ttGhosts, !(Toolbar->Tools() & ttGhosts)); }});
}

void TMainForm::ConnectCanvas() {
    connect(Canvas, &TEditCanvas::ZoomChanged, this, [this] { Status->ShowZoom(EditImage->View().Scale()); });
    // Ctrl with the wheel goes to the key handler.
    EditImage->CtrlWheel = [this](int ADirection) { FKeys->CtrlWheel(ADirection); };
    connect(Canvas, &TEditCanvas::SelectionChanged, this, [this] {
        Status->ShowFigure();
        // -1 clears the segment field, since no segment is being dragged.
        Status->ShowSegment(-1);
        // Another figure picked: join mode ends.
        FSession.Figures().CancelJoin();
        FigureControls->SetFigureControls();
    });
    connect(FigureControls, &TFigureControls::CenterInViewRequested, this,
            [this] { FSession.Figures().CenterSelected(EditImage->CentrePage()); });
    connect(Canvas, &TEditCanvas::FigureChanged, Status, &TMainStatusBar::ShowFigure);
    connect(Canvas, &TEditCanvas::FrameStatusChanged, Status, &TMainStatusBar::ShowFrame);
    connect(Canvas, &TEditCanvas::SegmentChanged, Status, &TMainStatusBar::ShowSegment);
    connect(Canvas, &TEditCanvas::FigureFilesDropped, Files, &TFileCommands::LoadFigureTypeFiles);
    connect(Canvas, &TEditCanvas::AnimationFileDropped, Files, &TFileCommands::LoadProject);
    connect(Canvas, &TEditCanvas::OtherFileDropped, Sounds, [this](const QString& APath) {
        if (TSoundCommands::IsSoundFile(APath))
            Sounds->ImportSound(APath);
    });
    connect(Playback, &TPlaybackController::PlayingChanged, this,
            [this](bool APlaying) { EnableControlsPlaying(!APlaying); });
    connect(Playback, &TPlaybackController::FrameShown, FramePanel, &TFramePanel::ShowPlayedFrame);
    connect(PlaybackPanel, &TPlaybackPanel::RateChanged, this, &TMainForm::ShowEditingFrameNumber);
    // The editor's keys belong to the canvas: it has the focus whenever a box is done with it.
    connect(FramePanel, &TFramePanel::EditingDone, this, [this] { EditImage->Surface()->setFocus(); });
    // Letters and spaces typed in the tween box reach the editor's keys through eventFilter.
    FramePanel->TweenSpinEdit->installEventFilter(this);
}

// The toolbar's tools are what a drag works with; its place is kept.
void TMainForm::ConnectToolbar() {
    // The toolbar and the canvas interaction both start with snap only; ButtonChanged keeps them
    // equal afterwards.
    Toolbar->SetTools(ttSnap);
    Canvas->Interaction->Tools = ttSnap;
    connect(Toolbar, &TToolbarFrame::ButtonChanged, this, [this](int AIndex) {
        Canvas->Interaction->Tools = Toolbar->Tools();
        // Ghost drawing depends on this tool, so the figures are redrawn when it changes.
        if (Toolbar->ToolAt(AIndex) == ttGhosts)
            Canvas->DrawFigures();
    });
    connect(Toolbar, &TToolbarFrame::ShownChanged, this,
            [](bool AShown) { Settings().ShowToolbarM = AShown; });
    connect(Toolbar, &TToolbarFrame::AlignChanged, this,
            [](int AAlign) { Settings().AlignToolbarM = uint8_t(AAlign); });
}

void TMainForm::ConnectSession() {
    connect(&FSession, &TEditSession::EditFrameChanged, this, &TMainForm::EditFrameChanged);
    connect(&FSession, &TEditSession::OneFigureChanged, Status, &TMainStatusBar::ShowFigure);
    connect(&FSession, &TEditSession::EditingFrameChanged, this, &TMainForm::EditingFrameChanged);
    connect(&FSession, &TEditSession::FramesChanged, Status, &TMainStatusBar::ShowFrame);
    connect(&FSession, &TEditSession::ProjectReplaced, this, &TMainForm::ProjectReplaced);
    // The title reflects both the saved state and the export flag, so either change rebuilds it.
    const auto ShowTitle = [this] { FParts->ShowTitle(); };
    connect(&FSession, &TEditSession::SavedChanged, this, ShowTitle);
    connect(&FSession, &TEditSession::ExportingChanged, this, ShowTitle);
}

void TMainForm::showEvent(QShowEvent* AEvent) {
    QMainWindow::showEvent(AEvent);
    // Setup runs on the first show only; later shows skip it.
    if (!FFirstActivate)
        return;
    Guarded("TMainForm.FormActivate", [&] {
        TDocument& Doc = FSession.Project().Doc;
        WindowSettings->Load();
        MakeUserFolders(Settings());
        Canvas->Interaction->SetDragInterval(Settings().DragIntervalMs);
        // The document takes size, rate and easing from the settings just loaded before NewProject
        // starts with them.
        Doc.AnimWidth = Settings().DimX;
        Doc.AnimHeight = Settings().DimY;
        Doc.FrameRate = Settings().FrameRate;
        Doc.TweenLinear = Settings().TweenLinear;
        FSession.Files().NewProject();
        WindowSettings->ApplyTheme();
        Toolbar->SetShown(Settings().ShowToolbarM);
        Toolbar->SetAlign(Settings().AlignToolbarM);
        // Autosave starts last, once a project exists.
        Files->StartAutosave();
    });
    // The settings just set the bars; that is no news to the user.
    PlaybackPanel->RateScrollBar->HideValue();
    EditImage->Surface()->setFocus();
    // Cleared after the first run so later shows skip the setup.
    FFirstActivate = false;
}

void TMainForm::SettingsChanged() {
    View->SyncFromSettings();
    Timeline->UpdateBevelColor();
    Files->UpdateRecentMenu();
}

// Refreshes every text built from phrases: title, add-frame caption, frame number, undo menu,
// status fields, timeline and rate label.
void TMainForm::LanguageChanged() {
    FParts->ShowTitle();
    EditingFrameChanged();
    ShowEditingFrameNumber();
    Edits->UpdateUndoMenu();
    Status->ShowFrame();
    Status->ShowFigure();
    Timeline->Draw();
    PlaybackPanel->SyncRate(FSession.Project().Doc.FrameRate);
}

void TMainForm::EditFrameChanged() {
    Status->ShowFrame();
    Status->ShowFigure();
    // The segment field shows the handle being dragged, if any.
    Status->ShowSegment(Canvas->Interaction->HandleDrag().Handle);
}

void TMainForm::ProjectReplaced() {
    // A new or loaded project resizes the canvas, fits the zoom and shows its frame rate.
    Canvas->ApplyAnimationSize();
    EditImage->ZoomFit();
    PlaybackPanel->SyncRate(FSession.Project().Doc.FrameRate);
}

void TMainForm::SetAnimationDimensions(int AX, int AY) {
    TDocument& Doc = FSession.Project().Doc;
    Doc.AnimWidth = AX;
    Doc.AnimHeight = AY;
    // The aspect ratio guards against a zero height: 1920x1080 gives about 1.78, a height of 0
    // divides by 1.
    Timeline->SetAspectRatio(double(AX) / std::max(AY, 1));
    Canvas->ApplyAnimationSize();
    // Only a project with frames counts as changed; an empty one keeps its saved state.
    if (Doc.NumFrames() > 0)
        FSession.SetSaved(false);
}

void TMainForm::OpenStartupFile(const QString& APath) {
    Files->OpenStartupFile(APath);
}

void TMainForm::EnableControlsPlaying(bool AEnable) {
    // AEnable is true when playback ends: PlayingChanged(true) calls this with false, turning edit
    // controls off.
    Toolbar->MakeInvisible(AEnable);
    FigureControls->SetPlaying(!AEnable);
    AddFrameButton->setEnabled(AEnable);
    AddFigureButton->setEnabled(AEnable);
    FramePanel->SetEditable(AEnable);
    for (QAction* Action : FEditActions)
        Action->setEnabled(AEnable);
    if (AEnable) {
        Edits->UpdateUndoMenu();
        ShowEditingFrameNumber();
    }
}

void TMainForm::ShowEditingFrameNumber() {
    FramePanel->ShowFrameNumber(FSession.EditingFrameNumber());
}

void TMainForm::EditingFrameChanged() {
    // EditingFrame -1 shows the add-frame caption, any other value the store-frame caption.
    AddFrameButton->setText(
        Phrase(FSession.EditingFrame() == -1 ? TPhraseType::MAddFrameCap : TPhraseType::MStoreFrameCap));
}

// The drag ends and a typed tween value is taken in before adding; on success the canvas redraws
// and the timeline moves to its end.
void TMainForm::NextFrameButtonClick() {
    Canvas->Interaction->EndDrag();
    FramePanel->CommitTweenBox();
    if (FSession.Frames().AddFrame()) {
        Canvas->Redraw();
        Timeline->GoToEnd();
    }
}

bool TMainForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // A number box has no use for letters and spaces: they are the editor's keys.
    if (AEvent->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(AEvent);
        const QString Text = Key->text();
        // Example: a plain 'a' or a space goes to the editor's keys, while digits, '-',
        // Shift+letters with Ctrl or Alt, and Ctrl+A stay with the box; returning true keeps the
        // box from seeing the key.
        if ((Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && Text.size() == 1 &&
            (Text[0].isLetter() || Text[0] == ' ')) {
            keyPressEvent(Key);
            return true;
        }
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void TMainForm::keyPressEvent(QKeyEvent* AEvent) {
    // KeyPress returns false for keys it does not use, which then go to the base class.
    if (!FKeys->KeyPress(*AEvent))
        QMainWindow::keyPressEvent(AEvent);
}

void TMainForm::keyReleaseEvent(QKeyEvent* AEvent) {
    if (!FKeys->KeyRelease(*AEvent))
        QMainWindow::keyReleaseEvent(AEvent);
}

void TMainForm::closeEvent(QCloseEvent* AEvent) {
    // The export would be dropped half written; Ctrl+Q and the desktop's
    // logout come here too.
    if (FSession.Exporting()) {
        Asker().Inform(Phrase(TPhraseType::MExportClose), TTone::Warning);
        AEvent->ignore();
        return;
    }
    // Drag, playback and an unfinished tween value are settled before the settings and the project
    // are dealt with.
    FParts->EndDragAndStop();
    FramePanel->CommitTweenBox();
    // Kept even when the close is called off below.
    WindowSettings->Save();
    // CloseProject decides; false keeps the window open.
    if (Files->CloseProject())
        AEvent->accept();
    else
        AEvent->ignore();
}

#include "editor/mainwindow/MainUnit.h"

#include "editor/mainwindow/WindowLayout.h"
#include "model/app/Captions.h"

#include "editor/canvas/ArrowKeys.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ToolbarFrame.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/BackgroundColorForm.h"
#include "editor/dialogs/ImageOptionsForm.h"
#include "editor/dialogs/OptionsForm.h"
#include "editor/dialogs/ProgressForm.h"
#include "editor/dialogs/SegmentInputForm.h"
#include "editor/dialogs/TextForm.h"
#include "editor/dialogs/VideoExportRun.h"
#include "editor/dialogs/VideoForm.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/mainwindow/MainStatusBar.h"
#include "editor/mainwindow/Themes.h"
#include "editor/panel/FigureControls.h"
#include "editor/panel/TrackBarLabel.h"
#include "editor/playback/PlaybackController.h"
#include "editor/playback/PlaybackPanel.h"
#include "editor/selectors/SelectorForm.h"
#include "editor/timeline/FrameListController.h"
#include "editor/timeline/FramePanel.h"
#include "editor/timeline/TimelineUnit.h"
#include "model/app/Asker.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"
#include "session/Autosave.h"
#include "session/StatusTexts.h"

#include <QAction>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int LeftPanelWidth = 140;
} // namespace

TMainForm::TMainForm(QWidget* AParent) : QMainWindow(AParent) {
    setObjectName(QStringLiteral("MainForm"));
    OpenUrl = [](const QUrl& AUrl) { return QDesktopServices::openUrl(AUrl); };
    auto* Central = new QWidget(this);
    EditImage = new TZoomImage(Central);
    EditImage->setObjectName(QStringLiteral("EditImage"));
    Canvas = new TEditCanvas(*EditImage, Session, this);
    ArrowKeys = std::make_unique<TArrowKeys>(Session, *Canvas);
    Toolbar = new TToolbarFrame(EditImage->Surface());
    Playback = new TPlaybackController(*Canvas, Session, this);
    Timeline = new TTimeline(Central);
    Timeline->setObjectName(QStringLiteral("Timeline"));
    LayOutEditorWindow(*this, Central, BuildLeftPanel(), Timeline, EditImage);
    FrameList = new TFrameListController(*Timeline, Session, this);
    FrameList->BeforeCommand = [this] {
        Canvas->Interaction->EndDrag();
        // The frame keys step through frames under a running preview.
        if (!FSelectFrameWithKeysPreviewing)
            Playback->Stop();
        CommitTweenBox();
    };
    FrameList->Playing = [this] { return Playing(); };
    ImageOptions = new TImageOptionsForm(Session.Project(), this);
    Options = new TOptionsForm(this);
    connect(Options, &TOptionsForm::HelpRequested, this,
            [this] { OpenHelpFile(QStringLiteral("guide/getting-started.html#options")); });
    VideoOptions = new TVideoForm(Session.Project(), this);
    Progress = new TProgressForm(Session, this);
    Progress->OpenUrl = [this](const QUrl& AUrl) { return OpenUrl(AUrl); };
    SegmentInput = new TSegmentInputForm(this);
    VideoRun = new TVideoExportRun(Session.Project(), *Progress, this);
    connect(VideoRun, &TVideoExportRun::Started, this, [this] { EnableControlsExport(false); });
    connect(VideoRun, &TVideoExportRun::Ended, this, [this] { EnableControlsExport(true); });
    BuildBuilder();
    FigureSelector = new TFigureSelectorForm(Session, this);
    FigureSelector->CanvasCentre = [this] { return EditImage->CentrePage(); };
    BackgroundSelector = new TBackgroundSelectorForm(Session, this);
    BackgroundColorForm = new TBackgroundColorForm(this);
    TextForm = new TTextForm(Session, this);
    TextForm->CanvasCentre = [this] { return EditImage->CentrePage(); };
    TextForm->ShowHelp = [this] { OpenHelpFile(QStringLiteral("guide/getting-started.html#scenery")); };
    BuildMenus();
    Status = new TMainStatusBar(Session, this);
    setStatusBar(Status);
    ConnectCanvas();
    ConnectSession();
    connect(&Captions(), &TCaptions::Changed, this, &TMainForm::LanguageChanged);
    // Until a placement is kept, the window takes most of the screen, centred.
    const QRect Area = screen()->availableGeometry();
    resize(Area.size() * 0.8);
    move(Area.center() - QPoint(width() / 2, height() / 2));
    UpdateTitle();
}

TMainForm::~TMainForm() = default;

QWidget* TMainForm::BuildLeftPanel() {
    auto* Panel = new QWidget(this);
    Panel->setFixedWidth(LeftPanelWidth);
    auto* Column = new QVBoxLayout(Panel);
    Column->setContentsMargins(0, 0, 0, 0);
    FramePanel = new TFramePanel(Session, Panel);
    Column->addWidget(FramePanel);

    auto* Controls = new QGroupBox(Panel);
    auto* ControlColumn = new QVBoxLayout(Controls);
    AddFigureButton = new QPushButton(Controls);
    BindText(AddFigureButton, TPhraseType::MAddFigCap);
    AddFigureButton->setObjectName(QStringLiteral("AddFigureButton"));
    BindToolTip(AddFigureButton, TPhraseType::MAddFigHint, QStringLiteral(" (F)"));
    AddFigureButton->setFocusPolicy(Qt::NoFocus);
    connect(AddFigureButton, &QPushButton::clicked, this, &TMainForm::AddFigureButtonClick);
    ControlColumn->addWidget(AddFigureButton);
    BackgroundButton = new QPushButton(Controls);
    BindText(BackgroundButton, TPhraseType::MBackCap);
    BackgroundButton->setObjectName(QStringLiteral("BackgroundButton"));
    BindToolTip(BackgroundButton, TPhraseType::MBackHint, QStringLiteral(" (B)"));
    BackgroundButton->setFocusPolicy(Qt::NoFocus);
    connect(BackgroundButton, &QPushButton::clicked, this, &TMainForm::BackgroundButtonClick);
    ControlColumn->addWidget(BackgroundButton);
    AddFrameButton = new QPushButton(Phrase(TPhraseType::MAddFrameCap), Controls);
    AddFrameButton->setObjectName(QStringLiteral("AddFrameButton"));
    BindToolTip(AddFrameButton, TPhraseType::MAddFrameHint);
    AddFrameButton->setFocusPolicy(Qt::NoFocus);
    AddFrameButton->setMinimumHeight(40);
    connect(AddFrameButton, &QPushButton::clicked, this, &TMainForm::NextFrameButtonClick);
    // Shift+Ctrl+click shows the commands for the curious.
    connect(AddFrameButton, &QPushButton::pressed, this, [this] {
        if (KeyState().IsShiftDown() && KeyState().IsCtrlDown())
            ShowHiddenCommands();
    });
    Column->addWidget(Controls);
    FigureControls = new TFigureControls(Session, Panel);
    Column->addWidget(FigureControls);
    PlaybackPanel = new TPlaybackPanel(*Playback, Panel);
    Column->addWidget(PlaybackPanel);
    Column->addStretch(1);
    Column->addWidget(AddFrameButton);
    return Panel;
}

void TMainForm::ApplyTheme() {
    UpdateTheme(Settings().DarkMode);
    Canvas->Redraw();
}

void TMainForm::ShowHiddenCommands() {
    for (QAction* Action : HiddenActions)
        Action->setVisible(true);
}

void TMainForm::ConnectCanvas() {
    connect(Canvas, &TEditCanvas::ZoomChanged, this, [this] { Status->ShowZoom(EditImage->View().Scale()); });
    // Ctrl with the wheel picks the figure before (turned down) or after, as Ctrl+Left and Ctrl+Right.
    EditImage->CtrlWheel = [this](int ADirection) {
        if (Playing() || SegmentInput->isVisible())
            return;
        ArrowKeys->KeyDown(ADirection < 0 ? Qt::Key_Left : Qt::Key_Right, Qt::ControlModifier);
        ArrowKeys->KeyUp();
    };
    connect(Canvas, &TEditCanvas::SelectionChanged, this, [this] {
        Status->ShowFigure();
        Status->ShowSegment(-1);
        // Another figure picked: join mode ends.
        Session.CancelJoin();
        FigureControls->SetFigureControls();
    });
    connect(FigureControls, &TFigureControls::CenterInViewRequested, this,
            [this] { Session.CenterSelected(EditImage->CentrePage()); });
    connect(Canvas, &TEditCanvas::FigureChanged, Status, &TMainStatusBar::ShowFigure);
    connect(Canvas, &TEditCanvas::FrameStatusChanged, Status, &TMainStatusBar::ShowFrame);
    connect(Canvas, &TEditCanvas::SegmentChanged, Status, &TMainStatusBar::ShowSegment);
    connect(Canvas, &TEditCanvas::FigureFilesDropped, this, &TMainForm::LoadFigureTypeFiles);
    connect(Canvas, &TEditCanvas::AnimationFileDropped, this, &TMainForm::LoadProject);
    connect(Playback, &TPlaybackController::PlayingChanged, this,
            [this](bool APlaying) { EnableControlsPlaying(!APlaying); });
    connect(Playback, &TPlaybackController::FrameShown, FramePanel, &TFramePanel::ShowPlayedFrame);
    connect(PlaybackPanel, &TPlaybackPanel::RateChanged, this, &TMainForm::ShowEditingFrameNumber);
    // The editor's keys belong to the canvas: it has the focus whenever a box is done with it.
    connect(FramePanel, &TFramePanel::EditingDone, this, [this] { EditImage->Surface()->setFocus(); });
    FramePanel->TweenSpinEdit->installEventFilter(this);
    // The toolbar's tools are what a drag works with; its place is kept.
    Toolbar->SetTools(ttSnap);
    Canvas->Interaction->Tools = ttSnap;
    connect(Toolbar, &TToolbarFrame::ButtonChanged, this,
            [this] { Canvas->Interaction->Tools = Toolbar->Tools(); });
    connect(Toolbar, &TToolbarFrame::ShownChanged, this,
            [](bool AShown) { Settings().ShowToolbarM = AShown; });
    connect(Toolbar, &TToolbarFrame::AlignChanged, this,
            [](int AAlign) { Settings().AlignToolbarM = uint8_t(AAlign); });
}

void TMainForm::showEvent(QShowEvent* AEvent) {
    QMainWindow::showEvent(AEvent);
    if (!FFirstActivate)
        return;
    Guarded("TMainForm.FormActivate", [&] {
        TDocument& Doc = Session.Project().Doc;
        LoadSettings();
        MakeUserFolders(Settings());
        Canvas->Interaction->SetDragInterval(Settings().DragIntervalMs);
        Doc.AnimWidth = Settings().DimX;
        Doc.AnimHeight = Settings().DimY;
        Doc.FrameRate = Settings().FrameRate;
        Doc.TweenLinear = Settings().TweenLinear;
        Session.NewProject();
        ApplyTheme();
        Toolbar->SetShown(Settings().ShowToolbarM);
        Toolbar->SetAlign(Settings().AlignToolbarM);
        StartAutosave();
    });
    // The settings just set the bars; that is no news to the user.
    PlaybackPanel->RateScrollBar->HideValue();
    EditImage->Surface()->setFocus();
    FFirstActivate = false;
}

void TMainForm::ConnectSession() {
    connect(&Session, &TEditSession::EditFrameChanged, this, &TMainForm::EditFrameChanged);
    connect(&Session, &TEditSession::OneFigureChanged, Status, &TMainStatusBar::ShowFigure);
    connect(&Session, &TEditSession::EditingFrameChanged, this, &TMainForm::EditingFrameChanged);
    connect(&Session, &TEditSession::FramesChanged, this, &TMainForm::FramesChanged);
    connect(&Session, &TEditSession::ProjectReplaced, this, &TMainForm::ProjectReplaced);
    connect(&Session, &TEditSession::SavedChanged, this, &TMainForm::UpdateTitle);
    connect(&Session, &TEditSession::ExportingChanged, this, &TMainForm::UpdateTitle);
    connect(&Session, &TEditSession::UndoChanged, this, &TMainForm::UpdateUndoMenu);
    connect(&Session, &TEditSession::RecentFilesChanged, this, &TMainForm::UpdateRecentMenu);
}

void TMainForm::EditFrameChanged() {
    Status->ShowFrame();
    Status->ShowFigure();
    Status->ShowSegment(Canvas->Interaction->HandleDrag().Handle);
}

void TMainForm::ProjectReplaced() {
    Canvas->ApplyAnimationSize();
    EditImage->ZoomFit();
    PlaybackPanel->SyncRate(Session.Project().Doc.FrameRate);
}

void TMainForm::UpdateTitle() {
    setWindowTitle(WindowTitleText(!Session.HasUnsavedWork(), Session.MvxPath(),
                                   Phrase(TPhraseType::MFormCap), Session.Exporting()));
}

void TMainForm::SetAnimationDimensions(int AX, int AY) {
    Session.Project().Doc.AnimWidth = AX;
    Session.Project().Doc.AnimHeight = AY;
    Timeline->SetAspectRatio(double(AX) / std::max(AY, 1));
    Canvas->ApplyAnimationSize();
    if (Session.Project().Doc.NumFrames() > 0)
        Session.SetSaved(false);
}

void TMainForm::AddFigureButtonClick() {
    EndDragAndStop();
    // With types of the project's own there is a choice.
    if (Session.Project().TypeCount() > 2) {
        FigureSelector->show();
        FigureSelector->raise();
        FigureSelector->activateWindow();
        return;
    }
    Session.AddFigure(1, EditImage->CentrePage(), false, 1);
}

std::vector<QWidget*> TMainForm::Selectors() const {
    return {FigureSelector, BackgroundSelector};
}

void TMainForm::BackgroundColor1Click() {
    if (Session.Project().BackgroundCount() >= 0xFFFE) {
        Asker().Inform(Phrase(TPhraseType::MNoMoreBack));
        return;
    }
    EndDragAndStop();
    const TDocument& Doc = Session.Project().Doc;
    BackgroundColorForm->Setup(Session.Project().Backgrounds[Session.EditFrame().Background()], Doc.AnimWidth,
                               Doc.AnimHeight);
    if (BackgroundColorForm->exec() == QDialog::Accepted)
        Session.AddColorBackground(BackgroundColorForm->Background(Doc.AnimWidth, Doc.AnimHeight));
}

void TMainForm::BackgroundButtonClick() {
    EndDragAndStop();
    if (Session.Project().BackgroundCount() <= 1) {
        Asker().Inform(Phrase(TPhraseType::MBackNoneMsg));
        return;
    }
    BackgroundSelector->show();
    BackgroundSelector->raise();
    BackgroundSelector->activateWindow();
}

void TMainForm::EndDragAndStop() {
    Canvas->Interaction->EndDrag();
    Playback->Stop();
}

void TMainForm::PlayButtonClick() {
    Playback->Play(KeyState().IsCtrlDown());
}

void TMainForm::StopButtonClick() {
    Playback->Stop();
}

bool TMainForm::Playing() const {
    return Playback->Playing();
}

void TMainForm::EnableControlsPlaying(bool AEnable) {
    Toolbar->MakeInvisible(AEnable);
    FigureControls->SetPlaying(!AEnable);
    AddFrameButton->setEnabled(AEnable);
    AddFigureButton->setEnabled(AEnable);
    FramePanel->SetEditable(AEnable);
    for (QAction* Action : EditActions)
        Action->setEnabled(AEnable);
    if (AEnable) {
        UpdateUndoMenu();
        ShowEditingFrameNumber();
    }
}

void TMainForm::UpdateUndoMenu() {
    UndoAction->setText(Session.UndoCaption());
    UndoAction->setEnabled(Session.CanUndo() && !Playing());
    RedoAction->setText(Session.RedoCaption());
    RedoAction->setEnabled(Session.CanRedo() && !Playing());
}

void TMainForm::Undo1Click() {
    EndDragAndStop();
    Session.Undo();
}

void TMainForm::Redo1Click() {
    EndDragAndStop();
    Session.Redo();
}

void TMainForm::ShowEditingFrameNumber() {
    FramePanel->ShowFrameNumber(Session.EditingFrameNumber());
}

void TMainForm::CommitTweenBox() {
    FramePanel->CommitTweenBox();
}

void TMainForm::EditingFrameChanged() {
    AddFrameButton->setText(
        Phrase(Session.EditingFrame() == -1 ? TPhraseType::MAddFrameCap : TPhraseType::MStoreFrameCap));
}

void TMainForm::FramesChanged() {
    SaveSelectedAction->setEnabled(!Session.Project().Doc.SelectedFrames.empty());
    Status->ShowFrame();
}

void TMainForm::NextFrameButtonClick() {
    Canvas->Interaction->EndDrag();
    CommitTweenBox();
    if (Session.AddFrame()) {
        Canvas->Redraw();
        Timeline->GoToEnd();
    }
}

void TMainForm::TweenToTimelineClick() {
    if (Playing())
        return;
    CommitTweenBox();
    Session.TweenToTimeline();
}

/*
 * Builds the earlier edition's main window: a zoomable canvas, a timeline and a fixed-width left
 * panel of frame, figure, button and playback controls, all working on one edit session. The
 * constructor makes the canvas and playback before the left panel, whose rate setup calls the
 * playback. It builds the menus before the first clipboard check, which enables the paste actions
 * the menus create. Session and playback signals keep the title, the Add or Store Frame caption
 * and the enabled controls current. Settings are loaded and written back on first show, and
 * written again when the window closes.
 */
#include "legacy/MainUnit.h"

#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/mainwindow/WindowLayout.h"
#include "editor/panel/FigureControls.h"
#include "editor/playback/PlaybackController.h"
#include "editor/selectors/SelectorForm.h"
#include "editor/timeline/FrameListController.h"
#include "editor/timeline/FramePanel.h"
#include "editor/timeline/TimelineUnit.h"
#include "legacy/LegacyExport.h"
#include "legacy/LegacyOptionsForm.h"
#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"
#include "session/ClipboardStore.h"
#include "session/StatusTexts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int LeftPanelWidth = 150;

// Buttons take no focus, so clicking one leaves the keyboard with the canvas. AKey, such as "
// (A)", is passed to the tooltip binding with the hint.
QPushButton* Button(QWidget* AParent, TPhraseType ACaption, TPhraseType AHint, const QString& AKey,
                    const char* AName) {
    auto* Made = new QPushButton(AParent);
    Made->setObjectName(QLatin1String(AName));
    BindText(Made, ACaption);
    BindToolTip(Made, AHint, AKey);
    Made->setFocusPolicy(Qt::NoFocus);
    return Made;
}
} // namespace

TLegacyMainForm::TLegacyMainForm(QWidget* AParent) : QMainWindow(AParent) {
    setObjectName(QStringLiteral("MainForm"));
    // The help menu and the about form open links through this function.
    OpenUrl = [](const QUrl& AUrl) { return QDesktopServices::openUrl(AUrl); };
    auto* Central = new QWidget(this);
    EditImage = new TZoomImage(Central);
    EditImage->setObjectName(QStringLiteral("EditImage"));
    // The canvas works on EditImage and the session; playback then needs the canvas, and the left
    // panel needs playback.
    Canvas = new TEditCanvas(*EditImage, Session, this);
    // Version 4 figures have no bends.
    Canvas->Interaction->BendAllowed = false;
    Playback = new TPlaybackController(*Canvas, Session, this);
    Timeline = new TTimeline(Central);
    Timeline->setObjectName(QStringLiteral("Timeline"));
    LayOutEditorWindow(*this, Central, BuildLeftPanel(), Timeline, EditImage);

    FrameList = new TFrameListController(*Timeline, Session, this);
    // Frame list commands first take the same steps as EditCommand.
    FrameList->BeforeCommand = [this] {
        EndDragAndStop();
        FramePanel->CommitTweenBox();
    };
    FrameList->Playing = [this] { return Playback->Playing(); };
    // Frames can be pasted only when the system clipboard holds frames of the earlier edition.
    FrameList->CanPaste = [] {
        return ClipboardStore::SystemClipboardHolds(TClipKind::Frames, TEdition::Legacy);
    };
    FrameList->UseEarlierEditionMenu();

    FigureSelector = new TFigureSelectorForm(Session, this);
    FigureSelector->CanvasCentre = [this] { return EditImage->CentrePage(); };
    BackgroundSelector = new TBackgroundSelectorForm(Session, this);
    Builder = new TFigureBuilderForm(Session, this);
    // Parented to this window but shown as a window of its own.
    Builder->setWindowFlag(Qt::Window);
    Captions().Bind(Builder, "windowTitle", TPhraseType::BLegacyFormCap);
    Builder->AnimationPoint = [this] { return EditImage->CentrePage(); };
    Builder->MainZoom = [this] { return EditImage->View().Scale(); };
    Builder->UseVersion4Subset();
    // Every change of selection refreshes the figure controls.
    connect(Canvas, &TEditCanvas::SelectionChanged, FigureControls, &TFigureControls::SetFigureControls);
    connect(FigureControls, &TFigureControls::EditTypeRequested, this, &TLegacyMainForm::EditFigureTypeClick);
    connect(FigureControls, &TFigureControls::CenterInViewRequested, this,
            [this] { Session.Figures().CenterSelected(EditImage->CentrePage()); });
    Options = new TLegacyOptionsForm(this);
    // Options and export must exist before the menus, whose commands call them.
    Export = new TLegacyExport(*this);
    BuildMenus();

    connect(&Session, &TEditSession::SavedChanged, this, &TLegacyMainForm::UpdateTitle);
    connect(&Session, &TEditSession::ExportingChanged, this, &TLegacyMainForm::UpdateTitle);
    // A new or opened project resizes the canvas, fits the zoom to it and retitles the window.
    connect(&Session, &TEditSession::ProjectReplaced, this, [this] {
        Canvas->ApplyAnimationSize();
        EditImage->ZoomFit();
        UpdateTitle();
    });
    connect(&Session, &TEditSession::EditingFrameChanged, this, [this] {
        // An editing frame of -1 shows the Add Frame caption; any other value shows Store Frame.
        BindText(AddFrameButton,
                 Session.EditingFrame() == -1 ? TPhraseType::MAddFrameCap : TPhraseType::MStoreFrameCap);
    });
    connect(Playback, &TPlaybackController::PlayingChanged, this, &TLegacyMainForm::PlayingChanged);
    connect(Playback, &TPlaybackController::FrameShown, FramePanel, &TFramePanel::ShowPlayedFrame);
    // After Enter in the repeat box the keys are the canvas's again.
    connect(FramePanel, &TFramePanel::EditingDone, this, [this] { EditImage->Surface()->setFocus(); });
    // Without a clipboard object, paste availability is checked only once, by the call that
    // follows.
    if (QClipboard* Clipboard = QGuiApplication::clipboard())
        connect(Clipboard, &QClipboard::dataChanged, this, &TLegacyMainForm::ClipboardChanged);
    // Runs after BuildMenus, which fills the paste actions this uses.
    ClipboardChanged();
    resize(900, 680);
    UpdateTitle();
}

TLegacyMainForm::~TLegacyMainForm() = default;

// Builds, top to bottom, the frame panel, the three buttons, the figure controls and the playback
// group, then a stretch that takes the spare height.
QWidget* TLegacyMainForm::BuildLeftPanel() {
    auto* Panel = new QWidget(this);
    Panel->setFixedWidth(LeftPanelWidth);
    auto* Column = new QVBoxLayout(Panel);
    Column->setContentsMargins(0, 0, 0, 0);

    FramePanel = new TFramePanel(Session, Panel);
    FramePanel->ShowRepeatCounts();
    // The argument is ignored: the text is always the duration of the whole animation.
    FramePanel->TimeText = [this](int) { return LegacyDurationText(Session.Project().Doc); };
    FramePanel->HideFrameClipboardButtons();
    Column->addWidget(FramePanel);

    auto* Controls = new QGroupBox(Panel);
    auto* ControlColumn = new QVBoxLayout(Controls);
    AddFrameButton = Button(Controls, TPhraseType::MAddFrameCap, TPhraseType::MAddFrameHint,
                            QStringLiteral(" (A)"), "AddFrameButton");
    connect(AddFrameButton, &QPushButton::clicked, this, &TLegacyMainForm::AddFrameClick);
    AddFigureButton = Button(Controls, TPhraseType::MAddFigCap, TPhraseType::MAddFigHint,
                             QStringLiteral(" (F)"), "AddFigureButton");
    connect(AddFigureButton, &QPushButton::clicked, this, &TLegacyMainForm::AddFigureClick);
    BackgroundButton = Button(Controls, TPhraseType::MBackCap, TPhraseType::MBackHint, QStringLiteral(" (B)"),
                              "BackgroundButton");
    connect(BackgroundButton, &QPushButton::clicked, this, &TLegacyMainForm::BackgroundClick);
    for (QPushButton* B : {AddFrameButton, AddFigureButton, BackgroundButton})
        ControlColumn->addWidget(B);
    Column->addWidget(Controls);

    FigureControls = new TFigureControls(Session, Panel);
    Column->addWidget(FigureControls);

    auto* Play = new QGroupBox(Panel);
    auto* PlayColumn = new QVBoxLayout(Play);
    auto* PlayRow = new QHBoxLayout;
    PlayButton =
        Button(Play, TPhraseType::MPlayCap, TPhraseType::MPlayHint, QStringLiteral(" (P)"), "PlayButton");
    // Holding Ctrl while clicking Play asks for preview, as Ctrl+P does.
    connect(PlayButton, &QPushButton::clicked, this,
            [this] { PlayClick(QGuiApplication::keyboardModifiers() & Qt::ControlModifier); });
    StopButton =
        Button(Play, TPhraseType::MStopCap, TPhraseType::MStopHint, QStringLiteral(" (S)"), "StopButton");
    // Stop stays disabled until playback starts; PlayingChanged swaps it with Play.
    StopButton->setEnabled(false);
    connect(StopButton, &QPushButton::clicked, this, &TLegacyMainForm::StopClick);
    PlayRow->addWidget(PlayButton);
    PlayRow->addWidget(StopButton);
    PlayColumn->addLayout(PlayRow);
    LoopCheck = new QCheckBox(Play);
    LoopCheck->setObjectName(QStringLiteral("LoopCheck"));
    BindText(LoopCheck, TPhraseType::MLoopCap);
    // The loop check is read from the settings here, and each toggle writes back at once.
    LoopCheck->setChecked(Settings().LoopPlay);
    LoopCheck->setFocusPolicy(Qt::NoFocus);
    connect(LoopCheck, &QCheckBox::toggled, this, [](bool AOn) { Settings().LoopPlay = AOn; });
    PlayColumn->addWidget(LoopCheck);
    // Faster to the right: the bar runs over the interval reversed.
    RateBar = new QSlider(Qt::Horizontal, Play);
    RateBar->setObjectName(QStringLiteral("RateBar"));
    // With the appearance inverted, the smallest interval, the fastest play, sits at the right
    // end.
    RateBar->setRange(MinPlayInterval, MaxPlayInterval);
    RateBar->setInvertedAppearance(true);
    RateBar->setFocusPolicy(Qt::NoFocus);
    RateLabel = new QLabel(Play);
    RateLabel->setAlignment(Qt::AlignCenter);
    connect(RateBar, &QSlider::valueChanged, this, &TLegacyMainForm::SetPlayInterval);
    PlayColumn->addWidget(RateBar);
    PlayColumn->addWidget(RateLabel);
    Column->addWidget(Play);
    Column->addStretch(1);
    // The bar, the label and the playback start from the document's interval; FramePanel and
    // RateLabel must already exist.
    SetPlayInterval(Session.Project().Doc.PlayInterval);
    return Panel;
}

// The interval is clamped into the bar's range, so a value below MinPlayInterval plays at
// MinPlayInterval. Blocking the bar's signals keeps setValue from calling this method again.
void TLegacyMainForm::SetPlayInterval(int AMilliseconds) {
    const int Interval = std::clamp(AMilliseconds, MinPlayInterval, MaxPlayInterval);
    Playback->SetPlayInterval(Interval);
    {
        const QSignalBlocker Quiet(RateBar);
        RateBar->setValue(Interval);
    }
    RateLabel->setText(PlayRateText(Interval));
    // The frame panel's number is shown again after every change of interval.
    FramePanel->ShowFrameNumber(Session.EditingFrameNumber());
}

void TLegacyMainForm::UpdateTitle() {
    // The saved flag given is the inverse of HasUnsavedWork.
    setWindowTitle(WindowTitleText(!Session.HasUnsavedWork(), Session.MvxPath(),
                                   QStringLiteral("Movra Animator 4"), Session.Exporting()));
    // An opened file brings its own play interval.
    if (RateBar->value() != Session.Project().Doc.PlayInterval)
        SetPlayInterval(Session.Project().Doc.PlayInterval);
}

// Most commands call this first, so none runs during a drag or playback.
void TLegacyMainForm::EndDragAndStop() {
    Canvas->Interaction->EndDrag();
    Playback->Stop();
}

void TLegacyMainForm::OpenStartupFile(const QString& APath) {
    EndDragAndStop();
    Session.Files().OpenStartupFile(APath, EditImage->CentrePage());
}

void TLegacyMainForm::NewProject() {
    EndDragAndStop();
    Session.Files().NewProject();
}

// Unlike most commands this does not stop playback, but its button, key and Space are all disabled
// or ignored while playing. The canvas is redrawn and the timeline moved to its end only when a
// frame was added.
void TLegacyMainForm::AddFrameClick() {
    Canvas->Interaction->EndDrag();
    FramePanel->CommitTweenBox();
    if (Session.Frames().AddFrame()) {
        Canvas->Redraw();
        Timeline->GoToEnd();
    }
}

void TLegacyMainForm::AddFigureClick() {
    EndDragAndStop();
    // With more than two figure types the selector is shown; with two or fewer, type 1 is added
    // directly at the canvas centre.
    if (Session.Project().TypeCount() > 2) {
        FigureSelector->show();
        FigureSelector->raise();
        FigureSelector->activateWindow();
        return;
    }
    Session.Figures().AddFigure(1, EditImage->CentrePage(), false, 1);
}

void TLegacyMainForm::BackgroundClick() {
    EndDragAndStop();
    // With one background or none there is nothing to choose, so only a message is shown.
    if (Session.Project().BackgroundCount() <= 1) {
        Asker().Inform(Phrase(TPhraseType::MBackNoneMsg));
        return;
    }
    BackgroundSelector->show();
    BackgroundSelector->raise();
    BackgroundSelector->activateWindow();
}

// Playback is not stopped first, since the Play button and key are disabled or guarded while
// playing.
void TLegacyMainForm::PlayClick(bool APreview) {
    Canvas->Interaction->EndDrag();
    FramePanel->CommitTweenBox();
    Playback->Play(APreview);
}

void TLegacyMainForm::StopClick() {
    Playback->Stop();
}

// While playing, only Stop is live: the edit buttons, frame panel and figure controls are
// disabled. When it ends, the frame number shown is brought back to the editing frame.
void TLegacyMainForm::PlayingChanged(bool APlaying) {
    PlayButton->setEnabled(!APlaying);
    StopButton->setEnabled(APlaying);
    FigureControls->SetPlaying(APlaying);
    FramePanel->SetEditable(!APlaying);
    for (QPushButton* B : {AddFrameButton, AddFigureButton, BackgroundButton})
        B->setEnabled(!APlaying);
    if (!APlaying)
        FramePanel->ShowFrameNumber(Session.EditingFrameNumber());
}

void TLegacyMainForm::CreateFigureTypeClick() {
    EndDragAndStop();
    Builder->show();
    Builder->raise();
    Builder->activateWindow();
}

// The builder opens on the type of the first selected figure; with nothing selected it does
// nothing.
void TLegacyMainForm::EditFigureTypeClick() {
    EndDragAndStop();
    const TFigures& Frame = Session.EditFrame();
    if (Frame.NumSelected() > 0)
        Builder->EditFigureType(Frame.Figures.at(Frame.EditSelected.front()).FigType());
}

// The figure controls' paste follows the Paste Figures action, so both agree.
void TLegacyMainForm::ClipboardChanged() {
    PasteFiguresAction->setEnabled(
        ClipboardStore::SystemClipboardHolds(TClipKind::Figures, TEdition::Legacy));
    PasteFramesAction->setEnabled(ClipboardStore::SystemClipboardHolds(TClipKind::Frames, TEdition::Legacy));
    FigureControls->SetCanPaste(PasteFiguresAction->isEnabled());
}

// Runs at the first show only, when the canvas has its size.
void TLegacyMainForm::showEvent(QShowEvent* AEvent) {
    QMainWindow::showEvent(AEvent);
    // The first time, once the canvas has its size: the settings, a new project
    // of the remembered size, and the settings written back.
    if (!FSettingsWritten) {
        FSettingsWritten = true;
        LoadSettings();
        SaveSettings();
        EditImage->Surface()->setFocus();
    }
}

// Only a released Space that is not auto-repeated, outside playback, counts. If the press was used
// to pan the canvas, the flag is cleared and no frame is added. Either way the release is not
// passed on.
void TLegacyMainForm::keyReleaseEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Space && !AEvent->isAutoRepeat() && !Playback->Playing()) {
        const bool Panned = EditImage->PannedWithSpace;
        EditImage->PannedWithSpace = false;
        if (!Panned)
            AddFrameClick();
        return;
    }
    QMainWindow::keyReleaseEvent(AEvent);
}

// Closing is refused while exporting. Otherwise any drag ends, playback stops and the tween box
// commits before the discard question, so pending edits count. Settings are written only when the
// close goes ahead.
void TLegacyMainForm::closeEvent(QCloseEvent* AEvent) {
    if (Session.Exporting()) {
        Asker().Inform(Phrase(TPhraseType::MExportClose), TTone::Warning);
        AEvent->ignore();
        return;
    }
    EndDragAndStop();
    FramePanel->CommitTweenBox();
    if (!Session.Files().ConfirmDiscardProject()) {
        AEvent->ignore();
        return;
    }
    SaveSettings();
    AEvent->accept();
}

#include "editor/mainwindow/MainUnit.h"

#include "animation/Document.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/timeline/TimelineUnit.h"
#include "model/app/Asker.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"
#include "session/StatusTexts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int LeftPanelWidth = 128;
} // namespace

TMainForm::TMainForm(QWidget* AParent) : QMainWindow(AParent) {
    setObjectName(QStringLiteral("MainForm"));
    auto* Central = new QWidget(this);
    auto* Row = new QHBoxLayout(Central);
    Row->setContentsMargins(4, 4, 8, 4);
    Row->setSpacing(4);
    Row->addWidget(BuildLeftPanel());
    auto* Right = new QVBoxLayout;
    Right->setSpacing(4);
    Timeline = new TTimeline(Central);
    Timeline->setObjectName(QStringLiteral("Timeline"));
    Timeline->OnFrameClick = [this](int AFrame, bool AMulti) { SelectFrame(AFrame, AMulti); };
    Timeline->OnDrawFrame = [this](QImage& ABitmap, int AFrame) { DrawFrameNumber(ABitmap, AFrame); };
    Timeline->IsFrameSelected = [](int AFrame) {
        const TDocument& Doc = Document();
        return AFrame >= 0 && AFrame < Doc.NumFrames() && Doc.Frames[AFrame]->FrameSelected;
    };
    Timeline->GetFrameTween = [](int AFrame) {
        const TDocument& Doc = Document();
        return AFrame >= 0 && AFrame < Doc.NumFrames() ? int(Doc.Frames[AFrame]->FrameTween()) : 1;
    };
    Timeline->OnSetValue = [this](int AFrame, int AValue, bool ASetSelected, bool) {
        SetFrameTween(AFrame, AValue, ASetSelected);
    };
    Right->addWidget(Timeline);
    EditImage = new TZoomImage(Central);
    EditImage->setObjectName(QStringLiteral("EditImage"));
    Right->addWidget(EditImage, 1);
    Row->addLayout(Right, 1);
    setCentralWidget(Central);
    BuildFramePopup();
    BuildMenus();
    BuildStatusBar();
    ConnectCanvas();
    ConnectSession();
    resize(828 + 140, 572 + 60);
    UpdateTitle();
}

// The child widgets outlive this part of the window: one losing focus as they go
// (the in-between box finishing its edit) must not reach a half-destroyed window.
TMainForm::~TMainForm() {
    TweenSpinEdit->disconnect(this);
}

QWidget* TMainForm::BuildLeftPanel() {
    auto* Panel = new QWidget(this);
    Panel->setFixedWidth(LeftPanelWidth);
    auto* Column = new QVBoxLayout(Panel);
    Column->setContentsMargins(0, 0, 0, 0);
    auto* FrameGroup = new QGroupBox(Panel);
    auto* FrameColumn = new QVBoxLayout(FrameGroup);
    FrameLabel = new QLabel(FrameGroup);
    FrameLabel->setAlignment(Qt::AlignCenter);
    QFont Bold = FrameLabel->font();
    Bold.setBold(true);
    Bold.setPointSizeF(Bold.pointSizeF() * 1.2);
    FrameLabel->setFont(Bold);
    FrameColumn->addWidget(FrameLabel);
    auto* TweenLabel = new QLabel(Phrase(TPhraseType::MTweenNum), FrameGroup);
    FrameColumn->addWidget(TweenLabel);
    TweenSpinEdit = new QSpinBox(FrameGroup);
    TweenSpinEdit->setObjectName(QStringLiteral("TweenSpinEdit"));
    TweenSpinEdit->setRange(-1, 65535);
    TweenSpinEdit->setToolTip(Phrase(TPhraseType::MTLTweenHint));
    connect(TweenSpinEdit, &QSpinBox::editingFinished, this, [this] {
        // The box edits the frame being edited when it is the only one selected. It
        // also finishes when it loses focus or is disabled, changing nothing.
        CommitTweenBox();
        const int Editing = Session.EditingFrame();
        if (Editing < 0 || Document().SelectedFrames.size() > 1)
            return;
        const uint16_t Tween = TweenFromBox(Session.TweenBox());
        if (Tween != Document().Frames.at(Editing)->FrameTween())
            SetFrameTween(Editing, Tween, false);
    });
    FrameColumn->addWidget(TweenSpinEdit);
    DeleteSelFrameButton = new QPushButton(Phrase(TPhraseType::MTLDeleteSel), FrameGroup);
    DeleteSelFrameButton->setObjectName(QStringLiteral("DeleteSelFrameButton"));
    DeleteSelFrameButton->setFocusPolicy(Qt::NoFocus);
    DeleteSelFrameButton->setEnabled(false);
    connect(DeleteSelFrameButton, &QPushButton::clicked, this, &TMainForm::DeleteSelFrameButtonClick);
    FrameColumn->addWidget(DeleteSelFrameButton);
    Column->addWidget(FrameGroup);

    auto* Controls = new QGroupBox(Panel);
    auto* ControlColumn = new QVBoxLayout(Controls);
    AddFigureButton = new QPushButton(Phrase(TPhraseType::MAddFigCap), Controls);
    AddFigureButton->setObjectName(QStringLiteral("AddFigureButton"));
    AddFigureButton->setToolTip(Phrase(TPhraseType::MAddFigHint) + " (F)");
    AddFigureButton->setFocusPolicy(Qt::NoFocus);
    connect(AddFigureButton, &QPushButton::clicked, this, &TMainForm::AddFigureButtonClick);
    ControlColumn->addWidget(AddFigureButton);
    AddFrameButton = new QPushButton(Phrase(TPhraseType::MAddFrameCap), Controls);
    AddFrameButton->setObjectName(QStringLiteral("AddFrameButton"));
    AddFrameButton->setToolTip(Phrase(TPhraseType::MAddFrameHint));
    AddFrameButton->setFocusPolicy(Qt::NoFocus);
    AddFrameButton->setMinimumHeight(40);
    connect(AddFrameButton, &QPushButton::clicked, this, &TMainForm::NextFrameButtonClick);
    connect(AddFrameButton, &QPushButton::pressed, this, [this] {
        if (KeyState().IsShiftDown() && KeyState().IsCtrlDown())
            ShowHiddenCommands();
    });
    Column->addWidget(Controls);
    Column->addWidget(BuildPlaybackControls(Panel));
    Column->addStretch(1);
    Column->addWidget(AddFrameButton);
    return Panel;
}

void TMainForm::ShowHiddenCommands() {
    for (QAction* Action : HiddenActions)
        Action->setVisible(true);
}

void TMainForm::BuildMenus() {
    const auto Add = [this](QMenu* AMenu, TPhraseType APhrase, const QKeySequence& AKey, auto AHandler) {
        QAction* Action = AMenu->addAction(Phrase(APhrase));
        Action->setShortcut(AKey);
        connect(Action, &QAction::triggered, this, AHandler);
        return Action;
    };
    QMenu* File = menuBar()->addMenu(Phrase(TPhraseType::MFile));
    Add(File, TPhraseType::MFNew, QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (Document().NumFrames() == 0 && (Session.EditFrame.NumFigures() > 1 || NumFigureTypes() > 2) &&
            !Confirm(Phrase(TPhraseType::MUnsaved), TTone::Warning))
            return;
        NewProject();
    });
    Add(File, TPhraseType::MFOpen, QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm::OpenAnimation1Click);
    RecentMenu = File->addMenu(Phrase(TPhraseType::MRecentMvxs));
    UpdateRecentMenu();
    Add(File, TPhraseType::MFSave, QKeySequence(Qt::CTRL | Qt::Key_S), &TMainForm::Save1Click);
    Add(File, TPhraseType::MFLoadFig, QKeySequence(Qt::CTRL | Qt::Key_F), &TMainForm::LoadFigure1Click);
    Add(File, TPhraseType::MFSaveAs, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), &TMainForm::SaveAs1Click);
    // Commands for the curious, shown by Shift+Ctrl+clicking Add Frame.
    const auto Hidden = [&](const QString& ACaption, auto AHandler) {
        QAction* Action = File->addAction(ACaption, this, AHandler);
        Action->setVisible(false);
        HiddenActions.push_back(Action);
        return Action;
    };
    SaveSelectedAction = Hidden(QStringLiteral("Save Selected"), &TMainForm::SaveSelected1Click);
    SaveSelectedAction->setEnabled(false);
    Hidden(QStringLiteral("Batch Load / Save Mvx"), &TMainForm::BatchLoadSave1Click);
    Hidden(QStringLiteral("Batch Load / Save Stk"), &TMainForm::BatchLoadSaveStkClick);
    SaveV4Action = Hidden(QStringLiteral("Save As V4 MVX"), [] {});
    SaveV4Action->setCheckable(true);
    connect(SaveV4Action, &QAction::toggled, this, [this](bool AOn) { Session.SaveAsV4 = AOn; });
    File->addSeparator();
    Add(File, TPhraseType::MFExit, QKeySequence(), [this] { close(); });

    QMenu* Edit = menuBar()->addMenu(Phrase(TPhraseType::Edit));
    UndoAction = Add(Edit, TPhraseType::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z), &TMainForm::Undo1Click);
    RedoAction = Add(Edit, TPhraseType::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y), &TMainForm::Redo1Click);
    Edit->addSeparator();
    QAction* SelectAll =
        Add(Edit, TPhraseType::MSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A), &TMainForm::SelectAll1Click);
    TweenToTimelineAction =
        Add(Edit, TPhraseType::MTweenToAnim, QKeySequence(), &TMainForm::TweenToTimelineClick);
    // Whether there is anything to turn into frames is judged as the menu opens.
    connect(Edit, &QMenu::aboutToShow, this,
            [this] { TweenToTimelineAction->setEnabled(!Playing() && CanTweenSelectedToFrames()); });
    QAction* Duplicate = Add(Edit, TPhraseType::BUndoDuplicate, QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
        EndDragAndStop();
        if (Session.EditFrame.DuplicateSelected(20 / EditImage->View().Scale())) {
            Session.AssignUndo(TPhraseType::BUndoDuplicate);
            SetFigureStatus();
            DrawFigures();
        }
    });
    QAction* Delete = Add(Edit, TPhraseType::MUndoDelete, QKeySequence(Qt::Key_Delete), [this] {
        EndDragAndStop();
        if (Session.EditFrame.NumSelected() == 0)
            return;
        Session.EditFrame.DeleteSelected();
        Session.AssignUndo(TPhraseType::MUndoDelete);
        SetFigureStatus();
        SetSegmentStatus(-1);
        DrawFigures();
    });
    QAction* ResetPose =
        Add(Edit, TPhraseType::MResetFigPose, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), [this] {
            EndDragAndStop();
            Session.EditFrame.ResetSelectedPose();
            Session.AssignUndo(TPhraseType::BUndoMove);
            DrawFigures();
        });

    EditActions = {UndoAction, RedoAction, SelectAll, Duplicate, Delete, ResetPose};

    QMenu* View = menuBar()->addMenu(Phrase(TPhraseType::MView));
    Add(View, TPhraseType::MVZoomIn, QKeySequence(), [this] {
        ZoomIn(KeyState().IsShiftDown());
    })->setText(Phrase(TPhraseType::MVZoomIn) + "\t+");
    Add(View, TPhraseType::MVZoomOut, QKeySequence(), [this] {
        ZoomOut(KeyState().IsShiftDown());
    })->setText(Phrase(TPhraseType::MVZoomOut) + "\t-");
    const auto ZoomTo = [this](float AScale) {
        if (EditImage->View().ZoomToScale(AScale))
            ZoomChange();
    };
    Add(View, TPhraseType::MVZoom100, QKeySequence(Qt::Key_F1), [ZoomTo] { ZoomTo(1); });
    Add(View, TPhraseType::MVZoom200, QKeySequence(Qt::Key_F2), [ZoomTo] { ZoomTo(2); });
    Add(View, TPhraseType::MVZoom50, QKeySequence(Qt::Key_F5), [ZoomTo] { ZoomTo(0.5f); });
    Add(View, TPhraseType::MVZoomSelected, QKeySequence(Qt::Key_F3), [this] {
        if (Session.EditFrame.NumSelected() > 0)
            ZoomRect(Session.EditFrame.SelectedRectMinimal(), 5);
    });
    Add(View, TPhraseType::MVZoomAnimation, QKeySequence(Qt::Key_F4), [this] {
        ZoomRect({0, 0, float(Document().AnimWidth), float(Document().AnimHeight)}, 5);
    });
    Add(View, TPhraseType::MVZoomCamera, QKeySequence(Qt::Key_F6),
        [this] { ZoomRect(Session.EditFrame.Camera.ViewRect(), 0); });
    View->addSeparator();
    QAction* Handles = Add(View, TPhraseType::MVShowHandles, QKeySequence(Qt::CTRL | Qt::Key_H), [this] {
        Settings().ShowHandles = !Settings().ShowHandles;
        DrawFigures();
    });
    Handles->setCheckable(true);
    Handles->setChecked(Settings().ShowHandles);
    QAction* Camera = Add(View, TPhraseType::MVShowCamera, QKeySequence(Qt::CTRL | Qt::Key_K), [this] {
        Settings().ShowCamera = !Settings().ShowCamera;
        SetFrameStatus();
        DrawGhostEdit();
        DrawFigures();
    });
    Camera->setCheckable(true);
    Camera->setChecked(Settings().ShowCamera);

    QMenu* Help = menuBar()->addMenu(Phrase(TPhraseType::MHelp));
    Add(Help, TPhraseType::MHAbout, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A),
        [] { Asker().Inform(Phrase(TPhraseType::MFormCap) + ' ' + QApplication::applicationVersion()); });
    UpdateUndoMenu();
}

void TMainForm::BuildStatusBar() {
    const auto Field = [this](const char* AName) {
        auto* Label = new QLabel(this);
        Label->setObjectName(QString::fromLatin1(AName));
        statusBar()->addWidget(Label);
        return Label;
    };
    FrameStatus = Field("FrameStatus");
    FigureStatus = Field("FigureStatus");
    SegmentStatus = Field("SegmentStatus");
    ZoomLabel = new QLabel(this);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    ZoomLabel->setFrameShape(QFrame::StyledPanel);
    statusBar()->addPermanentWidget(ZoomLabel);
}

void TMainForm::ConnectCanvas() {
    TCanvasHost Host;
    Host.DrawFigures = [this] { DrawFigures(); };
    Host.Repaint = [this] { EditImage->Surface()->update(); };
    Host.ReDrawFigure = [this](uint16_t AFig, const TRect& AOld) { ReDrawFigure(AFig, AOld); };
    Host.SelectionChanged = [this] {
        SetFigureStatus();
        SetSegmentStatus(-1);
    };
    Host.SegmentStatus = [this](int16_t ASeg) { SetSegmentStatus(ASeg); };
    Host.FigureStatus = [this] { SetFigureStatus(); };
    Host.FrameStatus = [this] { SetFrameStatus(); };
    Host.AssignUndo = [this](TPhraseType APhrase) { Session.AssignUndo(APhrase); };
    Host.CameraMoved = [this] { UpdateCanvasDim(true); };
    Host.Playing = [this] { return Playing(); };
    Interaction =
        new TCanvasInteraction(Session.EditFrame, EditImage->View(), Renderer.Options, std::move(Host), this);
    EditImage->PaintSurface = [this](QPainter& APainter) { PaintCanvas(APainter); };
    connect(EditImage, &TZoomImage::ImMousePress, this, [this](QMouseEvent* AEvent) {
        Interaction->MouseDown(AEvent->button(), AEvent->modifiers(), AEvent->position().toPoint());
    });
    connect(EditImage, &TZoomImage::ImMouseMove, this,
            [this](QMouseEvent* AEvent) { Interaction->MouseMove(AEvent->position().toPoint()); });
    connect(EditImage, &TZoomImage::ImMouseRelease, this, [this](QMouseEvent* AEvent) {
        // A click on the canvas stops playback; the press did nothing.
        if (Playing()) {
            StopButtonClick();
            return;
        }
        if (AEvent->button() != Qt::MiddleButton)
            Interaction->MouseUp(AEvent->button(), AEvent->modifiers(), AEvent->position().toPoint());
    });
    connect(EditImage, &TZoomImage::ImChange, this, &TMainForm::ZoomChange);
    connect(EditImage, &TZoomImage::SurfaceResized, this, &TMainForm::SetEditingArea);
    EditImage->Surface()->setAcceptDrops(true);
    EditImage->Surface()->installEventFilter(this);
}

void TMainForm::PaintCanvas(QPainter& APainter) {
    APainter.fillRect(EditImage->Surface()->rect(), QColor::fromRgba(Settings().OutsideColor));
    APainter.drawImage(0, 0, Renderer.Canvas());
    if (Interaction->SelectBoxShown()) {
        APainter.setPen(QPen(QColor(0, 64, 176), 1, Qt::DashLine));
        APainter.setBrush(QColor::fromRgba(0x200040B0));
        APainter.drawRect(Interaction->SelectBox());
    }
}

void TMainForm::showEvent(QShowEvent* AEvent) {
    QMainWindow::showEvent(AEvent);
    if (!FFirstActivate)
        return;
    Guarded("TMainForm.FormActivate", [&] {
        TDocument& Doc = Document();
        const QString Data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        Settings().AppDataDir = QDir(Data).filePath(QStringLiteral("Movra Animator")) + QDir::separator();
        QDir().mkpath(Settings().AppDataDir);
        QDir().mkpath(Settings().MvxDir);
        QDir().mkpath(Settings().StkDir);
        Interaction->SetDragInterval(Settings().DragIntervalMs);
        Doc.AnimWidth = Settings().DimX;
        Doc.AnimHeight = Settings().DimY;
        Doc.FrameRate = Settings().FrameRate;
        Session.NewProject();
    });
    FFirstActivate = false;
}

void TMainForm::FitZoom() {
    EditImage->View().Reset();
    EditImage->SyncScrollBars();
    ZoomChange();
}

void TMainForm::ConnectSession() {
    connect(&Session, &TEditSession::EditFrameChanged, this, &TMainForm::EditFrameChanged);
    connect(&Session, &TEditSession::EditingFrameChanged, this, &TMainForm::EditingFrameChanged);
    connect(&Session, &TEditSession::FramesChanged, this, &TMainForm::FramesChanged);
    connect(&Session, &TEditSession::ProjectReplaced, this, &TMainForm::ProjectReplaced);
    connect(&Session, &TEditSession::SavedChanged, this, &TMainForm::UpdateTitle);
    connect(&Session, &TEditSession::UndoChanged, this, &TMainForm::UpdateUndoMenu);
    connect(&Session, &TEditSession::RecentFilesChanged, this, &TMainForm::UpdateRecentMenu);
}

void TMainForm::EditFrameChanged() {
    DrawGhostEdit();
    UpdateCanvasDim(false);
    DrawFigures();
    SetFrameStatus();
    SetFigureStatus();
    SetSegmentStatus(Interaction->HandleDrag().Handle);
}

void TMainForm::ProjectReplaced() {
    Timeline->Reset();
    ApplyAnimationSize();
    FitZoom();
    SyncRateControl();
    Timeline->SetNumFrames(Document().NumFrames());
    Timeline->GoToEnd();
}

void TMainForm::UpdateTitle() {
    const QString& Path = Session.MvxPath();
    const QString Name =
        Path.isEmpty() ? Phrase(TPhraseType::MFileUntitled) : QFileInfo(Path).completeBaseName();
    setWindowTitle((Session.Saved() ? QString() : QStringLiteral("*")) + Name + " - " +
                   Phrase(TPhraseType::MFormCap));
}

void TMainForm::SetAnimationDimensions(int AX, int AY) {
    Document().AnimWidth = AX;
    Document().AnimHeight = AY;
    ApplyAnimationSize();
    if (Document().NumFrames() > 0)
        Session.SetSaved(false);
}

void TMainForm::ApplyAnimationSize() {
    const TDocument& Doc = Document();
    EditImage->View().SetPageSize(Doc.AnimWidth, Doc.AnimHeight);
    Timeline->SetAspectRatio(double(Doc.AnimWidth) / std::max(Doc.AnimHeight, 1));
    UpdateCanvasDim(false);
    SetEditingArea();
}

void TMainForm::SetEditingArea() {
    Renderer.SetSize(EditImage->SurfaceSize());
    DrawGhostEdit();
    DrawFigures();
}

void TMainForm::UpdateCanvasDim(bool ARedraw) {
    const int Dim =
        CanvasDimFor(Session.EditFrame.Camera.ViewRect(), Document().AnimWidth, Document().AnimHeight);
    if (Dim == EditImage->View().CanvasDim())
        return;
    EditImage->View().SetCanvasDim(Dim);
    EditImage->SyncScrollBars();
    DrawGhostEdit();
    if (ARedraw)
        DrawFigures();
}

void TMainForm::SyncDrawOptions() {
    const TSettings& S = Settings();
    TDrawOptions& O = Renderer.Options;
    O.ShowHandles = S.ShowHandles;
    O.ShrinkHandlesClose = S.ShrinkHandlesClose;
    O.OutlineHandles = S.OutlineHandles;
    O.HandleMinRadius = S.HandleMinRadius;
    O.HandleMaxRadius = S.HandleMaxRadius;
    O.HandleColOrigin = S.HandleColOrigin;
    O.HandleColSeg = S.HandleColSeg;
    O.HandleColOriginU = S.HandleColOriginU;
    O.HandleColSegU = S.HandleColSegU;
    O.ShowIDs = S.ShowIDs;
    O.ShowFigBoxes = S.ShowFigBoxes;
    O.OutsideColor = S.OutsideColor;
    Renderer.ShowCamera = S.ShowCamera;
}

void TMainForm::DrawGhostEdit() {
    if (Playing()) // the canvas shows the played frame
        return;
    SyncDrawOptions();
    Renderer.SetView(EditImage->View().Transform());
    const TFrameSequence& Frames = Document().Frames;
    const int Editing = Session.EditingFrame();
    const TFigures* Before = nullptr;
    if (Editing == -1 && !Frames.empty())
        Before = Frames.back().get();
    else if (Editing > 0 && Editing <= int(Frames.size()))
        Before = Frames[Editing - 1].get();
    Renderer.DrawGhost(Session.EditFrame, Before);
}

void TMainForm::DrawFigures() {
    if (Playing()) // the canvas shows the played frame
        return;
    SyncDrawOptions();
    Renderer.SetView(EditImage->View().Transform());
    UpdateOnions();
    Renderer.DrawFigures(Session.EditFrame);
    EditImage->Surface()->update();
}

void TMainForm::ReDrawFigure(uint16_t AFig, const TRect& AOldExtent) {
    if (Playing()) // the canvas shows the played frame
        return;
    Renderer.SetView(EditImage->View().Transform());
    Renderer.ReDrawFigure(Session.EditFrame, AFig, AOldExtent);
    EditImage->Surface()->update();
}

void TMainForm::ZoomChange() {
    ZoomLabel->setText(QString::number(std::lround(EditImage->View().Scale() * 100)) + '%');
    if (Playing()) {
        // The played frame is drawn again at the new zoom, never the edit frame.
        PlayClearBackground = true;
        if (Previewing()) {
            Player->SetFrameNumber(0);
            PlayTimerTimer();
        }
        return;
    }
    DrawGhostEdit();
    DrawFigures();
}

void TMainForm::ZoomIn(bool Fine) {
    const QSize Size = EditImage->SurfaceSize();
    if (EditImage->View().ZoomToPoint({Size.width() / 2.0f, Size.height() / 2.0f}, 1, Fine)) {
        EditImage->SyncScrollBars();
        ZoomChange();
    }
}

void TMainForm::ZoomOut(bool Fine) {
    const QSize Size = EditImage->SurfaceSize();
    if (EditImage->View().ZoomToPoint({Size.width() / 2.0f, Size.height() / 2.0f}, -1, Fine)) {
        EditImage->SyncScrollBars();
        ZoomChange();
    }
}

void TMainForm::ZoomRect(const TRectF& ARect, float APadding) {
    EditImage->View().ZoomToRect(ARect, APadding);
    EditImage->SyncScrollBars();
    ZoomChange();
}

void TMainForm::AddFigureButtonClick() {
    EndDragAndStop();
    const QSize Size = EditImage->SurfaceSize();
    AddFigure(1, EditImage->View().ImageToPage({Size.width() / 2.0f, Size.height() / 2.0f}), false, 1);
}

void TMainForm::AddFigure(uint16_t AFigureType, TPointF APos, bool AddingMultiple, float AScale) {
    Session.AddFigure(AFigureType, APos, AddingMultiple, AScale);
}

void TMainForm::EndDragAndStop() {
    Interaction->EndDrag();
    StopButtonClick();
}

void TMainForm::UpdateUndoMenu() {
    const TUndoRing& Ring = Session.UndoRing();
    UndoAction->setText(Ring.UndoCaption());
    UndoAction->setEnabled(Ring.CanUndo() && !Playing());
    RedoAction->setText(Ring.RedoCaption());
    RedoAction->setEnabled(Ring.CanRedo() && !Playing());
}

void TMainForm::Undo1Click() {
    EndDragAndStop();
    Session.Undo();
}

void TMainForm::Redo1Click() {
    EndDragAndStop();
    Session.Redo();
}

void TMainForm::SelectAll1Click() {
    if (KeyState().IsShiftDown())
        Session.EditFrame.SelectSameType();
    else
        Session.EditFrame.SelectAll();
    SetFigureStatus();
    DrawFigures();
}

void TMainForm::SetFrameStatus() {
    FrameStatus->setText(FrameStatusText(Session.EditFrame, Settings().ShowCamera));
    SegmentStatus->clear();
}

void TMainForm::SetFigureStatus() {
    QString TypeName;
    FigureStatus->setText(FigureStatusText(Session.EditFrame, Settings().InfoBarPrecision, &TypeName));
    FigureStatus->setToolTip(TypeName);
}

void TMainForm::SetSegmentStatus(int16_t ASeg) {
    SegmentStatus->setText(SegmentStatusText(Session.EditFrame, ASeg, Settings().InfoBarPrecision));
}

void TMainForm::SetFrameNumber() {
    const int Shown = Session.EditingFrameNumber();
    FrameLabel->setText(Phrase(TPhraseType::MFrameNum) + ' ' + QString::number(Shown));
    FrameLabel->setToolTip(FrameTimeText(Shown));
}

void TMainForm::keyPressEvent(QKeyEvent* AEvent) {
    const Qt::KeyboardModifiers Mods =
        AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (AEvent->key() == Qt::Key_P && Mods == Qt::NoModifier) {
        if (Playing())
            StopButtonClick();
        else
            PlayButtonClick();
        return;
    }
    // While playing, the document stays as it is.
    if (Playing())
        return;
    if (Mods == Qt::NoModifier || Mods == Qt::ShiftModifier) {
        const QString Text = AEvent->text();
        if (Text == "+" || Text == "=") {
            ZoomIn(Mods == Qt::ShiftModifier && AEvent->key() != Qt::Key_Plus);
            return;
        }
        if (Text == "-" || Text == "_") {
            ZoomOut(Mods == Qt::ShiftModifier && AEvent->key() != Qt::Key_Underscore);
            return;
        }
        if (AEvent->key() == Qt::Key_F && Mods == Qt::NoModifier) {
            AddFigureButtonClick();
            return;
        }
        if ((AEvent->key() == Qt::Key_A || AEvent->key() == Qt::Key_Space) && Mods == Qt::NoModifier &&
            !AEvent->isAutoRepeat()) {
            NextFrameButtonClick();
            return;
        }
    }
    QMainWindow::keyPressEvent(AEvent);
}

void TMainForm::wheelEvent(QWheelEvent* AEvent) {
    const QPoint Local = EditImage->Surface()->mapFrom(this, AEvent->position().toPoint());
    if (Settings().MouseWheelZoom && EditImage->Surface()->rect().contains(Local) &&
        AEvent->angleDelta().y() != 0) {
        const bool Fine = (AEvent->modifiers() &
                           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
        if (EditImage->View().ZoomToPoint({float(Local.x()), float(Local.y())}, AEvent->angleDelta().y(),
                                          Fine)) {
            EditImage->SyncScrollBars();
            ZoomChange();
        }
        AEvent->accept();
        return;
    }
    QMainWindow::wheelEvent(AEvent);
}

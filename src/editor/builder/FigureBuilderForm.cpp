/*
 * Runs the figure builder window. The constructor lays out a tool panel beside a zoomable canvas,
 * connects the canvas's mouse signals and three timers to the form, and routes FBuilder's Changed,
 * StateChanged and Finished signals to Redraw, RefreshState and hide. A press goes into
 * FBuilder.Press; DragTick, polling every 20 ms, then feeds the last pointer position to DragTo or
 * to the previews, and MouseRelease ends the drag. RefreshState pushes the builder's state into
 * buttons, actions, title and cursor and then calls Redraw, which copies settings into FPaint and
 * repaints through PaintBuilder. Closing only hides the window, and the overlay level can make it
 * frameless and translucent.
 */
#include "editor/builder/FigureBuilderForm.h"
#include "editor/dialogs/ColorForm.h"

#include "editor/canvas/ToolbarFrame.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/SegmentInputForm.h"
#include "editor/dialogs/SpriteForm.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/panel/CommandButton.h"
#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/SpriteUnit.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>

#include <cmath>

namespace {

// A colour of the model (0x00BBGGRR with a transparency) as the dialog shows it.
QColor DialogColor(TColor AColor, uint8_t ATransparency) {
    // Transparency 0 means opaque: a transparency of 55 gives alpha 200.
    QColor Colour = QColor::fromRgba(ColorToAlphaColor(AColor));
    Colour.setAlpha(255 - ATransparency);
    return Colour;
}

TColor ModelColor(const QColor& AColour) {
    // Qt's 0xAARRGGBB has red and blue swapped into the model's 0x00BBGGRR and the alpha masked
    // off; transparency is passed separately.
    return TColor(SwapRedBlue(AColour.rgb()) & 0xFFFFFF);
}

} // namespace

TFigureBuilderForm::TFigureBuilderForm(TEditSession& ASession, QWidget* AParent)
    : QMainWindow(AParent), FBuilder(ASession) {
    setObjectName(QStringLiteral("FigureBuilder"));
    // Every colour command below asks through AskColor, which by default opens the colour dialog
    // over this window.
    AskColor = [this](QColor AInitial) { return ChooseColour(this, AInitial); };
    auto* Central = new QWidget(this);
    auto* Row = new QHBoxLayout(Central);
    Row->setContentsMargins(2, 2, 2, 2);
    auto* Panel = new QWidget(Central);
    Panel->setObjectName(QStringLiteral("BuilderTools"));
    Row->addWidget(Panel, 0, Qt::AlignTop);
    Image1 = new TZoomImage(Central);
    Image1->setObjectName(QStringLiteral("BuilderCanvas"));
    Row->addWidget(Image1, 1);
    setCentralWidget(Central);
    StatusLabel = new QLabel(this);
    ZoomLabel = new QLabel(this);
    statusBar()->addWidget(StatusLabel, 1);
    statusBar()->addPermanentWidget(ZoomLabel);

    // The toolbar sits on the canvas surface. Its shown state and alignment are read from Settings
    // and written back whenever they change.
    Toolbar = new TToolbarFrame(Image1->Surface());
    Toolbar->SetTools(ttSnap);
    Toolbar->SetShown(Settings().ShowToolbarB);
    Toolbar->SetAlign(Settings().AlignToolbarB);
    connect(Toolbar, &TToolbarFrame::ShownChanged, this,
            [](bool AShown) { Settings().ShowToolbarB = AShown; });
    connect(Toolbar, &TToolbarFrame::AlignChanged, this,
            [](int AAlign) { Settings().AlignToolbarB = uint8_t(AAlign); });
    // Pressing the toolbar's edit-mode tool triggers EditModeAction only when the builder
    // disagrees. The action's handler in turn updates the toolbar only when it differs, so neither
    // side sets off the other in a loop.
    connect(Toolbar, &TToolbarFrame::ButtonChanged, this, [this](int AIndex, bool APressed) {
        if (Toolbar->ToolAt(AIndex) == ttEditMode && FBuilder.EditMode != APressed)
            EditModeAction->trigger();
    });
    BindToolTip(Toolbar->Button(2), TPhraseType::BToolSnap);

    SpriteForm = new TSpriteForm(this);
    SegmentInput = new TSegmentInputForm(this);
    BuildMenus();
    BuildPanel(Panel);
    Panel->setAutoFillBackground(true);
    // A close button in the menu bar corner. It is shown only while the window is frameless (see
    // ApplyTranslucency) and has no title bar.
    FXButton = new QToolButton(menuBar());
    FXButton->setText(QStringLiteral("\u2715"));
    FXButton->setAutoRaise(true);
    FXButton->setVisible(false);
    menuBar()->setCornerWidget(FXButton);
    connect(FXButton, &QToolButton::clicked, this, &QWidget::hide);
    // The menu bar's events go through eventFilter so the menu bar can drag the frameless window.
    menuBar()->installEventFilter(this);

    // The canvas paints through PaintBuilder with the view's current scale and offset.
    Image1->PaintSurface = [this](QPainter& APainter) {
        const TZoomView& View = Image1->View();
        PaintBuilder(APainter, FBuilder, FPaint, View.Scale(), View.Offset());
    };
    connect(Image1, &TZoomImage::ImMousePress, this, &TFigureBuilderForm::MousePress);
    connect(Image1, &TZoomImage::ImMouseMove, this, &TFigureBuilderForm::MouseMove);
    connect(Image1, &TZoomImage::ImMouseRelease, this, &TFigureBuilderForm::MouseRelease);
    connect(Image1, &TZoomImage::ImChange, this, &TFigureBuilderForm::ZoomChanged);
    connect(Image1, &TZoomImage::SurfaceResized, this, &TFigureBuilderForm::Redraw);
    // Mouse tracking delivers moves without a button held, so MouseMove keeps FMousePixel current
    // for the previews.
    Image1->Surface()->setMouseTracking(true);
    // The page is 640 by 360. The PageCentre set below and the default animation point are both
    // its centre.
    Image1->View().SetPageSize(640, 360);

    FDragTimer.setInterval(20);
    connect(&FDragTimer, &QTimer::timeout, this, &TFigureBuilderForm::DragTick);
    FShiftTimer.setInterval(50);
    // Polls Shift every 50 ms and, once it is released, stops polling, drops the branch highlight
    // and redraws.
    connect(&FShiftTimer, &QTimer::timeout, this, [this] {
        if (KeyState().IsShiftDown())
            return;
        FShiftTimer.stop();
        FPaint.BranchHighlighted = false;
        Redraw();
    });
    FThicknessTimer.setInterval(100);
    connect(&FThicknessTimer, &QTimer::timeout, this, &TFigureBuilderForm::ThicknessTick);

    connect(&FBuilder, &TFigureBuilder::Changed, this, &TFigureBuilderForm::Redraw);
    connect(&FBuilder, &TFigureBuilder::StateChanged, this, &TFigureBuilderForm::RefreshState);
    connect(&FBuilder, &TFigureBuilder::Finished, this, &QWidget::hide);
    // Clearing FCaption makes RefreshState set the window title again even if the caption text
    // comes out the same.
    connect(&Captions(), &TCaptions::Changed, this, [this] {
        FCaption.clear();
        RefreshState();
    });
    FBuilder.PageCentre = {320, 180};
    FBuilder.Initialize();
    resize(760, 520);
    RefreshState();
}

// Brings every control into line with the builder's state and then redraws. Segment buttons follow
// CanEditSegment and object buttons follow CanEditObject.
void TFigureBuilderForm::RefreshState() {
    const TFigureBuilder& B = FBuilder;
    const bool Segment = B.CanEditSegment();
    const bool Object = B.CanEditObject();
    const TBuilderMode Mode = B.Mode();
    for (QToolButton* Button : {ChangeKindButton, DuplicateButton, UpButton, DownButton, ChangeStaticButton,
                                NominateButton, SplitButton, FlipButton})
        Button->setEnabled(Segment);
    // Overrides the loop above: Duplicate stays enabled during Duplicate mode even without an
    // editable segment.
    DuplicateButton->setEnabled(Segment || Mode == TBuilderMode::Duplicate);
    for (QToolButton* Button : {DeleteButton, ColorButton, RaiseButton, LowerButton})
        Button->setEnabled(Object);
    const bool Adding = Mode != TBuilderMode::None;
    // Circle and Line are enabled when no mode is active or while an anchor or end is being
    // placed. Polygon needs more than one segment and no active mode, unless polygon mode is
    // already on.
    CircleButton->setEnabled(!Adding || Mode == TBuilderMode::Anchor || Mode == TBuilderMode::End);
    LineButton->setEnabled(CircleButton->isEnabled());
    PolyButton->setEnabled((B.Type().NumSegments() > 1 && !Adding) || Mode == TBuilderMode::Polygon);
    PolyButton->setChecked(Mode == TBuilderMode::Polygon);
    const TSegment* Seg = B.SegmentSelected() ? &B.Type().Segments.at(B.SelectedObject.Idx) : nullptr;
    CircleKindButton->setEnabled(Segment && Seg->IsCircle());
    ChangeCapButton->setEnabled(Segment &&
                                (Seg->Kind == TSegmentKind::line || Seg->Kind == TSegmentKind::squareLine));
    GradientAction->setEnabled(Segment && Seg->Kind != TSegmentKind::image);
    GradientAction->setChecked(Segment && Seg->HasGradient());
    // The whole menu bar is locked while anything other than a polygon is being added.
    menuBar()->setEnabled(!Adding || Mode == TBuilderMode::Polygon);
    // With no segment selected, the selected object is read as a polygon, and the swatch shows its
    // colour.
    const TColor Colour = Seg ? Seg->Color : B.Type().Polygons.at(B.SelectedObject.Idx).Color();
    ColorButton->setIcon(ColorSwatch(Colour, 28, QRectF(3.5, 4.5, 20, 20)));
    UndoAction->setEnabled(B.CanUndo());
    UndoAction->setText(B.UndoCaption());
    RedoAction->setEnabled(B.CanRedo());
    RedoAction->setText(B.RedoCaption());
    const float Outline = B.Type().OutlineThickness;
    // Outline thickness moves within 0 to 255. At 0 the colour item is disabled as well.
    OutlineUpAction->setEnabled(Outline < 255);
    OutlineDownAction->setEnabled(Outline > 0);
    OutlineColorAction->setEnabled(Outline > 0);
    const uint16_t Edited = B.FigTypeEdit();
    EditFigureTypeAction->setEnabled(Edited != 0);
    const QString EditedName = B.EditedTypeName();
    EditFigureTypeAction->setText(EditedName.isEmpty()
                                      ? Phrase(TPhraseType::BEditTypeCap)
                                      : Phrase(TPhraseType::BEditTypeCap) + ' ' + EditedName);
    ZoomLabel->setText(QString::number(qRound(Image1->View().Scale() * 100)) + '%');
    const QString Caption = B.CaptionText();
    // The title is set only when the caption text changes.
    if (Caption != FCaption) {
        FCaption = Caption;
        setWindowTitle(Caption);
    }
    Image1->Surface()->setCursor(Adding ? Qt::CrossCursor : Qt::ArrowCursor);
    Redraw();
}

// Every drag step comes here, so it does only what a new pose needs.
void TFigureBuilderForm::Redraw() {
    StatusLabel->setText(FBuilder.StatusText());
    FBuilder.Zoom = Image1->View().Scale();
    FPaint.Background = Settings().BuilderColor;
    FPaint.OverlayLevel = FOverlayLevel;
    FPaint.Highlight = Settings().BuildHighlight;
    const QRect Figure = FigurePixels();
    // While dragging, only the union of the figure's old and new pixel rectangles is repainted;
    // otherwise the whole surface is.
    if (FBuilder.Dragging())
        Image1->Surface()->update(Figure.united(FFigurePixels));
    else
        Image1->Surface()->update();
    // The rectangle is kept for the next call, so the area the figure has just left is repainted
    // as well.
    FFigurePixels = Figure;
}

// Maps the figure's extent to surface pixels, rounds it outward and widens it on every side by the
// largest handle size plus 2, so handles on the edge fall inside the repaint.
QRect TFigureBuilderForm::FigurePixels() const {
    const TRect Extent = FBuilder.Figure().Extent();
    const TZoomView& View = Image1->View();
    const TPointF TopLeft = View.PageToImage({float(Extent.Left), float(Extent.Top)});
    const TPointF BottomRight = View.PageToImage({float(Extent.Right), float(Extent.Bottom)});
    // Handles keep their size on the screen whatever the zoom.
    const int Margin = Settings().HandleMaxSize + 2;
    return QRect(QPoint(int(std::floor(TopLeft.X)), int(std::floor(TopLeft.Y))),
                 QPoint(int(std::ceil(BottomRight.X)), int(std::ceil(BottomRight.Y))))
        .adjusted(-Margin, -Margin, Margin, Margin);
}

// Keeps FBuilder.Zoom and the label in step with the view (a scale of 1.5 shows 150%), redraws,
// and emits AlignCanvases.
void TFigureBuilderForm::ZoomChanged() {
    FBuilder.Zoom = Image1->View().Scale();
    ZoomLabel->setText(QString::number(qRound(Image1->View().Scale() * 100)) + '%');
    Redraw();
    emit AlignCanvases();
}

void TFigureBuilderForm::SetPreview(bool AValue) {
    FPaint.Preview = AValue;
    PreviewAction->setChecked(AValue);
    // The floating toolbar is hidden while previewing.
    Toolbar->MakeInvisible(!AValue);
    Redraw();
}

// Opens the colour dialog for the selected object and applies the choice. A polygon starts from
// its own colour. A segment starts from its gradient colour when AGradient is set and it has a
// gradient, and from its main colour otherwise. Cancelling changes nothing. The chosen alpha
// becomes the transparency, Shift is passed through, and the last argument tells SetColor whether
// the alpha differs from the starting one.
void TFigureBuilderForm::ColorCommand(bool AGradient) {
    TFigureBuilder& B = FBuilder;
    if (!B.CanEditObject())
        return;
    QColor Initial;
    if (!B.SegmentSelected()) {
        const TIdxPolygon& Poly = B.Type().Polygons.at(B.SelectedObject.Idx);
        Initial = DialogColor(Poly.Color(), Poly.Transparency());
    } else {
        const TSegment& Seg = B.Type().Segments.at(B.SelectedObject.Idx);
        Initial = AGradient && Seg.HasGradient() ? DialogColor(Seg.ColorGrad, Seg.TransparencyGrad)
                                                 : DialogColor(Seg.Color, Seg.Transparency);
    }
    const auto Chosen = AskColor(Initial);
    if (!Chosen)
        return;
    B.SetColor(ModelColor(*Chosen), uint8_t(255 - Chosen->alpha()), KeyState().IsShiftDown(), AGradient,
               Chosen->alpha() != Initial.alpha());
}

void TFigureBuilderForm::ChooseBackgroundColor() {
    // The background is offered as opaque, and any alpha chosen is dropped.
    if (const auto Colour = AskColor(DialogColor(Settings().BuilderColor, 0))) {
        Settings().BuilderColor = ModelColor(*Colour);
        Redraw();
    }
}

void TFigureBuilderForm::OutlineColor() {
    const TFigureType& T = FBuilder.Type();
    if (const auto Chosen = AskColor(DialogColor(T.OutlineColor, T.OutlineTransparency)))
        FBuilder.SetOutlineColor(ModelColor(*Chosen), uint8_t(255 - Chosen->alpha()));
}

// Asks for a picture, remembers its folder and loads it into the sprite dialog. If that succeeds,
// it puts the builder into image placement with the drag timer running, so DragTick keeps the
// sprite preview at the pointer.
void TFigureBuilderForm::LoadSpriteImage() {
    const QString Path = Asker().OpenFileName(
        Settings().SpriteDir, Phrase(TPhraseType::MPictureFiles) + QStringLiteral(" (*.bmp *.gif *.png)"));
    if (Path.isEmpty())
        return;
    Settings().SpriteDir = QFileInfo(Path).absolutePath();
    // The picture's two handles are placed first; the segment runs between them.
    if (!SpriteForm->LoadImage(Path) || !SpriteForm->Initialise())
        return;
    FBuilder.StartImage(SpriteForm->Sprite());
    FDragTimer.start();
}

TPointF TFigureBuilderForm::PageAt(QPointF APos) const {
    return Image1->View().ImageToPage({float(APos.x()), float(APos.y())});
}

void TFigureBuilderForm::MousePress(QMouseEvent* AEvent) {
    // Presses with the middle button or while Space is held are ignored here.
    if (AEvent->button() == Qt::MiddleButton || KeyState().IsKeyDown(Qt::Key_Space))
        return;
    FMousePixel = AEvent->position();
    const TPointF Page = PageAt(FMousePixel);
    FPaint.Mouse = Page;
    // The right button or the bend tool asks for a bend, but never for version 4 figures.
    const bool Bend = !FVersion4 && (AEvent->button() == Qt::RightButton || (Toolbar->Tools() & ttBend));
    FBuilder.Press(Page, Bend, KeyState().IsCtrlDown());
    // The timer runs while dragging and while a new segment's end follows the pointer.
    if (FBuilder.Dragging() || FBuilder.Mode() == TBuilderMode::End)
        FDragTimer.start();
    // Any press ends preview mode, so the handles show again.
    if (FPaint.Preview)
        SetPreview(false);
}

void TFigureBuilderForm::MouseMove(QMouseEvent* AEvent) {
    // Only the pixel is stored; DragTick reads it on its next tick instead of acting on every move
    // event.
    FMousePixel = AEvent->position();
    FHandleArrowKey = -2;
}

void TFigureBuilderForm::MouseRelease(QMouseEvent* AEvent) {
    FMousePixel = AEvent->position();
    const TBuilderMode Mode = FBuilder.Mode();
    // In the modes where something follows the pointer, the timer keeps running after the release.
    if (Mode != TBuilderMode::End && Mode != TBuilderMode::Duplicate && Mode != TBuilderMode::Image)
        FDragTimer.stop();
    FBuilder.Release(PageAt(FMousePixel));
    RefreshState();
}

// Runs every 20 ms. In End, Duplicate and Image modes it only moves the preview point, and redraws
// only when the page position has changed. Otherwise it drags with the builder until the builder
// stops dragging, then stops itself. Joint dragging is on in edit mode or with R held, and Alt
// always turns it off.
void TFigureBuilderForm::DragTick() {
    const TPointF Page = PageAt(FMousePixel);
    const TBuilderMode Mode = FBuilder.Mode();
    if (Mode == TBuilderMode::End || Mode == TBuilderMode::Duplicate || Mode == TBuilderMode::Image) {
        if (FPaint.Mouse != Page) {
            FPaint.Mouse = Page;
            Redraw();
        }
        return;
    }
    if (!FBuilder.Dragging()) {
        FDragTimer.stop();
        return;
    }
    const TKeyState& Keys = KeyState();
    const bool Joint = !Keys.IsAltDown() && (FBuilder.EditMode || Keys.IsKeyDown(Qt::Key_R));
    FBuilder.DragTo(Page, Joint, Keys.IsCtrlDown(), GetRotateKeys(false, Toolbar->Tools()),
                    Toolbar->Tools() & ttSnap);
}

// Opens the modal segment input dialog for the selected segment. Any drag is ended first.
// BeginSegmentInput is told about Shift, about isolation (the toolbar tool or Caps Lock) and about
// joint mode. Live edits arrive through the callback while the dialog is open. Afterwards
// EndSegmentInput is told to keep the changes only if the dialog was accepted and a value actually
// changed.
void TFigureBuilderForm::InputSegmentValues() {
    if (!FBuilder.CanEditSegment() || SegmentInput->isVisible())
        return;
    const TKeyState& Keys = KeyState();
    const TTools Tools = Toolbar->Tools();
    FBuilder.EndDrag();
    FDragTimer.stop();
    FBuilder.BeginSegmentInput(Keys.IsShiftDown(), (Tools & ttIsolate) || Keys.IsCapsLockDown(),
                               FBuilder.EditMode || Keys.IsKeyDown(Qt::Key_R));
    // The dialog moves to the canvas's top right only when the window has been resized since it
    // was last placed; otherwise it stays where it was.
    if (FResizedSinceInput) {
        FResizedSinceInput = false;
        QWidget* Surface = Image1->Surface();
        SegmentInput->move(Surface->mapToGlobal(QPoint(Surface->width() - SegmentInput->width(), 0)));
    }
    SegmentInput->Initialise(
        FBuilder.Frame(), 0, int16_t(FBuilder.SelectedObject.Idx), true,
        [this](float AThickness, float ALength, double ABend, double AAngle) {
            FBuilder.SegmentInputChanged(AThickness, ALength, ABend, AAngle);
        },
        false);
    const bool Confirmed = SegmentInput->exec() == QDialog::Accepted;
    FBuilder.EndSegmentInput(Confirmed && SegmentInput->ValuesChanged(),
                             SegmentInput->ThicknessChangedOnly());
    // Focus returns to the builder after the modal dialog closes.
    activateWindow();
}

// Both the view and the builder get the new size.
void TFigureBuilderForm::SetPageSize(int AWidth, int AHeight) {
    Image1->View().SetPageSize(AWidth, AHeight);
    FBuilder.SetPageSize(AWidth, AHeight);
}

// Loads a registered figure type into the builder and, if that succeeds, shows it fitted and
// zoomed. The window is shown first when FBuilder.FigChanged is set.
void TFigureBuilderForm::EditFigureType(uint16_t AType) {
    if (FBuilder.FigChanged)
        show();
    if (FBuilder.EditType(AType))
        ShowLoaded();
}

void TFigureBuilderForm::EditMergedType(const TFigureType& AType) {
    if (FBuilder.FigChanged)
        show();
    if (FBuilder.EditUnregisteredType(AType))
        ShowLoaded();
}

// Fits the page, sets the main window's zoom (1 when there is no MainZoom callback) and brings the
// window to the front. Setting FPlaced stops showEvent from fitting the page again afterwards.
void TFigureBuilderForm::ShowLoaded() {
    FPlaced = true;
    Image1->ZoomFit();
    Image1->ZoomToScale(MainZoom ? MainZoom() : 1);
    show();
    raise();
    activateWindow();
}

int TFigureBuilderForm::OverlayLevel() const {
    return FOverlayLevel;
}

// Clamps the level to 0 to 8 (12 becomes 8), stores it in Settings and updates the checks. Match
// zoom is enabled only while the level is above 0.
void TFigureBuilderForm::SetOverlayLevel(int ALevel) {
    FOverlayLevel = std::clamp(ALevel, 0, 8);
    Settings().BuildWinTrans = uint8_t(FOverlayLevel);
    TransparentAction->setChecked(FOverlayLevel > 0);
    MatchZoomAction->setEnabled(FOverlayLevel > 0);
    ApplyTranslucency();
    Redraw();
    emit AlignCanvases();
}

void TFigureBuilderForm::ApplyTranslucency() {
    // Real window translucency is used only on the xcb platform. On other platforms only the
    // canvas background's alpha changes.
    const bool Want = FOverlayLevel > 0 && QGuiApplication::platformName() == QLatin1String("xcb");
    if (Want == testAttribute(Qt::WA_TranslucentBackground))
        return;
    // The canvas stays where it is on the screen while the title bar comes or goes.
    const QPoint CanvasAt = Image1->mapToGlobal(QPoint());
    const bool Shown = isVisible();
    // Changing the window flags hides the window, so it is shown again if it was visible. It is
    // then shifted by however far the canvas moved: if the title bar was 30 pixels tall, the
    // window moves down 30.
    setAttribute(Qt::WA_TranslucentBackground, Want);
    setWindowFlag(Qt::FramelessWindowHint, Want);
    FXButton->setVisible(Want);
    if (Shown) {
        show();
        move(pos() + CanvasAt - Image1->mapToGlobal(QPoint()));
    }
}

void TFigureBuilderForm::moveEvent(QMoveEvent* AEvent) {
    QMainWindow::moveEvent(AEvent);
    emit AlignCanvases();
}

void TFigureBuilderForm::resizeEvent(QResizeEvent* AEvent) {
    QMainWindow::resizeEvent(AEvent);
    // Marks that the segment input dialog should be placed again the next time it opens.
    FResizedSinceInput = true;
    emit AlignCanvases();
}

// Lets the menu bar drag the frameless window. This works only while the window is translucent,
// and only for left presses on empty menu bar space, so the menus still open. Moves are applied as
// deltas from the last global position.
bool TFigureBuilderForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched != menuBar() || !testAttribute(Qt::WA_TranslucentBackground))
        return QMainWindow::eventFilter(AWatched, AEvent);
    auto* Mouse = static_cast<QMouseEvent*>(AEvent);
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
        // A left press outside any menu title starts a possible drag and is consumed.
        if (Mouse->button() != Qt::LeftButton || menuBar()->actionAt(Mouse->position().toPoint()))
            break;
        FMenuDrag = true;
        FMenuDragged = false;
        FMenuPos = Mouse->globalPosition().toPoint();
        return true;
    case QEvent::MouseMove:
        if (!FMenuDrag)
            break;
        FMenuDragged = true;
        move(pos() + Mouse->globalPosition().toPoint() - FMenuPos);
        FMenuPos = Mouse->globalPosition().toPoint();
        return true;
    case QEvent::MouseButtonRelease:
        if (!FMenuDrag)
            break;
        FMenuDrag = false;
        if (!FMenuDragged) {
            // A second click within half a second maximises or restores.
            const qint64 Now = QDateTime::currentMSecsSinceEpoch();
            // For example, clicks at 1000 ms and 1400 ms toggle the maximised state. A release
            // after a drag never counts as a click.
            if (Now - FLastMenuClick < 500)
                setWindowState(windowState() ^ Qt::WindowMaximized);
            FLastMenuClick = Now;
        }
        return true;
    default:
        break;
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

// On each show, syncs the checks and wheel zoom from Settings, reapplies the stored overlay level
// and refreshes. The first show without a loaded type also fits the page.
void TFigureBuilderForm::showEvent(QShowEvent* AEvent) {
    QMainWindow::showEvent(AEvent);
    HighlightAction->setChecked(Settings().BuildHighlight);
    MatchZoomAction->setChecked(Settings().BuildMatchZoom);
    Image1->WheelZooms = Settings().MouseWheelZoom;
    EditModeAction->setChecked(FBuilder.EditMode);
    SetOverlayLevel(Settings().BuildWinTrans);
    RefreshState();
    if (!FPlaced) {
        // The page is centred once the canvas has its size.
        FPlaced = true;
        QTimer::singleShot(0, Image1, &TZoomImage::ZoomFit);
    }
}

// Leaves any mode in progress and stops the drag timer before the window hides.
void TFigureBuilderForm::hideEvent(QHideEvent* AEvent) {
    FBuilder.LeaveMode();
    FDragTimer.stop();
    emit AlignCanvases();
    QMainWindow::hideEvent(AEvent);
}

// Closing hides the window instead. The event is ignored, so the window and its builder stay alive
// for the next use.
void TFigureBuilderForm::closeEvent(QCloseEvent* AEvent) {
    hide();
    AEvent->ignore();
}

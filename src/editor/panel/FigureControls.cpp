/*
 * Builds the selected-figure panel and wires each control to the session's figure and clipboard
 * commands. SetFigureControls runs on every EditFrameChanged and from SetPlaying: it enables the
 * controls from the selection and the playing state, and fills the scale box and opacity bar from
 * the first selected figure with FUpdating set, so filling them sends nothing back to the session.
 * Shift and Ctrl, read at click time, choose variants of several commands. The colour button's
 * checked state always shows ColorMarkerShown, not the click.
 */
#include "editor/panel/FigureControls.h"
#include "editor/dialogs/ColorForm.h"

#include "editor/panel/CommandButton.h"
#include "editor/panel/TrackBarLabel.h"
#include "model/app/Captions.h"

#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeUnit.h"
#include "session/EditSession.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

// "Opacity 50%" for a transparency of 128.
int OpacityPercent(int ATransparency) {
    // Integer division: transparency 128 gives 100 - 12800 / 255 = 100 - 50 = 50; 0 gives 100 and
    // 255 gives 0.
    return 100 - ATransparency * 100 / 255;
}
} // namespace

TFigureControls::TFigureControls(TEditSession& ASession, QWidget* AParent)
    : QGroupBox(AParent), FSession(ASession) {
    setObjectName(QStringLiteral("FigureControls"));
    BindToolTip(this, TPhraseType::MSelectedBox);
    auto* Grid = new QGridLayout(this);
    Grid->setContentsMargins(4, 4, 4, 4);
    Grid->setSpacing(2);
    DeleteFigureButton = CommandButton("\u2715", TPhraseType::MDeleteHint, this);
    CenterButton = CommandButton("\u25CE", TPhraseType::MCenterHint, this);
    FlipButton = CommandButton("\u21CB", TPhraseType::MFlipHint, this);
    ColorButton = CommandButton("\u25A0", TPhraseType::MColorHint, this);
    // Shown pressed while a figure wears a colour over its type's several colours.
    ColorButton->setCheckable(true);
    FrontButton = CommandButton("\u25B2", TPhraseType::MRaiseHint, this);
    BackButton = CommandButton("\u25BC", TPhraseType::MLowerHint, this);
    JoinButton = CommandButton("\u26AD", TPhraseType::MJoinHint, this);
    EditTypeButton = CommandButton("\u270E", TPhraseType::MEditHint, this);
    CopyFigureButton = CommandButton("\u2750", TPhraseType::MCopyHint, this);
    PasteFigureButton = CommandButton("\u21E9", TPhraseType::MPasteHint, this);
    // Checkable so SetFigureControls can show Join pressed.
    JoinButton->setCheckable(true);
    // Two columns of buttons; row 3 is left for the scale box, which spans both columns.
    Grid->addWidget(DeleteFigureButton, 0, 0);
    Grid->addWidget(CenterButton, 0, 1);
    Grid->addWidget(FlipButton, 1, 0);
    Grid->addWidget(ColorButton, 1, 1);
    Grid->addWidget(FrontButton, 2, 0);
    Grid->addWidget(BackButton, 2, 1);
    Grid->addWidget(JoinButton, 4, 0);
    Grid->addWidget(EditTypeButton, 4, 1);
    Grid->addWidget(CopyFigureButton, 5, 0);
    Grid->addWidget(PasteFigureButton, 5, 1);

    TransScrollBar = new TTrackBarLabel(Qt::Vertical, this);
    // The bar holds the raw transparency 0 to 255 while its label shows opacity percent; the
    // inverted appearance puts transparency 0, full opacity, at the top of the vertical bar.
    TransScrollBar->setRange(0, 255);
    TransScrollBar->Suffix = QStringLiteral("%");
    TransScrollBar->ValueToString = [](int AValue) { return QString::number(OpacityPercent(AValue)); };
    TransScrollBar->setInvertedAppearance(true);
    TransScrollBar->setFocusPolicy(Qt::NoFocus);
    BindToolTip(TransScrollBar, TPhraseType::MOpacityHint);
    // The bar spans rows 0 to 2 of a third column, with the percent label under it in row 3.
    Grid->addWidget(TransScrollBar, 0, 2, 3, 1, Qt::AlignHCenter);
    OpacityLabel = new QLabel(QStringLiteral("100%"), this);
    OpacityLabel->setAlignment(Qt::AlignCenter);
    Grid->addWidget(OpacityLabel, 3, 2);

    ScaleEdit = new QDoubleSpinBox(this);
    // The scale is a percentage from 0 to 100000 with one decimal; without keyboard tracking,
    // typing sends valueChanged only when editing finishes, not at each keystroke.
    ScaleEdit->setRange(0, 100000);
    ScaleEdit->setDecimals(1);
    ScaleEdit->setSuffix(QStringLiteral("%"));
    BindToolTip(ScaleEdit, TPhraseType::MScaleHint);
    ScaleEdit->setKeyboardTracking(false);
    // The panel filters the box's events for the wheel and Enter handling in eventFilter.
    ScaleEdit->installEventFilter(this);
    Grid->addWidget(ScaleEdit, 3, 0, 1, 2);

    connect(DeleteFigureButton, &QToolButton::clicked, this, [this] { FSession.Figures().DeleteSelected(); });
    connect(CenterButton, &QToolButton::clicked, this, [this] {
        // With Shift the window centres the selection in the view; otherwise the session centres
        // it with no point given.
        if (KeyState().IsShiftDown())
            emit CenterInViewRequested();
        else
            FSession.Figures().CenterSelected(std::nullopt);
    });
    connect(FlipButton, &QToolButton::clicked, this,
            [this] { FSession.Figures().FlipSelected(KeyState().IsCtrlDown()); });
    connect(ColorButton, &QToolButton::clicked, this, &TFigureControls::ColorButtonClick);
    connect(JoinButton, &QToolButton::clicked, this, [this] { FSession.Figures().ToggleJoin(); });
    connect(EditTypeButton, &QToolButton::clicked, this, &TFigureControls::EditTypeRequested);
    connect(CopyFigureButton, &QToolButton::clicked, this, [this] { FSession.Clipboard().CopyFigures(); });
    connect(PasteFigureButton, &QToolButton::clicked, this, [this] { FSession.Clipboard().PasteFigures(); });
    connect(FrontButton, &QToolButton::clicked, this,
            [this] { FSession.Figures().ChangeFigOrder(true, KeyState().IsCtrlDown()); });
    connect(BackButton, &QToolButton::clicked, this,
            [this] { FSession.Figures().ChangeFigOrder(false, KeyState().IsCtrlDown()); });
    // The box shows percent and the session takes a factor: 150 becomes 1.5. Values put in by
    // SetFigureControls are not sent back.
    connect(ScaleEdit, &QDoubleSpinBox::valueChanged, this, [this](double AValue) {
        if (!FUpdating)
            FSession.Figures().ScaleSelected(float(AValue / 100));
    });
    // Dragging the bar shows the change; letting go (or a click or key) makes it one step.
    connect(TransScrollBar, &QSlider::valueChanged, this, [this](int AValue) {
        OpacityLabel->setText(QStringLiteral("%1%").arg(OpacityPercent(AValue)));
        if (!FUpdating)
            FSession.Figures().SetSelectedTransparency(uint8_t(AValue), !TransScrollBar->isSliderDown());
    });
    // Release sends the final value as a finished step, since the drag's own changes went with
    // false.
    connect(TransScrollBar, &QSlider::sliderReleased, this, [this] {
        if (!FUpdating)
            FSession.Figures().SetSelectedTransparency(uint8_t(TransScrollBar->value()), true);
    });
    // The colour dialog opens at the colour it is given.
    AskColor = [this](QColor AStart) { return ChooseColour(this, AStart); };
    connect(&FSession, &TEditSession::EditFrameChanged, this, &TFigureControls::SetFigureControls);
    // Called once so the panel starts from the current selection.
    SetFigureControls();
}

bool TFigureControls::ColorMarkerShown() const {
    const TFigures& Frame = FSession.EditFrame();
    return std::any_of(Frame.EditSelected.begin(), Frame.EditSelected.end(), [&Frame](uint16_t AFig) {
        const TFigure& Figure = Frame.Figures[AFig];
        // A nonzero top byte marks a figure wearing its own colour; it counts only when its type
        // is not single-coloured.
        return (Figure.Color() >> 24) && !Figure.Type().IsSingleColor;
    });
}

// Pictures keep their own colours: there is nothing to colour.
static bool OnlyImages(const TFigures& AFrame) {
    // True for an empty selection too, as all_of over nothing is true; a figure counts only when
    // every one of its segments is an image.
    return std::all_of(AFrame.EditSelected.begin(), AFrame.EditSelected.end(), [&AFrame](uint16_t AFig) {
        const auto& Segments = AFrame.Figures[AFig].Type().Segments;
        return std::all_of(Segments.begin(), Segments.end(),
                           [](const TSegment& ASeg) { return ASeg.Kind == TSegmentKind::image; });
    });
}

void TFigureControls::ColorButtonClick() {
    // The button shows the marker, not the click, whatever comes of it.
    const auto ShowMarker = qScopeGuard([this] { ColorButton->setChecked(ColorMarkerShown()); });
    const TFigures& Frame = FSession.EditFrame();
    if (Frame.NumSelected() == 0)
        return;
    // With the marker shown, the click resets the figures' own colours instead of asking.
    if (ColorMarkerShown()) {
        FSession.Figures().SetSelectedColor(std::nullopt);
        return;
    }
    const TFigure& First = Frame.Figures[Frame.EditSelected.front()];
    // The dialog starts from the first selected figure's colour, its alpha the inverse of the
    // transparency: transparency 55 gives alpha 200.
    QColor Start = QColor::fromRgb(ColorToAlphaColor(First.Color()));
    Start.setAlpha(255 - First.Transparency());
    const std::optional<QColor> Chosen = AskColor(Start);
    // A cancelled dialog changes nothing.
    if (!Chosen)
        return;
    // The choice goes back with alpha dropped and red and blue swapped into the 0x00BBGGRR layout,
    // and its alpha inverted into a transparency: alpha 200 gives 55.
    FSession.Figures().SetSelectedColor(TSessionFigures::TFigureColor{
        TColor(SwapRedBlue(Chosen->rgb() & 0xFFFFFF)), uint8_t(255 - Chosen->alpha())});
}

void TFigureControls::SetCanPaste(bool ACanPaste) {
    FCanPaste = ACanPaste;
    // Paste stays off during playback whatever the clipboard holds.
    PasteFigureButton->setEnabled(!FPlaying && FCanPaste);
}

void TFigureControls::SetPlaying(bool APlaying) {
    FPlaying = APlaying;
    SetFigureControls();
}

void TFigureControls::SetFigureControls() {
    const TFigures& Frame = FSession.EditFrame();
    // Every control in the list needs a selection and no playback; Paste and Join follow the
    // clipboard and the session's join state instead.
    const bool Enabled = !FPlaying && Frame.NumSelected() > 0;
    for (QWidget* Control : std::initializer_list<QWidget*>{DeleteFigureButton, EditTypeButton, CenterButton,
                                                            FlipButton, ColorButton, FrontButton, BackButton,
                                                            ScaleEdit, TransScrollBar, CopyFigureButton})
        Control->setEnabled(Enabled);
    PasteFigureButton->setEnabled(!FPlaying && FCanPaste);
    JoinButton->setEnabled(!FPlaying && FSession.Figures().CanJoin());
    JoinButton->setChecked(FSession.Figures().JoinShown());
    // With nothing selected, the scale, opacity and colour icon keep their last values, only
    // disabled.
    if (Frame.NumSelected() == 0)
        return;
    const TFigure& First = Frame.Figures[Frame.EditSelected.front()];
    // The first selected figure stands for the whole selection; a scale of 1.5 shows as 150.
    FUpdating = true;
    ScaleEdit->setValue(double(First.Scale()) * 100);
    TransScrollBar->setValue(First.Transparency());
    FUpdating = false;
    // Set after the loop enabled it with the others, to switch it off when only pictures are
    // selected.
    ColorButton->setEnabled(Enabled && !OnlyImages(Frame));
    ColorButton->setChecked(ColorMarkerShown());
    // One figure of one colour shows it on the button: its own, or its type's.
    if (Frame.NumSelected() == 1 && ((First.Color() >> 24) || First.Type().IsSingleColor))
        ColorButton->setIcon(ColorSwatch(First.Color() >> 24 ? First.Color() : First.Type().SingleColor, 16,
                                         QRectF(1.5, 1.5, 13, 13)));
    else
        ColorButton->setIcon(QIcon());
}

// Enter in the scale box sets the scale, and offers it to the other selected
// frames; the wheel over it steps by 1, or by 0.1 with Shift.
bool TFigureControls::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The wheel is always swallowed, even when the box is off or the delta is zero, so the box's
    // own stepping never runs.
    if (AWatched == ScaleEdit && AEvent->type() == QEvent::Wheel) {
        const auto* Wheel = static_cast<QWheelEvent*>(AEvent);
        // Some desktops turn the wheel with Shift into a sideways one.
        const int Delta = Wheel->angleDelta().y() != 0 ? Wheel->angleDelta().y() : Wheel->angleDelta().x();
        if (Delta != 0 && ScaleEdit->isEnabled()) {
            // One notch moves 100.0 to 101.0 or 99.0, or with Shift to 100.1 or 99.9; setValue
            // then scales the selection through valueChanged.
            const double Step = Wheel->modifiers() & Qt::ShiftModifier ? 0.1 : 1;
            ScaleEdit->setValue(ScaleEdit->value() + (Delta > 0 ? Step : -Step));
        }
        return true;
    }
    if (AWatched == ScaleEdit && AEvent->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(AEvent)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            // interpretText takes in the typed text first, so the scale offered to the other
            // frames is the one just typed.
            ScaleEdit->interpretText();
            FSession.Figures().ScaleSelectedFrames();
        }
    }
    // Everything but the wheel goes on through the base class's filter, the Enter key too.
    return QGroupBox::eventFilter(AWatched, AEvent);
}

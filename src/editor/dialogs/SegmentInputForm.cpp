/*
 * Provides a small dialog for typing exact values for a segment, a figure's position or the
 * camera, together with TValueBox, the spin box each row uses. Initialise picks the mode from
 * IsCam and ASeg, relabels and ranges the four boxes, records the starting values and lays out the
 * rows. After that, each box change updates the matching FNew value and its Changed flag, then
 * hands all four new values to the callback. accept folds the flags into FValuesChanged and
 * FThicknessChangedOnly. Copy and paste carry the visible boxes' values, top to bottom, through
 * the clipboard as text joined by colons.
 */
#include "editor/dialogs/SegmentInputForm.h"

#include "animation/FiguresUnit.h"
#include "model/app/Captions.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeUnit.h"
#include "session/SegmentInputLogic.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int RowSpacing = 40;
constexpr int Margin = 10;
constexpr int LabelWidth = 110;
constexpr int BoxWidth = 110;
constexpr int RowHeight = 28;
constexpr double Largest = 10000;
} // namespace

TValueBox::TValueBox(QWidget* AParent) : QDoubleSpinBox(AParent) {
    // With the C locale, the box's own number handling ignores the user's locale.
    setLocale(QLocale::c());
    setDecimals(4);
}

void TValueBox::stepBy(int ASteps) {
    // Shift steps by a tenth of WheelStep: 1 becomes 0.1. A box with no decimals, such as the
    // Z-order box, keeps the whole step.
    const double Step = FFineStep && decimals() > 0 ? WheelStep / 10 : WheelStep;
    // setValue clamps whatever SteppedValue returns into the box's range.
    setValue(SteppedValue(value(), Step * ASteps, Wraps));
}

QString TValueBox::textFromValue(double AValue) const {
    return FormatValue(AValue, decimals());
}

double TValueBox::valueFromText(const QString& AText) const {
    // Text that does not parse leaves the current value in place rather than turning it into zero.
    return ParseValue(AText).value_or(value());
}

QAbstractSpinBox::StepEnabled TValueBox::stepEnabled() const {
    // A wrapping box allows both directions even at an end of its range, so 180 can still step up.
    if (Wraps)
        return StepUpEnabled | StepDownEnabled;
    return QDoubleSpinBox::stepEnabled();
}

void TValueBox::keyPressEvent(QKeyEvent* AEvent) {
    // The flag is set only while the base class handles the event, which is where stepBy gets
    // called.
    FFineStep = AEvent->modifiers() & Qt::ShiftModifier;
    QDoubleSpinBox::keyPressEvent(AEvent);
    FFineStep = false;
}

void TValueBox::wheelEvent(QWheelEvent* AEvent) {
    FFineStep = AEvent->modifiers() & Qt::ShiftModifier;
    QDoubleSpinBox::wheelEvent(AEvent);
    FFineStep = false;
}

TSegmentInputForm::TSegmentInputForm(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("SegmentInputForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Each row's box is filtered by this dialog, so plain C and V pressed in it reach ValueKey,
    // and each value change calls BoxChanged with that box.
    const auto Row = [this](TValueBox*& ABox, QLabel*& ALabel) {
        ALabel = new QLabel(this);
        ABox = new TValueBox(this);
        ABox->installEventFilter(this);
        connect(ABox, &QDoubleSpinBox::valueChanged, this, [this, ABox] { BoxChanged(ABox); });
    };
    Row(AngleBox, AngleLabel);
    Row(BendBox, BendLabel);
    Row(LengthBox, LengthLabel);
    Row(ThicknessBox, ThicknessLabel);
    AngleBox->Wraps = true;
    AngleBox->setRange(-180, 180);
    OKButton = new QPushButton(this);
    BindText(OKButton, TPhraseType::OKBitCap);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TSegmentInputForm::accept);

    auto* Menu = new QMenu(this);
    CopyAction = Menu->addAction(QString());
    BindText(CopyAction, TPhraseType::SCopyValuesCap, QStringLiteral("\tC"));
    PasteAction = Menu->addAction(QString());
    BindText(PasteAction, TPhraseType::SPasteValuesCap, QStringLiteral("\tV"));
    QAction* Separator = Menu->addSeparator();
    RelativeAngleAction = Menu->addAction(QString());
    BindText(RelativeAngleAction, TPhraseType::SRelAngleCap);
    RelativeAngleAction->setCheckable(true);
    RelativeAngleAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // The separator goes with the item it stands above.
    connect(RelativeAngleAction, &QAction::visibleChanged, Separator,
            [this, Separator] { Separator->setVisible(RelativeAngleAction->isVisible()); });
    // Ctrl+R works with the menu closed too.
    addAction(RelativeAngleAction);
    connect(CopyAction, &QAction::triggered, this, &TSegmentInputForm::CopyValues);
    connect(PasteAction, &QAction::triggered, this, &TSegmentInputForm::PasteValues);
    connect(RelativeAngleAction, &QAction::toggled, this, &TSegmentInputForm::RelativeAngleToggled);
    MenuButton = new QToolButton(this);
    MenuButton->setText(QStringLiteral("\u2630"));
    MenuButton->setMenu(Menu);
    MenuButton->setPopupMode(QToolButton::InstantPopup);
    // The menu button never takes focus, so opening the menu leaves focus where it was.
    MenuButton->setFocusPolicy(Qt::NoFocus);

    // Focus that leaves the boxes and OK comes back to OK, once the change is over.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) {
        // Only focus moves inside this dialog while it is shown are handled.
        if (!isVisible() || !ANow || ANow->window() != this)
            return;
        // Focus on a box's inner line edit, whose parent is the box, counts as focus on the box.
        const bool Ours = ANow == OKButton || dynamic_cast<TValueBox*>(ANow) ||
                          (ANow->parentWidget() && dynamic_cast<TValueBox*>(ANow->parentWidget()));
        if (!Ours)
            QTimer::singleShot(0, OKButton, [this] { OKButton->setFocus(); });
    });
}

void TSegmentInputForm::Initialise(TFigures& AFigures, uint16_t AFig, int16_t ASeg, bool ShowThickness,
                                   TSegmentInputUpdate ACallBack, bool IsCam) {
    // Blocks BoxChanged so the setValue calls below neither mark anything changed nor call a
    // callback.
    FIgnoreChanges = true;
    FIsCam = IsCam;
    // There are three modes: camera, figure position when ASeg is negative, and segment.
    FIsSeg = !IsCam && ASeg >= 0;
    FigInitialised = AFig;
    SegInitialised = ASeg;
    FAngleAtAnchor = 0;
    const QString X = QStringLiteral("X");
    const QString Y = QStringLiteral("Y");
    AngleBox->setToolTip(QString());
    BendBox->setToolTip(QString());
    // Every box is reset from its last use before the mode sets its own ranges and steps.
    for (TValueBox* Box : {AngleBox, BendBox, LengthBox, ThicknessBox}) {
        Box->setEnabled(true);
        Box->setDecimals(4);
        Box->WheelStep = 1;
    }
    LengthBox->setRange(-Largest, Largest);
    ThicknessBox->setRange(-Largest, Largest);
    // The relative-angle item, and with it its separator, is offered only for segments.
    RelativeAngleAction->setVisible(FIsSeg);
    bool ThicknessShown = true;
    if (FIsCam) {
        const TCamera& Camera = AFigures.Camera;
        setWindowTitle(Phrase(TPhraseType::MInputCamera));
        AngleLabel->setText(Phrase(TPhraseType::BSegAngle));
        // In camera mode the bend row holds the scale, and the length and thickness rows hold the
        // position X and Y.
        FInitAngle = WrapAngle(Camera.Angle);
        AngleBox->setValue(AngleToDegrees(FInitAngle));
        BendLabel->setText(Phrase(TPhraseType::MUndoScale));
        BendBox->setRange(0.001, 16);
        BendBox->WheelStep = 0.01;
        FInitBend = Camera.Scale;
        BendBox->setValue(FInitBend);
        FInitLength = Camera.Pos.X;
        FInitThickness = Camera.Pos.Y;
    } else if (!FIsSeg) {
        const TFigure& Figure = AFigures.Figures.at(AFig);
        setWindowTitle(Phrase(TPhraseType::MInputPos));
        FInitAngle = 0;
        BendLabel->setText(Phrase(TPhraseType::BZOrder));
        BendBox->setDecimals(0);
        // In figure-position mode the bend row shows the draw order counted from one: DrawOrderIdx
        // 0 shows as 1. The position shown is that of the first vertex.
        const auto [Lowest, Highest] = ZOrderRange(AFigures, AFig);
        BendBox->setRange(Lowest, Highest);
        FInitBend = Figure.DrawOrderIdx + 1;
        BendBox->setValue(FInitBend);
        FInitLength = Figure.FigVertices.at(0).Point.X;
        FInitThickness = Figure.FigVertices.at(0).Point.Y;
    } else {
        const TFigure& Figure = AFigures.Figures.at(AFig);
        const TSegment& S = Figure.Type().Segments.at(ASeg);
        const TFigSegment& F = Figure.FigSegments.at(ASeg);
        setWindowTitle(Phrase(TPhraseType::MInputSegment));
        // The anchor angle is kept so the angle can be shown, and read back, relative to it.
        FAngleAtAnchor = AFigures.GetAngleAtAnchor(AFig, uint16_t(ASeg));
        ShowAngleLabel();
        AngleBox->setToolTip(QStringLiteral("-180 to 180"));
        FInitAngle = WrapAngle(F.Angle);
        // In relative mode the anchor is subtracted before display: a segment at 90° on an anchor
        // at 30° shows 60.
        AngleBox->setValue(
            AngleToDegrees(RelativeAngleAction->isChecked() ? FInitAngle - FAngleAtAnchor : FInitAngle));
        BendLabel->setText(Phrase(TPhraseType::BSegBend));
        BendBox->setToolTip(QStringLiteral("-360 to 360"));
        BendBox->setRange(-360, 360);
        FInitBend = F.Bend;
        // Bend is converted from radians for display: 0.5 shows as about 28.6478.
        BendBox->setValue(F.Bend * 180 / Pi);
        // Bend is editable only for the two line kinds, and thickness for every kind except image
        // and text.
        BendBox->setEnabled(S.Kind == TSegmentKind::line || S.Kind == TSegmentKind::squareLine);
        LengthBox->setRange(0.1, Largest);
        ThicknessBox->setRange(0, Largest);
        FInitLength = F.Length;
        FInitThickness = S.Thickness;
        ThicknessBox->setEnabled(S.Kind != TSegmentKind::image && S.Kind != TSegmentKind::text);
        // Only segment mode lets the caller hide the thickness row.
        ThicknessShown = ShowThickness;
    }
    if (FIsSeg) {
        LengthLabel->setText(Phrase(TPhraseType::BSegLength));
        ThicknessLabel->setText(Phrase(TPhraseType::BSegThickness));
    } else {
        LengthLabel->setText(X);
        ThicknessLabel->setText(Y);
    }
    LengthBox->setValue(FInitLength);
    ThicknessBox->setValue(FInitThickness);
    // The position mode has no angle row and uses position order, which puts X, Y and then Z order
    // from the top.
    const bool AngleShown = FIsCam || FIsSeg;
    AngleBox->setVisible(AngleShown);
    AngleLabel->setVisible(AngleShown);
    ThicknessBox->setVisible(ThicknessShown);
    ThicknessLabel->setVisible(ThicknessShown);
    LayOut(AngleShown, !AngleShown);
    (AngleShown ? AngleBox : LengthBox)->setFocus();

    // The new values start equal to the initial ones, so a callback after a single edit still
    // carries the other three starting values.
    FNewAngle = FInitAngle;
    FNewBend = FInitBend;
    FNewLength = FInitLength;
    FNewThickness = FInitThickness;
    AngleChanged = BendChanged = LengthChanged = ThicknessChanged = false;
    FValuesChanged = FThicknessChangedOnly = false;
    // Records whether Caps Lock was held when the dialog opened, for keyReleaseEvent.
    FCapsDown = KeyState().IsCapsLockDown();
    // The callback is stored only at the end of setup.
    FUpdateMethod = std::move(ACallBack);
    FIgnoreChanges = false;
}

std::vector<TValueBox*> TSegmentInputForm::VisibleBoxes() const {
    std::vector<TValueBox*> Boxes;
    // isHidden reflects an explicit hide even while the dialog itself is not shown, which
    // isVisible would not.
    for (TValueBox* Box : {AngleBox, BendBox, LengthBox, ThicknessBox})
        if (!Box->isHidden())
            Boxes.push_back(Box);
    // Sorting by y gives on-screen order: angle, bend, length, thickness for camera and segment;
    // X, Y, Z order for a position.
    std::sort(Boxes.begin(), Boxes.end(), [](TValueBox* A, TValueBox* B) { return A->y() < B->y(); });
    return Boxes;
}

void TSegmentInputForm::LayOut(bool AAngleShown, bool APositionOrder) {
    std::vector<std::pair<QLabel*, TValueBox*>> Rows;
    if (AAngleShown)
        Rows.push_back({AngleLabel, AngleBox});
    if (!APositionOrder)
        Rows.push_back({BendLabel, BendBox});
    Rows.push_back({LengthLabel, LengthBox});
    if (!ThicknessBox->isHidden())
        Rows.push_back({ThicknessLabel, ThicknessBox});
    if (APositionOrder)
        Rows.push_back({BendLabel, BendBox});
    // Rows start 10, 50, 90 and 130 down. With four rows, OK sits at 170, and the dialog is 240
    // wide and 208 high.
    int Top = Margin;
    for (const auto& [Label, Box] : Rows) {
        Label->setGeometry(Margin, Top, LabelWidth, RowHeight);
        Box->setGeometry(Margin + LabelWidth, Top, BoxWidth, RowHeight);
        Top += RowSpacing;
    }
    // OK is 10 narrower than the label column, leaving a gap before the square menu button.
    OKButton->setGeometry(Margin, Top, LabelWidth - 10, RowHeight);
    MenuButton->setGeometry(Margin + LabelWidth, Top, RowHeight, RowHeight);
    setFixedSize(Margin + LabelWidth + BoxWidth + Margin, Top + RowHeight + Margin);
}

void TSegmentInputForm::ShowAngleLabel() {
    AngleLabel->setText(Phrase(TPhraseType::BSegAngle) +
                        (FIsSeg && RelativeAngleAction->isChecked() ? QStringLiteral(" (Rel)") : QString()));
}

void TSegmentInputForm::BoxChanged(TValueBox* ABox) {
    if (FIgnoreChanges)
        return;
    if (ABox == AngleBox) {
        // The anchor is added back in relative mode, so FNewAngle is always the absolute angle.
        const double Anchor = FIsSeg && RelativeAngleAction->isChecked() ? FAngleAtAnchor : 0;
        FNewAngle = WrapAngle(DegreesToAngle(AngleBox->value()) + Anchor);
        AngleChanged = !SameDouble(FNewAngle, FInitAngle);
    } else if (ABox == BendBox) {
        // Only a segment's bend is in degrees; the camera scale and the Z order are taken as they
        // are.
        FNewBend = FIsSeg ? DegreesToAngle(BendBox->value()) : BendBox->value();
        BendChanged = !SameDouble(FNewBend, FInitBend);
    } else if (ABox == LengthBox) {
        // Length and thickness are single precision, so they are compared with SameSingle.
        FNewLength = float(LengthBox->value());
        LengthChanged = !SameSingle(FNewLength, FInitLength);
    } else {
        FNewThickness = float(ThicknessBox->value());
        ThicknessChanged = !SameSingle(FNewThickness, FInitThickness);
    }
    SendUpdate();
}

void TSegmentInputForm::SendUpdate() {
    // Without a callback, changes are only recorded.
    if (FUpdateMethod)
        FUpdateMethod(FNewThickness, FNewLength, FNewBend, FNewAngle);
}

void TSegmentInputForm::RelativeAngleToggled(bool AOn) {
    // The label follows the checkbox in every mode, but the value is shown again only for a
    // segment.
    ShowAngleLabel();
    if (!FIsSeg)
        return;
    // The angle itself is unchanged, so showing it the other way must not go through BoxChanged
    // and send an update.
    FIgnoreChanges = true;
    AngleBox->setValue(AngleToDegrees(AOn ? FNewAngle - FAngleAtAnchor : FNewAngle));
    FIgnoreChanges = false;
}

void TSegmentInputForm::CopyValues() {
    QStringList Texts;
    for (const TValueBox* Box : VisibleBoxes())
        Texts << Box->cleanText();
    const QString Joined = Texts.join(':');
    // Text of one character or less, such as ":" from two empty boxes, is not put on the
    // clipboard.
    if (Joined.size() > 1)
        QGuiApplication::clipboard()->setText(Joined);
}

void TSegmentInputForm::PasteValues() {
    const std::vector<double> Values = PastedValues(QGuiApplication::clipboard()->text());
    const std::vector<TValueBox*> Boxes = VisibleBoxes();
    // A disabled box keeps its value but still takes its place in the list, so
    // that values copied from another dialog land in the same rows.
    for (std::size_t I = 0; I < std::min(Values.size(), Boxes.size()); ++I)
        if (Boxes[I]->isEnabled())
            Boxes[I]->setValue(Values[I]);
}

void TSegmentInputForm::accept() {
    // The summary flags are set only here; a rejected dialog keeps the false values Initialise
    // gave them.
    FValuesChanged = AngleChanged || BendChanged || LengthChanged || ThicknessChanged;
    FThicknessChangedOnly = ThicknessChanged && !AngleChanged && !BendChanged && !LengthChanged;
    QDialog::accept();
}

bool TSegmentInputForm::ValueKey(QKeyEvent* AEvent) {
    // Only plain C and V are taken; with any modifier the key goes on to its usual handling.
    if (AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (AEvent->key() == Qt::Key_C) {
        CopyValues();
        return true;
    }
    if (AEvent->key() == Qt::Key_V) {
        PasteValues();
        return true;
    }
    return false;
}

bool TSegmentInputForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Key presses in a box are seen here before the box's editor receives them.
    if (AEvent->type() == QEvent::KeyPress && ValueKey(static_cast<QKeyEvent*>(AEvent)))
        return true;
    return QDialog::eventFilter(AWatched, AEvent);
}

void TSegmentInputForm::keyPressEvent(QKeyEvent* AEvent) {
    // Covers the keys pressed while OK has the focus.
    if (!ValueKey(AEvent))
        QDialog::keyPressEvent(AEvent);
}

void TSegmentInputForm::keyReleaseEvent(QKeyEvent* AEvent) {
    // Caps Lock held as a modifier when the dialog opened: its release here
    // must not leave the lock toggled.
    if (AEvent->key() == Qt::Key_CapsLock && FCapsDown && !AEvent->isAutoRepeat()) {
        // The flag is cleared first, so only the first release is acted on.
        FCapsDown = false;
        KeyState().PressCapsLock();
    }
    QDialog::keyReleaseEvent(AEvent);
}

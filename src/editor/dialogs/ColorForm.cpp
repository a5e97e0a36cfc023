/*
 * Builds the program's colour dialog: TSwatches draws a grid of colours for the basic and custom
 * swatches, TColorField shows a hue and saturation image with a luminance bar and turns mouse
 * positions into HSL, and TColorForm keeps a TColorChoice that all controls read and write. Every
 * change goes into FChoice first and ShowColor then rewrites every control with FUpdating set, so
 * the controls' own change signals do not feed back. Custom colours are loaded from Settings on
 * each Ask and saved after each store or add. ChooseColour reuses one form per top-level window.
 */
#include "editor/dialogs/ColorForm.h"

#include "editor/dialogs/PickerForm.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int SwatchWidth = 21;
constexpr int SwatchHeight = 19;
constexpr int SwatchPitchX = 27;
constexpr int SwatchPitchY = 23;
constexpr int FieldSize = 200;

} // namespace

TSwatches::TSwatches(int ACount, QWidget* AParent) : QWidget(AParent), FCount(ACount) {
    // Height counts rows of eight: 48 swatches give 6 rows of 23 pixels, 16 give 2.
    setFixedSize(8 * SwatchPitchX, (ACount / 8) * SwatchPitchY);
}

QRect TSwatches::SwatchRect(int AIndex) const {
    // Index 9 is column 1, row 1: x = 27 + 2 = 29, y = 23 + 2 = 25; the 2-pixel inset leaves room
    // for the mark drawn 2 pixels outside.
    return {(AIndex % 8) * SwatchPitchX + 2, (AIndex / 8) * SwatchPitchY + 2, SwatchWidth, SwatchHeight};
}

int TSwatches::SwatchAt(QPoint APoint) const {
    // A point in the gaps between swatches belongs to none and gives -1.
    for (int I = 0; I < FCount; ++I)
        if (SwatchRect(I).contains(APoint))
            return I;
    return -1;
}

void TSwatches::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    for (int I = 0; I < FCount; ++I) {
        Painter.setPen(QColor(0x80, 0x80, 0x80));
        Painter.setBrush(QColor::fromRgba(ColorAt(I)));
        Painter.drawRect(SwatchRect(I));
    }
    // The mark is a frame 2 pixels larger on each side, in the palette's text colour.
    if (Marked >= 0) {
        Painter.setPen(QPen(palette().text().color(), 1));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(SwatchRect(Marked).adjusted(-2, -2, 2, 2));
    }
}

void TSwatches::mouseReleaseEvent(QMouseEvent* AEvent) {
    const int Index = SwatchAt(AEvent->position().toPoint());
    // Fires on release for any button; the form's handlers decide what each button does.
    if (Index >= 0 && Clicked)
        Clicked(Index, AEvent->button());
}

bool TSwatches::event(QEvent* AEvent) {
    if (AEvent->type() == QEvent::ToolTip) {
        const int Index = SwatchAt(static_cast<QHelpEvent*>(AEvent)->pos());
        // Reset on every tooltip event so it names the swatch under the pointer, and is empty over
        // a gap.
        setToolTip(
            Index < 0
                ? QString()
                : QStringLiteral("#%1").arg(ColorAt(Index) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
    }
    return QWidget::event(AEvent);
}

// Hue across and saturation down, at the colour's own luminance, with a bar of
// luminance beside it.
class TColorField : public QWidget {
public:
    explicit TColorField(TColorForm& AForm) : QWidget(&AForm), FForm(AForm) {
        setFixedSize(FieldSize + 24, FieldSize);
        // The hue and saturation image is drawn once at luminance 0.5; only the bar and the
        // markers follow the colour.
        FField = QImage(FieldSize, FieldSize, QImage::Format_RGB32);
        for (int Y = 0; Y < FieldSize; ++Y)
            for (int X = 0; X < FieldSize; ++X)
                FField.setPixel(X, Y,
                                QColor::fromHslF(float(X) / FieldSize, 1 - float(Y) / FieldSize, 0.5f).rgb());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        Painter.drawImage(0, 0, FField);
        const auto [H, S, L] = FForm.Choice().Hsl();
        // The bar runs from luminance 1 at the top towards 0 at the bottom, at the current hue and
        // saturation; hue is capped below 1 as SetHsl does.
        for (int Y = 0; Y < FieldSize; ++Y)
            Painter.fillRect(
                FieldSize + 8, Y, 16, 1,
                QColor::fromHslF(std::min(H / 255.0f, 0.9999f), S / 255.0f, 1 - float(Y) / FieldSize));
        Painter.setPen(Qt::black);
        Painter.setBrush(Qt::NoBrush);
        // Hue across and saturation inverted down: H 128, S 255 gives x = 100, y = 0.
        const QPoint At(H * FieldSize / 255, (255 - S) * FieldSize / 255);
        Painter.drawEllipse(At, 4, 4);
        // Scaled by FieldSize - 1 as Take does, so L 255 sits at y 0 and L 0 at y 199.
        const int LumY = (255 - L) * (FieldSize - 1) / 255;
        Painter.drawRect(FieldSize + 6, LumY - 2, 19, 4);
    }
    void mousePressEvent(QMouseEvent* AEvent) override { Take(AEvent->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* AEvent) override { Take(AEvent->position().toPoint()); }

private:
    void Take(QPoint APoint) {
        auto [H, S, L] = FForm.Choice().Hsl();
        const int Y = std::clamp(APoint.y(), 0, FieldSize - 1);
        // Left of the gap before the bar (x below 204) sets hue and saturation; anything to the
        // right sets luminance only.
        if (APoint.x() < FieldSize + 4) {
            // x 100 gives H = 100 * 255 / 200 = 127; y 0 gives S 255.
            H = std::clamp(APoint.x(), 0, FieldSize - 1) * 255 / FieldSize;
            S = 255 - Y * 255 / (FieldSize - 1);
            // A grey has no hue to show: the field takes it from the middle luminance.
            if (L == 0 || L == 255)
                L = 128;
        } else {
            L = 255 - Y * 255 / (FieldSize - 1);
        }
        // SetHsl keeps the alpha; SetColor then refreshes every control, the field included.
        FForm.Choice().SetHsl(H, S, L);
        FForm.SetColor(FForm.Choice().Color);
    }

    TColorForm& FForm;
    QImage FField;
};

TColorForm::TColorForm(QWidget* AParent) : QDialog(AParent) {
    Captions().Bind(this, "windowTitle", TPhraseType::CFormCap);
    // Captures the parent's screen when there is a parent, else the dialog's.
    Capture = [this] { return CaptureScreen(parentWidget() ? parentWidget() : this); };
    BuildSwatches();
    BuildValueBoxes();
    ConnectValueBoxes();
    LayOut();
    ShowColor();
}

// The basic colours and the custom ones: a click picks one, a right click
// stores the colour in a custom slot.
void TColorForm::BuildSwatches() {
    BasicSwatches = new TSwatches(48, this);
    BasicSwatches->ColorAt = [](int AIndex) { return TColorChoice::Basic[std::size_t(AIndex)]; };
    BasicSwatches->Clicked = [this](int AIndex, Qt::MouseButton AButton) {
        // Only a left click picks a basic colour; right clicks do nothing here.
        if (AButton != Qt::LeftButton)
            return;
        FChoice.PickBasic(AIndex);
        BasicSwatches->Marked = AIndex;
        CustomSwatches->Marked = -1;
        SetColor(FChoice.Color);
    };
    CustomSwatches = new TSwatches(TColorChoice::CustomCount, this);
    CustomSwatches->ColorAt = [this](int AIndex) { return FChoice.Custom[std::size_t(AIndex)]; };
    CustomSwatches->Clicked = [this](int AIndex, Qt::MouseButton AButton) {
        // A right click stores the current colour in that custom slot and saves all slots to
        // Settings.
        if (AButton == Qt::RightButton) {
            FChoice.StoreCustom(AIndex);
            SaveCustom();
        } else if (AButton == Qt::LeftButton) {
            FChoice.PickCustom(AIndex);
            CustomSwatches->Marked = AIndex;
            BasicSwatches->Marked = -1;
            SetColor(FChoice.Color);
        }
        // Repainted for both cases, for a new mark or a stored colour.
        CustomSwatches->update();
    };
}

void TColorForm::BuildValueBoxes() {
    FField = new TColorField(*this);
    FColorBox = new QWidget(this);
    FColorBox->setFixedSize(60, 40);
    FColorBox->setAutoFillBackground(true);

    const auto Box = [this] {
        auto* Spin = new QSpinBox(this);
        Spin->setRange(0, 255);
        return Spin;
    };
    HueBox = Box();
    SatBox = Box();
    LumBox = Box();
    RedBox = Box();
    GreenBox = Box();
    BlueBox = Box();
    OpacityBox = Box();
    HexEdit = new QLineEdit(this);
    // Six characters, the length SetHex accepts.
    HexEdit->setMaxLength(6);
    HexEdit->setText(QStringLiteral("000000"));
    AddCustomButton = new QPushButton(this);
    BindText(AddCustomButton, TPhraseType::CAddCustomCap);
    BindToolTip(AddCustomButton, TPhraseType::CAddCustomHint);
    PickerButton = new QToolButton(this);
    PickerButton->setText(QStringLiteral("\u2295"));
    BindToolTip(PickerButton, TPhraseType::CPickColorHint);
}

void TColorForm::ConnectValueBoxes() {
    for (QSpinBox* Spin : {HueBox, SatBox, LumBox})
        connect(Spin, &QSpinBox::valueChanged, this, [this] {
            // True while ShowColor writes the boxes, so these signals do not recompute the colour
            // from half-updated values.
            if (FUpdating)
                return;
            FChoice.SetHsl(HueBox->value(), SatBox->value(), LumBox->value());
            // ShowColor(true) keeps the HSL boxes as typed instead of values recomputed from the
            // RGB result.
            ShowColor(true);
        });
    for (QSpinBox* Spin : {RedBox, GreenBox, BlueBox, OpacityBox})
        connect(Spin, &QSpinBox::valueChanged, this, [this] {
            if (FUpdating)
                return;
            // Red, green, blue and opacity make the whole colour; a disabled opacity box still
            // holds the value ShowColor put there.
            SetColor((TAlphaColor(OpacityBox->value()) << 24) | (TAlphaColor(RedBox->value()) << 16) |
                     (TAlphaColor(GreenBox->value()) << 8) | TAlphaColor(BlueBox->value()));
        });
    connect(HexEdit, &QLineEdit::editingFinished, this, [this] {
        // Rejected text stays in the edit until ShowColor next rewrites it.
        if (!FUpdating && FChoice.SetHex(HexEdit->text()))
            ShowColor();
    });
    connect(AddCustomButton, &QPushButton::clicked, this, [this] {
        // The mark moves to the swatch the colour went to.
        CustomSwatches->Marked = FChoice.AddToCustom();
        SaveCustom();
        CustomSwatches->update();
    });
    connect(PickerButton, &QToolButton::clicked, this, &TColorForm::PickFromScreen);
}

void TColorForm::LayOut() {
    const auto Caption = [this](TPhraseType APhrase) {
        auto* Label = new QLabel(this);
        BindText(Label, APhrase);
        return Label;
    };
    auto* Values = new QGridLayout;
    const std::pair<TPhraseType, QWidget*> Rows[] = {
        {TPhraseType::CHueCap, HueBox},        {TPhraseType::CSatCap, SatBox},
        {TPhraseType::CLumCap, LumBox},        {TPhraseType::CRedCap, RedBox},
        {TPhraseType::CGreenCap, GreenBox},    {TPhraseType::CBlueCap, BlueBox},
        {TPhraseType::COpacityCap, OpacityBox}};
    int Row = 0;
    for (const auto& [Phrase, Widget] : Rows) {
        // Seven rows fill two column pairs of four: rows 0..3 in columns 0 and 1, 4..6 in columns
        // 2 and 3, leaving row 3 of the second pair for Hex.
        Values->addWidget(Caption(Phrase), Row % 4, (Row / 4) * 2);
        Values->addWidget(Widget, Row % 4, (Row / 4) * 2 + 1);
        ++Row;
    }
    Values->addWidget(new QLabel(QStringLiteral("Hex:"), this), 3, 2);
    Values->addWidget(HexEdit, 3, 3);

    auto* Left = new QVBoxLayout;
    Left->addWidget(Caption(TPhraseType::CBasicColors));
    Left->addWidget(BasicSwatches);
    Left->addWidget(Caption(TPhraseType::CCustomColors));
    Left->addWidget(CustomSwatches);
    Left->addWidget(AddCustomButton);
    Left->addStretch(1);
    auto* ColourRow = new QHBoxLayout;
    ColourRow->addWidget(FColorBox);
    ColourRow->addWidget(PickerButton);
    ColourRow->addStretch(1);
    auto* Right = new QVBoxLayout;
    Right->addWidget(FField);
    Right->addLayout(ColourRow);
    Right->addLayout(Values);
    auto* Top = new QHBoxLayout;
    Top->addLayout(Left);
    Top->addLayout(Right);
    auto* Buttons = new QDialogButtonBox(this);
    BindText(Buttons->addButton(QString(), QDialogButtonBox::AcceptRole), TPhraseType::OKBitCap);
    BindText(Buttons->addButton(QString(), QDialogButtonBox::RejectRole), TPhraseType::CancelBitCap);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Top);
    Column->addWidget(Buttons);
}

void TColorForm::LoadCustom() {
    for (int I = 0; I < TColorChoice::CustomCount; ++I)
        FChoice.Custom[std::size_t(I)] = ColorToAlphaColor(Settings().CustomColors[std::size_t(I)]);
}

void TColorForm::SaveCustom() {
    for (int I = 0; I < TColorChoice::CustomCount; ++I)
        Settings().CustomColors[std::size_t(I)] = SwapRedBlue(FChoice.Custom[std::size_t(I)]) & 0xFFFFFF;
}

std::optional<QColor> TColorForm::Ask(QColor AInitial, bool AWithAlpha) {
    LoadCustom();
    // Add's search starts again from the first swatch each time the dialog is shown.
    FChoice.ResetSelection();
    BasicSwatches->Marked = CustomSwatches->Marked = -1;
    // Without alpha the starting colour is made opaque, and so is the answer.
    SetColor(AWithAlpha ? AInitial.rgba() : (AInitial.rgba() | 0xFF000000));
    OpacityBox->setEnabled(AWithAlpha);
    // exec blocks until OK or Cancel; Cancel gives nullopt and FChoice keeps what was chosen.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return QColor::fromRgba(AWithAlpha ? FChoice.Color : (FChoice.Color | 0xFF000000));
}

void TColorForm::SetColor(TAlphaColor AColor) {
    FChoice.Color = AColor;
    ShowColor();
}

void TColorForm::ShowColor(bool AFromHsl) {
    FUpdating = true;
    const TAlphaColor C = FChoice.Color;
    RedBox->setValue(int((C >> 16) & 0xFF));
    GreenBox->setValue(int((C >> 8) & 0xFF));
    BlueBox->setValue(int(C & 0xFF));
    OpacityBox->setValue(int(C >> 24));
    if (!AFromHsl) {
        const auto [H, S, L] = FChoice.Hsl();
        HueBox->setValue(H);
        SatBox->setValue(S);
        LumBox->setValue(L);
    }
    // The hex edit is rewritten on every change, which also discards any text SetHex rejected.
    HexEdit->setText(FChoice.Hex());
    QPalette Palette = FColorBox->palette();
    Palette.setColor(QPalette::Window, QColor::fromRgba(C));
    FColorBox->setPalette(Palette);
    FField->update();
    FUpdating = false;
}

void TColorForm::PickFromScreen() {
    // Hiding a dialog would end it: it steps off the screen for the picture instead.
    const QPoint Was = pos();
    // Moved ten of its own sizes up and left, off the screen; processEvents lets the move take
    // effect before the capture.
    move(-10 * width(), -10 * height());
    QCoreApplication::processEvents();
    const QImage Picture = Capture ? Capture() : QImage();
    // Put back before the picker opens, whether or not the capture gave a picture.
    move(Was);
    if (Picture.isNull())
        return;
    TPickerForm Picker(this);
    Picker.SetBitmap(Picture);
    if (Picker.exec() == QDialog::Accepted)
        SetColor((FChoice.Color & 0xFF000000) | (Picker.Color() & 0x00FFFFFF));
}

std::optional<QColor> ChooseColour(QWidget* AParent, QColor AInitial, bool AWithAlpha) {
    // Each window keeps one colour window, which remembers its place and custom
    // colours, and goes with the window.
    QWidget* Owner = AParent ? AParent->window() : nullptr;
    // No owner window: a temporary form, whose custom colours still come from and go to Settings.
    if (!Owner)
        return TColorForm(nullptr).Ask(AInitial, AWithAlpha);
    // Direct children only, so only a form made here for this window is found; once created it
    // stays as the window's child.
    auto* Form = Owner->findChild<TColorForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!Form)
        Form = new TColorForm(Owner);
    return Form->Ask(AInitial, AWithAlpha);
}

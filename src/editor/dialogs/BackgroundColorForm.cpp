/*
 * Chooses a background: solid, linear or radial, with two colours, a centre offset for radial, and
 * a preview whose two grips set the gradient's ends. The form keeps the format, the colours, the
 * grips in preview pixels (FGrips) and the gradient geometry derived from them (FGeometry).
 * Changes pass through ApplyGradient or ShowState, which refresh the swatches, what is shown and
 * the preview. The preview reads the form back through Background, Grips and the colours, and
 * reports drags through MoveGrip.
 */
#include "editor/dialogs/BackgroundColorForm.h"
#include "editor/dialogs/ColorForm.h"

#include "editor/panel/CommandButton.h"
#include "editor/panel/TrackBarLabel.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Bitmaps.h"
#include "model/core/Common.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The first colour given when a solid background becomes a gradient.
constexpr TAlphaColor SkyBlue = 0xFF87CEEB;
// The preview's height is fixed. Its width follows the animation's aspect once Setup runs.
constexpr int PreviewHeight = 200;
constexpr int GripRadius = 5;
// A press this near a grip takes it.
constexpr float GripReach = 10;

bool IsGradient(TImageFormat AFormat) {
    return AFormat == TImageFormat::ifLinear || AFormat == TImageFormat::ifRadial;
}

// Lightness is the mean of the largest and smallest channel. R 200, G 50, B 0 gives 100, which is
// not light, so the grip gets a white outline.
bool IsLight(TAlphaColor AColor) {
    const int R = (AColor >> 16) & 0xFF, G = (AColor >> 8) & 0xFF, B = AColor & 0xFF;
    return (std::max({R, G, B}) + std::min({R, G, B})) / 2 > 100;
}
} // namespace

// The preview: the background over a checkerboard, with the grips on top.
class TGradientPreview : public QWidget {
public:
    explicit TGradientPreview(TBackgroundColorForm& AForm) : QWidget(&AForm), FForm(AForm) {
        // 16:9 until Setup: 200 × 16 / 9 = 355 pixels wide.
        setFixedSize(PreviewHeight * 16 / 9, PreviewHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        QImage Cheque(size(), QImage::Format_ARGB32_Premultiplied);
        // 10-pixel squares behind the background, so transparency shows.
        FillCheckerboard(Cheque, 10, 0xFFFFFFFF, 0xFFE0E0E0);
        Painter.drawImage(0, 0, Cheque);
        // Rebuilt at the preview's size on every paint.
        const auto Back = FForm.Background(width(), height());
        Back->Draw(Painter, TRectF{0, 0, float(width()), float(height())}, 1, nullptr);
        if (!IsGradient(FForm.Format()))
            return;
        Painter.setRenderHint(QPainter::Antialiasing);
        const std::pair<TPointF, TAlphaColor> Grips[] = {{FForm.Grips().Grip1, FForm.Color1()},
                                                         {FForm.Grips().Grip2, FForm.Color2()}};
        for (const auto& [At, Colour] : Grips) {
            Painter.setPen(IsLight(Colour) ? Qt::black : Qt::white);
            Painter.setBrush(QColor::fromRgba(Colour));
            Painter.drawEllipse(QPointF(At.X, At.Y), GripRadius, GripRadius);
        }
    }
    void mousePressEvent(QMouseEvent* AEvent) override {
        const QPointF P = AEvent->position();
        // A grip is near when the press lies within GripReach pixels of its centre.
        const auto Near = [&](TPointF AGrip) {
            return std::hypot(AGrip.X - P.x(), AGrip.Y - P.y()) <= GripReach;
        };
        // The end grip wins when both are near, so that two grips laid together can part.
        FDragged = !IsGradient(FForm.Format()) ? 0
                   : Near(FForm.Grips().Grip2) ? 2
                   : Near(FForm.Grips().Grip1) ? 1
                                               : 0;
    }
    void mouseMoveEvent(QMouseEvent* AEvent) override {
        if (FDragged == 0)
            return;
        const QPointF P = AEvent->position();
        // Clamped inside the preview, so a grip cannot be dragged out of it.
        FForm.MoveGrip(FDragged, {float(std::clamp(P.x(), 0.0, double(width() - 1))),
                                  float(std::clamp(P.y(), 0.0, double(height() - 1)))});
    }
    void mouseReleaseEvent(QMouseEvent*) override { FDragged = 0; }

private:
    TBackgroundColorForm& FForm;
    int FDragged = 0;
};

TBackgroundColorForm::TBackgroundColorForm(QWidget* AParent) : QDialog(AParent) {
    Captions().Bind(this, "windowTitle", TPhraseType::BColourCap);
    // Replaceable. When it returns nothing, the colour stays as it was.
    AskColor = [this](QColor AInitial) { return ChooseColour(this, AInitial); };
    SolidButton = new QRadioButton(this);
    BindText(SolidButton, TPhraseType::CSolidCap);
    LinearButton = new QRadioButton(this);
    BindText(LinearButton, TPhraseType::CLinearCap);
    RadialButton = new QRadioButton(this);
    BindText(RadialButton, TPhraseType::CRadialCap);
    // Checked before the toggled connections exist, so this does not run SetFormat.
    SolidButton->setChecked(true);
    const std::pair<QRadioButton*, TImageFormat> Radios[] = {{SolidButton, TImageFormat::ifSolid},
                                                             {LinearButton, TImageFormat::ifLinear},
                                                             {RadialButton, TImageFormat::ifRadial}};
    for (const auto& [Radio, Format] : Radios)
        connect(Radio, &QRadioButton::toggled, this, [this, Format](bool AOn) {
            // Toggled fires for the button turning off too; only the one turned on acts.
            if (AOn)
                SetFormat(Format);
        });
    // Builds a colour button from a setter and getter pair. A click asks for a colour starting
    // from the current one.
    const auto ColourButton = [this](auto ASet, auto AGet) {
        auto* Button = new QToolButton(this);
        Button->setIconSize(QSize(28, 28));
        connect(Button, &QToolButton::clicked, this, [this, ASet, AGet] {
            if (const auto Chosen = AskColor(QColor::fromRgba((this->*AGet)())))
                (this->*ASet)(Chosen->rgba());
        });
        return Button;
    };
    ColorButton1 = ColourButton(&TBackgroundColorForm::SetColor1, &TBackgroundColorForm::Color1);
    ColorButton2 = ColourButton(&TBackgroundColorForm::SetColor2, &TBackgroundColorForm::Color2);
    OffsetLabel = new QLabel(this);
    BindText(OffsetLabel, TPhraseType::CCenterOffst);
    OffsetSlider = new TTrackBarLabel(Qt::Horizontal, this);
    // SetOffset divides the value by the maximum, giving the grips an offset of 0 to 1.
    OffsetSlider->setRange(0, 100);
    OffsetSlider->Suffix = QStringLiteral("%");
    OffsetSlider->ValueToString = [](int AValue) { return QString::number(AValue); };
    connect(OffsetSlider, &QSlider::valueChanged, this, &TBackgroundColorForm::SetOffset);
    FPreview = new TGradientPreview(*this);

    auto* Kinds = new QVBoxLayout;
    Kinds->addWidget(SolidButton);
    Kinds->addWidget(LinearButton);
    Kinds->addWidget(RadialButton);
    auto* Colours = new QHBoxLayout;
    Colours->addWidget(ColorButton1);
    Colours->addWidget(ColorButton2);
    Colours->addStretch(1);
    Kinds->addLayout(Colours);
    Kinds->addWidget(OffsetLabel);
    Kinds->addWidget(OffsetSlider);
    Kinds->addStretch(1);
    auto* Row = new QHBoxLayout;
    Row->addLayout(Kinds);
    Row->addWidget(FPreview, 0, Qt::AlignTop);
    auto* Buttons = new QDialogButtonBox(this);
    BindText(Buttons->addButton(QString(), QDialogButtonBox::AcceptRole), TPhraseType::TAddCap);
    BindText(Buttons->addButton(QString(), QDialogButtonBox::RejectRole), TPhraseType::CancelBitCap);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Row);
    Column->addWidget(Buttons);
    // Brings the swatches and what is shown into line with the starting state.
    ShowState();
}

QSize TBackgroundColorForm::PreviewSize() const {
    return FPreview->size();
}

void TBackgroundColorForm::Setup(const TImageGeneral& ABack, int AAnimWidth, int AAnimHeight) {
    if (AAnimHeight > 0)
        FPreview->setFixedSize(std::clamp(PreviewHeight * AAnimWidth / AAnimHeight, 20, 800), PreviewHeight);
    const float W = float(FPreview->width()), H = float(FPreview->height());
    switch (ABack.Format()) {
    // Picture backgrounds open as solid white.
    case TImageFormat::ifBMP:
    case TImageFormat::ifJPG:
        SolidButton->setChecked(true);
        SetFormat(TImageFormat::ifSolid);
        SetColor1(0xFFFFFFFF);
        break;
    case TImageFormat::ifSolid:
        SolidButton->setChecked(true);
        SetFormat(TImageFormat::ifSolid);
        SetColor1(ABack.Color1());
        break;
    case TImageFormat::ifLinear:
    case TImageFormat::ifRadial: {
        (ABack.Format() == TImageFormat::ifLinear ? LinearButton : RadialButton)->setChecked(true);
        // Resets the grips to defaults; they are replaced from the stored points just below.
        SetFormat(ABack.Format());
        SetColor1(ABack.Color1());
        SetColor2(ABack.Color2());
        FGrips = GripsFromGeometry(ABack.Format(), {ABack.Point1, ABack.Point2}, W, H);
        // Blocked, so SetOffset does not recompute FGeometry from the grips.
        const QSignalBlocker Quiet(OffsetSlider);
        OffsetSlider->setValue(int(std::lround(FGrips.Offset * OffsetSlider->maximum())));
        // The stored gradient exactly, not as the grips round it.
        FGeometry = {ABack.Point1, ABack.Point2};
        break;
    }
    }
    ShowState();
}

std::unique_ptr<TImageGeneral> TBackgroundColorForm::Background(int AAnimWidth, int AAnimHeight) const {
    auto Back = std::make_unique<TImageGeneral>();
    Back->SetFormat(FFormat);
    Back->SetColor1(FColor1);
    // The second colour and the points are carried only for gradients.
    if (IsGradient(FFormat)) {
        Back->SetColor2(FColor2);
        Back->Point1 = FGeometry.Point1;
        Back->Point2 = FGeometry.Point2;
    }
    Back->SetSize(AAnimWidth, AAnimHeight);
    return Back;
}

void TBackgroundColorForm::SetFormat(TImageFormat AFormat) {
    // The same format changes nothing, so the grips and colours survive.
    if (AFormat == FFormat)
        return;
    const float W = float(FPreview->width()), H = float(FPreview->height());
    if (!IsGradient(AFormat)) {
        // The gradient's second colour carries on as the solid colour.
        FColor1 = FColor2;
    } else {
        if (!IsGradient(FFormat)) {
            // From solid, the solid colour becomes the end colour.
            FColor2 = FColor1;
            FColor1 = SkyBlue;
        }
        // The grips reset on every change into a gradient, linear to radial included: top centre
        // to bottom centre, or top centre to the middle.
        FGrips.Grip1 = {W / 2, 0};
        FGrips.Grip2 = AFormat == TImageFormat::ifLinear ? TPointF{W / 2, H - 1} : TPointF{W / 2, H / 2};
    }
    FFormat = AFormat;
    ApplyGradient();
}

void TBackgroundColorForm::SetColor1(TAlphaColor AColor) {
    FColor1 = AColor;
    ShowState();
}

void TBackgroundColorForm::SetColor2(TAlphaColor AColor) {
    FColor2 = AColor;
    ShowState();
}

void TBackgroundColorForm::MoveGrip(int AGrip, TPointF APoint) {
    (AGrip == 1 ? FGrips.Grip1 : FGrips.Grip2) = APoint;
    ApplyGradient();
}

void TBackgroundColorForm::SetOffset(int APercent) {
    // max(1, …) keeps the division away from zero.
    FGrips.Offset = double(APercent) / std::max(1, OffsetSlider->maximum());
    OffsetSlider->setToolTip(QStringLiteral("%1%").arg(APercent));
    ApplyGradient();
}

void TBackgroundColorForm::ApplyGradient() {
    // For a solid format FGeometry is left as it was.
    if (IsGradient(FFormat))
        FGeometry = GeometryFromGrips(FFormat, FGrips, float(FPreview->width()), float(FPreview->height()));
    ShowState();
}

void TBackgroundColorForm::ShowState() {
    const bool Gradient = IsGradient(FFormat);
    const bool Radial = FFormat == TImageFormat::ifRadial;
    // The swatch takes the colour with red and blue swapped, drawn as a 20-pixel square in a
    // 28-pixel icon.
    ColorButton1->setIcon(ColorSwatch(SwapRedBlue(FColor1), 28, QRectF(3.5, 4.5, 20, 20)));
    ColorButton2->setIcon(ColorSwatch(SwapRedBlue(FColor2), 28, QRectF(3.5, 4.5, 20, 20)));
    // The second colour shows only for gradients, and the offset only for radial.
    ColorButton2->setVisible(Gradient);
    OffsetLabel->setVisible(Radial);
    OffsetSlider->setVisible(Radial);
    FPreview->update();
}

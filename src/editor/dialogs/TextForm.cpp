/*
 * Edits a text figure, with its text, font, style, alignment, outline and gradient colours, and
 * shows a scaled preview. The result can be added to the session, saved as a figure-type file, or
 * written back over the type being edited. Two pieces of state sit behind the controls: FText
 * holds the layout and paths, and FStyle holds the colours and outline. Live signal handlers write
 * single fields into them and redraw, Controls2Text gathers every field before Add, Modify and
 * SaveAs, and Text2Controls writes them back into the controls with their signals blocked.
 * DrawPreview skips the work when the layout and style equal the last pair drawn.
 */
#include "editor/dialogs/TextForm.h"
#include "editor/dialogs/ColorForm.h"

#include "editor/dialogs/FontSelector.h"
#include "editor/panel/CommandButton.h"
#include "files/StkFile.h"
#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Bitmaps.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "session/EditSession.h"
#include "session/FigureTypeFiles.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Pixels added to the scaled text's width and height before comparing with the viewport, so the
// text does not touch the preview's edges.
constexpr int PreviewMargin = 10;

QToolButton* ColourButton(QWidget* AParent) {
    auto* Button = new QToolButton(AParent);
    Button->setIconSize(QSize(28, 28));
    return Button;
}
} // namespace

TTextForm::TTextForm(TEditSession& ASession, QWidget* AParent) : QDialog(AParent), FSession(ASession) {
    Captions().Bind(this, "windowTitle", TPhraseType::TTextWinCap);
    // ChooseColour calls through AskColor; by default it opens the colour dialog parented to this
    // form.
    AskColor = [this](QColor AInitial) { return ::ChooseColour(this, AInitial); };
    auto* EnterLabel = new QLabel(this);
    BindText(EnterLabel, TPhraseType::TEnterTextCap);
    mText = new QPlainTextEdit(this);
    QFont MemoFont = mText->font();
    MemoFont.setPointSize(14);
    mText->setFont(MemoFont);
    mText->setMinimumSize(300, 120);

    QGroupBox* FontGroup = BuildFontGroup();
    QGroupBox* AlignGroup = BuildAlignGroup();
    cbLiveUpdate = new QCheckBox(this);
    BindText(cbLiveUpdate, TPhraseType::TLiveUpdate);
    cbLiveUpdate->setChecked(true);

    QGroupBox* PreviewGroup = BuildPreviewGroup();
    AddButton = new QPushButton(this);
    BindText(AddButton, TPhraseType::TAddCap);
    BindToolTip(AddButton, TPhraseType::TAddHint);
    // Neither button is default or auto-default, so Return does not press Add or Cancel.
    AddButton->setDefault(false);
    AddButton->setAutoDefault(false);
    auto* CancelButton = new QPushButton(this);
    BindText(CancelButton, TPhraseType::CancelBitCap);
    CancelButton->setAutoDefault(false);
    QToolButton* MenuButton = BuildMenuButton();

    auto* Left = new QVBoxLayout;
    auto* Top = new QHBoxLayout;
    Top->addWidget(EnterLabel, 1);
    Top->addWidget(MenuButton);
    Left->addLayout(Top);
    Left->addWidget(mText, 1);
    Left->addWidget(AlignGroup);
    Left->addWidget(cbLiveUpdate);
    auto* Upper = new QHBoxLayout;
    Upper->addLayout(Left, 1);
    Upper->addWidget(FontGroup);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(AddButton);
    Buttons->addWidget(CancelButton);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Upper);
    Column->addWidget(PreviewGroup, 1);
    Column->addLayout(Buttons);

    ConnectControls();
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The defaults go through Text2Controls, which needs every control built above.
    SetDefaults();
    // 0 means no figure type is being edited, which disables Modify; ModifyAction exists only
    // after BuildMenuButton.
    SetFigTypeEdit(0);
}

QGroupBox* TTextForm::BuildFontGroup() {
    auto* FontGroup = new QGroupBox(this);
    BindTitle(FontGroup, TPhraseType::TFontCap);
    FontSelector = new TFontSelector(FontGroup);
    FillColorButton = ColourButton(FontGroup);
    OutlineColorButton = ColourButton(FontGroup);
    GradColorButton = ColourButton(FontGroup);
    BindToolTip(GradColorButton, TPhraseType::TGradColCap);
    WidthSpinBox = new QSpinBox(FontGroup);
    // Outline width in twentieths: 0..200 maps to FStyle.OutlineWidth 0..10, so 30 gives 1.5.
    WidthSpinBox->setRange(0, 200);
    GradCheckBox = new QCheckBox(FontGroup);
    BindText(GradCheckBox, TPhraseType::TGradApplyCap);
    auto* StyleGroup = new QGroupBox(FontGroup);
    BindTitle(StyleGroup, TPhraseType::TStyleCap);
    cbBold = new QCheckBox(StyleGroup);
    BindText(cbBold, TPhraseType::TBoldCap);
    cbItalic = new QCheckBox(StyleGroup);
    BindText(cbItalic, TPhraseType::TItalicCap);
    auto* StyleRow = new QHBoxLayout(StyleGroup);
    StyleRow->addWidget(cbBold);
    StyleRow->addWidget(cbItalic);
    const auto Caption = [FontGroup](TPhraseType APhrase) {
        auto* Label = new QLabel(FontGroup);
        BindText(Label, APhrase);
        return Label;
    };
    auto* FontGrid = new QGridLayout(FontGroup);
    FontGrid->addWidget(FontSelector, 0, 0, 1, 2);
    FontGrid->addWidget(Caption(TPhraseType::TFillColCap), 1, 0);
    FontGrid->addWidget(FillColorButton, 1, 1);
    FontGrid->addWidget(Caption(TPhraseType::TOutlineColCap), 2, 0);
    FontGrid->addWidget(OutlineColorButton, 2, 1);
    FontGrid->addWidget(Caption(TPhraseType::TOutlineWidCap), 3, 0);
    FontGrid->addWidget(WidthSpinBox, 3, 1);
    FontGrid->addWidget(GradCheckBox, 4, 0);
    FontGrid->addWidget(GradColorButton, 4, 1);
    FontGrid->addWidget(StyleGroup, 5, 0, 1, 2);
    return FontGroup;
}

QGroupBox* TTextForm::BuildAlignGroup() {
    auto* AlignGroup = new QGroupBox(this);
    BindTitle(AlignGroup, TPhraseType::TAlignCap);
    rbLeft = new QRadioButton(AlignGroup);
    BindText(rbLeft, TPhraseType::TAlignLeftCap);
    rbCenter = new QRadioButton(AlignGroup);
    BindText(rbCenter, TPhraseType::TAlignCenterCap);
    rbRight = new QRadioButton(AlignGroup);
    BindText(rbRight, TPhraseType::TAlignRightCap);
    auto* AlignRow = new QHBoxLayout(AlignGroup);
    AlignRow->addWidget(rbLeft);
    AlignRow->addWidget(rbCenter);
    AlignRow->addWidget(rbRight);
    return AlignGroup;
}

QGroupBox* TTextForm::BuildPreviewGroup() {
    auto* PreviewGroup = new QGroupBox(this);
    BindTitle(PreviewGroup, TPhraseType::TPreviewCap);
    PreviewBox = new QScrollArea(PreviewGroup);
    PreviewBox->setAlignment(Qt::AlignCenter);
    PreviewBox->setMinimumSize(560, 200);
    PreviewImage = new QLabel;
    PreviewBox->setWidget(PreviewImage);
    auto* PreviewColumn = new QVBoxLayout(PreviewGroup);
    PreviewColumn->addWidget(PreviewBox);
    return PreviewGroup;
}

// The menu of the button by the text: open, save, modify and help.
QToolButton* TTextForm::BuildMenuButton() {
    auto* MenuButton = new QToolButton(this);
    MenuButton->setText(QStringLiteral("\u2630"));
    MenuButton->setPopupMode(QToolButton::InstantPopup);
    auto* Menu = new QMenu(MenuButton);
    BindText(Menu->addAction(QString(), this, &TTextForm::Open), TPhraseType::BOpen);
    BindText(Menu->addAction(QString(), this, &TTextForm::SaveAs), TPhraseType::BSaveAs);
    ModifyAction = Menu->addAction(QString(), this, &TTextForm::Modify);
    BindText(ModifyAction, TPhraseType::TModifyCap);
    // The Help item does nothing until ShowHelp is set.
    BindText(Menu->addAction(QString(), this,
                             [this] {
                                 if (ShowHelp)
                                     ShowHelp();
                             }),
             TPhraseType::MHelp);
    MenuButton->setMenu(Menu);
    return MenuButton;
}

void TTextForm::ConnectControls() {
    connect(mText, &QPlainTextEdit::textChanged, this, [this] {
        // Alignment only matters for several lines, so the radios are enabled only while the text
        // holds a newline. With live update off, typing only toggles them and the preview waits.
        const bool Lines = Multiline();
        for (QRadioButton* Radio : {rbLeft, rbCenter, rbRight})
            Radio->setEnabled(Lines);
        if (cbLiveUpdate->isChecked())
            TakeTextFromMemo();
    });
    for (QRadioButton* Radio : {rbLeft, rbCenter, rbRight})
        connect(Radio, &QRadioButton::toggled, this, [this](bool AOn) {
            // toggled fires both for the radio turned off and for the one turned on; only the one
            // turned on applies the alignment.
            if (AOn)
                ApplyAlignment();
        });
    for (QCheckBox* Box : {cbBold, cbItalic})
        connect(Box, &QCheckBox::toggled, this, &TTextForm::ApplyStyleBits);
    // Switching live update either way takes the current text at once.
    connect(cbLiveUpdate, &QCheckBox::toggled, this, [this] { TakeTextFromMemo(); });
    connect(WidthSpinBox, &QSpinBox::valueChanged, this, [this](int AValue) {
        FStyle.OutlineWidth = AValue / 20.0f;
        DrawPreview();
    });
    connect(FontSelector, &TFontSelector::FontChosen, this, [this] {
        FText.Layout.FontFamily = FontSelector->Font();
        DrawPreview();
    });
    connect(FillColorButton, &QToolButton::clicked, this, [this] {
        ChooseColour(FStyle.Fill);
        // A gradient to the fill's own colour would show nothing, so a fill changed to the
        // gradient colour switches the gradient off.
        if (FStyle.DoGradient && FStyle.Gradient == FStyle.Fill)
            GradCheckBox->setChecked(false);
        ShowColours();
    });
    connect(OutlineColorButton, &QToolButton::clicked, this, [this] {
        ChooseColour(FStyle.Outline);
        ShowColours();
    });
    // Shared by the gradient button and by GradCheckBox when it is turned on.
    const auto ChooseGradient = [this] {
        ChooseColour(FStyle.Gradient);
        if (FStyle.Gradient == FStyle.Fill)
            GradCheckBox->setChecked(false);
        ShowColours();
    };
    connect(GradColorButton, &QToolButton::clicked, this, ChooseGradient);
    connect(GradCheckBox, &QCheckBox::toggled, this, [this, ChooseGradient](bool AOn) {
        FStyle.DoGradient = AOn;
        GradColorButton->setEnabled(AOn);
        // A gradient to the fill colour itself shows nothing: its colour is asked at once.
        if (AOn && FStyle.Gradient == FStyle.Fill)
            ChooseGradient();
        else
            DrawPreview();
    });
    connect(AddButton, &QPushButton::clicked, this, &TTextForm::Add);
}

void TTextForm::SetFigTypeEdit(uint16_t AType) {
    FFigTypeEdit = AType;
    ModifyAction->setEnabled(AType != 0);
}

void TTextForm::SetDefaults() {
    // Layout and style go back to their defaults, with the fallback font and leading alignment.
    FText.Layout = TTextLayout{};
    FText.Layout.FontFamily = TFontSelector::Fallback;
    FText.Layout.Alignment = TTextAlign::Leading;
    FStyle = TTextStyle{};
    Text2Controls();
}

bool TTextForm::Multiline() const {
    return mText->toPlainText().contains('\n');
}

TTextAlign TTextForm::CheckedAlignment() const {
    return rbCenter->isChecked()  ? TTextAlign::Center
           : rbRight->isChecked() ? TTextAlign::Trailing
                                  : TTextAlign::Leading;
}

void TTextForm::TakeTextFromMemo() {
    FText.Layout.Text = mText->toPlainText();
    DrawPreview();
}

void TTextForm::ApplyAlignment() {
    // A single line keeps its alignment whatever radio is checked; Controls2Text, by contrast,
    // always takes the checked radio.
    if (Multiline())
        FText.Layout.Alignment = CheckedAlignment();
    DrawPreview();
}

void TTextForm::ApplyStyleBits() {
    // Bold and italic are OR-ed as bit flags, so both checked give fsBold | fsItalic.
    FText.Layout.FontStyle =
        uint8_t((cbBold->isChecked() ? fsBold : 0) | (cbItalic->isChecked() ? fsItalic : 0));
    DrawPreview();
}

void TTextForm::Controls2Text() {
    FText.Layout.Text = mText->toPlainText();
    FText.Layout.Alignment = CheckedAlignment();
    FText.Layout.FontFamily = FontSelector->Font();
    FText.Layout.FontStyle =
        uint8_t((cbBold->isChecked() ? fsBold : 0) | (cbItalic->isChecked() ? fsItalic : 0));
    FStyle.OutlineWidth = WidthSpinBox->value() / 20.0f;
    FStyle.DoGradient = GradCheckBox->isChecked();
    // Paths are rebuilt so that HasOutlines and the callers see the current text.
    FText.CreatePaths();
}

void TTextForm::Text2Controls() {
    // The controls' own signals would write back what is being read.
    const QSignalBlocker Quiet[] = {
        QSignalBlocker(mText),    QSignalBlocker(FontSelector), QSignalBlocker(cbBold),
        QSignalBlocker(cbItalic), QSignalBlocker(rbLeft),       QSignalBlocker(rbCenter),
        QSignalBlocker(rbRight),  QSignalBlocker(WidthSpinBox), QSignalBlocker(GradCheckBox)};
    mText->setPlainText(FText.Layout.Text);
    const TTextAlign Align = FText.Layout.Alignment;
    (Align == TTextAlign::Center     ? rbCenter
     : Align == TTextAlign::Trailing ? rbRight
                                     : rbLeft)
        ->setChecked(true);
    for (QRadioButton* Radio : {rbLeft, rbCenter, rbRight})
        Radio->setEnabled(Multiline());
    FontSelector->SetFont(FText.Layout.FontFamily);
    // The flags are tested bit by bit, so a style holding both checks both boxes.
    cbBold->setChecked(FText.Layout.FontStyle & fsBold);
    cbItalic->setChecked(FText.Layout.FontStyle & fsItalic);
    // Back from width to twentieths, rounded, so 1.5 gives 30.
    WidthSpinBox->setValue(int(std::lround(FStyle.OutlineWidth * 20)));
    GradCheckBox->setChecked(FStyle.DoGradient);
    GradColorButton->setEnabled(FStyle.DoGradient);
    ShowColours();
}

void TTextForm::ShowColours() {
    const std::pair<QToolButton*, TAlphaColor> Buttons[] = {{FillColorButton, FStyle.Fill},
                                                            {OutlineColorButton, FStyle.Outline},
                                                            {GradColorButton, FStyle.Gradient}};
    for (const auto& [Button, Colour] : Buttons)
        Button->setIcon(ColorSwatch(SwapRedBlue(Colour), 28, QRectF(3.5, 4.5, 20, 20)));
    DrawPreview();
}

void TTextForm::ChooseColour(TAlphaColor& AColor) {
    // A cancelled chooser returns nothing and the colour stays as it was.
    if (const auto Chosen = AskColor(QColor::fromRgba(AColor)))
        AColor = Chosen->rgba();
}

void TTextForm::FigTypeToText(const TFigureType& AType) {
    // The loaded type fills FText and returns its style.
    FStyle = ::FigTypeToText(AType, FText);
    // A font the selector does not offer is replaced by the fallback, with a message naming both.
    if (FontSelector->IndexOf(FText.Layout.FontFamily) < 0) {
        Asker().Inform(FText.Layout.FontFamily + ' ' + Phrase(TPhraseType::TFontMissing) + ' ' +
                       TFontSelector::Fallback);
        FText.Layout.FontFamily = TFontSelector::Fallback;
    }
    Text2Controls();
}

void TTextForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // The controls are refreshed from FText and FStyle each time the dialog is shown.
    Text2Controls();
    DrawPreview();
}

float TTextForm::PreviewScaleNow() const {
    // Add uses the same scale that the preview computes for the current viewport.
    return PreviewScale(FText.Extent(), PreviewBox->viewport()->size());
}

bool TTextForm::DrawPreview() {
    const TPreviewInputs Now{FText.Layout, FStyle};
    // FLast is empty before the first draw, so the first call always draws; after that an
    // unchanged layout and style return false without redrawing.
    if (FLast && *FLast == Now)
        return false;
    FLast = Now;
    FText.CreatePaths();
    const TRectF Extent = FText.Extent();
    const QSize Area = PreviewBox->viewport()->size();
    // Text without outlines clears the preview and still counts as drawn.
    if (!HasOutlines(FText)) {
        PreviewImage->clear();
        return true;
    }
    const float Scale = PreviewScale(Extent, Area);
    // The image is at least the viewport's size, so the checkerboard fills it; larger text
    // scrolls. With an extent of 200x40 at scale 2 in a 560x200 viewport, the sums 410 and 90 are
    // below the viewport, so the image is 560x200.
    const int W = int(std::max(Extent.Width() * Scale + PreviewMargin, float(Area.width())));
    const int H = int(std::max(Extent.Height() * Scale + PreviewMargin, float(Area.height())));
    // The checkerboard is rebuilt only when the size changes; each draw paints on a copy.
    if (FCheque.size() != QSize(W, H)) {
        FCheque = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
        FillCheckerboard(FCheque, 10, 0xFFFFFFFF, 0xFFE0E0E0);
    }
    QImage Picture = FCheque;
    {
        QPainter Painter(&Picture);
        Painter.setRenderHint(QPainter::Antialiasing);
        // X centres the scaled width, and Y is half of the scaled height plus H, using integer
        // division. In the 560x200 example, X = (560-400)/2 = 80 and Y = (80+200)/2 = 140; End
        // lies on the same horizontal line.
        const TPointF Anchor{float(std::max(W - int(Extent.Width() * Scale), 0) / 2),
                             float(std::max(int(Extent.Height() * Scale) + H, 0) / 2)};
        const TPointF End{Anchor.X + Extent.Width() * Scale, Anchor.Y};
        // The outline is drawn first, at twice OutlineWidth, so the fill is painted over it;
        // nothing is stroked at width 0.
        if (FStyle.OutlineWidth > 0)
            FText.Draw(Painter, Anchor, End, 0, Scale, false, false, FStyle.Outline, 2 * FStyle.OutlineWidth,
                       false, 0);
        FText.Draw(Painter, Anchor, End, 0, Scale, false, false, FStyle.Fill, -1, FStyle.DoGradient,
                   FStyle.Gradient);
    }
    PreviewImage->setPixmap(QPixmap::fromImage(Picture));
    PreviewImage->resize(Picture.size());
    return true;
}

void TTextForm::Add() {
    Controls2Text();
    if (!HasOutlines(FText))
        return;
    const float Scale = PreviewScaleNow();
    // The text goes to the canvas centre when the caller provides one, otherwise to the origin, at
    // the preview's scale; the dialog closes only when the add succeeds.
    if (FSession.Registries().AddTextObject(FText, FStyle, CanvasCentre ? CanvasCentre() : TPointF{}, Scale))
        accept();
}

void TTextForm::Modify() {
    Controls2Text();
    if (!HasOutlines(FText))
        return;
    // Overwrites figure type FFigTypeEdit, which is non-zero whenever Modify is enabled.
    if (FSession.Registries().ModifyTextType(FFigTypeEdit, FText, FStyle))
        accept();
}

void TTextForm::Open() {
    const QString Path = AskFigureTypeOpenPath();
    if (Path.isEmpty())
        return;
    if (!QFileInfo(Path).isFile()) {
        Asker().Inform(Phrase(TPhraseType::MFileNotExist));
        return;
    }
    TFigureType Type;
    if (!LoadFigureTypeFile(Path, Type).Ok())
        return;
    // Only a figure type holding text is taken; any other type gives a message and changes
    // nothing.
    if (!IsTextType(Type)) {
        Asker().Inform(Phrase(TPhraseType::TFigLoad));
        return;
    }
    FigTypeToText(Type);
    DrawPreview();
    // An opened file is a new text rather than the type being edited, so Modify is disabled.
    SetFigTypeEdit(0);
}

void TTextForm::SaveAs() {
    Controls2Text();
    if (!HasOutlines(FText))
        return;
    int Version = 0;
    const QString Path = AskFigureTypeSavePath(Version);
    if (Path.isEmpty())
        return;
    TFigureType Type;
    // The current HandleMaxSize setting goes into the saved figure type.
    TextToFigType(FText, FStyle, float(Settings().HandleMaxSize), Type);
    try {
        SaveFigureTypeFile(Path, Type, Version);
    } catch (const std::exception& E) {
        // A failed save is shown as a warning, and the dialog stays open with its contents.
        Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
    }
}

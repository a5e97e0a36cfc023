/*
 * Builds one dialog that holds the options of all three legacy export kinds. Setup shows only the
 * rows for the chosen kind and retitles the dialog. Values reads every widget, hidden or not, and
 * the caller uses only the fields its kind needs. Combo box indices are cast straight to
 * TStillFormat, TGifPalette and TGifDither, so the item order must follow those enums. The widgets
 * start from a default TLegacyExportValues and, since the export command keeps one dialog, hold
 * the user's settings between exports.
 */
#include "legacy/LegacyExportForm.h"

#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

namespace {
QSpinBox* NumberBox(QWidget* AParent, const char* AName, int AMin, int AMax, int AValue,
                    const QString& ASuffix) {
    auto* Box = new QSpinBox(AParent);
    Box->setObjectName(QLatin1String(AName));
    // The range is set before the value because a new spin box allows only 0 to 99, so setting 100
    // first would clamp it to 99.
    Box->setRange(AMin, AMax);
    Box->setValue(AValue);
    Box->setSuffix(ASuffix);
    return Box;
}

// A label whose text follows the language.
QLabel* Label(QWidget* AParent, TPhraseType APhrase) {
    auto* Made = new QLabel(AParent);
    BindText(Made, APhrase);
    return Made;
}

// A check box whose text, when it has one, follows the language.
QCheckBox* CheckBox(QWidget* AParent, const char* AName, std::optional<TPhraseType> AText, bool AChecked) {
    auto* Box = new QCheckBox(AParent);
    // Without a phrase the box has no text.
    if (AText)
        BindText(Box, *AText);
    Box->setObjectName(QLatin1String(AName));
    Box->setChecked(AChecked);
    return Box;
}
} // namespace

TLegacyExportForm::TLegacyExportForm(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("LegacyExportForm"));
    const TLegacyExportValues Defaults;
    auto* Column = new QVBoxLayout(this);

    FImageRows = new QWidget(this);
    auto* ImageForm = new QFormLayout(FImageRows);
    ImageForm->setContentsMargins(0, 0, 0, 0);
    FormatBox = new QComboBox(FImageRows);
    FormatBox->setObjectName(QStringLiteral("FormatBox"));
    // Item order follows TStillFormat, because Values casts the index and the connection below
    // tests for Jpeg.
    FormatBox->addItems(
        {QStringLiteral("PNG"), QStringLiteral("JPEG"), QStringLiteral("GIF"), QStringLiteral("SVG")});
    QualityEdit = NumberBox(FImageRows, "QualityEdit", 0, 100, Defaults.Quality, QStringLiteral(" %"));
    connect(FormatBox, &QComboBox::currentIndexChanged, this,
            [this](int AIndex) { QualityEdit->setEnabled(TStillFormat(AIndex) == TStillFormat::Jpeg); });
    // addItems made PNG current before the connection existed, so the signal that would disable
    // the quality box has already passed; it is disabled here by hand.
    QualityEdit->setEnabled(false);
    ImageForm->addRow(Label(FImageRows, TPhraseType::IFormatBox), FormatBox);
    ImageForm->addRow(Label(FImageRows, TPhraseType::IQualityCap), QualityEdit);
    Column->addWidget(FImageRows);

    auto* SizeForm = new QFormLayout;
    // Resize runs from 1 to 1000 percent, and super sampling from 1 to 4.
    ResizeEdit = NumberBox(this, "ResizeEdit", 1, 1000, Defaults.Resize, QStringLiteral(" %"));
    SuperSampleEdit = NumberBox(this, "SuperSampleEdit", 1, 4, Defaults.SuperSample, QString());
    SizeForm->addRow(Label(this, TPhraseType::Resize), ResizeEdit);
    SizeForm->addRow(Label(this, TPhraseType::SuperSample), SuperSampleEdit);
    Column->addLayout(SizeForm);
    RepeatCheck = CheckBox(this, "RepeatCheck", TPhraseType::ERepeatFrames, Defaults.RepeatFrames);
    Column->addWidget(RepeatCheck);
    CompressCheck = CheckBox(this, "CompressCheck", TPhraseType::VCompress, Defaults.Compress);
    Column->addWidget(CompressCheck);

    Advanced = new QGroupBox(this);
    BindTitle(Advanced, TPhraseType::EAdvanced);
    auto* AdvancedForm = new QFormLayout(Advanced);
    PaletteBox = new QComboBox(Advanced);
    PaletteBox->setObjectName(QStringLiteral("PaletteBox"));
    // The palette and dither names must be listed in enum order for the casts in Values.
    PaletteBox->addItems(GifPaletteNames());
    DitherBox = new QComboBox(Advanced);
    DitherBox->setObjectName(QStringLiteral("DitherBox"));
    DitherBox->addItems(GifDitherNames());
    AdvancedForm->addRow(Label(Advanced, TPhraseType::EColourReduction), PaletteBox);
    AdvancedForm->addRow(Label(Advanced, TPhraseType::EDitherMode), DitherBox);
    MergeCheck = CheckBox(Advanced, "MergeCheck", TPhraseType::EMergeFrames, Defaults.Gif.MergeFrames);
    ColourPaletteCheck =
        CheckBox(Advanced, "ColourPaletteCheck", TPhraseType::EColourPalette, Defaults.Gif.ColourPalette);
    CropCheck = CheckBox(Advanced, "CropCheck", TPhraseType::ECrop, Defaults.Gif.Crop);
    // Each check box takes a whole row, with no label.
    for (QCheckBox* Box : {MergeCheck, ColourPaletteCheck, CropCheck})
        AdvancedForm->addRow(Box);
    Column->addWidget(Advanced);

    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Column->addWidget(Buttons);
}

void TLegacyExportForm::Setup(TLegacyExportKind AKind) {
    static constexpr TPhraseType Titles[] = {TPhraseType::IFormCap, TPhraseType::MFAnimatedGif,
                                             TPhraseType::VFormCap};
    // Titles follows the kind order: images, GIF, AVI.
    setWindowTitle(Phrase(Titles[int(AKind)]));
    setMinimumWidth(360);
    // Resize and super sampling stay visible for every kind.
    FImageRows->setVisible(AKind == TLegacyExportKind::Images);
    RepeatCheck->setVisible(AKind == TLegacyExportKind::Images);
    Advanced->setVisible(AKind == TLegacyExportKind::Gif);
    CompressCheck->setVisible(AKind == TLegacyExportKind::Avi);
    // Resizes the dialog to fit the rows that are now visible.
    adjustSize();
}

TLegacyExportValues TLegacyExportForm::Values() const {
    TLegacyExportValues V;
    V.Format = TStillFormat(FormatBox->currentIndex());
    V.Quality = QualityEdit->value();
    V.Resize = ResizeEdit->value();
    V.SuperSample = SuperSampleEdit->value();
    V.RepeatFrames = RepeatCheck->isChecked();
    // The braces fill Gif in member order: the palette, the dither, then the three check boxes.
    V.Gif = {TGifPalette(PaletteBox->currentIndex()), TGifDither(DitherBox->currentIndex()),
             MergeCheck->isChecked(), ColourPaletteCheck->isChecked(), CropCheck->isChecked()};
    // Compressor is not set here; Run fills it after asking.
    V.Compress = CompressCheck->isChecked();
    return V;
}

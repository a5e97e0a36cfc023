/*
 * Builds the image export options dialog, where FormatChanged keeps quality enabled only for JPEG
 * and smoothing enabled except for SVG. Reset reloads the height and smoothing from the project.
 * TakeFileName picks the format from the extension of a typed file name. Options turns the
 * controls into a TImageSeriesOptions, and accept checks that result before the dialog closes.
 */
#include "editor/dialogs/ImageOptionsForm.h"

#include "model/app/Captions.h"

#include "animation/Document.h"
#include "editor/dialogs/ExportControls.h"
#include "export/ExportDefaults.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TImageOptionsForm::TImageOptionsForm(const TProject& AProject, QWidget* AParent)
    : QDialog(AParent), FProject(AProject) {
    setObjectName(QStringLiteral("ImageOptionsForm"));
    Captions().Bind(this, "windowTitle", TPhraseType::IFormCap);
    auto* Column = new QVBoxLayout(this);
    auto* Formats = new QGroupBox(this);
    BindTitle(Formats, TPhraseType::IFormatBox);
    auto* FormatRow = new QHBoxLayout(Formats);
    PngButton = new QRadioButton(QStringLiteral("PNG"), Formats);
    JpegButton = new QRadioButton(QStringLiteral("JPEG"), Formats);
    GifButton = new QRadioButton(QStringLiteral("GIF"), Formats);
    SvgButton = new QRadioButton(QStringLiteral("SVG"), Formats);
    // PNG is checked before the buttons are connected, so the enabled states are set at the end by
    // calling FormatChanged directly.
    PngButton->setChecked(true);
    for (QRadioButton* Button : {PngButton, JpegButton, GifButton, SvgButton}) {
        FormatRow->addWidget(Button);
        // toggled fires for the button turning off as well as the one turning on; FormatChanged
        // only reads the current state, so the second call does no harm.
        connect(Button, &QRadioButton::toggled, this, &TImageOptionsForm::FormatChanged);
    }
    Column->addWidget(Formats);

    auto* Fields = new QFormLayout;
    // Quality starts at 100, and the height stays empty until Reset fills it.
    QualityEdit = new QLineEdit(QStringLiteral("100"), this);
    QualityEdit->setObjectName(QStringLiteral("SpinEditQuality"));
    auto* QualityLabel = new QLabel(this);
    BindText(QualityLabel, TPhraseType::IQualityCap, QStringLiteral(" (%)"));
    Fields->addRow(QualityLabel, QualityEdit);
    HeightEdit = new QLineEdit(this);
    HeightEdit->setObjectName(QStringLiteral("SpinEditHeight"));
    auto* HeightLabel = new QLabel(this);
    BindText(HeightLabel, TPhraseType::OHeightCap);
    Fields->addRow(HeightLabel, HeightEdit);
    SmoothComboBox = MakeSmoothComboBox(this);
    Fields->addRow(SmoothComboBox);
    CreateFolderCheckBox = new QCheckBox(this);
    BindText(CreateFolderCheckBox, TPhraseType::ICreateDirCap);
    // Images go into their own folder unless the user clears this box.
    CreateFolderCheckBox->setChecked(true);
    Fields->addRow(CreateFolderCheckBox);
    Column->addLayout(Fields);

    Column->addWidget(MakeExportButtons(this));
    // Matches the PNG start: quality disabled, smoothing enabled.
    FormatChanged();
}

void TImageOptionsForm::Reset() {
    // The smoothing index comes from DefaultSmoothing, so its order must match the combo box rows.
    HeightEdit->setText(QString::number(FProject.Doc.AnimHeight));
    SmoothComboBox->setCurrentIndex(int(DefaultSmoothing(FProject)));
}

void TImageOptionsForm::TakeFileName(const QString& APath) {
    // In TStillFormat's order.
    QRadioButton* const ByFormat[] = {PngButton, JpegButton, GifButton, SvgButton};
    // An extension that matches no offered format leaves the current choice; ByFormat is indexed
    // by the enum value.
    if (const std::optional<TStillFormat> Format = StillFormatOfExtension(QFileInfo(APath).suffix()))
        ByFormat[int(*Format)]->setChecked(true);
}

void TImageOptionsForm::FormatChanged() {
    QualityEdit->setEnabled(JpegButton->isChecked());
    // Drawings stay drawings: the viewer smooths them.
    SmoothComboBox->setEnabled(!SvgButton->isChecked());
}

TImageSeriesOptions TImageOptionsForm::Options() const {
    TImageSeriesOptions Result;
    Result.Format = JpegButton->isChecked()  ? TStillFormat::Jpeg
                    : GifButton->isChecked() ? TStillFormat::Gif
                    : SvgButton->isChecked() ? TStillFormat::Svg
                                             : TStillFormat::Png;
    // Quality falls back to 100 and is held to 10..100; the height falls back to the animation's
    // own height and is held to 16..8000.
    Result.Quality = ReadNumberBox(QualityEdit->text(), 100, 10, 100);
    Result.Height = ReadNumberBox(HeightEdit->text(), FProject.Doc.AnimHeight, 16, 8000);
    // The row index is cast straight to TSmoothing, which relies on MakeSmoothComboBox listing
    // rows in that order.
    Result.Smoothing = TSmoothing(SmoothComboBox->currentIndex());
    return Result;
}

void TImageOptionsForm::accept() {
    const TImageSeriesOptions Chosen = Options();
    // The size is checked with the same Options result that the export will read later.
    if (const QString Problem = ExportSizeProblem(ExportSize(FProject.Doc, Chosen.Height), Chosen.Smoothing);
        !Problem.isEmpty()) {
        Asker().Inform(Problem, TTone::Warning);
        return;
    }
    QDialog::accept();
}

bool TImageOptionsForm::CreateFolder() const {
    return CreateFolderCheckBox->isChecked();
}

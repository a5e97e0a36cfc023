/*
 * The constructor builds every export field once in a two-column grid and remembers each field's
 * label, so a row can later be hidden with its label. Reset lays the window out for one format and
 * takes the height, dithering and smoothing from the project. UpdateControls then shows the rows
 * that the format and codec need and writes the pixel size into SizeLabel. Chosen reads the
 * controls into TVideoOptions, and UpdateControls, TakeFileName, Job and accept all work from
 * that. The height box and the codec combo re-run UpdateControls on each change, and accept checks
 * the format, the encoder and the size before it closes the window.
 */
#include "editor/dialogs/VideoForm.h"

#include "export/video/ExportSound.h"

#include "model/app/Captions.h"

#include "animation/Document.h"
#include "editor/dialogs/CappedSpinBox.h"
#include "editor/dialogs/ExportControls.h"
#include "export/ExportDefaults.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

// Fields are appended top to bottom in one grid and none is ever removed. ShowRow only hides rows,
// and the fixed size constraint shrinks the window around the rows that stay.
TVideoForm::TVideoForm(const TProject& AProject, QWidget* AParent) : QDialog(AParent), FProject(AProject) {
    setObjectName(QStringLiteral("VideoForm"));
    auto* Column = new QVBoxLayout(this);
    // The window takes the size of the rows its format shows.
    Column->setSizeConstraint(QLayout::SetFixedSize);
    FFields = new QGridLayout;
    FFields->setColumnStretch(1, 1);

    SpinBox1 = new TCappedSpinBox(this);
    // The height runs from 16 to 2160. UpdateControls asks the capped box's WasCapped whether to
    // put the maximum above the size text.
    SpinBox1->setRange(16, 2160);
    SpinBox1->setGroupSeparatorShown(false);
    HDButton = new QPushButton(QStringLiteral("HD"), this);
    BindToolTip(HDButton, TPhraseType::EHDHint);
    auto* HeightRow = new QHBoxLayout;
    HeightRow->addWidget(SpinBox1, 1);
    HeightRow->addWidget(HDButton);
    auto* HeightBox = new QWidget(this);
    HeightRow->setContentsMargins(0, 0, 0, 0);
    HeightBox->setLayout(HeightRow);
    AddRow(TPhraseType::OHeightCap, HeightBox);
    // HD sets only the height. The width follows from it in ExportSize.
    connect(HDButton, &QPushButton::clicked, this, [this] { SpinBox1->setValue(1080); });

    CodecComboBox = new QComboBox(this);
    BindToolTip(CodecComboBox, TPhraseType::ECodecHint);
    CodecComboBox->addItems(VideoChoiceNames());
    // Formats whose encoder this computer lacks cannot be chosen.
    auto* Items = static_cast<QStandardItemModel*>(CodecComboBox->model());
    for (int I = 0; I < VideoChoiceCount; ++I) {
        TVideoOptions Options;
        Options.Choice = TVideoChoice(I);
        if (!EncoderAvailable(RequiredEncoder(Options))) {
            Items->item(I)->setEnabled(false);
            Items->item(I)->setToolTip(Phrase(TPhraseType::ENotAvailable));
        }
    }
    AddRow(TPhraseType::IFormatBox, CodecComboBox);

    BitrateNumberBox = new QSpinBox(this);
    BitrateNumberBox->setRange(100, 5000);
    BitrateNumberBox->setValue(1024);
    AddRow(TPhraseType::EBitrateCap, BitrateNumberBox);
    QualityNumberBox = new QSpinBox(this);
    // The range 0 to 51 is H.264's constant-quality scale. The starting value comes from a default
    // TVideoOptions, so the form and a default job agree.
    QualityNumberBox->setRange(0, 51);
    QualityNumberBox->setValue(TVideoOptions().Quality);
    BindToolTip(QualityNumberBox, TPhraseType::EQualityHint);
    AddRow(TPhraseType::EQualityCap, QualityNumberBox);

    LoopCheckBox = new QCheckBox(this);
    BindText(LoopCheckBox, TPhraseType::ELoopCap);
    BindToolTip(LoopCheckBox, TPhraseType::ELoopHint);
    LoopCheckBox->setChecked(true);
    // std::nullopt here and {} below both mean no label, so these fields span both columns.
    AddRow(std::nullopt, LoopCheckBox);
    DitherCheckBox = new QCheckBox(this);
    BindText(DitherCheckBox, TPhraseType::EDitherCap);
    BindToolTip(DitherCheckBox, TPhraseType::EDitherHint);
    AddRow(std::nullopt, DitherCheckBox);
    CompressCheckBox = new QCheckBox(this);
    BindText(CompressCheckBox, TPhraseType::VCompress);
    AddRow(std::nullopt, CompressCheckBox);
    SoundCheckBox = new QCheckBox(this);
    SoundCheckBox->setObjectName(QStringLiteral("SoundCheckBox"));
    BindText(SoundCheckBox, TPhraseType::SSound);
    SoundCheckBox->setChecked(true);
    AddRow(std::nullopt, SoundCheckBox);

    SmoothComboBox = MakeSmoothComboBox(this);
    AddRow({}, SmoothComboBox);
    SizeLabel = new QLabel(this);
    SizeLabel->setObjectName(QStringLiteral("SizeLabel"));
    SizeLabel->setWordWrap(true);
    // Wide enough for the caption.
    SizeLabel->setMinimumWidth(300);
    AddRow({}, SizeLabel);
    Column->addLayout(FFields);

    Column->addWidget(MakeExportButtons(this));

    // The size text and the visible rows are recomputed when the height or the codec changes.
    // Reset calls UpdateControls itself when the format changes.
    connect(SpinBox1, &QSpinBox::valueChanged, this, &TVideoForm::UpdateControls);
    connect(CodecComboBox, &QComboBox::currentIndexChanged, this, &TVideoForm::UpdateControls);
}

// A field under the last, with its label, or across both columns without one.
void TVideoForm::AddRow(std::optional<TPhraseType> ALabel, QWidget* AField) {
    // Each call appends a row below the last one used.
    const int Row = FFields->rowCount();
    if (!ALabel) {
        FFields->addWidget(AField, Row, 0, 1, 2);
        return;
    }
    auto* Label = new QLabel(this);
    BindText(Label, *ALabel);
    Label->setBuddy(AField);
    FFields->addWidget(Label, Row, 0);
    FFields->addWidget(AField, Row, 1);
    // Only labelled fields are recorded, so ShowRow finds no label for a spanning field and hides
    // the field alone.
    FLabels[AField] = Label;
}

// Shows or hides a field with its label; the grid closes up over hidden rows.
void TVideoForm::ShowRow(QWidget* AField, bool AVisible) {
    // QHash::value gives a null pointer for a field that has no entry.
    if (QLabel* Label = FLabels.value(AField))
        Label->setVisible(AVisible);
    AField->setVisible(AVisible);
}

void TVideoForm::Reset(TExportFormat AFormat) {
    FFormat = AFormat;
    // Any format other than GIF or PNG, efInvalid included, is titled as a video.
    const TPhraseType Name = AFormat == TExportFormat::efGif   ? TPhraseType::MFAnimatedGif
                             : AFormat == TExportFormat::efPng ? TPhraseType::MFAnimatedPng
                                                               : TPhraseType::MFAVIVideo;
    setWindowTitle(Phrase(TPhraseType::EExport) + ' ' + Phrase(Name));
    const int AnimHeight = FProject.Doc.AnimHeight;
    // Small animations make blurry videos: they are doubled.
    const bool Video = AFormat == TExportFormat::efVideo;
    // An animation 300 high exports as video at 600. One of 400 or more, and any GIF or PNG, keeps
    // its own height.
    SpinBox1->setValue(Video && AnimHeight < 400 ? AnimHeight * 2 : AnimHeight);
    DitherCheckBox->setChecked(DefaultDither(FProject));
    SmoothComboBox->setCurrentIndex(int(DefaultSmoothing(FProject)));
    // The codec and HD show only for video, Loop only for GIF and PNG, and dithering only for GIF.
    ShowRow(CodecComboBox, Video);
    ShowRow(LoopCheckBox, !Video);
    ShowRow(DitherCheckBox, AFormat == TExportFormat::efGif);
    HDButton->setVisible(Video);
    UpdateControls();
}

TVideoOptions TVideoForm::Chosen() const {
    TVideoOptions Options;
    Options.Format = FFormat;
    // currentIndex is -1 when the combo has no current item, and that is read as choice 0.
    Options.Choice = TVideoChoice(std::max(CodecComboBox->currentIndex(), 0));
    Options.Loop = LoopCheckBox->isChecked();
    Options.Dither = DitherCheckBox->isChecked();
    Options.BitRate = BitrateNumberBox->value();
    Options.Quality = QualityNumberBox->value();
    return Options;
}

void TVideoForm::UpdateControls() {
    const TVideoOptions Options = Chosen();
    const bool Video = FFormat == TExportFormat::efVideo;
    const bool Avi = Video && Options.Choice == TVideoChoice::WindowsAvi;
    // H.264 keeps a quality, whatever the size; the others a bit rate.
    const bool H264 = Video && Options.Choice == TVideoChoice::H264;
    // Bit rate shows only for video codecs other than AVI and H.264, and quality only for H.264.
    // ChoiceTakesBitRate can still grey out a bit-rate box that is shown.
    ShowRow(BitrateNumberBox, Video && !Avi && !H264);
    ShowRow(QualityNumberBox, H264);
    BitrateNumberBox->setEnabled(ChoiceTakesBitRate(Options.Choice));
    ShowRow(CompressCheckBox, Avi);
    // Sound shows only when the project has sound and CarriesSound accepts these options. A hidden
    // box keeps its check, and Job reads it either way.
    ShowRow(SoundCheckBox, !FProject.Sound.Empty() && CarriesSound(Options));
    // The AVI writer draws its frames plainly.
    SmoothComboBox->setEnabled(!Avi);

    // The flag !Avi is the same one accept passes, so the size shown is the size accept checks.
    const TExportSize Size = ExportSize(FProject.Doc, SpinBox1->value(), !Avi);
    // If a computed 853×481 needs even sizes, & ~1 gives 852×480 and the EEvenSize text, while
    // 854×480 gets plain EPixels. For AVI, 322×241 is reported as padded to 324×244, since
    // (322+3)/4*4 is 324 and (241+3)/4*4 is 244.
    QString Text;
    // The width follows the height and is made even without a word; a height
    // that is changed is said.
    if (NeedsEvenSize(Options))
        Text = Phrase(Size.Height % 2 ? TPhraseType::EEvenSize : TPhraseType::EPixels)
                   .arg(Size.Width & ~1)
                   .arg(Size.Height & ~1);
    else if (Avi && (Size.Width % 4 || Size.Height % 4))
        Text = Phrase(TPhraseType::EAviPadded)
                   .arg(Size.Width)
                   .arg(Size.Height)
                   .arg((Size.Width + 3) / 4 * 4)
                   .arg((Size.Height + 3) / 4 * 4);
    else
        Text = Phrase(TPhraseType::EPixels).arg(Size.Width).arg(Size.Height);
    // The capped-height message goes on a line of its own above the size text.
    if (SpinBox1->WasCapped())
        Text = Phrase(Video ? TPhraseType::EHeightMaxVideo : TPhraseType::EHeightMaxImage)
                   .arg(SpinBox1->maximum()) +
               "\n" + Text;
    SizeLabel->setText(Text);
}

void TVideoForm::TakeFileName(const QString& APath) {
    // Only video picks among several formats by extension. GIF and PNG keep the format the window
    // was opened with.
    if (FFormat != TExportFormat::efVideo)
        return;
    const auto* Items = static_cast<const QStandardItemModel*>(CodecComboBox->model());
    // ChoiceOfExtension gets the current choice and a test of which combo rows are enabled. A
    // suffix can therefore select only a format whose encoder is present, and no result leaves the
    // combo as it is.
    const std::optional<TVideoChoice> Choice =
        ChoiceOfExtension(QFileInfo(APath).suffix(), Chosen().Choice,
                          [Items](TVideoChoice AChoice) { return Items->item(int(AChoice))->isEnabled(); });
    if (Choice)
        CodecComboBox->setCurrentIndex(int(*Choice));
}

TVideoJob TVideoForm::Job(const QString& APath) const {
    TVideoJob Result;
    Result.Options = Chosen();
    Result.Path = WithExtension(APath, FormatExtension(Result.Options));
    Result.Height = SpinBox1->value();
    // The index is cast straight to TSmoothing, so the combo's rows must follow that enum's order.
    Result.Smoothing = TSmoothing(SmoothComboBox->currentIndex());
    Result.Sound = SoundCheckBox->isChecked();
    return Result;
}

void TVideoForm::accept() {
    // Export pressed with Enter in the height box takes what was typed there.
    SpinBox1->interpretText();
    const TVideoOptions Options = Chosen();
    // An invalid format warns and closes the window as rejected. The checks below warn and leave
    // it open.
    if (FFormat == TExportFormat::efInvalid) {
        Asker().Inform(QStringLiteral("Invalid file extension"), TTone::Warning);
        reject();
        return;
    }
    // A disabled row can still be current, as index 0 is once the combo is filled, so the encoder
    // is checked here as well.
    if (const QString Encoder = RequiredEncoder(Options); !EncoderAvailable(Encoder)) {
        Asker().Inform(Phrase(TPhraseType::EEncoderMissing).arg(Encoder), TTone::Warning);
        return;
    }
    const bool Avi = FFormat == TExportFormat::efVideo && Options.Choice == TVideoChoice::WindowsAvi;
    // The size is judged with TSmoothing::Edges, not with the smoothing chosen in the combo.
    if (const QString Problem =
            ExportSizeProblem(ExportSize(FProject.Doc, SpinBox1->value(), !Avi), TSmoothing::Edges);
        !Problem.isEmpty()) {
        Asker().Inform(Problem, TTone::Warning);
        return;
    }
    QDialog::accept();
}

/*
 * Builds the options dialog from four groups: animation size, onion skins, language and handles,
 * over OK, Cancel and a defaults button. TLegacyOptionValues carries the values in and out:
 * Current reads them from the settings and the document, Fill writes them into the widgets, and
 * Values reads the widgets back. The caller fills the dialog before running it and reads it after
 * acceptance; the dialog itself changes no settings.
 */
#include "legacy/LegacyOptionsForm.h"

#include "animation/Document.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The braces follow the struct's field order, so ShrinkHandlesClose lands in Autosize and
// OutlineHandles in BlackOutline. Reordering the struct's fields would silently swap values of the
// same type.
TLegacyOptionValues TLegacyOptionValues::Current(const TDocument& ADoc) {
    const TSettings& S = Settings();
    return {ADoc.AnimWidth, ADoc.AnimHeight, S.NumOnion,           S.OnionAhead,
            S.Language,     S.ShowHandles,   S.ShrinkHandlesClose, S.OutlineHandles};
}

TLegacyOptionsForm::TLegacyOptionsForm(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("OptionsForm"));
    Captions().Bind(this, "windowTitle", TPhraseType::OFormCap);
    auto* Column = new QVBoxLayout(this);
    // Each group is added to the column as it is made, so the order of the calls below is the
    // order on screen.
    const auto Group = [this, Column](TPhraseType ATitle) {
        auto* Box = new QGroupBox(this);
        BindTitle(Box, ATitle);
        Column->addWidget(Box);
        return Box;
    };
    // A spin box clamps values set outside its range, so Fill cannot show a width of 5: it shows
    // 10.
    const auto SpinBox = [this](const char* AName, int AMin, int AMax) {
        auto* Box = new QSpinBox(this);
        Box->setObjectName(QLatin1String(AName));
        Box->setRange(AMin, AMax);
        return Box;
    };
    const auto CheckBox = [this](const char* AName, TPhraseType ACaption, TPhraseType AHint) {
        auto* Box = new QCheckBox(this);
        Box->setObjectName(QLatin1String(AName));
        BindText(Box, ACaption);
        BindToolTip(Box, AHint);
        return Box;
    };

    auto* Dimensions = new QFormLayout(Group(TPhraseType::ODimBox));
    // Width and height are kept between 10 and 10000, so the aspect ratio computed from them never
    // divides by zero.
    WidthEdit = SpinBox("WidthEdit", 10, 10000);
    HeightEdit = SpinBox("HeightEdit", 10, 10000);
    Dimensions->addRow(Phrase(TPhraseType::OWidthCap), WidthEdit);
    Dimensions->addRow(Phrase(TPhraseType::OHeightCap), HeightEdit);

    auto* Onions = new QVBoxLayout(Group(TPhraseType::OOnionBox));
    // Zero to nine onion skins fits the byte the settings store it in.
    OnionEdit = SpinBox("OnionEdit", 0, 9);
    AheadCheck = CheckBox("AheadCheck", TPhraseType::OAheadCap, TPhraseType::OAheadHint);
    Onions->addWidget(OnionEdit);
    Onions->addWidget(AheadCheck);
    auto* Follows = new QLabel(Phrase(TPhraseType::MOnionFollows), this);
    Follows->setObjectName(QStringLiteral("OnionFollows"));
    Follows->setWordWrap(true);
    Onions->addWidget(Follows);

    auto* Language = new QVBoxLayout(Group(TPhraseType::OLangBox));
    // The language list stays empty until Fill is given one.
    LanguageBox = new QComboBox(this);
    LanguageBox->setObjectName(QStringLiteral("LanguageBox"));
    Language->addWidget(LanguageBox);

    auto* Handles = new QVBoxLayout(Group(TPhraseType::OHandlesBox));
    ShowHandlesCheck = CheckBox("ShowHandlesCheck", TPhraseType::OHandlesCap, TPhraseType::OHandlesHint);
    AutosizeCheck = CheckBox("AutosizeCheck", TPhraseType::OAutosizeCap, TPhraseType::OAutosizeHint);
    OutlineCheck = CheckBox("OutlineCheck", TPhraseType::OOutlineCap, TPhraseType::OOutlineHint);
    for (QCheckBox* Box : {ShowHandlesCheck, AutosizeCheck, OutlineCheck})
        Handles->addWidget(Box);

    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* Defaults = Buttons->addButton(QString(), QDialogButtonBox::ResetRole);
    Defaults->setObjectName(QStringLiteral("DefaultsButton"));
    BindText(Defaults, TPhraseType::ODefaultCap);
    // Defaults takes the struct's initial values but keeps the language now shown. It passes no
    // list, so the languages stay, and nothing is stored until OK.
    connect(Defaults, &QPushButton::clicked, this, [this] {
        TLegacyOptionValues Initial;
        Initial.Language = LanguageBox->currentText();
        Fill(Initial, {});
    });
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Column->addWidget(Buttons);
}

// An empty list keeps the items already shown. If no item matches AValues.Language, the
// non-editable box keeps its current selection.
void TLegacyOptionsForm::Fill(const TLegacyOptionValues& AValues, const QStringList& ALanguages) {
    if (!ALanguages.isEmpty()) {
        LanguageBox->clear();
        LanguageBox->addItems(ALanguages);
    }
    WidthEdit->setValue(AValues.Width);
    HeightEdit->setValue(AValues.Height);
    OnionEdit->setValue(AValues.Onions);
    AheadCheck->setChecked(AValues.OnionAhead);
    LanguageBox->setCurrentText(AValues.Language);
    ShowHandlesCheck->setChecked(AValues.ShowHandles);
    AutosizeCheck->setChecked(AValues.Autosize);
    OutlineCheck->setChecked(AValues.BlackOutline);
}

// Read back in the struct's field order, matching Current and Fill.
TLegacyOptionValues TLegacyOptionsForm::Values() const {
    return {WidthEdit->value(),         HeightEdit->value(),        OnionEdit->value(),
            AheadCheck->isChecked(),    LanguageBox->currentText(), ShowHandlesCheck->isChecked(),
            AutosizeCheck->isChecked(), OutlineCheck->isChecked()};
}

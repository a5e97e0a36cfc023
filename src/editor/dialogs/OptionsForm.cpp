/*
 * Builds the two-tab options dialog and moves a TOptionValues into and out of it. Current gathers
 * the values from the document and the settings, Fill loads them into the controls and Values
 * reads them back. RestoreDefaults refills the controls from a default TOptionValues and keeps the
 * language list. The onion colours are held in FOnionBefore and FOnionAfter and shown only as
 * swatches. The easing demo starts when the dialog is shown and stops when it is hidden.
 */
#include "editor/dialogs/OptionsForm.h"

#include "animation/Document.h"
#include "editor/dialogs/ColorForm.h"
#include "editor/dialogs/EasingDemo.h"
#include "editor/mainwindow/SpinBoxUtils.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Size, speed and easing come from the document, with AutoEasing being the inverse of TweenLinear;
// the language comes from MultiLang and the rest from Settings.
TOptionValues TOptionValues::Current(const TDocument& Doc) {
    const TSettings& S = Settings();
    TOptionValues Values;
    Values.Width = Doc.AnimWidth;
    Values.Height = Doc.AnimHeight;
    Values.Speed = Doc.FrameRate;
    Values.AutoEasing = !Doc.TweenLinear;
    Values.NumOnion = S.NumOnion;
    Values.ShowAhead = S.OnionAhead;
    Values.OnionTinted = S.OnionTinted;
    Values.OnionBefore = S.OnionColourBefore;
    Values.OnionAfter = S.OnionColourAfter;
    Values.OnionFades = S.OnionFades;
    Values.Language = MultiLang().Lang;
    Values.ShowHandles = S.ShowHandles;
    Values.Autosize = S.ShrinkHandlesClose;
    Values.BlackOutline = S.OutlineHandles;
    Values.Dark = S.DarkMode;
    Values.Autosave = S.Autosave;
    Values.AutosaveInterval = S.AutosaveInterval;
    return Values;
}

// Each entry is a ratio, two spaces, then width x height; ParseResolution reads only that tail.
QStringList ResolutionList() {
    return {"16:9  1920x1080", "16:9  1280x720", "16:9  854x480", "16:9  640x360", "16:9  426x240",
            "3:2  1080x720",   "3:2  720x480",   "3:2  540x360",  "3:2  360x240",  "4:3  1440x1080",
            "4:3  1024x768",   "4:3  960x720",   "4:3  640x480",  "4:3  480x360",  "4:3  400x300",
            "4:3  320x240",    "5:4  1280x1024", "5:4  900x720",  "5:4  720x576",  "5:4  450x360",
            "5:4  300x240",    "1:1  1080x1080", "1:1  720x720",  "1:1  480x480",  "1:1  360x360",
            "1:1  240x240"};
}

bool ParseResolution(const QString& AEntry, int& AWidth, int& AHeight) {
    // The pattern is anchored at the end and needs the two spaces, so "4:3  640x480" gives 640 and
    // 480.
    static const QRegularExpression Size(QStringLiteral("  (\\d+)x(\\d+)$"));
    const QRegularExpressionMatch Found = Size.match(AEntry);
    // On no match the outputs are left untouched.
    if (!Found.hasMatch())
        return false;
    // QString::toInt gives 0 for digits that overflow an int.
    AWidth = Found.captured(1).toInt();
    AHeight = Found.captured(2).toInt();
    return true;
}

namespace {
// BindTitle makes the group's title follow the current language.
QGroupBox* Group(TPhraseType ATitle, QWidget* AParent) {
    auto* Box = new QGroupBox(AParent);
    BindTitle(Box, ATitle);
    return Box;
}

// The range is set before SanitiseSpinBox is called with ADefault.
QSpinBox* NumberBox(int AMin, int AMax, int ADefault, QWidget* AParent) {
    auto* Box = new QSpinBox(AParent);
    Box->setRange(AMin, AMax);
    SanitiseSpinBox(*Box, ADefault, true);
    return Box;
}
} // namespace

TOptionsForm::TOptionsForm(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("OptionsForm"));
    Captions().Bind(this, "windowTitle", TPhraseType::OFormCap);
    auto* Column = new QVBoxLayout(this);
    auto* Tabs = new QTabWidget(this);
    Column->addWidget(Tabs);
    Tabs->addTab(BuildAnimationTab(Tabs), QString());
    Tabs->addTab(BuildPreferencesTab(Tabs), QString());
    // Tab titles are no properties of their own: they follow the language by hand.
    const auto TabTitles = [Tabs] {
        Tabs->setTabText(0, Phrase(TPhraseType::OAnimTabCap));
        Tabs->setTabText(1, Phrase(TPhraseType::OPrefTabCap));
    };
    TabTitles();
    // The lambda captures Tabs, a child of this dialog, so it runs again with the new phrases
    // whenever the captions change.
    connect(&Captions(), &TCaptions::Changed, this, TabTitles);

    Column->addWidget(BuildButtons());
}

// Animation Settings: the size, the speed and the tweening.
QWidget* TOptionsForm::BuildAnimationTab(QWidget* ATabs) {
    auto* Animation = new QWidget(ATabs);
    auto* AnimationColumn = new QVBoxLayout(Animation);
    AnimationColumn->addWidget(BuildDimensions(Animation));
    QGroupBox* SpeedBox = Group(TPhraseType::OSpeedBox, Animation);
    auto* SpeedRow = new QHBoxLayout(SpeedBox);
    // Frame rate is held to 6..33 and starts at 13.
    SpinEditSpeed = NumberBox(6, 33, 13, SpeedBox);
    BindToolTip(SpinEditSpeed, TPhraseType::MSpeedHint);
    SpeedRow->addWidget(SpinEditSpeed);
    SpeedRow->addStretch();
    AnimationColumn->addWidget(SpeedBox);

    QGroupBox* TweenBox = Group(TPhraseType::OTweenBox, Animation);
    auto* TweenRow = new QHBoxLayout(TweenBox);
    CheckBoxEase = new QCheckBox(TweenBox);
    BindText(CheckBoxEase, TPhraseType::OEasingCap);
    Demo = new TEasingDemo(TweenBox);
    TweenRow->addWidget(CheckBoxEase);
    TweenRow->addWidget(Demo, 1);
    AnimationColumn->addWidget(TweenBox);
    AnimationColumn->addStretch();
    // The demo follows the check box and the speed while they change; showEvent gives it its
    // starting values.
    connect(CheckBoxEase, &QCheckBox::toggled, Demo, &TEasingDemo::SetEasing);
    connect(SpinEditSpeed, &QSpinBox::valueChanged, Demo, &TEasingDemo::SetSpeed);
    return Animation;
}

// The width and height, with a list of common sizes.
QGroupBox* TOptionsForm::BuildDimensions(QWidget* AParent) {
    QGroupBox* Dimensions = Group(TPhraseType::ODimBox, AParent);
    auto* DimGrid = new QGridLayout(Dimensions);
    // Both sides share the range 10..8000, so a swap never gets clamped.
    SpinEditWidth = NumberBox(10, 8000, 640, Dimensions);
    SpinEditHeight = NumberBox(10, 8000, 360, Dimensions);
    SpinEditWidth->setPrefix(QStringLiteral("W "));
    SpinEditHeight->setPrefix(QStringLiteral("H "));
    BindToolTip(SpinEditWidth, TPhraseType::OWidthCap);
    BindToolTip(SpinEditHeight, TPhraseType::OHeightCap);
    SwapButton = new QToolButton(Dimensions);
    SwapButton->setText(QStringLiteral("\u21C4"));
    ResButton = new QPushButton(QStringLiteral("\u25BE"), Dimensions);
    ResButton->setFixedWidth(28);
    DimGrid->addWidget(SpinEditWidth, 0, 0);
    DimGrid->addWidget(SwapButton, 0, 1);
    DimGrid->addWidget(SpinEditHeight, 0, 2);
    DimGrid->addWidget(ResButton, 0, 3);
    ResListBox = new QListWidget(Dimensions);
    ResListBox->addItems(ResolutionList());
    ResListBox->setVisible(false);
    DimGrid->addWidget(ResListBox, 1, 0, 1, 4);
    // Width is saved first because the first setValue overwrites it.
    connect(SwapButton, &QToolButton::clicked, this, [this] {
        const int Width = SpinEditWidth->value();
        SpinEditWidth->setValue(SpinEditHeight->value());
        SpinEditHeight->setValue(Width);
    });
    connect(ResButton, &QPushButton::clicked, this, [this] {
        // The button toggles the list, and clearing the selection leaves no highlighted row when
        // it opens again.
        ResListBox->setVisible(!ResListBox->isVisible());
        ResListBox->clearSelection();
        if (ResListBox->isVisible())
            ResListBox->setFocus();
    });
    // A parsed entry sets both sides, and the list closes whether or not the entry parsed.
    connect(ResListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* AItem) {
        int Width = 0, Height = 0;
        if (ParseResolution(AItem->text(), Width, Height)) {
            SpinEditWidth->setValue(Width);
            SpinEditHeight->setValue(Height);
        }
        ResListBox->hide();
    });

    return Dimensions;
}

QWidget* TOptionsForm::BuildPreferencesTab(QWidget* ATabs) {
    auto* Preferences = new QWidget(ATabs);
    auto* PrefGrid = new QGridLayout(Preferences);
    QGroupBox* LangBox = Group(TPhraseType::OLangBox, Preferences);
    auto* LangRow = new QHBoxLayout(LangBox);
    LangComboBox = new QComboBox(LangBox);
    LangRow->addWidget(LangComboBox);
    PrefGrid->addWidget(LangBox, 0, 0);

    PrefGrid->addWidget(BuildOnionBox(Preferences), 0, 1);

    QGroupBox* HandlesBox = Group(TPhraseType::OHandlesBox, Preferences);
    auto* HandlesColumn = new QVBoxLayout(HandlesBox);
    // Each call adds one check box under the handles group, with its caption and hint bound to the
    // language.
    const auto Check = [HandlesBox, HandlesColumn](TPhraseType ACaption, TPhraseType AHint) {
        auto* Box = new QCheckBox(HandlesBox);
        BindText(Box, ACaption);
        BindToolTip(Box, AHint);
        HandlesColumn->addWidget(Box);
        return Box;
    };
    HandlesCheckBox = Check(TPhraseType::OHandlesCap, TPhraseType::OHandlesHint);
    HandlesShrinkCheckBox = Check(TPhraseType::OAutosizeCap, TPhraseType::OAutosizeHint);
    OutlineCheckBox = Check(TPhraseType::OOutlineCap, TPhraseType::OOutlineHint);
    PrefGrid->addWidget(HandlesBox, 1, 0);

    QGroupBox* ThemeBox = Group(TPhraseType::OThemeBox, Preferences);
    auto* ThemeColumn = new QVBoxLayout(ThemeBox);
    RadioButtonLight = new QRadioButton(ThemeBox);
    RadioButtonDark = new QRadioButton(ThemeBox);
    BindText(RadioButtonLight, TPhraseType::OLightCap);
    BindText(RadioButtonDark, TPhraseType::ODarkCap);
    ThemeColumn->addWidget(RadioButtonLight);
    ThemeColumn->addWidget(RadioButtonDark);
    PrefGrid->addWidget(ThemeBox, 1, 1);

    auto* AutosaveRow = new QHBoxLayout;
    AutosaveCheckBox = new QCheckBox(Preferences);
    BindText(AutosaveCheckBox, TPhraseType::OAutosave);
    SpinEditAutosave =
        NumberBox(TSettings::MinAutosaveInterval, TSettings::MaxAutosaveInterval, 30, Preferences);
    auto* Seconds = new QLabel(Preferences);
    BindText(Seconds, TPhraseType::OSeconds);
    // The interval box is enabled only while autosave is checked; Fill sets it directly as well,
    // since toggled fires only on a change.
    connect(AutosaveCheckBox, &QCheckBox::toggled, SpinEditAutosave, &QWidget::setEnabled);
    AutosaveRow->addWidget(AutosaveCheckBox);
    AutosaveRow->addWidget(SpinEditAutosave);
    AutosaveRow->addWidget(Seconds);
    AutosaveRow->addStretch();
    PrefGrid->addLayout(AutosaveRow, 2, 0, 1, 2);
    // The empty row 3 takes the spare height and keeps the groups at the top.
    PrefGrid->setRowStretch(3, 1);
    return Preferences;
}

QGroupBox* TOptionsForm::BuildOnionBox(QWidget* AParent) {
    QGroupBox* OnionBox = Group(TPhraseType::OOnionBox, AParent);
    auto* OnionColumn = new QVBoxLayout(OnionBox);
    auto* OnionRow = new QHBoxLayout;
    // Shows 0 to 9 onion frames.
    SpinEditNumOnion = NumberBox(0, 9, 0, OnionBox);
    AheadCheckBox = new QCheckBox(OnionBox);
    BindText(AheadCheckBox, TPhraseType::OAheadCap);
    BindToolTip(AheadCheckBox, TPhraseType::OAheadHint);
    OnionRow->addWidget(SpinEditNumOnion);
    OnionRow->addWidget(AheadCheckBox);
    OnionColumn->addLayout(OnionRow);
    auto* ColourRow = new QHBoxLayout;
    auto* ColoursLabel = new QLabel(OnionBox);
    BindText(ColoursLabel, TPhraseType::OOnionColours);
    OnionColoursBox = new QComboBox(OnionBox);
    OnionColoursBox->setObjectName(QStringLiteral("OnionColours"));
    // Row 0 is grey and row 1 is tinted; EnableTinting and Values both treat index 1 as tinted.
    OnionColoursBox->addItems({Phrase(TPhraseType::OOnionGrey), Phrase(TPhraseType::OOnionTinted)});
    OnionBeforeButton = ColourButton(OnionBox);
    OnionBeforeButton->setObjectName(QStringLiteral("OnionBefore"));
    BindToolTip(OnionBeforeButton, TPhraseType::OOnionBefore);
    OnionAfterButton = ColourButton(OnionBox);
    OnionAfterButton->setObjectName(QStringLiteral("OnionAfter"));
    BindToolTip(OnionAfterButton, TPhraseType::OOnionAfter);
    ColourRow->addWidget(ColoursLabel);
    ColourRow->addWidget(OnionColoursBox);
    ColourRow->addWidget(OnionBeforeButton);
    ColourRow->addWidget(OnionAfterButton);
    ColourRow->addStretch();
    OnionColumn->addLayout(ColourRow);
    OnionFadeCheckBox = new QCheckBox(OnionBox);
    BindText(OnionFadeCheckBox, TPhraseType::OOnionFade);
    OnionColumn->addWidget(OnionFadeCheckBox);
    connect(OnionColoursBox, &QComboBox::currentIndexChanged, this, &TOptionsForm::EnableTinting);
    connect(OnionBeforeButton, &QToolButton::clicked, this, [this] {
        // The chosen colour is passed through SwapRedBlue and masked to its low 24 bits, so the
        // stored colour holds no alpha; ColorToAlphaColor converts it back when the picker opens.
        if (const auto Chosen = ChooseColour(this, QColor::fromRgb(ColorToAlphaColor(FOnionBefore)), false))
            ShowColour(OnionBeforeButton, FOnionBefore = SwapRedBlue(Chosen->rgb()) & 0xFFFFFF);
    });
    connect(OnionAfterButton, &QToolButton::clicked, this, [this] {
        if (const auto Chosen = ChooseColour(this, QColor::fromRgb(ColorToAlphaColor(FOnionAfter)), false))
            ShowColour(OnionAfterButton, FOnionAfter = SwapRedBlue(Chosen->rgb()) & 0xFFFFFF);
    });
    OnionFollowsLabel = new QLabel(OnionBox);
    OnionFollowsLabel->setWordWrap(true);
    BindText(OnionFollowsLabel, TPhraseType::MOnionFollows);
    OnionColumn->addWidget(OnionFollowsLabel);
    return OnionBox;
}

void TOptionsForm::EnableTinting() {
    // The before and after colours and fading only apply to tinted onion frames.
    const bool Tinted = OnionColoursBox->currentIndex() == 1;
    for (QWidget* Tinting :
         std::initializer_list<QWidget*>{OnionBeforeButton, OnionAfterButton, OnionFadeCheckBox})
        Tinting->setEnabled(Tinted);
}

QToolButton* TOptionsForm::ColourButton(QWidget* AParent) {
    auto* Button = new QToolButton(AParent);
    // ShowColour sizes its swatch from this icon size.
    Button->setIconSize(QSize(28, 14));
    return Button;
}

void TOptionsForm::ShowColour(QToolButton* AButton, TColor AColour) {
    // The pixmap is filled with the colour and replaces the whole icon.
    QPixmap Swatch(AButton->iconSize());
    Swatch.fill(QColor::fromRgb(ColorToAlphaColor(AColour)));
    AButton->setIcon(QIcon(Swatch));
}

QDialogButtonBox* TOptionsForm::BuildButtons() {
    auto* Buttons = new QDialogButtonBox(this);
    // The Reset-role button refills the controls through RestoreDefaults and does not close the
    // dialog.
    QPushButton* Defaults = Buttons->addButton(QString(), QDialogButtonBox::ResetRole);
    BindText(Defaults, TPhraseType::ODefaultCap);
    BindText(Buttons->addButton(QString(), QDialogButtonBox::AcceptRole), TPhraseType::OKBitCap);
    BindText(Buttons->addButton(QString(), QDialogButtonBox::RejectRole), TPhraseType::CancelBitCap);
    connect(Defaults, &QPushButton::clicked, this, &TOptionsForm::RestoreDefaults);
    QPushButton* Help = Buttons->addButton(QStringLiteral("?"), QDialogButtonBox::HelpRole);
    // Wide enough for two question marks plus 16 pixels, so the help button stays narrow.
    Help->setFixedWidth(Help->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 16);
    connect(Help, &QPushButton::clicked, this, &TOptionsForm::HelpRequested);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return Buttons;
}

void TOptionsForm::Fill(const TOptionValues& AValues, const QStringList& ALanguages) {
    SpinEditWidth->setValue(AValues.Width);
    SpinEditHeight->setValue(AValues.Height);
    SpinEditSpeed->setValue(AValues.Speed);
    CheckBoxEase->setChecked(AValues.AutoEasing);
    SpinEditNumOnion->setValue(AValues.NumOnion);
    AheadCheckBox->setChecked(AValues.ShowAhead);
    // The tint row is set before EnableTinting because setCurrentIndex emits nothing when the
    // index is unchanged.
    OnionColoursBox->setCurrentIndex(AValues.OnionTinted ? 1 : 0);
    ShowColour(OnionBeforeButton, FOnionBefore = AValues.OnionBefore);
    ShowColour(OnionAfterButton, FOnionAfter = AValues.OnionAfter);
    OnionFadeCheckBox->setChecked(AValues.OnionFades);
    EnableTinting();
    // The language list is replaced; setCurrentText on a non-editable box selects a matching row,
    // and with no match the first row added stays current.
    LangComboBox->clear();
    LangComboBox->addItems(ALanguages);
    LangComboBox->setCurrentText(AValues.Language);
    HandlesCheckBox->setChecked(AValues.ShowHandles);
    HandlesShrinkCheckBox->setChecked(AValues.Autosize);
    OutlineCheckBox->setChecked(AValues.BlackOutline);
    (AValues.Dark ? RadioButtonDark : RadioButtonLight)->setChecked(true);
    AutosaveCheckBox->setChecked(AValues.Autosave);
    SpinEditAutosave->setValue(AValues.AutosaveInterval);
    // Set directly because toggled does not fire when the check state is unchanged.
    SpinEditAutosave->setEnabled(AValues.Autosave);
    // The size list always starts closed.
    ResListBox->hide();
}

TOptionValues TOptionsForm::Values() const {
    // What is typed counts even when the box still has the focus.
    for (QSpinBox* Box : {SpinEditWidth, SpinEditHeight, SpinEditSpeed, SpinEditNumOnion, SpinEditAutosave})
        Box->interpretText();
    // The onion colours come from the stored fields rather than from any widget.
    TOptionValues Result;
    Result.Width = SpinEditWidth->value();
    Result.Height = SpinEditHeight->value();
    Result.Speed = SpinEditSpeed->value();
    Result.AutoEasing = CheckBoxEase->isChecked();
    Result.NumOnion = SpinEditNumOnion->value();
    Result.ShowAhead = AheadCheckBox->isChecked();
    Result.OnionTinted = OnionColoursBox->currentIndex() == 1;
    Result.OnionBefore = FOnionBefore;
    Result.OnionAfter = FOnionAfter;
    Result.OnionFades = OnionFadeCheckBox->isChecked();
    Result.Language = LangComboBox->currentText();
    Result.ShowHandles = HandlesCheckBox->isChecked();
    Result.Autosize = HandlesShrinkCheckBox->isChecked();
    Result.BlackOutline = OutlineCheckBox->isChecked();
    Result.Dark = RadioButtonDark->isChecked();
    Result.Autosave = AutosaveCheckBox->isChecked();
    Result.AutosaveInterval = SpinEditAutosave->value();
    return Result;
}

void TOptionsForm::RestoreDefaults() {
    QStringList Languages;
    // The names are copied out before Fill clears the box, so the same list is offered again.
    for (int I = 0; I < LangComboBox->count(); ++I)
        Languages << LangComboBox->itemText(I);
    Fill(TOptionValues(), Languages);
}

void TOptionsForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Fill runs before the dialog is shown, so the demo starts from the filled easing and speed.
    Demo->Start(CheckBoxEase->isChecked(), SpinEditSpeed->value());
}

void TOptionsForm::hideEvent(QHideEvent* AEvent) {
    // No save or export may ever see the picture's figure type.
    Demo->Stop();
    QDialog::hideEvent(AEvent);
}

/*
 * A tool window lists a registry's entries as thumbnails in an image selector, with a search box
 * and a Rename button below it. Subclasses supply the entries through the virtual Entry* methods
 * and say what a click does through Act; the figure form maps entry k to figure type k + 1 and the
 * background form maps entry k to background k. Session signals call Changed, which marks the list
 * stale and refills it only while the window is visible; showEvent catches up otherwise. A click
 * either renames the entry, when the button armed rename mode, or acts and opens a 500 ms window
 * in which a second click on the same entry closes the form.
 */
#include "editor/selectors/SelectorForm.h"

#include "editor/selectors/ImageSelector.h"
#include "editor/selectors/Thumbnails.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"
#include "session/EditSession.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TSelectorForm::TSelectorForm(TEditSession& ASession, TPhraseType ACaption, TNameKind AKind, QWidget* AParent)
    : QWidget(AParent, Qt::Tool), FSession(ASession), FKind(AKind) {
    Captions().Bind(this, "windowTitle", ACaption);
    ImageSelector = new TImageSelector(this);
    // The lambda makes a virtual call to EntryPicture each time the selector invokes it, so the
    // subclass's override is reached as long as it is not invoked during this constructor.
    ImageSelector->Thumbnail = [this](int AEntry) { return EntryPicture(AEntry); };
    SearchEdit = new QLineEdit(this);
    SearchEdit->setClearButtonEnabled(true);
    // Each keystroke in the box filters the grid directly, with no step through this form.
    connect(SearchEdit, &QLineEdit::textChanged, ImageSelector, &TImageSelector::SetSearch);
    RenameButton = new QPushButton(this);
    // Arms rename mode: the next entry click renames instead of acting, and the button stays
    // disabled with the select prompt until ResetRenameButton.
    connect(RenameButton, &QPushButton::clicked, this, [this] {
        FRenaming = true;
        RenameButton->setText(Phrase(TPhraseType::FiFormSelect));
        RenameButton->setEnabled(false);
    });
    auto* Bar = new QHBoxLayout;
    Bar->addWidget(SearchEdit, 1);
    Bar->addWidget(RenameButton);
    auto* Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 0, 0, 4);
    Column->addWidget(ImageSelector, 1);
    Column->addLayout(Bar);
    // A language change re-sets the texts, cancels rename mode, and refills so the entry hint
    // lines, which include translated words, are rebuilt.
    connect(&Captions(), &TCaptions::Changed, this, [this] {
        SearchEdit->setPlaceholderText(Phrase(TPhraseType::FiFormSearch) + QStringLiteral("..."));
        ResetRenameButton();
        Changed();
    });
    // Set once here as well, because the Changed signal only fires on later language changes.
    SearchEdit->setPlaceholderText(Phrase(TPhraseType::FiFormSearch) + QStringLiteral("..."));
    ResetRenameButton();

    // The double-click window: a second press on the same entry while the timer is active closes
    // the form.
    FDoubleClick.setSingleShot(true);
    FDoubleClick.setInterval(500);
    connect(ImageSelector, &TImageSelector::MemberPressed, this, &TSelectorForm::MemberPressed);
    // Resets the mark to -1 on release, the same value showEvent uses, so the mark set in
    // MemberPressed lasts only while the button is held.
    connect(ImageSelector, &TImageSelector::MouseReleased, this, [this] { ImageSelector->SetMarked(-1); });
    connect(&FSession, &TEditSession::ProjectReplaced, this, &TSelectorForm::Changed);
    resize(296, 288);
}

// Clears the stale flag first, then rebuilds every row from the registry with its name and hint;
// pictures come later through the Thumbnail callback.
void TSelectorForm::Refill() {
    FStale = false;
    ImageSelector->DeleteAll();
    for (int I = 0; I < EntryCount(); ++I)
        ImageSelector->Append(EntryName(I), EntryInfo(I), false, false);
    ImageSelector->Arrange();
}

// Defers the rebuild while hidden, so registry changes cost nothing until the form is next shown.
void TSelectorForm::Changed() {
    FStale = true;
    if (isVisible())
        Refill();
}

void TSelectorForm::ResetRenameButton() {
    FRenaming = false;
    RenameButton->setText(Phrase(TPhraseType::FiFormRename));
    RenameButton->setEnabled(true);
}

void TSelectorForm::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    // The count check also catches a registry that changed without a signal: stale false but 3
    // rows against 4 entries still refills.
    if (FStale || ImageSelector->Count() != EntryCount())
        Refill();
    // Every showing starts fresh; clearing the box also clears the grid's filter through the
    // textChanged connection.
    ImageSelector->SetMarked(-1);
    SearchEdit->clear();
    ImageSelector->setFocus();
    ResetRenameButton();
}

void TSelectorForm::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        close();
    } else if (const QString Typed = AEvent->text(); !Typed.isEmpty() && Typed.front().isPrint()) {
        // Typing over the grid starts a search.
        SearchEdit->setFocus();
        // The typed character is inserted after focus moves, so the first key of the search is not
        // lost.
        SearchEdit->insert(Typed);
    } else {
        QWidget::keyPressEvent(AEvent);
    }
}

void TSelectorForm::MemberPressed(int AEntry) {
    if (FRenaming) {
        // Rename mode ends before anything else, so one arming renames at most one entry; entry 0
        // is never renamed.
        ResetRenameButton();
        if (AEntry == 0)
            return;
        const QString Name = Asker().AskName(FKind, ImageSelector->GetName(AEntry),
                                             FSession.Registries().DefaultEntryName(FKind));
        // An empty answer or a refused rename leaves the grid as it was; on success the name is
        // read back from the registry instead of using Name, so the grid shows what was stored.
        if (!Name.isEmpty() && RenameEntry(AEntry, Name))
            ImageSelector->Rename(AEntry, EntryName(AEntry));
        return;
    }
    // The first click already acted; the second only closes the window.
    if (FDoubleClick.isActive() && AEntry == FSelected) {
        FDoubleClick.stop();
        close();
        return;
    }
    FDoubleClick.start();
    FSelected = AEntry;
    Act(AEntry);
    ImageSelector->SetMarked(AEntry);
}

TFigureSelectorForm::TFigureSelectorForm(TEditSession& ASession, QWidget* AParent)
    : TSelectorForm(ASession, TPhraseType::FiFormCap, TNameKind::Figure, AParent) {
    setObjectName(QStringLiteral("FigureSelector"));
    // Figures are drawn for a white page; a dark theme's grey would hide black lines.
    ImageSelector->CellColor = Qt::white;
    connect(&FSession, &TEditSession::FigureTypesChanged, this, &TSelectorForm::Changed);
}

int TFigureSelectorForm::EntryCount() const {
    // Type 0 is not listed, so there is one entry fewer than there are types; max keeps a
    // TypeCount of 0 from giving -1.
    return std::max(0, FSession.Project().TypeCount() - 1);
}

QString TFigureSelectorForm::EntryName(int AEntry) const {
    return FSession.Project().FigureTypes.Name(std::size_t(AEntry + 1));
}

QString TFigureSelectorForm::EntryInfo(int AEntry) const {
    return FigureTypeInfo(FSession.Project(), uint16_t(AEntry + 1));
}

QImage TFigureSelectorForm::EntryPicture(int AEntry) const {
    return FigureTypeThumbnail(FSession.Project(), uint16_t(AEntry + 1));
}

void TFigureSelectorForm::Act(int AEntry) {
    // Without a CanvasCentre callback the figure goes to a default-constructed point.
    FSession.Figures().AddFigure(uint16_t(AEntry + 1), CanvasCentre ? CanvasCentre() : TPointF{}, false, 1);
}

bool TFigureSelectorForm::RenameEntry(int AEntry, const QString& AName) {
    return FSession.Registries().RenameFigureType(uint16_t(AEntry + 1), AName);
}

TBackgroundSelectorForm::TBackgroundSelectorForm(TEditSession& ASession, QWidget* AParent)
    : TSelectorForm(ASession, TPhraseType::BaFormCap, TNameKind::Background, AParent) {
    setObjectName(QStringLiteral("BackgroundSelector"));
    connect(&FSession, &TEditSession::BackgroundsChanged, this, &TSelectorForm::Changed);
}

int TBackgroundSelectorForm::EntryCount() const {
    // No offset here: background 0 is entry 0 and is listed.
    return FSession.Project().BackgroundCount();
}

QString TBackgroundSelectorForm::EntryName(int AEntry) const {
    return FSession.Project().Backgrounds.Name(std::size_t(AEntry));
}

QString TBackgroundSelectorForm::EntryInfo(int AEntry) const {
    return BackgroundInfo(FSession.Project(), uint16_t(AEntry));
}

QImage TBackgroundSelectorForm::EntryPicture(int AEntry) const {
    return BackgroundThumbnail(FSession.Project(), uint16_t(AEntry));
}

void TBackgroundSelectorForm::Act(int AEntry) {
    FSession.Registries().SetBackground(uint16_t(AEntry));
}

bool TBackgroundSelectorForm::RenameEntry(int AEntry, const QString& AName) {
    return FSession.Registries().RenameBackground(uint16_t(AEntry), AName);
}

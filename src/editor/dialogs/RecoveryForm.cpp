/*
 * Lists recovery offers and acts on the user's choice. Fill makes one item per offer, in FOffers
 * order, so a row is also an index into FOffers. SelectionChanged enables Recover only for an
 * undamaged offer and Discard for any selected one. Recover stores the row in FChosen and accepts.
 * Discard deletes the offer's entry, removes it from the caller's vector and refills the list,
 * accepting once none remain. Later rejects.
 */
#include "editor/dialogs/RecoveryForm.h"

#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Cells are 160 wide and 160 × 3 / 4 = 120 high.
constexpr int PictureSide = 160;

// Every picture in a cell of one size, so that the texts line up.
QIcon OfferIcon(const QImage& AThumbnail) {
    QPixmap Cell(PictureSide, PictureSide * 3 / 4);
    Cell.fill(Qt::transparent);
    if (!AThumbnail.isNull()) {
        // The thumbnail is fitted without distortion and centred. A 640×360 picture becomes 160×90
        // and is drawn 15 pixels from the top.
        const QImage Fitted = AThumbnail.scaled(Cell.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter Painter(&Cell);
        const QPoint At((Cell.width() - Fitted.width()) / 2, (Cell.height() - Fitted.height()) / 2);
        Painter.drawImage(At, Fitted);
        Painter.setPen(QColor(0, 0, 0, 80));
        // The translucent frame is shrunk by one pixel so it lies on the picture's own edge
        // pixels.
        Painter.drawRect(QRect(At, Fitted.size()).adjusted(0, 0, -1, -1));
    }
    // Selected, the picture keeps its colours.
    QIcon Icon(Cell);
    Icon.addPixmap(Cell, QIcon::Selected);
    return Icon;
}

QString OfferText(const TRecoveryOffer& AOffer) {
    // An offer without Info shows as untitled, with no path and no time line.
    const QString Path = AOffer.Info ? AOffer.Info->OriginalPath : QString();
    QStringList Lines{Path.isEmpty() ? Phrase(TPhraseType::MFileUntitled) : QFileInfo(Path).fileName()};
    if (!Path.isEmpty())
        Lines << QDir::toNativeSeparators(Path);
    if (AOffer.Info)
        Lines << QLocale().toString(AOffer.Info->Time.toLocalTime(), QLocale::LongFormat);
    // A damaged offer shows the damage notice in place of its frame count.
    Lines << (AOffer.Damaged ? Phrase(TPhraseType::MRecoveryDamaged)
                             : Phrase(TPhraseType::MRecoveryFrames).arg(AOffer.Frames));
    return Lines.join('\n');
}
} // namespace

TRecoveryForm::TRecoveryForm(std::vector<TRecoveryOffer>& AOffers, QWidget* AParent)
    : QDialog(AParent), FOffers(AOffers) {
    setObjectName(QStringLiteral("RecoveryForm"));
    Captions().Bind(this, "windowTitle", TPhraseType::MRecoveryCap);
    auto* Column = new QVBoxLayout(this);
    auto* Intro = new QLabel(this);
    Intro->setWordWrap(true);
    BindText(Intro, TPhraseType::MRecoveryText);
    Column->addWidget(Intro);

    List = new QListWidget(this);
    // The icon size equals the cell size, so the list does not scale the pictures again.
    List->setIconSize(QSize(PictureSide, PictureSide * 3 / 4));
    List->setSpacing(4);
    List->setMinimumSize(520, 260);
    Column->addWidget(List);

    auto* Buttons = new QDialogButtonBox(this);
    RecoverButton = Buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    DiscardButton = Buttons->addButton(QString(), QDialogButtonBox::DestructiveRole);
    LaterButton = Buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    BindText(RecoverButton, TPhraseType::MRecover);
    BindText(DiscardButton, TPhraseType::MDiscard);
    BindText(LaterButton, TPhraseType::MLater);
    RecoverButton->setDefault(true);
    Column->addWidget(Buttons);

    connect(List, &QListWidget::currentRowChanged, this, &TRecoveryForm::SelectionChanged);
    // A double-click goes through Recover's click, which does nothing while Recover is disabled,
    // as it is for a damaged offer.
    connect(List, &QListWidget::itemDoubleClicked, RecoverButton, &QPushButton::click);
    connect(RecoverButton, &QPushButton::clicked, this, [this] {
        FChosen = List->currentRow();
        accept();
    });
    connect(DiscardButton, &QPushButton::clicked, this, &TRecoveryForm::DiscardSelected);
    connect(LaterButton, &QPushButton::clicked, this, &QDialog::reject);
    Fill();
}

void TRecoveryForm::Fill() {
    List->clear();
    for (const TRecoveryOffer& Offer : FOffers) {
        auto* Item = new QListWidgetItem(OfferIcon(Offer.Thumbnail), OfferText(Offer), List);
        if (Offer.Damaged) {
            Item->setForeground(QColor(0xC0, 0x20, 0x20));
            Item->setToolTip(Offer.Problem);
        }
    }
    // With no offers the current row stays -1, and SelectionChanged then disables both buttons.
    List->setCurrentRow(0);
    SelectionChanged();
}

void TRecoveryForm::SelectionChanged() {
    const int Row = List->currentRow();
    // Row is -1 when nothing is selected; the range test keeps FOffers from being indexed with it.
    const bool Any = Row >= 0 && Row < int(FOffers.size());
    RecoverButton->setEnabled(Any && !FOffers[Row].Damaged);
    DiscardButton->setEnabled(Any);
}

void TRecoveryForm::DiscardSelected() {
    const int Row = List->currentRow();
    if (Row < 0 || Row >= int(FOffers.size()))
        return;
    // The entry is deleted while the offer still holds it, and only then is the offer erased.
    FOffers[Row].Entry.Delete();
    FOffers.erase(FOffers.begin() + Row);
    if (FOffers.empty()) {
        // With nothing left the form accepts while FChosen is still -1, so Chosen reports that
        // nothing was recovered.
        accept();
        return;
    }
    Fill();
    // The selection stays at the same position, or moves to the new last row. Discarding row 2 of
    // 3 selects row 1.
    List->setCurrentRow(std::min(Row, int(FOffers.size()) - 1));
}

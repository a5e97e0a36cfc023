/*
 * Builds and drives the export progress window. Start takes the session's export lock, clears the
 * bar, result text and folder button, and turns Button into Cancel. The exporter then moves Bar,
 * whose valueChanged keeps the percentage label in step. Finish releases the lock, shows what was
 * written and any problem, and turns Button into Close. Cancel, or hiding the window while
 * FInProgress is set, sets FCancelled and emits CancelRequested for whoever runs the export.
 */
#include "editor/dialogs/ProgressForm.h"

#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TProgressForm::TProgressForm(TEditSession& ASession, QWidget* AParent)
    : QDialog(AParent, Qt::Tool | Qt::WindowStaysOnTopHint), FSession(ASession) {
    setObjectName(QStringLiteral("ProgressForm"));
    // The default uses the desktop's handler; as a member it can be replaced, and a false return
    // leads to the warning in the folder button's handler.
    OpenUrl = [](const QUrl& AUrl) { return QDesktopServices::openUrl(AUrl); };
    auto* Column = new QVBoxLayout(this);
    // The percentage beside the bar, where no edge of the bar runs through it.
    auto* BarRow = new QHBoxLayout;
    Bar = new QProgressBar(this);
    Bar->setRange(0, 100);
    Bar->setMinimumWidth(320);
    Bar->setTextVisible(false);
    Percent = new QLabel(this);
    // The label is as wide as "100 %" from the start, so its width does not change as the number
    // grows.
    Percent->setMinimumWidth(Percent->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    Percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(Bar, &QProgressBar::valueChanged, Percent,
            [this](int AValue) { Percent->setText(QStringLiteral("%1 %").arg(AValue)); });
    BarRow->addWidget(Bar, 1);
    BarRow->addWidget(Percent);
    Column->addLayout(BarRow);
    Result = new QLabel(this);
    Result->setWordWrap(true);
    Result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Result->hide();
    Column->addWidget(Result);
    FolderButton = new QPushButton(this);
    BindText(FolderButton, TPhraseType::EOpenFolder);
    FolderButton->hide();
    connect(FolderButton, &QPushButton::clicked, this, [this] {
        const QFileInfo Written(FWritten);
        // FWritten may name a folder of images or a single file. A folder is opened itself; for a
        // file, its containing folder is opened.
        const QString Folder = Written.isDir() ? Written.absoluteFilePath() : Written.absolutePath();
        if (!OpenUrl(QUrl::fromLocalFile(Folder)))
            Asker().Inform(Phrase(TPhraseType::MNoViewer).arg(QDir::toNativeSeparators(Folder)),
                           TTone::Warning);
    });
    Button = new QPushButton(this);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(FolderButton);
    Buttons->addWidget(Button);
    Buttons->addStretch();
    Column->addLayout(Buttons);
    connect(Button, &QPushButton::clicked, this, [this] {
        // Once the export is over, the same button closes the window.
        if (!FInProgress) {
            hide();
            return;
        }
        FCancelled = true;
        // FInProgress is cleared before the signal, so a hide that follows does not emit
        // CancelRequested a second time.
        SetInProgress(false);
        emit CancelRequested();
    });
}

void TProgressForm::SetInProgress(bool AValue) {
    FInProgress = AValue;
    Button->setText(Phrase(AValue ? TPhraseType::CancelBitCap : TPhraseType::BClose));
    if (AValue)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TProgressForm::Start() {
    // A second Start without a Finish keeps the lock already held.
    if (!FLock)
        FLock.emplace(FSession);
    Result->hide();
    FolderButton->hide();
    FWritten.clear();
    Bar->setValue(0);
    Percent->setText(QStringLiteral("0 %"));
    // The window shrinks back after the result text and the folder button are hidden.
    adjustSize();
    FCancelled = false;
    setWindowTitle(Phrase(TPhraseType::PFormCap));
    SetInProgress(true);
    show();
    raise();
}

void TProgressForm::Finish(bool ACompleted, const QString& AWritten, const QString& AProblem) {
    // The lock is released right away, so the session accepts changes again before the user closes
    // the window.
    FLock.reset();
    SetInProgress(false);
    // An incomplete export leaves the bar where it stopped.
    if (ACompleted)
        Bar->setValue(100);
    setWindowTitle(Phrase(ACompleted ? TPhraseType::ECompleted : TPhraseType::EIncomplete));
    FWritten = AWritten;
    QStringList Lines;
    if (!AWritten.isEmpty())
        Lines << Phrase(TPhraseType::EWrittenTo).arg(QDir::toNativeSeparators(AWritten));
    if (!ACompleted && !AProblem.isEmpty())
        Lines << Phrase(TPhraseType::EError) + QStringLiteral(": ") + AProblem;
    Result->setText(Lines.join('\n'));
    // With nothing written and no problem, as after a Cancel, the result line stays hidden.
    Result->setVisible(!Lines.isEmpty());
    FolderButton->setVisible(!AWritten.isEmpty());
    adjustSize();
    activateWindow();
}

void TProgressForm::hideEvent(QHideEvent* AEvent) {
    // Closing the window during an export counts as a Cancel.
    Bar->setValue(0);
    if (FInProgress) {
        FCancelled = true;
        emit CancelRequested();
    }
    QDialog::hideEvent(AEvent);
}

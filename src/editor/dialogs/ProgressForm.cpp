#include "editor/dialogs/ProgressForm.h"

#include "model/app/MultiLanguage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TProgressForm::TProgressForm(TEditSession& ASession, QWidget* AParent)
    : QDialog(AParent, Qt::Tool | Qt::WindowStaysOnTopHint), FSession(ASession) {
    setObjectName(QStringLiteral("ProgressForm"));
    auto* Column = new QVBoxLayout(this);
    Bar = new QProgressBar(this);
    Bar->setRange(0, 100);
    Bar->setMinimumWidth(320);
    Column->addWidget(Bar);
    Refusal = new QLabel(this);
    Refusal->setWordWrap(true);
    Refusal->hide();
    Column->addWidget(Refusal);
    Button = new QPushButton(this);
    Column->addWidget(Button, 0, Qt::AlignHCenter);
    connect(Button, &QPushButton::clicked, this, [this] {
        if (!FInProgress) {
            hide();
            return;
        }
        FCancelled = true;
        SetInProgress(false);
        emit CancelRequested();
    });
    // Shown, not focused: the next key must not press Cancel.
    connect(&FSession, &TEditSession::ChangeRefused, this, [this] {
        if (!FLock)
            return;
        Refusal->setText(Phrase(TPhraseType::MExportBusy));
        Refusal->show();
        adjustSize();
        show();
        raise();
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
    if (!FLock)
        FLock.emplace(FSession);
    Refusal->hide();
    adjustSize();
    FCancelled = false;
    Bar->setValue(0);
    setWindowTitle(Phrase(TPhraseType::PFormCap));
    SetInProgress(true);
    show();
    raise();
}

void TProgressForm::Finish(bool ACompleted) {
    FLock.reset();
    SetInProgress(false);
    if (ACompleted)
        Bar->setValue(100);
    setWindowTitle(Phrase(ACompleted ? TPhraseType::ECompleted : TPhraseType::EIncomplete));
    activateWindow();
}

void TProgressForm::hideEvent(QHideEvent* AEvent) {
    Bar->setValue(0);
    if (FInProgress) {
        FCancelled = true;
        emit CancelRequested();
    }
    QDialog::hideEvent(AEvent);
}

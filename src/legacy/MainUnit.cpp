#include "legacy/MainUnit.h"

#include "animation/Document.h"
#include "session/StatusTexts.h"

#include <QCloseEvent>

TLegacyMainForm::TLegacyMainForm(QWidget* AParent) : QMainWindow(AParent) {
    setObjectName(QStringLiteral("MainForm"));
    resize(900, 640);
    Session.Edition = TEdition::Legacy;
    connect(&Session, &TEditSession::SavedChanged, this, &TLegacyMainForm::UpdateTitle);
    connect(&Session, &TEditSession::ProjectReplaced, this, &TLegacyMainForm::UpdateTitle);
    UpdateTitle();
}

void TLegacyMainForm::UpdateTitle() {
    setWindowTitle(WindowTitleText(Session.Saved(), Session.MvxPath(), QStringLiteral("Movra Animator 4")));
}

void TLegacyMainForm::OpenStartupFile(const QString& APath) {
    Session.OpenStartupFile(APath, {float(Document().AnimWidth) / 2, float(Document().AnimHeight) / 2});
}

void TLegacyMainForm::closeEvent(QCloseEvent* AEvent) {
    if (Session.ConfirmDiscardProject())
        AEvent->accept();
    else
        AEvent->ignore();
}

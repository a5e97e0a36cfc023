// Autosave and the offer, at start, of what sessions that ended without saving left.

#include "editor/dialogs/RecoveryForm.h"
#include "editor/mainwindow/MainUnit.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "session/Autosave.h"

#include <QDir>
#include <QTimer>

void TMainForm::StartAutosave() {
    Autosave = std::make_unique<TAutosave>(Session, RecoveryFolder(Settings().AppDataDir));
    if (!Autosave->Usable()) {
        // Said once; the program works on without copies.
        Asker().Inform(Phrase(TPhraseType::MNoAutosave).arg(QDir::toNativeSeparators(Autosave->Folder())),
                       TTone::Warning);
        return;
    }
    Autosave->Start();
    QTimer::singleShot(0, this, &TMainForm::OfferRecovery);
}

void TMainForm::OfferRecovery() {
    std::vector<TRecoveryOffer> Offers = ClaimOrphanedRecoveries(Autosave->Folder());
    if (Offers.empty())
        return;
    EndDragAndStop();
    TRecoveryForm Form(Offers, this);
    if (Form.exec() != QDialog::Accepted || Form.Chosen() < 0)
        return;
    Autosave->Recover(Offers[std::size_t(Form.Chosen())]);
}

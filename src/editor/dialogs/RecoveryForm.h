#pragma once

// "Recover Unsaved Work": the recovery copies left by sessions that ended
// without saving, each with its path, time and a picture of its last edited
// frame. Recover opens the chosen copy, Discard deletes it, Later keeps them all
// for the next start. A damaged copy can only be discarded.

#include "files/RecoveryFiles.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

class TRecoveryForm : public QDialog {
    Q_OBJECT
public:
    // Discard deletes from AOffers as it goes; they must outlive the form.
    TRecoveryForm(std::vector<TRecoveryOffer>& AOffers, QWidget* AParent);

    // The offer Recover chose, or -1.
    int Chosen() const { return FChosen; }

    QListWidget* List;
    QPushButton* RecoverButton;
    QPushButton* DiscardButton;
    QPushButton* LaterButton;

private:
    void Fill();
    void SelectionChanged();
    void DiscardSelected();

    std::vector<TRecoveryOffer>& FOffers;
    int FChosen = -1;
};

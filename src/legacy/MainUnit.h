#pragma once

// The main window of the version 4 edition, over an editing session that saves
// version 4 animations.

#include "session/EditSession.h"

#include <QMainWindow>

class TLegacyMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TLegacyMainForm(QWidget* AParent = nullptr);

    TEditSession Session;

    // The file named on the command line.
    void OpenStartupFile(const QString& APath);

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void UpdateTitle();
};

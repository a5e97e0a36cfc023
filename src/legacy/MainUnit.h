#pragma once

// The main window of the version 4 edition.

#include <QMainWindow>

class TLegacyMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TLegacyMainForm(QWidget* AParent = nullptr);
};

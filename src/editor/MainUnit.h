#pragma once

// The main window of the editor.

#include <QMainWindow>

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* AParent = nullptr);

    // "Untitled - Movra Animator", with "*" in front while there are unsaved changes.
    void UpdateTitle();

private:
    bool FSaved = true;
};

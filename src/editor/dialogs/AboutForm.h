#pragma once

// The About window: the program's icon, name and version, the versions of Qt
// and FFmpeg it runs with, the system, and links to the project's pages, which
// open in the browser.

#include <QDialog>

#include <functional>

class QLabel;
class QUrl;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // AOpenUrl opens a link's page; when it cannot, the user is told.
    TAboutForm(QWidget* AParent, std::function<bool(const QUrl&)> AOpenUrl);
    // Shows the window in the current language until OK or Esc.
    void Present();

    QLabel* Details;
    QList<QLabel*> Links;

private:
    void SetCaptions();

    QLabel* FName;
    std::function<bool(const QUrl&)> FOpenUrl;
};

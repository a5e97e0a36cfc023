#pragma once

// The progress window every export shows: a bar with the percentage beside it,
// and one button that cancels while the export runs and closes the window
// afterwards. At the end it shows what was written, with a button that opens
// its folder, and why the export stopped when it stopped early. From Start to Finish
// it holds the session's export lock, and it comes to the front whenever the
// session refuses a change because of it.

#include "session/EditSession.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    TProgressForm(TEditSession& ASession, QWidget* AParent);

    QProgressBar* Bar;
    QLabel* Percent;
    // Why the key or command just pressed did nothing; hidden until one was refused.
    // After the export: where its file (or its images) went, and why it is incomplete.
    QLabel* Result;
    QPushButton* FolderButton;
    QPushButton* Button;
    // Opens the folder of what was written.
    std::function<bool(const QUrl&)> OpenUrl;

    void SetInProgress(bool AValue);
    bool InProgress() const { return FInProgress; }
    // Set by Cancel, or by hiding the window, while an export runs.
    bool Cancelled() const { return FCancelled; }
    // Starts an export: the bar at 0, the caption and Cancel.
    void Start();
    // Ends one: "Video Exported Successfully" with the bar full, or "Video
    // Export Incomplete". AWritten is the file or folder written, empty when
    // nothing was; AProblem why it stopped early, empty after a Cancel.
    void Finish(bool ACompleted, const QString& AWritten = {}, const QString& AProblem = {});

signals:
    // Cancel was pressed, or the window hidden, while an export ran.
    void CancelRequested();

protected:
    void hideEvent(QHideEvent* AEvent) override;

private:
    TEditSession& FSession;
    std::optional<TEditSession::TExportLock> FLock;
    bool FInProgress = false;
    bool FCancelled = false;
    QString FWritten;
};

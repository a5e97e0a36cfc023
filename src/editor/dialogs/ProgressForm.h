#pragma once

// The progress window every export shows: a bar, and one button that cancels
// while the export runs and closes the window afterwards. From Start to Finish
// it holds the session's export lock, and it comes to the front whenever the
// session refuses a change because of it.

#include "session/EditSession.h"

#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    TProgressForm(TEditSession& ASession, QWidget* AParent);

    QProgressBar* Bar;
    // Why the key or command just pressed did nothing; hidden until one was refused.
    QLabel* Refusal;
    QPushButton* Button;

    void SetInProgress(bool AValue);
    bool InProgress() const { return FInProgress; }
    // Set by Cancel, or by hiding the window, while an export runs.
    bool Cancelled() const { return FCancelled; }
    // Starts an export: the bar at 0, the caption and Cancel.
    void Start();
    // Ends one: "Video Exported Successfully" with the bar full, or "Video Export Incomplete".
    void Finish(bool ACompleted);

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
};

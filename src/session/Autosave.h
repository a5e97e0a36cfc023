#pragma once

// Autosave: while the project has unsaved work, a recovery copy of it is kept
// in the recovery folder, at most once an interval and soon after the first
// edit that follows a quiet spell. The project is written to memory on the UI
// thread in slices of a few milliseconds between other events, so that however
// long the animation the user never feels it; an edit in between starts the
// copy again. A worker thread compresses it and writes the files. A save, or a
// project given up, deletes the copy.

#include "files/RecoveryFiles.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class TEditSession;

class TAutosave : public QObject {
    Q_OBJECT
public:
    // Milliseconds from any fixed start; tests drive it by hand.
    using TClock = std::function<qint64()>;
    // How soon after the first edit of a quiet spell the copy is written.
    static constexpr qint64 QuietDelay = 1500;

    TAutosave(TEditSession& ASession, const QString& AFolder, TClock AClock = {});
    // Waits for a write under way; the copy stays for the next start.
    ~TAutosave() override;

    // The folder could be made and written; otherwise nothing is ever written
    // and Problem says why.
    bool Usable() const { return FProblem.isEmpty(); }
    const QString& Problem() const { return FProblem; }
    const QString& Folder() const { return FFolder; }

    // Ticks twice a second from now on.
    void Start();
    // Starts the copy when one is due.
    void Tick();
    // The user chose to let the unsaved work go (Don't Save on closing).
    void Discard();
    // Opens the offered copy as the unsaved project it was, and keeps it as this
    // project's copy; false when it could not be opened.
    bool Recover(TRecoveryOffer& AOffer);
    // Blocks until the copy under way, if any, is written.
    void WaitForWrite();
    // The longest the UI thread was held by one slice so far, in milliseconds.
    double LongestSlice() const { return FLongestSlice; }

    // The files of the current copy's set, while there is one.
    std::optional<QString> CurrentFile(const QString& ASuffix) const;
    int WritesDone() const { return FWritesDone; }

private:
    qint64 Now() const;
    qint64 Interval() const;
    void Changed();
    void StartCopy();
    // Writes more of the copy for up to ABudgetMs (all of it when negative), and
    // hands it to the worker once whole.
    void ContinueCopy(double ABudgetMs);
    void WriteDone(const QString& AProblem);

    TEditSession& FSession;
    QString FFolder;
    QString FProblem;
    TClock FClock;
    QElapsedTimer FSteady;
    QTimer FTimer;
    QThreadPool FWorker;
    std::optional<TRecoveryEntry> FEntry;
    struct TCopy;
    std::unique_ptr<TCopy> FCopy;
    double FLongestSlice = 0;
    bool FPending = false;
    bool FBusy = false;
    std::optional<qint64> FDue;
    std::optional<qint64> FLastWrite;
    int FWritesDone = 0;
    qsizetype FLastPayloadSize = 0;
};

#pragma once

// Runs animated GIF, animated PNG and video exports with the progress window.
// Each export draws from a copy of the project taken when it starts, so the
// user goes on editing, saving and playing while it runs; Cancel stops it, and
// the progress window shows how it ended.

#include "export/video/VideoExport.h"

#include <QObject>

#include <deque>
#include <memory>

class TProgressForm;
class TProject;

class TVideoExportRun : public QObject {
    Q_OBJECT
public:
    // Exports AProject, the live one, which must outlive the run.
    TVideoExportRun(const TProject& AProject, TProgressForm& AProgress, QObject* AParent = nullptr);
    ~TVideoExportRun() override;

    bool Running() const { return FExport != nullptr; }
    // Starts AJob; false, the progress window saying why, when it cannot start.
    bool Start(const TVideoJob& AJob);
    // The test run: one file of every format whose encoder is present, in turn,
    // named after ABase (a path without extension), without messages.
    void StartTest(const QString& ABase, const TVideoJob& ASettings);

signals:
    // An export (or the test run) began, or ended after its last file.
    void Started();
    void Ended(bool ACompleted);

private:
    const TProject& FLive;
    TProgressForm& FProgress;
    // What the running export draws: the project as it was when it started.
    std::shared_ptr<const TProject> FCopy;
    std::unique_ptr<TVideoExport> FExport;
    std::deque<TVideoJob> FTestJobs;
    QString FPath; // of the export running
    bool Begin(const TVideoJob& AJob);
    void Finished(const TExportOutcome& AOutcome);
};

#include "editor/dialogs/VideoExportRun.h"

#include "animation/Project.h"
#include "editor/dialogs/ProgressForm.h"

#include <QProgressBar>

TVideoExportRun::TVideoExportRun(const TProject& AProject, TProgressForm& AProgress, QObject* AParent)
    : QObject(AParent), FLive(AProject), FProgress(AProgress) {
    connect(&FProgress, &TProgressForm::CancelRequested, this, [this] {
        FTestJobs.clear();
        if (FExport)
            FExport->Cancel();
    });
}

TVideoExportRun::~TVideoExportRun() = default;

bool TVideoExportRun::Start(const TVideoJob& AJob) {
    if (Running())
        return false;
    FTestJobs.clear();
    FCopy = FLive.Copy();
    return Begin(AJob);
}

void TVideoExportRun::StartTest(const QString& ABase, const TVideoJob& ASettings) {
    if (Running())
        return;
    FTestJobs.clear();
    for (const TExportFormat Format : {TExportFormat::efPng, TExportFormat::efGif}) {
        TVideoJob Job = ASettings;
        Job.Options.Format = Format;
        Job.Path = ABase + FormatExtension(Job.Options);
        FTestJobs.push_back(Job);
    }
    for (int Choice = 0; Choice < VideoChoiceCount; ++Choice) {
        TVideoJob Job = ASettings;
        Job.Options.Format = TExportFormat::efVideo;
        Job.Options.Choice = TVideoChoice(Choice);
        // Two choices write .avi and two .mp4: each gets a name of its own.
        Job.Path = ABase + '_' + QString::number(Choice) + FormatExtension(Job.Options);
        if (EncoderAvailable(RequiredEncoder(Job.Options)))
            FTestJobs.push_back(Job);
    }
    const TVideoJob First = FTestJobs.front();
    FTestJobs.pop_front();
    FCopy = FLive.Copy();
    Begin(First);
}

bool TVideoExportRun::Begin(const TVideoJob& AJob) {
    FExport = std::make_unique<TVideoExport>(*FCopy, AJob);
    // The export is let go later than the run may take another copy: it keeps its own.
    connect(FExport.get(), &QObject::destroyed, this, [Keep = FCopy] {});
    FPath = AJob.Path;
    connect(FExport.get(), &TVideoExport::Progress, FProgress.Bar, &QProgressBar::setValue);
    connect(FExport.get(), &TVideoExport::Finished, this, &TVideoExportRun::Finished);
    FProgress.Start();
    if (const QString Problem = FExport->Start(); !Problem.isEmpty()) {
        FExport.reset();
        FProgress.Finish(false, {}, Problem);
        emit Ended(false);
        return false;
    }
    emit Started();
    return true;
}

void TVideoExportRun::Finished(const TExportOutcome& AOutcome) {
    // The export object is still sending this signal: it goes once the signal is done.
    FExport.release()->deleteLater();
    if (!FTestJobs.empty() && !FProgress.Cancelled()) {
        const TVideoJob Next = FTestJobs.front();
        FTestJobs.pop_front();
        Begin(Next);
        return;
    }
    // A video keeps the frames written before a Cancel or a failure.
    FProgress.Finish(AOutcome.Completed, AOutcome.Written > 0 ? FPath : QString(), AOutcome.Problem);
    emit Ended(AOutcome.Completed);
}

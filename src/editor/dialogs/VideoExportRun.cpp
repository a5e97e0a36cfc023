#include "editor/dialogs/VideoExportRun.h"

#include "editor/dialogs/ProgressForm.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"

#include <QProgressBar>

TVideoExportRun::TVideoExportRun(TProgressForm& AProgress, QObject* AParent)
    : QObject(AParent), FProgress(AProgress) {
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
    FShowMessages = true;
    FTestJobs.clear();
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
    FShowMessages = false;
    const TVideoJob First = FTestJobs.front();
    FTestJobs.pop_front();
    Begin(First);
}

bool TVideoExportRun::Begin(const TVideoJob& AJob) {
    FExport = std::make_unique<TVideoExport>(AJob);
    connect(FExport.get(), &TVideoExport::Progress, FProgress.Bar, &QProgressBar::setValue);
    connect(FExport.get(), &TVideoExport::Finished, this, &TVideoExportRun::Finished);
    FProgress.Start();
    if (const QString Problem = FExport->Start(); !Problem.isEmpty()) {
        FExport.reset();
        FProgress.Finish(false);
        Asker().Inform(Phrase(TPhraseType::EError) + QStringLiteral(": ") + Problem, TTone::Warning);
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
    FProgress.Finish(AOutcome.Completed);
    if (FShowMessages && !AOutcome.Completed && !AOutcome.Problem.isEmpty())
        Asker().Inform(Phrase(TPhraseType::EError) + QStringLiteral(": ") + AOutcome.Problem, TTone::Warning);
    emit Ended(AOutcome.Completed);
}

/*
 * Runs the old export command for the window's session. Run checks that there are frames and asks
 * for the kind. It then shows the shared options form set up for that kind, asks for an AVI
 * compressor when compression is on, asks for a file name and hands everything to Export. Export
 * turns the options into one call per kind: a numbered image series, a GIF drawn on a worker
 * thread while a local event loop keeps the windows painting, or a video job. The choice index
 * serves as the kind and as an index into the filter and extension arrays, so all three orders
 * must match.
 */
#include "legacy/LegacyExport.h"

#include "animation/Project.h"
#include "editor/dialogs/ImageExport.h"
#include "editor/dialogs/ProgressForm.h"
#include "editor/dialogs/VideoExportRun.h"
#include "export/LegacyGif.h"
#include "files/AnimationFile.h"
#include "legacy/MainUnit.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>

#include <cmath>
#include <thread>

// All three helpers are made once and reused for every export. The form and the progress window
// are owned by the main window, and the video runner by this object.
TLegacyExport::TLegacyExport(TLegacyMainForm& AWindow) : QObject(&AWindow), FWindow(AWindow) {
    Form = new TLegacyExportForm(&AWindow);
    Progress = new TProgressForm(AWindow.Session, &AWindow);
    VideoRun = new TVideoExportRun(FWindow.Session.Project(), *Progress, this);
}

void TLegacyExport::Run() {
    if (FWindow.Session.Project().Doc.NumFrames() == 0) {
        Asker().Inform(Phrase(TPhraseType::MNoFrames));
        return;
    }
    const int Chosen = Asker().Choose(Phrase(TPhraseType::MFExport),
                                      {Phrase(TPhraseType::ELegacyImages), Phrase(TPhraseType::MFAnimatedGif),
                                       Phrase(TPhraseType::ELegacyAvi)});
    if (Chosen < 0)
        return;
    const auto Kind = TLegacyExportKind(Chosen);
    Form->Setup(Kind);
    if (Form->exec() != QDialog::Accepted)
        return;
    TLegacyExportValues Values = Form->Values();
    // Compress asks which of the compressors this system has.
    if (const QStringList Compressors = AviCompressors();
        Kind == TLegacyExportKind::Avi && Values.Compress && !Compressors.isEmpty()) {
        const int Choice = Asker().Choose(Phrase(TPhraseType::VCompressWith), Compressors);
        if (Choice < 0)
            return;
        Values.Compressor = Compressors[Choice];
    }
    const QString Filters[] = {Phrase(TPhraseType::ELegacyImages) +
                                   QStringLiteral(" (*.png *.jpg *.gif *.svg)"),
                               Phrase(TPhraseType::MFAnimatedGif) + QStringLiteral(" (*.gif)"),
                               Phrase(TPhraseType::ELegacyAvi) + QStringLiteral(" (*.avi)")};
    const QString Chosen2 = Asker().SaveFileName(Settings().MvxDir, Filters[Chosen]);
    if (Chosen2.isEmpty())
        return;
    static const QString Extensions[] = {{}, QStringLiteral(".gif"), QStringLiteral(".avi")};
    // Images keep only the chosen name without its extension, as the base of the numbered files;
    // GIF and AVI get their own extension appended.
    const QString Path = Kind == TLegacyExportKind::Images ? RemoveExtention(Chosen2)
                                                           : RemoveExtention(Chosen2) + Extensions[Chosen];
    Export(Kind, Values, Path);
}

bool TLegacyExport::Export(TLegacyExportKind AKind, const TLegacyExportValues& AValues,
                           const QString& APath) {
    // Resize is a percentage, so 480 at 50 % gives 240; a result that rounds to 0, as 1 at 1 %
    // does, becomes 1.
    const int Height =
        std::max(1, int(std::lround(FWindow.Session.Project().Doc.AnimHeight * AValues.Resize / 100.0)));
    const TLegacyFrames Frames{true, AValues.RepeatFrames, AValues.SuperSample};
    switch (AKind) {
    case TLegacyExportKind::Images: {
        TImageSeriesOptions Options;
        Options.Format = AValues.Format;
        Options.Quality = AValues.Quality;
        Options.Height = Height;
        Options.Legacy = Frames;
        return ExportImagesWithProgress(FWindow.Session.Project(), Options, false, *Progress, APath);
    }
    case TLegacyExportKind::Gif: {
        Progress->Start();
        // The frames are drawn and encoded on a worker, from a copy of the
        // project, so that the windows keep painting.
        const std::unique_ptr<const TProject> Copy = FWindow.Session.Project().Copy();
        QString Problem;
        bool Done = false;
        QEventLoop Wait;
        QProgressBar* Bar = Progress->Bar;
        // The worker captures locals by reference; the join below keeps them alive and makes Done
        // and Problem safe to read afterwards.
        std::thread Worker([&] {
            Done = ExportLegacyGif(*Copy, {APath, AValues.Resize, AValues.SuperSample, AValues.Gif}, Problem,
                                   [Bar](int APercent) {
                                       // The bar belongs to the GUI thread, so each update is
                                       // queued there rather than applied from the worker.
                                       QMetaObject::invokeMethod(
                                           Bar, [Bar, APercent] { Bar->setValue(APercent); },
                                           Qt::QueuedConnection);
                                   });
            // Because the quit is queued, a worker that ends before exec starts still stops the
            // loop once the loop runs.
            QMetaObject::invokeMethod(&Wait, &QEventLoop::quit, Qt::QueuedConnection);
        });
        // Painting and queued updates go on, but clicks and keys are held back while the worker
        // runs.
        Wait.exec(QEventLoop::ExcludeUserInputEvents);
        Worker.join();
        Progress->Finish(Done, Done ? APath : QString(), Problem);
        return Done;
    }
    case TLegacyExportKind::Avi: {
        TVideoJob Job;
        Job.Path = APath;
        Job.Options.Choice = TVideoChoice::WindowsAvi;
        Job.Options.AviCodec = AValues.Compressor;
        Job.Height = Height;
        // AVI passes true in the second place, where images pass the Repeat box's value.
        Job.Legacy = {true, true, AValues.SuperSample};
        return VideoRun->Start(Job);
    }
    }
    // Reached only by a kind outside the three cases.
    return false;
}

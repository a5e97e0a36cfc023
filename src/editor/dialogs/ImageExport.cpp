/*
 * Runs an image series export against a snapshot of the project and reports on a progress window.
 * It works out the base path and connects the cancel, progress and replace hooks to that window.
 * It then names each file through SeriesFileName and finishes the window with the outcome. The
 * first overload reads the options and the folder choice from the options form.
 */
#include "editor/dialogs/ImageExport.h"

#include "animation/Project.h"
#include "editor/dialogs/ImageOptionsForm.h"
#include "editor/dialogs/ProgressForm.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

bool ExportImagesWithProgress(const TProject& AProject, const TImageOptionsForm& AOptions,
                              TProgressForm& AProgress, const QString& ABase) {
    return ExportImagesWithProgress(AProject, AOptions.Options(), AOptions.CreateFolder(), AProgress, ABase);
}

bool ExportImagesWithProgress(const TProject& AProject, const TImageSeriesOptions& Options,
                              bool ACreateFolder, TProgressForm& AProgress, const QString& ABase) {
    const std::unique_ptr<const TProject> Copy = AProject.Copy();
    QString Base = ABase;
    // With Create Folder, C:/x/walk becomes C:/x/walk/walk.
    if (ACreateFolder) {
        // mkpath also creates any missing parent folders; the last part of ABase names both the
        // folder and the files.
        QDir().mkpath(ABase);
        Base = QDir(ABase).filePath(QFileInfo(ABase).fileName());
    }
    const QString Extension = StillExtension(Options.Format);
    TExportHooks Hooks;
    Hooks.Cancelled = [&AProgress] {
        // Handles waiting events so that a click on Cancel is seen while the export runs on this
        // thread.
        QCoreApplication::processEvents();
        return AProgress.Cancelled();
    };
    Hooks.Progress = [&AProgress](int APercent) { AProgress.Bar->setValue(APercent); };
    // Replacing a file is asked about only when the images go beside ABase rather than into its
    // folder.
    if (!ACreateFolder)
        Hooks.ConfirmReplace = [](const QString&) {
            return Confirm(Phrase(TPhraseType::ReplaceFile), TTone::Warning);
        };
    AProgress.Start();
    const TExportOutcome Outcome = ExportImageSeries(
        *Copy, Options,
        [&](int64_t AIndex, int64_t ACount) { return SeriesFileName(Base, AIndex, ACount, Extension); },
        Hooks);
    // The folder is passed on only when at least one image was written; otherwise an empty text is
    // passed.
    AProgress.Finish(Outcome.Completed, Outcome.Written > 0 ? QFileInfo(Base).absolutePath() : QString(),
                     Outcome.Problem);
    return Outcome.Completed;
}

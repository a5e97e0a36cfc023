// The main window's export commands: File > Export Animation and the hidden
// Export Test.

#include "editor/mainwindow/MainUnit.h"

#include "editor/dialogs/ImageExport.h"
#include "editor/dialogs/ImageOptionsForm.h"
#include "editor/dialogs/ProgressForm.h"
#include "editor/dialogs/VideoExportRun.h"
#include "editor/dialogs/VideoForm.h"
#include "files/AnimationFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

bool TMainForm::ReadyToExport() {
    if (Progress->InProgress() || VideoRun->Running())
        return false;
    // The last export's result, which stays on top, would hide the next one's windows.
    Progress->hide();
    if (Session.Project().Doc.NumFrames() == 0) {
        Asker().Inform(Phrase(TPhraseType::MNoFrames));
        return false;
    }
    EndDragAndStop();
    return true;
}

// The save dialog starts beside the animation, with its name, when it has one.
QString TMainForm::AskExportPath(const QString& AFilter, const QString& AExtension) {
    const QFileInfo Animation(Session.MvxPath());
    const QString Start = Session.MvxPath().isEmpty()
                              ? Settings().MvxDir
                              : Animation.dir().filePath(Animation.completeBaseName() + AExtension);
    return Asker().SaveFileName(Start, AFilter);
}

void TMainForm::ExportImagesClick() {
    if (!ReadyToExport())
        return;
    const QString Chosen =
        AskExportPath(Phrase(TPhraseType::MFImages) + QStringLiteral(" (*.png *.jpg *.gif *.svg)"), {});
    if (Chosen.isEmpty() ||
        (QFileInfo::exists(Chosen) && !Confirm(Phrase(TPhraseType::ReplaceFile), TTone::Warning)))
        return;
    ImageOptions->Reset();
    ImageOptions->TakeFileName(Chosen);
    if (ImageOptions->exec() != QDialog::Accepted)
        return;
    EnableControlsExport(false);
    ExportImagesWithProgress(Session.Project(), *ImageOptions, *Progress, WithExtension(Chosen, {}));
    EnableControlsExport(true);
}

void TMainForm::ExportVideoClick(TExportFormat AFormat) {
    if (!ReadyToExport())
        return;
    // The encoders are part of the system: say which is missing before any dialog.
    TVideoOptions Probe;
    Probe.Format = AFormat;
    if (AFormat != TExportFormat::efVideo && !EncoderAvailable(RequiredEncoder(Probe))) {
        Asker().Inform(Phrase(TPhraseType::EEncoderMissing).arg(RequiredEncoder(Probe)), TTone::Warning);
        return;
    }
    const QString Filter =
        AFormat == TExportFormat::efGif ? Phrase(TPhraseType::MFAnimatedGif) + QStringLiteral(" (*.gif)")
        : AFormat == TExportFormat::efPng
            ? Phrase(TPhraseType::MFAnimatedPng) + QStringLiteral(" (*.png)")
            : Phrase(TPhraseType::MFAVIVideo) + QStringLiteral(" (*.avi *.mp4 *.webm *.wmv)");
    const QString Chosen = AskExportPath(Filter, FormatExtension(Probe));
    if (Chosen.isEmpty())
        return;
    VideoOptions->Reset(AFormat);
    VideoOptions->TakeFileName(Chosen);
    if (VideoOptions->exec() != QDialog::Accepted)
        return;
    // The file takes the extension of the format chosen.
    TVideoJob Job = VideoOptions->Job(Chosen);
    if (QFileInfo::exists(Job.Path) && !Confirm(Phrase(TPhraseType::ReplaceFile), TTone::Warning))
        return;
    if (Job.Options.Choice == TVideoChoice::WindowsAvi && AFormat == TExportFormat::efVideo &&
        VideoOptions->CompressCheckBox->isChecked()) {
        const QStringList Compressors = AviCompressors();
        const int Choice = Asker().Choose(Phrase(TPhraseType::VCompressWith), Compressors);
        if (Choice < 0)
            return;
        Job.Options.AviCodec = Compressors[Choice];
    }
    VideoRun->Start(Job);
}

void TMainForm::ExportTestClick() {
    if (!ReadyToExport())
        return;
    const QString Chosen = AskExportPath(Phrase(TPhraseType::MFAVIVideo), {});
    if (Chosen.isEmpty())
        return;
    VideoOptions->Reset(TExportFormat::efVideo);
    VideoRun->StartTest(RemoveExtention(Chosen), VideoOptions->Job(Chosen));
}

void TMainForm::EnableControlsExport(bool AEnable) {
    // The export draws from a copy: editing goes on, one export at a time.
    if (auto* Export = menuBar()->findChild<QMenu*>(QStringLiteral("ExportMenu")))
        Export->setEnabled(AEnable);
}

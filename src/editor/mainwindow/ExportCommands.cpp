/*
 * Drives every export from the File menu. Each command checks ReadyToExport, asks for a path
 * beside the open animation, shows the option dialog for its kind and then writes. Image export
 * runs to its end inside ExportImages with the menu off. Video export is handed to VideoRun, whose
 * Started and Ended signals turn the menu off and on. Lottie writes at once and reports through
 * the progress window. The option dialogs are made on first use and reused, and each command
 * resets them before showing.
 */
#include "editor/mainwindow/ExportCommands.h"

#include "editor/dialogs/ImageExport.h"
#include "editor/dialogs/ImageOptionsForm.h"
#include "editor/dialogs/ProgressForm.h"
#include "editor/dialogs/VideoExportRun.h"
#include "editor/dialogs/VideoForm.h"
#include "editor/mainwindow/ActionTable.h"
#include "export/lottie/LottieExport.h"
#include "files/AnimationFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "session/EditSession.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

TExportCommands::TExportCommands(const TMainParts& AParts) : QObject(&AParts.Window), FParts(AParts) {
    // The progress window opens links through the parts' OpenUrl.
    Progress = new TProgressForm(FParts.Session, &FParts.Window);
    Progress->OpenUrl = [this](const QUrl& AUrl) { return FParts.OpenUrl(AUrl); };
    VideoRun = new TVideoExportRun(FParts.Session.Project(), *Progress, this);
    connect(VideoRun, &TVideoExportRun::Started, this, [this] { EnableMenu(false); });
    connect(VideoRun, &TVideoExportRun::Ended, this, [this] { EnableMenu(true); });
}

TImageOptionsForm* TExportCommands::ImageOptions() {
    // Made once, owned by the main window, and reused for every later export.
    if (!FImageOptions)
        FImageOptions = new TImageOptionsForm(FParts.Session.Project(), &FParts.Window);
    return FImageOptions;
}

TVideoForm* TExportCommands::VideoOptions() {
    if (!FVideoOptions)
        FVideoOptions = new TVideoForm(FParts.Session.Project(), &FParts.Window);
    return FVideoOptions;
}

void TExportCommands::Contribute(TActionTable& ATable) {
    using P = TPhraseType;
    ATable.Contribute(QStringLiteral("export.gif"),
                      {P::MFAnimatedGif, {}, [this] { ExportVideo(TExportFormat::efGif); }});
    ATable.Contribute(QStringLiteral("export.apng"),
                      {P::MFAnimatedPng, {}, [this] { ExportVideo(TExportFormat::efPng); }});
    ATable.Contribute(QStringLiteral("export.video"),
                      {P::MFAVIVideo, {}, [this] { ExportVideo(TExportFormat::efVideo); }});
    ATable.Contribute(QStringLiteral("export.images"), {P::MFImages, {}, [this] { ExportImages(); }});
    ATable.Contribute(QStringLiteral("export.lottie"),
                      {{P::MFLottie, QStringLiteral(" (.json)")}, {}, [this] { ExportLottie(); }});
    ATable.Contribute(QStringLiteral("export.test"),
                      {QStringLiteral("Export Test"), {}, [this] { ExportTest(); }, afHidden});
}

void TExportCommands::Attach(const TActionTable& ATable) {
    FMenu = ATable.Menu(QStringLiteral("ExportMenu"));
}

bool TExportCommands::ReadyToExport() {
    // Returns false with no message while the progress window or the video run is busy, so a
    // second export never starts over the first.
    if (Progress->InProgress() || VideoRun->Running())
        return false;
    // The last export's result, which stays on top, would hide the next one's windows.
    Progress->hide();
    // An empty animation is refused with a message before any file dialog.
    if (FParts.Session.Project().Doc.NumFrames() == 0) {
        Asker().Inform(Phrase(TPhraseType::MNoFrames));
        return false;
    }
    FParts.EndDragAndStop();
    return true;
}

// The save dialog starts beside the animation, with its name, when it has one.
QString TExportCommands::AskExportPath(const QString& AFilter, const QString& AExtension) {
    // With the animation at /anims/walk.v2.mvx and extension ".gif" the dialog starts at
    // /anims/walk.v2.gif, since completeBaseName keeps all but the last suffix; with no animation
    // path it starts in the settings' MvxDir.
    const QString Mvx = FParts.Session.MvxPath();
    const QFileInfo Animation(Mvx);
    const QString Start = Mvx.isEmpty() ? Settings().MvxDir
                                        : Animation.dir().filePath(Animation.completeBaseName() + AExtension);
    return Asker().SaveFileName(Start, AFilter);
}

void TExportCommands::ExportImages() {
    if (!ReadyToExport())
        return;
    const QString Chosen =
        AskExportPath(Phrase(TPhraseType::MFImages) + QStringLiteral(" (*.png *.jpg *.gif *.svg)"), {});
    // An empty path means the dialog was cancelled; an existing file needs the user's consent to
    // be replaced.
    if (Chosen.isEmpty() ||
        (QFileInfo::exists(Chosen) && !Confirm(Phrase(TPhraseType::ReplaceFile), TTone::Warning)))
        return;
    ImageOptions()->Reset();
    ImageOptions()->TakeFileName(Chosen);
    if (ImageOptions()->exec() != QDialog::Accepted)
        return;
    // The image export runs before this call returns, so the menu is off only for that time.
    EnableMenu(false);
    ExportImagesWithProgress(FParts.Session.Project(), *ImageOptions(), *Progress, WithExtension(Chosen, {}));
    EnableMenu(true);
}

void TExportCommands::ExportVideo(TExportFormat AFormat) {
    if (!ReadyToExport())
        return;
    // The encoders are part of the system: say which is missing before any dialog.
    TVideoOptions Probe;
    Probe.Format = AFormat;
    // The Video format skips this check; GIF and PNG need the encoder that RequiredEncoder names
    // for the probe options.
    if (AFormat != TExportFormat::efVideo && !EncoderAvailable(RequiredEncoder(Probe))) {
        Asker().Inform(Phrase(TPhraseType::EEncoderMissing).arg(RequiredEncoder(Probe)), TTone::Warning);
        return;
    }
    const QString Filter =
        AFormat == TExportFormat::efGif ? Phrase(TPhraseType::MFAnimatedGif) + QStringLiteral(" (*.gif)")
        : AFormat == TExportFormat::efPng
            ? Phrase(TPhraseType::MFAnimatedPng) + QStringLiteral(" (*.png)")
            : Phrase(TPhraseType::MFAVIVideo) + QStringLiteral(" (*.avi *.mp4 *.webm *.wmv)");
    // The suggested name already carries the extension of the format.
    const QString Chosen = AskExportPath(Filter, FormatExtension(Probe));
    if (Chosen.isEmpty())
        return;
    VideoOptions()->Reset(AFormat);
    VideoOptions()->TakeFileName(Chosen);
    if (VideoOptions()->exec() != QDialog::Accepted)
        return;
    // The file takes the extension of the format chosen.
    TVideoJob Job = VideoOptions()->Job(Chosen);
    // The replace question waits for the job, because its path may differ from Chosen.
    if (QFileInfo::exists(Job.Path) && !Confirm(Phrase(TPhraseType::ReplaceFile), TTone::Warning))
        return;
    // Only Windows AVI video with the compress box ticked asks for a compressor; a negative choice
    // means cancel and abandons the export.
    if (Job.Options.Choice == TVideoChoice::WindowsAvi && AFormat == TExportFormat::efVideo &&
        VideoOptions()->CompressCheckBox->isChecked()) {
        const QStringList Compressors = AviCompressors();
        const int Choice = Asker().Choose(Phrase(TPhraseType::VCompressWith), Compressors);
        if (Choice < 0)
            return;
        Job.Options.AviCodec = Compressors[Choice];
    }
    VideoRun->Start(Job);
}

// Vector shapes, written in a moment: no options, and no progress but the result.
void TExportCommands::ExportLottie() {
    if (!ReadyToExport())
        return;
    const QString Chosen = AskExportPath(Phrase(TPhraseType::MFLottie) + QStringLiteral(" (*.json *.tgs)"),
                                         QStringLiteral(".json"));
    if (Chosen.isEmpty())
        return;
    // A name ending in .tgs asks for a chat sticker; any other gets .json.
    const bool Sticker = QFileInfo(Chosen).suffix().compare(QLatin1String("tgs"), Qt::CaseInsensitive) == 0;
    const QString Path = Sticker || Chosen.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)
                             ? Chosen
                             : Chosen + QStringLiteral(".json");
    if (QFileInfo::exists(Path) && !Confirm(Phrase(TPhraseType::ReplaceFile), TTone::Warning))
        return;
    Progress->Start();
    TLottieOptions Options;
    Options.Sticker = Sticker;
    const QString Problem = WriteLottieFile(FParts.Session.Project(), Path, Options);
    // An empty problem text means success, and only then is the written path passed on.
    Progress->Finish(Problem.isEmpty(), Problem.isEmpty() ? Path : QString(), Problem);
}

void TExportCommands::ExportTest() {
    if (!ReadyToExport())
        return;
    const QString Chosen = AskExportPath(Phrase(TPhraseType::MFAVIVideo), {});
    if (Chosen.isEmpty())
        return;
    VideoOptions()->Reset(TExportFormat::efVideo);
    // No options dialog is shown: the test uses the reset video options and the chosen path with
    // its extension removed.
    VideoRun->StartTest(RemoveExtention(Chosen), VideoOptions()->Job(Chosen));
}

void TExportCommands::EnableMenu(bool AEnable) {
    // The export draws from a copy: editing goes on, one export at a time.
    if (FMenu)
        FMenu->setEnabled(AEnable);
}

// Makes the user guide's pictures from the real windows, on the offscreen
// platform and with a home folder of its own:  movra_guide_shots FOLDER
// Writes main-window.png, onion-skins.png, export.png, recovery.png,
// figure-builder.png and sound.png.

#include "Scenes.h"
#include "builder/FigureBuilder.h"
#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/RecoveryForm.h"
#include "editor/dialogs/VideoForm.h"
#include "editor/mainwindow/BuilderLink.h"
#include "editor/mainwindow/ExportCommands.h"
#include "editor/mainwindow/FileCommands.h"
#include "editor/mainwindow/MainUnit.h"
#include "editor/timeline/TimelineUnit.h"
#include "model/app/Settings.h"
#include "session/Autosave.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {
bool Shoot(QWidget& AWidget, const QDir& AFolder, const char* AName,
           const QRect& APart = QRect(0, 0, -1, -1)) {
    QCoreApplication::processEvents();
    if (AWidget.grab(APart).save(AFolder.filePath(QString::fromLatin1(AName))))
        return true;
    std::fprintf(stderr, "movra_guide_shots: could not write %s\n", AName);
    return false;
}

// The copy a session that ended without saving would leave, saved last as APath.
void LeaveRecoveryCopy(TEditSession& ASession, const QString& AFolder, const QString& APath) {
    qint64 Clock = 0;
    TAutosave Copy(ASession, AFolder, [&] { return Clock; });
    ASession.SetSaved(true);
    ASession.SetSaved(false);
    Clock += 3600 * 1000;
    Copy.Tick();
    Copy.WaitForWrite();
    if (const auto Info = Copy.CurrentFile(QStringLiteral("ini")); Info) {
        QFile File(*Info);
        if (File.open(QIODevice::WriteOnly))
            File.write(
                RecoveryInfoText({APath, QDateTime::currentDateTimeUtc(), 4000000, std::nullopt}).ToBytes());
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: movra_guide_shots FOLDER\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings, recovery copies and figures go to a home of this run's own.
    QTemporaryDir Home;
    for (const char* Variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(Variable, QFile::encodeName(Home.path()));
    QApplication App(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QDir Folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(Folder.path()))
        return 1;

    // Not the first run, which would ask for a language.
    QDir().mkpath(Settings().AppDataDir);
    QFile Ini(QDir(Settings().AppDataDir).filePath(QStringLiteral("Movra.ini")));
    if (!Ini.open(QIODevice::WriteOnly) || Ini.write("[Movra.Settings]\nNumOnion=2\n") < 0)
        return 1;
    Ini.close();
    TMainForm Form;
    ShowWindow(Form, 1100, 720);
    PoseWalk(Form);
    bool Ok = Shoot(Form, Folder, "main-window.png");
    // The selected figure with its last two poses behind it.
    const TZoomView& View = Form.EditImage->View();
    const TRectF Around = Form.Session().EditFrame().Figures[0].ExtentF();
    const TPointF From = View.PageToImage({Around.Left - 60, Around.Top - 20});
    const TPointF To = View.PageToImage({Around.Right + 20, Around.Bottom + 20});
    Ok = Shoot(*Form.EditImage->Surface(), Folder, "onion-skins.png",
               QRect(QPoint(int(From.X), int(From.Y)), QPoint(int(To.X), int(To.Y)))) &&
         Ok;

    Form.Exports->VideoOptions()->Reset(TExportFormat::efVideo);
    Form.Exports->VideoOptions()->show();
    Ok = Shoot(*Form.Exports->VideoOptions(), Folder, "export.png") && Ok;
    Form.Exports->VideoOptions()->hide();

    const QString Recovery = RecoveryFolder(Settings().AppDataDir);
    LeaveRecoveryCopy(Form.Session(), Recovery, QStringLiteral("/home/sam/Animations/walk.mvx"));
    std::vector<TRecoveryOffer> Offers = ClaimOrphanedRecoveries(Recovery);
    TRecoveryForm Dialog(Offers, &Form);
    Dialog.show();
    Ok = Shoot(Dialog, Folder, "recovery.png") && Ok;
    Dialog.hide();

    OpenBuilderScene(Form);
    Ok = Shoot(*Form.Builder->Builder, Folder, "figure-builder.png") && Ok;
    Form.Builder->Builder->hide();

    // A beat under the walk: a loud click every 0.23 seconds over a rising and falling hum.
    std::vector<int16_t> Beat(std::size_t(12 * TrackRate * TrackChannels));
    for (std::size_t I = 0; I < Beat.size(); ++I) {
        const double Seconds = double(I / 2) / TrackRate;
        const double Level = std::fmod(Seconds, 0.23) < 0.05 ? 0.9 : 0.3 + 0.2 * std::sin(Seconds * 9);
        Beat[I] = int16_t(30000 * Level * std::sin(Seconds * 2 * M_PI * 220));
    }
    Form.Session().Sound().Place(TSoundTrack::FromSamples(std::move(Beat), QStringLiteral("beat.wav")));
    Ok = Shoot(*Form.Timeline, Folder, "sound.png") && Ok;
    // Nothing here is worth keeping: no question about saving on the way out.
    Form.Session().SetSaved(true);
    Form.Builder->Builder->Builder().FigChanged = false;
    return Ok ? 0 : 1;
}

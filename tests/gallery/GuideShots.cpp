// Makes the user guide's pictures from the real windows, on the offscreen
// platform and with a home folder of its own:  movra_guide_shots FOLDER
// Writes main-window.png, onion-skins.png, the posing aids (posing-onion.png,
// posing-ghosts.png, posing-path.png, posing-reach.png), export.png,
// recovery.png, figure-builder.png and sound.png.

#include "Scenes.h"
#include "builder/FigureBuilder.h"
#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ToolbarFrame.h"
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

// The canvas around the first figure of the edit frame, widened by AMargin page units.
bool ShootAroundFigure(TMainForm& AForm, const QDir& AFolder, const char* AName, float AMargin) {
    AForm.Canvas->DrawFigures();
    const TZoomView& View = AForm.EditImage->View();
    const TRectF Around = AForm.Session().EditFrame().Figures[0].ExtentF();
    const TPointF From = View.PageToImage({Around.Left - AMargin, Around.Top - AMargin});
    const TPointF To = View.PageToImage({Around.Right + AMargin, Around.Bottom + AMargin / 2});
    return Shoot(*AForm.EditImage->Surface(), AFolder, AName,
                 QRect(QPoint(int(From.X), int(From.Y)), QPoint(int(To.X), int(To.Y))));
}

// Seeing the motion while posing, on the walk: tinted onion skins, the ghosts
// of a six-tick tween, the hand's path, and a leg posed by its foot.
bool ShootPosingAids(TMainForm& AForm, const QDir& AFolder) {
    TEditSession& Session = AForm.Session();
    TToolbarFrame& Tools = *AForm.Toolbar;
    Settings().NumOnion = 3;
    Settings().OnionAhead = true;
    Session.Frames().SelectFrame(6, TFrameSelect::Single);
    Session.EditFrame().SelectFigure(0, true);
    bool Ok = ShootAroundFigure(AForm, AFolder, "posing-onion.png", 70);
    Settings().NumOnion = 0;

    // Both arms thrown up in key frame 5, not yet stored: the ghosts show them
    // coming down to frame 6 over six ticks.
    Session.Frames().SetFrameTween(5, 6, false);
    Session.Frames().SelectFrame(5, TFrameSelect::Single);
    TFigure& Raised = Session.EditFrame().Figures[0];
    Raised.SetRelativeAngle(4, -0.5);
    Raised.SetRelativeAngle(5, 0.5);
    Raised.CalcPointsFromAngles(Raised.FigVertices[0].Point);
    Raised.ComputeExtent(false);
    Session.EditFrame().SelectFigure(0, true);
    Tools.PressTool(ttGhosts, true);
    Ok = ShootAroundFigure(AForm, AFolder, "posing-ghosts.png", 60) && Ok;
    Tools.PressTool(ttGhosts, false);

    const TZoomView& View = AForm.EditImage->View();
    const auto Canvas = [&View](TPointF APage) {
        const TPointF P = View.PageToImage(APage);
        return QPoint(int(std::lround(P.X)), int(std::lround(P.Y)));
    };
    TCanvasInteraction& Pointer = *AForm.Canvas->Interaction;
    const auto Click = [&](TPointF APage) {
        Pointer.MouseDown(Qt::LeftButton, Qt::NoModifier, Canvas(APage));
        Pointer.MouseUp(Qt::LeftButton, Qt::NoModifier, Canvas(APage));
    };
    // A wave: the first figure's arm goes up and down over the walk, four ticks a key.
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    for (int K = 0; K < 12; ++K) {
        Session.Frames().SelectFrame(K, TFrameSelect::Single);
        TFigure& Waving = Session.EditFrame().Figures[0];
        Waving.SetRelativeAngle(4, -0.8 + 0.45 * std::sin(K * 1.2));
        Waving.SetRelativeAngle(6, -0.9 + 0.5 * std::sin(K * 1.2 + 1));
        Waving.CalcPointsFromAngles(Waving.FigVertices[0].Point);
        Waving.ComputeExtent(false);
        Session.SetFrameEdited(true);
        Session.SetTweenBox(3);
        Session.Frames().StoreEditedFrame(false, false);
    }
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    Tools.PressTool(ttPath, true);
    Click(Session.EditFrame().Figures[0].FigVertices[7].Point);
    Tools.PressTool(ttPath, false);
    AForm.Canvas->DrawFigures();
    TRectF Walk = Session.EditFrame().Figures[0].ExtentF();
    for (const TMotionPathPoint& Point : AForm.Canvas->Renderer.Path)
        Walk = {std::min(Walk.Left, Point.Pos.X), std::min(Walk.Top, Point.Pos.Y),
                std::max(Walk.Right, Point.Pos.X), std::max(Walk.Bottom, Point.Pos.Y)};
    const TPointF From = View.PageToImage({Walk.Left - 20, Walk.Top - 20});
    const TPointF To = View.PageToImage({Walk.Right + 20, Walk.Bottom + 20});
    Ok = Shoot(*AForm.EditImage->Surface(), AFolder, "posing-path.png",
               QRect(QPoint(int(From.X), int(From.Y)), QPoint(int(To.X), int(To.Y)))) &&
         Ok;
    Tools.PressTool(ttPath, true);
    Click(Session.EditFrame().Figures[0].FigVertices[7].Point);
    Tools.PressTool(ttPath, false);

    // The right foot lifted forward, as for a step up, the knee bending of itself.
    Tools.PressTool(ttReach, true);
    const TFigure& Figure = Session.EditFrame().Figures[0];
    const TPointF Foot = Figure.FigVertices[12].Point;
    const TPointF Goal = Figure.FigVertices[0].Point + TPointF{26, 22};
    Pointer.MouseDown(Qt::LeftButton, Qt::NoModifier, Canvas(Foot));
    for (int Step = 1; Step <= 8; ++Step) {
        Pointer.MouseMove(Qt::NoModifier, Canvas(Foot + (Goal - Foot) * (Step / 8.0f)));
        Pointer.DragTick();
    }
    Pointer.MouseUp(Qt::LeftButton, Qt::NoModifier, Canvas(Goal));
    Ok = ShootAroundFigure(AForm, AFolder, "posing-reach.png", 40) && Ok;
    Tools.PressTool(ttReach, false);
    return Ok;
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

    Ok = ShootPosingAids(Form, Folder) && Ok;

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

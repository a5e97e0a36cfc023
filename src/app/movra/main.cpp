/*
 * Starts Movra either as a command-line tool or as the editor. main tries, in order,
 * RunCommandLineTool, --export, --thumbnail, help and version, and the three-argument figure type
 * preview. Only when none of them answers does it build the QApplication and the main window. The
 * headless modes choose the offscreen Qt platform unless one is already set, so they run without a
 * display. --thumbnail runs under a TWatchdog thread that ends the process after five seconds.
 */
#include "app/common/CommandLine.h"
#include "editor/dialogs/AskerUnit.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/mainwindow/MainUnit.h"
#include "export/ExportTool.h"
#include "files/CommandLineTools.h"
#include "files/FileThumbnail.h"
#include "files/SafeFile.h"
#include "files/StkImage.h"
#include "model/app/KeyState.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {
// Printed for --help and after argument errors; "--export --help" reaches RunExportMode instead of
// this text.
const char* const Usage = "Usage: movra [FILE.mvx | FILE.stk]\n"
                          "       movra FILE.stk WIDTH HEIGHT\n"
                          "\n"
                          "Movra Animator: frame-by-frame stick-figure animation.\n"
                          "\n"
                          "Options:\n"
                          "  --info [--compact] FILE.mvx|FILE.stk\n"
                          "                           print the animation or figure type as JSON,\n"
                          "                           indented on a terminal unless --compact\n"
                          "  --convert [--v4] IN.mvx OUT.mvx  read an animation (any version) and write\n"
                          "                           it as version 5, or version 4 with --v4\n"
                          "  --convert [--stk-version 1|121|122] IN.stk OUT.stk  read a figure type\n"
                          "                           (any version) and write it as version 122 or the\n"
                          "                           version given\n"
                          "  --export IN.mvx OUT [--height N] [--smooth none|edges|sprites]\n"
                          "           [--no-loop] [--no-dither] [--crf N | --bitrate K] [--codec NAME]\n"
                          "           [--frames A-B] [--sound FILE [--sound-start N] | --no-sound]\n"
                          "           [--quiet]\n"
                          "                           export the animation as it plays: OUT.gif, OUT.png\n"
                          "                           (animated), OUT.mp4, OUT.webm, OUT.wmv, OUT.avi,\n"
                          "                           OUT.json (Lottie) or OUT.tgs (a chat sticker),\n"
                          "                           or numbered images named by a pattern such as\n"
                          "                           walk_%04d.png, walk_%d.jpg, walk_%d.gif or\n"
                          "                           walk_%04d.svg, or into a folder; videos carry the\n"
                          "                           animation's sound (IN.mvx.sound.flac), another\n"
                          "                           file's with --sound, or none with --no-sound;\n"
                          "                           exits 0 only when every frame was written\n"
                          "                           (movra --export --help tells more)\n"
                          "  --thumbnail IN OUT.png SIZE\n"
                          "                           draw the first frame of an animation, or the\n"
                          "                           figure of a figure type file, as a PNG whose\n"
                          "                           longer side is SIZE pixels (1 to 2048); gives up\n"
                          "                           after 5 seconds, writing nothing\n"
                          "  --help                   show this text\n"
                          "  --version                show the program's version\n";
}

// movra FILE.stk WIDTH HEIGHT: writes the preview of the figure type into the data
// folder and ends, without ever showing a window.
int RunThumbnailMode(int argc, char* argv[], const QStringList& AArguments) {
    // Has to be set before the QGuiApplication is built, since that reads it; a platform chosen by
    // the user is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    bool WidthOk = false, HeightOk = false;
    const int Width = AArguments[1].toInt(&WidthOk);
    const int Height = AArguments[2].toInt(&HeightOk);
    // "0", "-5" or "64px" all fail here, with exit 2.
    if (!WidthOk || !HeightOk || Width < 1 || Height < 1) {
        std::fputs("movra: the preview size must be two positive whole numbers\n", stderr);
        return 2;
    }
    const QString Folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(QStringLiteral("Movra Animator"));
    QDir().mkpath(Folder);
    if (!WriteStkPreview(AArguments[0], Width, Height, Folder)) {
        std::fputs("movra: could not write the preview\n", stderr);
        return 1;
    }
    return 0;
}

// Ends the process when the work takes longer than ALimit, unless the output
// is being written by then (a small PNG, done in moments).
class TWatchdog {
public:
    // The thread starts while the object is still being built and waits up to ALimit for
    // FFinished; the predicate also covers spurious wakeups and a finish signalled before the wait
    // began.
    explicit TWatchdog(std::chrono::seconds ALimit)
        : FThread([this, ALimit] {
              std::unique_lock Lock(FMutex);
              if (!FDone.wait_for(Lock, ALimit, [this] { return FFinished; }) && !Writing) {
                  std::fputs("movra: gave up after the time limit\n", stderr);
                  // _exit ends the process at once, without destructors or atexit handlers.
                  _exit(1);
              }
          }) {}
    // Setting FFinished under the lock and notifying wakes the thread early, so quick work is not
    // held up; join then waits for the thread to end.
    ~TWatchdog() {
        {
            std::lock_guard Lock(FMutex);
            FFinished = true;
        }
        FDone.notify_one();
        FThread.join();
    }
    // Atomic because the main thread sets it without FMutex while the watchdog thread reads it.
    std::atomic<bool> Writing = false;

private:
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    // Declared last because members are built in declaration order and the thread uses the mutex,
    // the condition variable and FFinished as soon as it starts.
    std::thread FThread;
};

// movra --thumbnail IN OUT.png SIZE: the picture a file manager shows, drawn
// without a display. On any failure no file is written.
int RunFileThumbnailMode(int argc, char* argv[], const QStringList& AArguments) {
    // The count includes "--thumbnail" itself, so IN, OUT.png and SIZE make four.
    if (AArguments.size() != 4)
        return PrintReply(
            {2,
             {},
             QStringLiteral("movra: --thumbnail takes IN OUT.png SIZE\n") + QString::fromLatin1(Usage)});
    bool SizeOk = false;
    const int Size = AArguments[3].toInt(&SizeOk);
    if (!SizeOk || Size < 1 || Size > MaxThumbnailSize)
        return PrintReply(
            {2, {}, QStringLiteral("movra: the thumbnail size must be 1 to %1\n").arg(MaxThumbnailSize)});
    // Started before the platform and the drawing, so the five seconds cover both; it is destroyed
    // on every return below, which ends its thread.
    TWatchdog Watchdog(std::chrono::seconds(5));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    QString Problem;
    const std::optional<QImage> Picture = FileThumbnail(AArguments[1], Size, &Problem);
    if (!Picture)
        return PrintReply({1, {}, QStringLiteral("movra: ") + Problem + '\n'});
    // From here on, the time limit no longer ends the process, so a write that has begun can
    // finish.
    Watchdog.Writing = true;
    try {
        // A failed save is thrown, so it leaves SafeWriteFile and is reported below with exit 1.
        SafeWriteFile(AArguments[2], false, [&](QIODevice& AFile) {
            if (!Picture->save(&AFile, "PNG"))
                throw std::runtime_error("Could not write " + AArguments[2].toStdString());
        });
    } catch (const std::exception& E) {
        return PrintReply({1, {}, QStringLiteral("movra: %1\n").arg(QString::fromUtf8(E.what()))});
    }
    return 0;
}

// movra --export IN OUT ...: the animation exported without a window.
int RunExportMode(int argc, char* argv[], const QStringList& AArguments) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    QTextStream Out(stdout);
    QTextStream Err(stderr);
    return RunExportTool(AArguments, Out, Err, TEdition::Current, isatty(STDERR_FILENO) != 0);
}

int main(int argc, char* argv[]) {
    // Past a file size limit, writes fail and the saves and exports say so,
    // instead of the program being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList Arguments;
    // argv[0] is skipped, so Arguments[0] is the first thing typed after the program name.
    for (int I = 1; I < argc; ++I)
        Arguments << QString::fromLocal8Bit(argv[I]);
    {
        // The streams live only in this block; QTextStream flushes when destroyed, so the tool's
        // output is written before any other mode runs.
        QTextStream Out(stdout);
        QTextStream Err(stderr);
        // A negative status means the arguments were not for these tools.
        const int Status = RunCommandLineTool(Arguments, Out, Err, isatty(STDOUT_FILENO) != 0);
        if (Status >= 0)
            return Status;
    }
    // Checked only as the first argument and before HeadlessReply, which would reject --export and
    // --thumbnail as unknown options because they start with "--".
    if (!Arguments.isEmpty() && Arguments[0] == QLatin1String("--export"))
        return RunExportMode(argc, argv, Arguments);
    if (!Arguments.isEmpty() && Arguments[0] == QLatin1String("--thumbnail"))
        return RunFileThumbnailMode(argc, argv, Arguments);
    if (const auto Reply = HeadlessReply(QStringLiteral("movra"), QStringLiteral(MOVRA_VERSION),
                                         QString::fromLatin1(Usage), Arguments))
        return PrintReply(*Reply);
    // Matches in any case and needs no dot, so "walk.STK 64 64" takes this path; coming after
    // HeadlessReply, it never sees a "--" argument.
    if (Arguments.size() == 3 && Arguments[0].toLower().endsWith(QLatin1String("stk")))
        return RunThumbnailMode(argc, argv, Arguments);
    // So the editor is reached only with no argument or with one file name.
    if (Arguments.size() > 1)
        return PrintReply(
            {2, {}, QStringLiteral("movra: one file at a time\n") + QString::fromLatin1(Usage)});

    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Movra Animator"));
    // Ties the window to its launcher and icon on the desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.movra.Movra"));
    QApplication::setWindowIcon(ProgramIcon(QStringLiteral("org.movra.Movra")));
    QApplication::setApplicationVersion(QStringLiteral(MOVRA_VERSION));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Installed on the application, so it sees the events of every window; as a local of main it
    // outlives App.exec.
    TKeyStateFilter KeyFilter;
    App.installEventFilter(&KeyFilter);

    // MainForm and Arguments are locals of main, so the startup lambda below can hold them by
    // reference until exec returns.
    TMainForm MainForm;
    InstallAsker(std::make_unique<TMessageBoxAsker>(&MainForm));
    MainForm.show();
    // The file named is opened once the window is up, so that any message has a window to sit on.
    if (!Arguments.isEmpty())
        QTimer::singleShot(0, &MainForm, [&MainForm, &Arguments] { MainForm.OpenStartupFile(Arguments[0]); });
    return App.exec();
}

/*
 * Starts the program in one of three ways, chosen from the command line before any window exists.
 * When the first argument is "--export", the animation is exported without a window. When
 * HeadlessReply answers the arguments, that reply is printed and the program exits. Otherwise at
 * most one argument is allowed. The editor is then built: the application's name, icon and style
 * are set, the key-state filter is installed, and legacy folders are selected before the main form
 * is created. A file named on the command line is opened once the event loop has started.
 */
#include "app/common/CommandLine.h"
#include "editor/dialogs/AskerUnit.h"
#include "editor/mainwindow/HelpFiles.h"
#include "export/ExportTool.h"
#include "legacy/MainUnit.h"
#include "model/app/KeyState.h"
#include "model/app/Settings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleFactory>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {
// Printed by the help reply, and added after the "one file at a time" error.
const char* const Usage = "Usage: movra4 [FILE.mvx]\n"
                          "\n"
                          "Movra Animator 4: the earlier edition, writing version 4 animation files.\n"
                          "\n"
                          "Options:\n"
                          "  --export IN.mvx OUT [--resize P] [--super-sample N] [--palette NAME]\n"
                          "           [--dither NAME] [--no-merge] [--colour-palette] [--no-crop]\n"
                          "           [--no-repeat] [--codec NAME] [--quiet]\n"
                          "               export an animation of version 2, 3 or 4: OUT.gif (animated),\n"
                          "               OUT.avi, or numbered images such as walk_%04d.png; exits 0\n"
                          "               only when it was written (movra4 --export --help tells more)\n"
                          "  --help       show this text\n"
                          "  --version    show the program's version\n";

// movra4 --export IN OUT ...: the animation exported without a window.
int RunExportMode(int argc, char* argv[], const QStringList& AArguments) {
    // The offscreen platform lets export run with no display; a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only a QGuiApplication is made, because export shows no widgets.
    QGuiApplication App(argc, argv);
    QTextStream Out(stdout);
    QTextStream Err(stderr);
    // The tool's result becomes the exit code; the last argument tells it whether standard error
    // is a terminal.
    return RunExportTool(AArguments, Out, Err, TEdition::Legacy, isatty(STDERR_FILENO) != 0);
}
} // namespace

int main(int argc, char* argv[]) {
    // Past a file size limit, writes fail and saving says so, instead of the program being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    // argv[0] is skipped, and each argument is decoded with the local 8-bit encoding.
    QStringList Arguments;
    for (int I = 1; I < argc; ++I)
        Arguments << QString::fromLocal8Bit(argv[I]);
    // This check runs before any QApplication exists, so an export run never opens a window.
    if (!Arguments.isEmpty() && Arguments[0] == QLatin1String("--export"))
        return RunExportMode(argc, argv, Arguments);
    // When HeadlessReply returns a reply for these arguments, PrintReply's result becomes the exit
    // code.
    if (const auto Reply = HeadlessReply(QStringLiteral("movra4"), QStringLiteral(MOVRA4_VERSION),
                                         QString::fromLatin1(Usage), Arguments))
        return PrintReply(*Reply);
    // The reply carries code 2, and its message is followed by the usage text.
    if (Arguments.size() > 1)
        return PrintReply(
            {2, {}, QStringLiteral("movra4: one file at a time\n") + QString::fromLatin1(Usage)});

    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Movra Animator 4"));
    // Ties the window to its launcher and icon on the desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.movra.Movra4"));
    QApplication::setWindowIcon(ProgramIcon(QStringLiteral("org.movra.Movra4")));
    QApplication::setApplicationVersion(QStringLiteral(MOVRA4_VERSION));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The filter is installed on the application, so it sees events bound for every window.
    TKeyStateFilter KeyFilter;
    App.installEventFilter(&KeyFilter);

    // Its own data folder: its settings file means other things by the same keys.
    Settings().UseLegacyFolders();
    // This runs before the main form is constructed, so the form reads from the legacy folders.
    TLegacyMainForm MainForm;
    // The asker's dialogs use the main form as their parent.
    InstallAsker(std::make_unique<TMessageBoxAsker>(&MainForm));
    MainForm.show();
    // singleShot(0) runs the open once the event loop starts, after the window is shown; the
    // captured references stay valid because App.exec() runs inside main.
    if (!Arguments.isEmpty())
        QTimer::singleShot(0, &MainForm, [&MainForm, &Arguments] { MainForm.OpenStartupFile(Arguments[0]); });
    return App.exec();
}

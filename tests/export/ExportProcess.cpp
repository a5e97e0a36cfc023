/*
 * Starts the movra executables named at build time as child processes in a given folder and waits
 * for them. Run and Finish serve the plain runs. The terminal and file-limit variants wrap movra
 * in script(1) or /bin/sh and hand that process to the same Finish.
 */
#include "ExportProcess.h"

#include <QProcess>

namespace {
// Waits up to two minutes. A hang or a crash gives -1, otherwise the exit code; each output stream
// is read only when asked for.
int Finish(QProcess& AProcess, QString* AError, QString* AOutput = nullptr) {
    if (!AProcess.waitForFinished(120000))
        return -1;
    if (AError)
        *AError = QString::fromLocal8Bit(AProcess.readAllStandardError());
    if (AOutput)
        *AOutput = QString::fromLocal8Bit(AProcess.readAllStandardOutput());
    return AProcess.exitStatus() == QProcess::NormalExit ? AProcess.exitCode() : -1;
}

int Run(const QString& AProgram, const QString& AFolder, const QStringList& AArguments, QString* AError,
        QString* AOutput) {
    QProcess Movra;
    Movra.setWorkingDirectory(AFolder);
    Movra.start(AProgram, AArguments);
    return Finish(Movra, AError, AOutput);
}
} // namespace

int RunMovra(const QString& AFolder, const QStringList& AArguments, QString* AError, QString* AOutput) {
    return Run(QStringLiteral(MOVRA_EXECUTABLE), AFolder, AArguments, AError, AOutput);
}

int RunMovra4(const QString& AFolder, const QStringList& AArguments, QString* AError, QString* AOutput) {
    return Run(QStringLiteral(MOVRA4_EXECUTABLE), AFolder, AArguments, AError, AOutput);
}

int RunMovraOnTerminal(const QString& AFolder, const QStringList& AArguments, QString* AShown) {
    QStringList Command{QStringLiteral(MOVRA_EXECUTABLE)};
    for (const QString& Argument : AArguments)
        Command << '\'' + Argument + '\'';
    QProcess Script;
    Script.setWorkingDirectory(AFolder);
    // -q keeps script quiet, -e passes on movra's exit code, and /dev/null discards the
    // typescript, so the output read back is what the terminal showed.
    Script.start(QStringLiteral("script"), {"-qec", Command.join(' '), "/dev/null"});
    return Finish(Script, nullptr, AShown);
}

int RunMovraWithFileLimit(const QString& AFolder, int AKilobytes, const QStringList& AArguments) {
    QProcess Shell;
    Shell.setWorkingDirectory(AFolder);
    // Under sh -c the word after the script becomes $0 and the remaining arguments $@. The shell
    // sets the limit, then exec replaces it with movra, so Finish reports movra's exit code.
    Shell.start(QStringLiteral("/bin/sh"),
                QStringList{"-c", QStringLiteral("ulimit -f %1 && exec \"$0\" \"$@\"").arg(AKilobytes),
                            QStringLiteral(MOVRA_EXECUTABLE)} +
                    AArguments);
    return Finish(Shell, nullptr);
}

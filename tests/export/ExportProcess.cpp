#include "ExportProcess.h"

#include <QProcess>

namespace {
int Finish(QProcess& AProcess, QString* AError) {
    if (!AProcess.waitForFinished(120000))
        return -1;
    if (AError)
        *AError = QString::fromLocal8Bit(AProcess.readAllStandardError());
    return AProcess.exitStatus() == QProcess::NormalExit ? AProcess.exitCode() : -1;
}

int Run(const QString& AProgram, const QString& AFolder, const QStringList& AArguments, QString* AError) {
    QProcess Movra;
    Movra.setWorkingDirectory(AFolder);
    Movra.start(AProgram, AArguments);
    return Finish(Movra, AError);
}
} // namespace

int RunMovra(const QString& AFolder, const QStringList& AArguments, QString* AError) {
    return Run(QStringLiteral(MOVRA_EXECUTABLE), AFolder, AArguments, AError);
}

int RunMovra4(const QString& AFolder, const QStringList& AArguments, QString* AError) {
    return Run(QStringLiteral(MOVRA4_EXECUTABLE), AFolder, AArguments, AError);
}

int RunMovraWithFileLimit(const QString& AFolder, int AKilobytes, const QStringList& AArguments) {
    QProcess Shell;
    Shell.setWorkingDirectory(AFolder);
    Shell.start(QStringLiteral("/bin/sh"),
                QStringList{"-c", QStringLiteral("ulimit -f %1 && exec \"$0\" \"$@\"").arg(AKilobytes),
                            QStringLiteral(MOVRA_EXECUTABLE)} +
                    AArguments);
    return Finish(Shell, nullptr);
}

#include "editor/mainwindow/HelpFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString FindHelpFile(const QString& ARelative) {
    const QDir Program(QCoreApplication::applicationDirPath());
    const QStringList Places{Program.path(), Program.filePath(QStringLiteral("../share/doc/movra")),
                             QStringLiteral(MOVRA_SOURCE_DIR), QStringLiteral(MOVRA_SOURCE_DIR "/docs")};
    for (const QString& Place : Places)
        if (const QFileInfo File(QDir(Place).filePath(ARelative)); File.isFile())
            return File.absoluteFilePath();
    return {};
}

QString FindDataFolder(const QString& AName) {
    const QDir Program(QCoreApplication::applicationDirPath());
    const QStringList Places{Program.path(), Program.filePath(QStringLiteral("../share/movra")),
                             QStringLiteral(MOVRA_SOURCE_DIR), QStringLiteral(MOVRA_SOURCE_DIR "/data")};
    for (const QString& Place : Places)
        if (const QFileInfo Folder(QDir(Place).filePath(AName)); Folder.isDir())
            return Folder.absoluteFilePath();
    return {};
}

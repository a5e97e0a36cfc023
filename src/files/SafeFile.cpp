#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <stdexcept>

#include <unistd.h>

void SafeWriteFile(const QString& APath, bool AKeepBackup, const std::function<void(QIODevice&)>& AWrite) {
    const QFileInfo Target(APath);
    QTemporaryFile Temp(Target.dir().filePath(Target.completeBaseName() + QStringLiteral("_XXXXXX.tmp")));
    if (!Temp.open())
        throw std::runtime_error("Could not create a file in " + Target.absolutePath().toStdString() + ": " +
                                 Temp.errorString().toStdString());
    AWrite(Temp);
    if (!Temp.flush() || ::fsync(Temp.handle()) != 0)
        throw std::runtime_error("Could not write " + APath.toStdString());
    Temp.close();
    const QString Backup = APath + QStringLiteral(".bak");
    const bool Existed = QFile::exists(APath);
    if (Existed && AKeepBackup) {
        QFile::remove(Backup);
        if (!QFile::rename(APath, Backup))
            throw std::runtime_error("Could not keep the previous file as " + Backup.toStdString());
    } else if (Existed && !QFile::remove(APath)) {
        throw std::runtime_error("Could not replace " + APath.toStdString());
    }
    if (!QFile::rename(Temp.fileName(), APath)) {
        if (Existed && AKeepBackup)
            QFile::rename(Backup, APath);
        throw std::runtime_error("Could not replace " + APath.toStdString());
    }
    Temp.setAutoRemove(false);
}

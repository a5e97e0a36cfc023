#include "files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <stdexcept>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Makes the rename itself durable.
void SyncFolder(const QString& APath) {
    const int Folder = ::open(QFile::encodeName(APath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Folder >= 0) {
        ::fsync(Folder);
        ::close(Folder);
    }
}
} // namespace

void SafeWriteFile(const QString& APath, bool AKeepBackup, const std::function<void(QIODevice&)>& AWrite) {
    const QFileInfo Target(APath);
    QTemporaryFile Temp(Target.dir().filePath(Target.completeBaseName() + QStringLiteral("_XXXXXX.tmp")));
    if (!Temp.open())
        throw std::runtime_error("Could not create a file in " + Target.absolutePath().toStdString() + ": " +
                                 Temp.errorString().toStdString());
    // A temporary file is private to its owner; the saved file is not.
    Temp.setPermissions(Target.exists() ? Target.permissions()
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                              QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    AWrite(Temp);
    if (!Temp.flush() || ::fsync(Temp.handle()) != 0)
        throw std::runtime_error("Could not write " + APath.toStdString());
    Temp.close();
    const QByteArray Target8 = QFile::encodeName(APath);
    if (AKeepBackup && QFile::exists(APath)) {
        // The backup is a second name for the old file (or a copy where the disk
        // has no such names), so the target itself never goes missing.
        const QString Backup = APath + QStringLiteral(".bak");
        QFile::remove(Backup);
        if (::link(Target8.constData(), QFile::encodeName(Backup).constData()) != 0 &&
            !QFile::copy(APath, Backup))
            throw std::runtime_error("Could not keep the previous file as " + Backup.toStdString());
    }
    // rename() replaces the target in one step: it is always either the old file or the new one.
    if (::rename(QFile::encodeName(Temp.fileName()).constData(), Target8.constData()) != 0)
        throw std::runtime_error("Could not replace " + APath.toStdString());
    Temp.setAutoRemove(false);
    SyncFolder(Target.absolutePath());
}

bool IsOrdinaryFolder(const QString& AFolder) {
    const QFileInfo Info(AFolder);
    if (!Info.isDir() || !Info.isWritable())
        return false;
    static const QByteArrayList KernelFileSystems = {
        "proc",       "sysfs",  "devtmpfs",  "devpts", "debugfs",  "tracefs",
        "securityfs", "cgroup", "cgroup2",   "pstore", "bpf",      "configfs",
        "fusectl",    "mqueue", "hugetlbfs", "autofs", "efivarfs", "binfmt_misc"};
    return !KernelFileSystems.contains(QStorageInfo(Info.absoluteFilePath()).fileSystemType());
}

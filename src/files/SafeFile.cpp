#include "files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <atomic>
#include <climits>
#include <cstring>
#include <stdexcept>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The temporary files a signal must not leave behind. A signal handler may only
// read it: fixed slots of plain bytes, each published by an atomic flag.
class TPendingFiles {
public:
    static constexpr int Slots = 16;

    int Add(const QString& APath) {
        const QByteArray Path = QFile::encodeName(APath);
        if (Path.size() >= PATH_MAX)
            return -1;
        for (int I = 0; I < Slots; ++I) {
            bool Free = false;
            if (!FTaken[I].compare_exchange_strong(Free, true))
                continue;
            std::memcpy(FPaths[I], Path.constData(), std::size_t(Path.size()) + 1);
            FReady[I].store(true);
            return I;
        }
        return -1;
    }
    void Remove(int ASlot) {
        if (ASlot < 0)
            return;
        FReady[ASlot].store(false);
        FTaken[ASlot].store(false);
    }
    // Async-signal-safe.
    void UnlinkAll() {
        for (int I = 0; I < Slots; ++I)
            if (FReady[I].load())
                ::unlink(FPaths[I]);
    }

private:
    std::atomic<bool> FTaken[Slots] = {};
    std::atomic<bool> FReady[Slots] = {};
    char FPaths[Slots][PATH_MAX] = {};
};

TPendingFiles& PendingFiles() {
    static TPendingFiles Files;
    return Files;
}

extern "C" void RemovePendingAndExit(int ASignal) {
    PendingFiles().UnlinkAll();
    ::_exit(128 + ASignal);
}

// Makes the rename itself durable.
void SyncFolder(const QString& APath) {
    const int Folder = ::open(QFile::encodeName(APath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Folder >= 0) {
        ::fsync(Folder);
        ::close(Folder);
    }
}
} // namespace

void RemoveTemporaryFilesOnSignals() {
    PendingFiles();
    struct sigaction Action = {};
    Action.sa_handler = RemovePendingAndExit;
    sigemptyset(&Action.sa_mask);
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(Signal, &Action, nullptr);
}

TReplacementFile::TReplacementFile(const QString& ATarget) : FTarget(ATarget) {
    const QFileInfo Target(ATarget);
    FTemp.setFileTemplate(Target.dir().filePath(Target.completeBaseName() + QStringLiteral("_XXXXXX.tmp")));
    if (!FTemp.open())
        throw std::runtime_error("Could not create a file in " + Target.absolutePath().toStdString() + ": " +
                                 FTemp.errorString().toStdString());
    // A temporary file is private to its owner; the saved file is not.
    FTemp.setPermissions(Target.exists() ? Target.permissions()
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                               QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    FPendingSlot = PendingFiles().Add(FTemp.fileName());
}

TReplacementFile::~TReplacementFile() {
    PendingFiles().Remove(FPendingSlot);
}

void TReplacementFile::Commit(bool AKeepBackup) {
    if (!FTemp.flush() || ::fsync(FTemp.handle()) != 0)
        throw std::runtime_error("Could not write " + FTarget.toStdString());
    FTemp.close();
    const QByteArray Target8 = QFile::encodeName(FTarget);
    if (AKeepBackup && QFile::exists(FTarget)) {
        // The backup is a second name for the old file (or a copy where the disk
        // has no such names), so the target itself never goes missing.
        const QString Backup = FTarget + QStringLiteral(".bak");
        QFile::remove(Backup);
        if (::link(Target8.constData(), QFile::encodeName(Backup).constData()) != 0 &&
            !QFile::copy(FTarget, Backup))
            throw std::runtime_error("Could not keep the previous file as " + Backup.toStdString());
    }
    // rename() replaces the target in one step: it is always either the old file or the new one.
    if (::rename(QFile::encodeName(FTemp.fileName()).constData(), Target8.constData()) != 0)
        throw std::runtime_error("Could not replace " + FTarget.toStdString());
    PendingFiles().Remove(FPendingSlot);
    FPendingSlot = -1;
    FTemp.setAutoRemove(false);
    SyncFolder(QFileInfo(FTarget).absolutePath());
}

void SafeWriteFile(const QString& APath, bool AKeepBackup, const std::function<void(QIODevice&)>& AWrite) {
    TReplacementFile Replacement(APath);
    AWrite(Replacement.File());
    Replacement.Commit(AKeepBackup);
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

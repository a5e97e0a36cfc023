#pragma once

// Replacing a file safely: the new content goes to a uniquely named temporary file
// beside the target, every write is checked and synced to disk, and only then is
// the temporary file renamed into place. A failure leaves the old file as it was.

#include <QIODevice>
#include <QString>
#include <QTemporaryFile>

#include <functional>

// For the command-line tools: SIGINT, SIGTERM and SIGHUP remove every
// replacement file's temporary file still open, then end the process with the
// status 128 + the signal. The old targets stay as they were.
void RemoveTemporaryFilesOnSignals();

// The file that will replace ATarget, under a unique temporary name beside it.
// Commit syncs it to disk and renames it over the target; until then, and when
// it is dropped without Commit, the target stays as it was and the temporary
// file goes. The constructor and Commit throw std::runtime_error on failure.
class TReplacementFile {
public:
    explicit TReplacementFile(const QString& ATarget);
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    // Open for writing; others may also write it by its name.
    QFile& File() { return FTemp; }
    QString TemporaryPath() const { return FTemp.fileName(); }
    // With AKeepBackup the previous file becomes the target + ".bak" (replacing an older backup).
    void Commit(bool AKeepBackup = false);

private:
    QString FTarget;
    QTemporaryFile FTemp;
    int FPendingSlot = -1;
};

// AWrite fills the temporary file and throws on failure. With AKeepBackup the
// previous file becomes APath + ".bak" (replacing an older backup).
void SafeWriteFile(const QString& APath, bool AKeepBackup, const std::function<void(QIODevice&)>& AWrite);

// A folder worth remembering for the next file dialog: an existing, writable
// folder on an ordinary file system, not one of the kernel's (/proc, /sys, /dev),
// whose files a dialog could hang reading.
bool IsOrdinaryFolder(const QString& AFolder);

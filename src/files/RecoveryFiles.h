#pragma once

// Recovery files: while a project has unsaved changes, the editor keeps a copy
// of it in the data folder's recovery folder. One copy is a set of files that
// share a name: NAME.mvx (the animation, written like any save), NAME.ini (the
// path it was saved under, when the copy was made, which process made it and
// where its sound can be read again),
// NAME.png (the last edited frame, small) and NAME.lock, held by the process
// that writes the others. A running copy of the program never offers, nor
// deletes, files whose lock another running copy holds.

#include "model/core/IniText.h"

#include <QDateTime>
#include <QImage>
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The project's sound, as a recovery copy names it: where its samples can be
// read again, and how it was placed.
struct TRecoverySound {
    QString Path;
    QString Name;
    int64_t StartFrame = 0;
    int Volume = 100;
    bool Muted = false;
};

struct TRecoveryInfo {
    // Where the project was last opened or saved; empty for one never saved.
    QString OriginalPath;
    QDateTime Time;
    qint64 ProcessId = 0;
    std::optional<TRecoverySound> Sound;
};

TIniText RecoveryInfoText(const TRecoveryInfo& AInfo);
// Nothing when the text is no recovery information of ours.
std::optional<TRecoveryInfo> ReadRecoveryInfo(const TIniText& AIni);

// The recovery folder under a data folder.
QString RecoveryFolder(const QString& AAppDataDir);
// Makes the folder and checks that files can be created in it; false with the
// reason in AProblem when they cannot.
bool PrepareRecoveryFolder(const QString& AFolder, QString* AProblem);

// The file of set AName with that suffix ("mvx", "ini" or "png").
QString RecoveryFilePath(const QString& AFolder, const QString& AName, const QString& ASuffix);

// What one autosave writes: the project's payload, not compressed yet, a small
// picture of the last edited frame and the information.
struct TRecoverySnapshot {
    QByteArray Payload;
    QImage Thumbnail;
    TRecoveryInfo Info;
};
// Writes set AName's files, each safely, the animation first. Throws
// std::runtime_error. Touches nothing shared, so it may run on any thread.
void WriteRecoveryFiles(const TRecoverySnapshot& ASnapshot, const QString& AFolder, const QString& AName);

// One set of recovery files, with its lock held by this process until the
// entry goes.
class TRecoveryEntry {
public:
    TRecoveryEntry(const QString& AFolder, const QString& AName, std::unique_ptr<QLockFile> ALock);
    ~TRecoveryEntry();
    TRecoveryEntry(TRecoveryEntry&&) noexcept;
    TRecoveryEntry& operator=(TRecoveryEntry&&) noexcept;

    const QString& Folder() const { return FFolder; }
    const QString& Name() const { return FName; }
    QString FilePath(const QString& ASuffix) const { return RecoveryFilePath(FFolder, FName, ASuffix); }

    // A fresh set, named uniquely and locked; nothing when no lock could be made.
    static std::optional<TRecoveryEntry> Create(const QString& AFolder);

    // Deletes the set's files, the lock last. Dropping the entry instead lets
    // the lock go and keeps the files, for the next start.
    void Delete();

private:
    QString FFolder;
    QString FName;
    std::unique_ptr<QLockFile> FLock;
};

// What an orphaned set holds, as the recovery dialog shows it.
struct TRecoveryOffer {
    TRecoveryEntry Entry;
    std::optional<TRecoveryInfo> Info;
    // The animation cannot be opened, or the information is missing or foreign.
    bool Damaged = false;
    QString Problem;
    int Frames = 0;
    QImage Thumbnail;
};

// The sets in AFolder whose writer is no longer running, newest first, each
// locked for this process. Sets another running copy holds are passed over.
std::vector<TRecoveryOffer> ClaimOrphanedRecoveries(const QString& AFolder);

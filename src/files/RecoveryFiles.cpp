/*
 * Writes and reads the recovery copies: each autosave stores a set of files that share a name, and
 * each file goes through SafeWriteFile. The set holds the compressed animation, an optional PNG
 * thumbnail and an INI text giving the original path, the time, the process id and the sound, with
 * the INI written last. Paths and names are percent-encoded on the way out, and on the way in any
 * missing, unparsable or out-of-range field is rejected. A TRecoveryEntry owns the QLockFile on
 * NAME.lock. Create picks a fresh UUID name, and ClaimOrphanedRecoveries locks the sets no running
 * process holds, inspects them and sorts them newest first.
 */
#include "files/RecoveryFiles.h"

#include "files/AnimationFile.h"
#include "files/SafeFile.h"
#include "model/core/Compression.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {
// Every key, whether written or read, lives in this one section.
const QString Section = QStringLiteral("Recovery");
// Enough for any one person's crashed sessions; a folder holding more is not
// worth a slow start.
constexpr int MaxOffers = 32;
// Larger thumbnails are not ours.
constexpr int MaxThumbnailSide = 1024;
// Further from the first frame than any sound is placed.
constexpr int64_t MaxRecoveredStart = 10'000'000;

// A path or name may hold any character; its line must stay one line.
QString Encoded(const QString& AText) {
    // Slashes and spaces stay as they are, while newlines, '%', '=' and non-ASCII characters
    // become %XX escapes of their UTF-8 bytes: "a\nb" becomes "a%0Ab". The readers undo this with
    // fromPercentEncoding on the Latin-1 bytes.
    return QString::fromLatin1(QUrl::toPercentEncoding(AText, "/ "));
}
} // namespace

// The time keeps milliseconds in the same format ReadRecoveryInfo parses. The five sound keys are
// written together or not at all.
TIniText RecoveryInfoText(const TRecoveryInfo& AInfo) {
    TIniText Ini;
    Ini.SetValue(Section, QStringLiteral("Path"), Encoded(AInfo.OriginalPath));
    Ini.SetValue(Section, QStringLiteral("Time"), AInfo.Time.toString(Qt::ISODateWithMs));
    Ini.SetValue(Section, QStringLiteral("Process"), QString::number(AInfo.ProcessId));
    if (const auto& Sound = AInfo.Sound) {
        Ini.SetValue(Section, QStringLiteral("SoundPath"), Encoded(Sound->Path));
        Ini.SetValue(Section, QStringLiteral("SoundName"), Encoded(Sound->Name));
        Ini.SetValue(Section, QStringLiteral("SoundStart"), QString::number(Sound->StartFrame));
        Ini.SetValue(Section, QStringLiteral("SoundVolume"), QString::number(Sound->Volume));
        Ini.SetValue(Section, QStringLiteral("SoundMuted"),
                     Sound->Muted ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return Ini;
}

namespace {
// The sound named by a recovery copy; nothing when it names none, or not whole.
std::optional<TRecoverySound> ReadRecoverySound(const TIniText& AIni) {
    const auto Path = AIni.Value(Section, QStringLiteral("SoundPath"));
    const auto Name = AIni.Value(Section, QStringLiteral("SoundName"));
    const auto Start = AIni.Value(Section, QStringLiteral("SoundStart"));
    const auto Volume = AIni.Value(Section, QStringLiteral("SoundVolume"));
    const auto Muted = AIni.Value(Section, QStringLiteral("SoundMuted"));
    // If even one sound key is missing, the whole sound is dropped instead of being filled with
    // defaults.
    if (!Path || !Name || !Start || !Volume || !Muted)
        return std::nullopt;
    TRecoverySound Sound;
    Sound.Path = QUrl::fromPercentEncoding(Path->toLatin1());
    Sound.Name = QUrl::fromPercentEncoding(Name->toLatin1());
    bool StartOk = false, VolumeOk = false;
    Sound.StartFrame = Start->toLongLong(&StartOk);
    Sound.Volume = Volume->toInt(&VolumeOk);
    // Any text other than "1" reads as not muted.
    Sound.Muted = *Muted == QStringLiteral("1");
    // The volume must lie in 0..200, and the start may reach MaxRecoveredStart on either side:
    // -20'000'000 is refused. A decoded %00 would put a NUL into the path, so such a path is
    // refused too.
    if (!StartOk || !VolumeOk || Sound.Volume < 0 || Sound.Volume > 200 || Sound.Path.isEmpty() ||
        Sound.Path.contains(QChar('\0')) || std::abs(Sound.StartFrame) > MaxRecoveredStart)
        return std::nullopt;
    return Sound;
}
} // namespace

// An empty original path is accepted, since a never-saved project has one. A bad sound leaves
// Info.Sound empty without failing the information.
std::optional<TRecoveryInfo> ReadRecoveryInfo(const TIniText& AIni) {
    const auto Path = AIni.Value(Section, QStringLiteral("Path"));
    const auto Time = AIni.Value(Section, QStringLiteral("Time"));
    const auto Process = AIni.Value(Section, QStringLiteral("Process"));
    if (!Path || !Time || !Process)
        return std::nullopt;
    TRecoveryInfo Info;
    Info.OriginalPath = QUrl::fromPercentEncoding(Path->toLatin1());
    Info.Time = QDateTime::fromString(*Time, Qt::ISODateWithMs);
    bool Ok = false;
    Info.ProcessId = Process->toLongLong(&Ok);
    if (!Info.Time.isValid() || !Ok || Info.ProcessId <= 0 || Info.OriginalPath.contains(QChar('\0')))
        return std::nullopt;
    Info.Sound = ReadRecoverySound(AIni);
    return Info;
}

QString RecoveryFolder(const QString& AAppDataDir) {
    return QDir(AAppDataDir).filePath(QStringLiteral("recovery"));
}

// mkpath also succeeds when the folder already exists. Writing one byte checks that data can be
// stored, not just that a name can be made. The probe removes itself when it goes out of scope.
// AProblem must not be null when a check fails.
bool PrepareRecoveryFolder(const QString& AFolder, QString* AProblem) {
    if (!QDir().mkpath(AFolder)) {
        *AProblem = QStringLiteral("Could not make the folder %1").arg(QDir::toNativeSeparators(AFolder));
        return false;
    }
    QTemporaryFile Probe(QDir(AFolder).filePath(QStringLiteral("probe_XXXXXX.tmp")));
    if (!Probe.open() || Probe.write("x", 1) != 1) {
        *AProblem = Probe.errorString();
        return false;
    }
    return true;
}

QString RecoveryFilePath(const QString& AFolder, const QString& AName, const QString& ASuffix) {
    return QDir(AFolder).filePath(AName + '.' + ASuffix);
}

namespace {
// A quick level: the copy is written often, and only read after a crash.
constexpr int CopyLevel = 6;

// A short write counts as a failure. The throw skips SafeWriteFile's Commit, so the previous file
// of that name stays in place.
void WriteAll(QIODevice& ADevice, const QByteArray& ABytes) {
    if (ADevice.write(ABytes) != ABytes.size())
        throw std::runtime_error("Could not write the recovery copy: " + ADevice.errorString().toStdString());
}
} // namespace

// The order is animation, then picture, then information, and no .bak is kept. When the thumbnail
// is null, a picture from an earlier autosave is left untouched.
void WriteRecoveryFiles(const TRecoverySnapshot& ASnapshot, const QString& AFolder, const QString& AName) {
    SafeWriteFile(RecoveryFilePath(AFolder, AName, QStringLiteral("mvx")), false, [&](QIODevice& AFile) {
        TDeflateDevice Deflater(AFile, CopyLevel);
        WriteAll(Deflater, ASnapshot.Payload);
        // Finish runs inside the lambda, so whatever it flushes reaches the file before
        // SafeWriteFile commits.
        Deflater.Finish();
    });
    if (!ASnapshot.Thumbnail.isNull())
        SafeWriteFile(RecoveryFilePath(AFolder, AName, QStringLiteral("png")), false, [&](QIODevice& AFile) {
            if (!ASnapshot.Thumbnail.save(&AFile, "PNG"))
                throw std::runtime_error("Could not write the recovery picture");
        });
    SafeWriteFile(RecoveryFilePath(AFolder, AName, QStringLiteral("ini")), false,
                  [&](QIODevice& AFile) { WriteAll(AFile, RecoveryInfoText(ASnapshot.Info).ToBytes()); });
}

TRecoveryEntry::TRecoveryEntry(const QString& AFolder, const QString& AName, std::unique_ptr<QLockFile> ALock)
    : FFolder(AFolder), FName(AName), FLock(std::move(ALock)) {}

TRecoveryEntry::~TRecoveryEntry() = default;
// A moved-from entry has a null FLock, so its Delete does nothing.
TRecoveryEntry::TRecoveryEntry(TRecoveryEntry&&) noexcept = default;
TRecoveryEntry& TRecoveryEntry::operator=(TRecoveryEntry&&) noexcept = default;

namespace {
// A lock on NAME.lock, taken only from no one or from a process that has ended.
std::unique_ptr<QLockFile> TryLock(const QString& AFolder, const QString& AName) {
    auto Lock = std::make_unique<QLockFile>(QDir(AFolder).filePath(AName + QStringLiteral(".lock")));
    // However old, a lock whose process still runs stays its own.
    Lock->setStaleLockTime(0);
    // A zero timeout makes the call fail at once when another process holds the lock.
    if (!Lock->tryLock(0))
        return nullptr;
    return Lock;
}
} // namespace

// Skipping a name whose lock file exists keeps TryLock from taking a dead process's stale lock and
// adopting its orphaned files. After four tries the result is empty.
std::optional<TRecoveryEntry> TRecoveryEntry::Create(const QString& AFolder) {
    for (int Attempt = 0; Attempt < 4; ++Attempt) {
        const QString Name = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (QFileInfo::exists(QDir(AFolder).filePath(Name + QStringLiteral(".lock"))))
            continue;
        if (auto Lock = TryLock(AFolder, Name))
            return TRecoveryEntry(AFolder, Name, std::move(Lock));
    }
    return std::nullopt;
}

// Patterns: "NAME.*" matches the set's files, and "NAME_*.tmp" matches the replacement files a
// write leaves, such as "abc_Xq3z9a.tmp" beside "abc.mvx". The .lock file is skipped here and
// released by FLock.reset() after everything else is gone.
void TRecoveryEntry::Delete() {
    if (!FLock)
        return;
    // The set's files, and what an interrupted write left beside them.
    const QDir Folder(FFolder);
    const QStringList Files = Folder.entryList(
        {FName + QStringLiteral(".*"), FName + QStringLiteral("_*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString& File : Files)
        if (!File.endsWith(QLatin1String(".lock")))
            QFile::remove(Folder.filePath(File));
    FLock.reset();
}

namespace {
// The size comes from the header before anything is decoded, so an oversized picture is never
// decoded. A missing file gives an invalid size and a null image.
QImage ReadThumbnail(const QString& APath) {
    QImageReader Reader(APath, "png");
    const QSize Size = Reader.size();
    if (!Size.isValid() || Size.width() > MaxThumbnailSide || Size.height() > MaxThumbnailSide)
        return {};
    return Reader.read();
}

// A failed animation load is reported ahead of missing information. Frames is set only when both
// are good. The thumbnail is read in every case.
TRecoveryOffer Inspect(TRecoveryEntry&& AEntry) {
    TRecoveryOffer Offer{std::move(AEntry), std::nullopt, false, {}, 0, {}};
    const TRecoveryEntry& Entry = Offer.Entry;
    Offer.Info = ReadRecoveryInfo(TIniText::FromFile(Entry.FilePath(QStringLiteral("ini"))));
    const TAnimationLoad Load = LoadAnimationFile(Entry.FilePath(QStringLiteral("mvx")));
    if (!Load.Animation) {
        Offer.Damaged = true;
        Offer.Problem = Load.Status.TextFor(QDir::toNativeSeparators(Entry.FilePath(QStringLiteral("mvx"))));
    } else if (!Offer.Info) {
        Offer.Damaged = true;
        Offer.Problem = QStringLiteral("The recovery information is missing or damaged");
    } else {
        Offer.Frames = int(Load.Animation->Frames.size());
    }
    Offer.Thumbnail = ReadThumbnail(Entry.FilePath(QStringLiteral("png")));
    return Offer;
}
} // namespace

// Either an .ini or an .mvx file names a set, so "abc.ini" gives "abc". The std::set removes
// duplicates and orders the names, so the MaxOffers cap applies in name order. Sets whose lock is
// held elsewhere are passed over and do not count toward the cap.
std::vector<TRecoveryOffer> ClaimOrphanedRecoveries(const QString& AFolder) {
    const QDir Folder(AFolder);
    std::set<QString> Names;
    for (const QString& File :
         Folder.entryList({QStringLiteral("*.ini"), QStringLiteral("*.mvx")}, QDir::Files))
        Names.insert(QFileInfo(File).completeBaseName());
    std::vector<TRecoveryOffer> Offers;
    for (const QString& Name : Names) {
        if (int(Offers.size()) >= MaxOffers)
            break;
        if (auto Lock = TryLock(AFolder, Name))
            Offers.push_back(Inspect(TRecoveryEntry(AFolder, Name, std::move(Lock))));
    }
    const auto Time = [](const TRecoveryOffer& AOffer) {
        return AOffer.Info ? AOffer.Info->Time : QDateTime();
    };
    // stable_sort keeps name order among offers whose times compare equal.
    std::stable_sort(Offers.begin(), Offers.end(),
                     [&](const TRecoveryOffer& A, const TRecoveryOffer& B) { return Time(A) > Time(B); });
    return Offers;
}

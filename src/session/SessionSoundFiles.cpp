// The sound beside a saved animation: written with each save that changed it,
// read with the animation, and named by the autosave's recovery copy.

#include "session/SessionSound.h"

#include "files/RecoveryFiles.h"
#include "files/SafeFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "session/EditSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

void TSessionSound::UseSoundFiles(const TSoundFiles* AFiles) {
    FState.SoundFiles = AFiles;
}

std::unique_ptr<TReplacementFile> TSessionSound::PrepareKeeping(const QString& AMvxPath) const {
    const TSoundTrack& Track = FState.Project.Sound;
    const QString Path = SoundPathBeside(AMvxPath);
    if (!FState.SoundFiles || Track.Empty() ||
        (Path == FState.KeptSoundPath && Track.SameAs(FState.KeptSound) && QFile::exists(Path)))
        return nullptr;
    auto File = std::make_unique<TReplacementFile>(Path);
    QString Error;
    if (!FState.SoundFiles->Write(Track, File->TemporaryPath(), Error))
        throw std::runtime_error(Phrase(TPhraseType::SSaveFailed).arg(Error).toStdString());
    return File;
}

void TSessionSound::Keep(std::unique_ptr<TReplacementFile> APrepared, const QString& AMvxPath) {
    if (!FState.SoundFiles)
        return;
    const QString Path = SoundPathBeside(AMvxPath);
    TSoundTrack& Track = FState.Project.Sound;
    if (APrepared) {
        APrepared->Commit();
        // The samples can now be read again from beside the animation.
        Track.SourcePath = QFileInfo(Path).absoluteFilePath();
    } else if (Track.Empty() && Path != FState.UnreadSoundPath && QFile::exists(Path)) {
        // Left, it would bring a removed or replaced sound back when the animation
        // opens. One that could not be read stays for the user to look at.
        QFile::remove(Path);
    }
    FState.KeptSound = Track;
    FState.KeptSoundPath = Track.Empty() ? QString() : Path;
}

void TSessionSound::ReadBeside(const QString& AMvxPath) {
    const QString Path = SoundPathBeside(AMvxPath);
    FState.UnreadSoundPath.clear();
    if (!FState.SoundFiles || !QFile::exists(Path))
        return;
    TSoundTrack Track;
    QString Error;
    if (!FState.SoundFiles->Read(Path, Track, Error)) {
        FState.UnreadSoundPath = Path;
        Asker().Inform(Phrase(TPhraseType::SUnreadable).arg(Error), TTone::Warning);
        return;
    }
    FState.Project.Sound = Track;
    FState.KeptSound = Track;
    FState.KeptSoundPath = Path;
    emit FSession.SoundChanged();
}

std::optional<TRecoverySound> TSessionSound::ForRecovery() const {
    const TSoundTrack& Track = FState.Project.Sound;
    if (Track.Empty() || Track.SourcePath.isEmpty())
        return std::nullopt;
    return TRecoverySound{Track.SourcePath, Track.SourceName, Track.StartFrame, Track.Volume, Track.Muted};
}

void TSessionSound::Recover(const TRecoverySound& ASound) {
    if (!FState.SoundFiles)
        return;
    TSoundTrack Track;
    QString Error;
    if (!FState.SoundFiles->Read(ASound.Path, Track, Error)) {
        Asker().Inform(Phrase(TPhraseType::SMissing).arg(QDir::toNativeSeparators(ASound.Path)),
                       TTone::Warning);
        return;
    }
    Track.SourceName = ASound.Name;
    Track.StartFrame = ASound.StartFrame;
    Track.Volume = ASound.Volume;
    Track.Muted = ASound.Muted;
    FState.Project.Sound = Track;
    emit FSession.SoundChanged();
}

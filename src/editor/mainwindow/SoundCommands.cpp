/*
 * Handles the project's sound track: it asks for or takes a file, decodes it into a local track,
 * hands it to the session's sound, and edits or removes the placed track. Placement and Remove are
 * enabled only while a track exists, refreshed on every SoundChanged and ProjectReplaced;
 * Contribute fills those action pointers, so UpdateActions checks them for null.
 */
#include "editor/mainwindow/SoundCommands.h"

#include "editor/dialogs/SoundForm.h"
#include "editor/mainwindow/ActionTable.h"
#include "export/video/SoundImport.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "session/EditSession.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

namespace {
// One list serves both the open dialog's filter and the drop check, so a suffix added here is
// accepted by both.
const QStringList SoundSuffixes{"wav", "flac", "mp3",  "ogg", "oga", "opus", "m4a",
                                "aac", "mp4",  "webm", "mkv", "mov", "avi"};
} // namespace

TSoundCommands::TSoundCommands(const TMainParts& AParts) : QObject(&AParts.Window), FParts(AParts) {
    connect(&FParts.Session, &TEditSession::SoundChanged, this, &TSoundCommands::UpdateActions);
    connect(&FParts.Session, &TEditSession::ProjectReplaced, this, &TSoundCommands::UpdateActions);
}

bool TSoundCommands::IsSoundFile(const QString& APath) {
    // Only the part after the last dot counts, compared in lower case: "Clip.WAV" matches,
    // "clip.wav.txt" does not.
    return SoundSuffixes.contains(QFileInfo(APath).suffix().toLower());
}

void TSoundCommands::Contribute(TActionTable& ATable) {
    using P = TPhraseType;
    ATable.Contribute(QStringLiteral("sound.import"),
                      {{P::SImport, QStringLiteral("...")}, {}, [this] { ChooseSound(); }});
    ATable.Contribute(QStringLiteral("sound.placement"),
                      {{P::SSound, QStringLiteral("...")}, {}, [this] { EditPlacement(); }, 0, &FPlacement});
    ATable.Contribute(QStringLiteral("sound.remove"),
                      {P::SRemove, {}, [this] { RemoveSound(); }, 0, &FRemove});
}

void TSoundCommands::UpdateActions() {
    const bool Present = !FParts.Session.Sound().Track().Empty();
    if (FPlacement)
        FPlacement->setEnabled(Present);
    if (FRemove)
        FRemove->setEnabled(Present);
}

void TSoundCommands::ChooseSound() {
    FParts.EndDragAndStop();
    // The filter reads the phrase followed by "(*.wav *.flac … *.avi)".
    const QString Filter = Phrase(TPhraseType::SFiles) + QStringLiteral(" (*.") +
                           SoundSuffixes.join(QStringLiteral(" *.")) + QLatin1Char(')');
    const QString Path = Asker().OpenFileName(Settings().MvxDir, Filter);
    if (!Path.isEmpty())
        ImportSound(Path);
}

void TSoundCommands::ImportSound(const QString& APath) {
    FParts.EndDragAndStop();
    TSoundTrack Track;
    QString Error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers only the decoding; on failure the error is shown as a warning and the
    // session is not touched.
    const bool Read = ::ImportSound(APath, Track, Error);
    QGuiApplication::restoreOverrideCursor();
    if (!Read) {
        Asker().Inform(Error, TTone::Warning);
        return;
    }
    FParts.Session.Sound().Place(std::move(Track));
}

void TSoundCommands::EditPlacement() {
    FParts.EndDragAndStop();
    const TSoundTrack& Track = FParts.Session.Sound().Track();
    // With no track the call returns without opening the form.
    if (Track.Empty())
        return;
    TSoundForm Form(&FParts.Window, Track.SourceName, Track.StartFrame, Track.Volume, Track.Muted);
    // Start frame, volume and muting are set together in one call, and only when the form is
    // accepted.
    if (Form.exec() == QDialog::Accepted)
        FParts.Session.Sound().SetPlacement(Form.StartFrame(), Form.Volume(), Form.Muted());
}

void TSoundCommands::RemoveSound() {
    FParts.EndDragAndStop();
    FParts.Session.Sound().Remove();
}

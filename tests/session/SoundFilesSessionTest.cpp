// The sound beside a saved animation, as the session keeps it: written with the
// save that needs it and only then, brought back by Open, Save As and Recover,
// and never the cause of lost work when it cannot be read or written.

#include "session/Autosave.h"
#include "session/EditSession.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "files/RecoveryFiles.h"
#include "files/SoundFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
// Sound files as plain text: the placement, then the samples. Counts its writes,
// and fails to write when told to.
class TTextSoundFiles final : public TSoundFiles {
public:
    bool Read(const QString& APath, TSoundTrack& ATrack, QString& AError) const override {
        QFile File(APath);
        const QList<QByteArray> Words =
            File.open(QIODevice::ReadOnly) ? File.readAll().split(' ') : QList<QByteArray>();
        if (Words.size() < 4 || Words[0] != "sound") {
            AError = QStringLiteral("not a sound");
            return false;
        }
        std::vector<int16_t> Samples;
        for (qsizetype I = 4; I < Words.size(); ++I)
            Samples.push_back(int16_t(Words[I].toInt()));
        ATrack = TSoundTrack::FromSamples(std::move(Samples), QFileInfo(APath).fileName());
        ATrack.StartFrame = Words[1].toLongLong();
        ATrack.Volume = Words[2].toInt();
        ATrack.Muted = Words[3] == "1";
        ATrack.SourcePath = APath;
        return true;
    }
    bool Write(const TSoundTrack& ATrack, const QString& APath, QString& AError) const override {
        if (Broken) {
            AError = QStringLiteral("the disk is full");
            return false;
        }
        ++Writes;
        QByteArray Text = "sound " + QByteArray::number(qlonglong(ATrack.StartFrame)) + ' ' +
                          QByteArray::number(ATrack.Volume) + ' ' + (ATrack.Muted ? "1" : "0");
        for (const int16_t Sample : *ATrack.Samples)
            Text += ' ' + QByteArray::number(Sample);
        QFile File(APath);
        return File.open(QIODevice::WriteOnly) && File.write(Text) == Text.size();
    }

    mutable int Writes = 0;
    bool Broken = false;
};

class SoundFilesSessionTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Dir.isValid());
        Session.Sound().UseSoundFiles(&Files);
        ASSERT_TRUE(Session.Files().NewProject());
        Session.Figures().AddFigure(1, {50, 50}, false, 1);
        Session.Frames().AddFrame();
    }
    bool SaveAs(const QString& AName) {
        Asked->Files = {Dir.filePath(AName)};
        Session.Files().SaveAs();
        return Session.Saved();
    }
    static TSoundTrack Beep(int16_t ALevel) {
        return TSoundTrack::FromSamples({ALevel, ALevel, 7, 7}, "beep.wav");
    }
    QString Beside(const QString& AName) const { return SoundPathBeside(Dir.filePath(AName)); }

    QTemporaryDir Dir;
    TTextSoundFiles Files;
    TEditSession Session;
};
} // namespace

TEST_F(SoundFilesSessionTest, SavedBesideTheAnimationOnlyWhenChangedAndOpenedWithIt) {
    Session.Sound().Place(Beep(100));
    Session.Sound().SetStartFrame(37);
    ASSERT_TRUE(SaveAs("walk.mvx"));
    EXPECT_EQ(Files.Writes, 1);
    ASSERT_TRUE(QFile::exists(Beside("walk.mvx")));
    EXPECT_EQ(Session.Sound().Track().SourcePath, QFileInfo(Beside("walk.mvx")).absoluteFilePath());

    // A save with the sound as it was writes it again only when it changed.
    Session.Frames().AddFrame();
    Session.Files().Save();
    EXPECT_EQ(Files.Writes, 1);
    Session.Sound().SetVolume(150);
    Session.Files().Save();
    EXPECT_EQ(Files.Writes, 2);

    // Save As keeps a sound beside the new name too, and the old one stays.
    ASSERT_TRUE(SaveAs("copy.mvx"));
    EXPECT_EQ(Files.Writes, 3);
    EXPECT_TRUE(QFile::exists(Beside("copy.mvx")));
    EXPECT_TRUE(QFile::exists(Beside("walk.mvx")));

    ASSERT_TRUE(Session.Files().NewProject());
    EXPECT_TRUE(Session.Sound().Track().Empty());
    ASSERT_TRUE(Session.Files().OpenProject(Dir.filePath("copy.mvx")));
    const TSoundTrack& Opened = Session.Sound().Track();
    ASSERT_FALSE(Opened.Empty());
    EXPECT_EQ(*Opened.Samples, (std::vector<int16_t>{100, 100, 7, 7}));
    EXPECT_EQ(Opened.StartFrame, 37);
    EXPECT_EQ(Opened.Volume, 150);
    EXPECT_TRUE(Session.Saved());
    Session.Files().Save();
    EXPECT_EQ(Files.Writes, 3) << "a sound just opened is not written again";

    // Removed and saved, the sound beside it goes, so it cannot come back on opening.
    Session.Sound().Remove();
    Session.Files().Save();
    EXPECT_FALSE(QFile::exists(Beside("copy.mvx")));
    ASSERT_TRUE(Session.Files().OpenProject(Dir.filePath("copy.mvx")));
    EXPECT_TRUE(Session.Sound().Track().Empty());
    EXPECT_TRUE(Asked->Told.isEmpty()) << Asked->Told.join('\n').toStdString();
}

TEST_F(SoundFilesSessionTest, ASoundThatCannotBeWrittenOrReadLosesNothing) {
    ASSERT_TRUE(SaveAs("walk.mvx"));
    const QByteArray Before = [&] {
        QFile File(Dir.filePath("walk.mvx"));
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }();
    Session.Sound().Place(Beep(100));
    Session.Frames().AddFrame();
    Files.Broken = true;
    Session.Files().Save();
    EXPECT_FALSE(Session.Saved()) << "the save did not happen";
    ASSERT_EQ(Asked->Told.size(), 1);
    EXPECT_TRUE(Asked->Told[0].contains("the disk is full")) << Asked->Told[0].toStdString();
    QFile Mvx(Dir.filePath("walk.mvx"));
    ASSERT_TRUE(Mvx.open(QIODevice::ReadOnly));
    EXPECT_EQ(Mvx.readAll(), Before);
    EXPECT_FALSE(QFile::exists(Beside("walk.mvx")));
    EXPECT_TRUE(QDir(Dir.path()).entryList({"*.tmp*", ".*"}, QDir::Files | QDir::Hidden).isEmpty());

    // A sound beside an animation that cannot be read is said once; the animation opens.
    Files.Broken = false;
    Session.Files().Save();
    ASSERT_TRUE(Session.Saved());
    QFile Spoilt(Beside("walk.mvx"));
    ASSERT_TRUE(Spoilt.open(QIODevice::WriteOnly));
    Spoilt.write("noise");
    Spoilt.close();
    Asked->Told.clear();
    ASSERT_TRUE(Session.Files().OpenProject(Dir.filePath("walk.mvx")));
    EXPECT_EQ(Session.Project().Doc.NumFrames(), 2);
    EXPECT_TRUE(Session.Sound().Track().Empty());
    ASSERT_EQ(Asked->Told.size(), 1);
    EXPECT_TRUE(Asked->Told[0].contains("not a sound")) << Asked->Told[0].toStdString();
    // Saved again, the animation leaves the sound it could not read for the user to look at.
    Session.Frames().AddFrame();
    Session.Files().Save();
    ASSERT_TRUE(Session.Saved());
    EXPECT_TRUE(QFile::exists(Beside("walk.mvx")));

    // The earlier edition keeps no sound: it neither reads nor writes one.
    TEditSession Legacy(TEdition::Legacy);
    UseProject(Legacy.Project());
    ASSERT_TRUE(Legacy.Files().NewProject());
    EXPECT_TRUE(Legacy.Sound().Track().Empty());
}

TEST_F(SoundFilesSessionTest, ARecoveryCopyBringsThePlacedSoundBack) {
    const QString Folder = Dir.filePath("recovery");
    qint64 Clock = 1000000;
    auto Autosave = std::make_unique<TAutosave>(Session, Folder, [&] { return Clock; });
    // Imported from a file, never saved: the copy names that file.
    const QString Imported = Dir.filePath("music.txt");
    {
        TSoundTrack Source = Beep(100);
        QString Error;
        ASSERT_TRUE(Files.Write(Source, Imported, Error));
    }
    TSoundTrack Track;
    QString Error;
    ASSERT_TRUE(Files.Read(Imported, Track, Error));
    Session.Sound().Place(Track);
    Session.Sound().SetStartFrame(-12);
    Session.Sound().SetMuted(true);
    Clock += TAutosave::QuietDelay;
    Autosave->Tick();
    Autosave->WaitForWrite();
    ASSERT_EQ(Autosave->WritesDone(), 1);
    Autosave.reset();

    TEditSession Other;
    Other.Sound().UseSoundFiles(&Files);
    UseProject(Other.Project());
    TAutosave Recovering(Other, Folder, [&] { return Clock; });
    auto Offers = ClaimOrphanedRecoveries(Folder);
    ASSERT_EQ(Offers.size(), 1u);
    ASSERT_TRUE(Offers[0].Info && Offers[0].Info->Sound);
    const TRecoverySound Noted = *Offers[0].Info->Sound;
    const QString Copy = Offers[0].Entry.FilePath(QStringLiteral("mvx"));
    ASSERT_TRUE(Recovering.Recover(Offers[0]));
    const TSoundTrack& Back = Other.Sound().Track();
    ASSERT_FALSE(Back.Empty());
    EXPECT_EQ(*Back.Samples, *Track.Samples);
    EXPECT_EQ(Back.StartFrame, -12);
    EXPECT_TRUE(Back.Muted);
    EXPECT_EQ(Back.SourceName, "music.txt");

    // The file gone: the animation is recovered without it, and that is said.
    ASSERT_TRUE(QFile::remove(Imported));
    TEditSession Third;
    Third.Sound().UseSoundFiles(&Files);
    UseProject(Third.Project());
    Asked->Told.clear();
    ASSERT_TRUE(Third.Files().RecoverProject(Copy, {}, Noted));
    EXPECT_EQ(Third.Project().Doc.NumFrames(), 1);
    EXPECT_TRUE(Third.Sound().Track().Empty());
    ASSERT_EQ(Asked->Told.size(), 1);
    EXPECT_TRUE(Asked->Told[0].contains("music.txt")) << Asked->Told[0].toStdString();
}

// Importing sound: the samples at the right places whatever the file's rate and
// channels, and a clear refusal for what is not a sound or lasts too long.

#include "export/video/SoundImport.h"

#include "SoundFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

namespace {
// Gives each test a temporary folder; Write puts named bytes there and returns what WriteWholeFile
// gives back, used as the file's path.
class SoundImportTest : public TModelTest {
protected:
    QString Write(const QString& AName, const QByteArray& ABytes) {
        return WriteWholeFile(Dir.filePath(AName), ABytes);
    }
    QTemporaryDir Dir;
};
} // namespace

TEST_F(SoundImportTest, ClicksLandWhereTheyWereWhateverTheRateAndChannels) {
    // A 1 ms click every 0.1 s for 2 seconds; the right channel clicks 10 ms later.
    const struct {
        int Rate;
        int Channels;
        int64_t Tolerance;
    } Cases[] = {{48000, 2, 0}, {44100, 1, 2}, {22050, 2, 3}, {96000, 2, 1}};
    for (const auto& [Rate, Channels, Tolerance] : Cases) {
        SCOPED_TRACE(Rate);
        // Positions are in frames of the file's rate. At 44100 Hz a click comes every 4410 frames
        // and lasts 44, and the right channel is 441 frames later.
        const int64_t Every = Rate / 10, Click = Rate / 1000, Late = Rate / 100;
        const QString Path = Write(QStringLiteral("clicks%1.wav").arg(Rate),
                                   Wav(Rate, Channels, 2 * Rate, [&](int64_t F, int C) -> int16_t {
                                       // Only a two-channel file reaches C == 1, so a mono file
                                       // clicks at the same frames on its one channel.
                                       const int64_t At = C == 1 ? F - Late : F;
                                       return At >= 0 && At % Every < Click ? 20000 : 0;
                                   }));
        TSoundTrack Track;
        QString Error;
        ASSERT_TRUE(ImportSound(Path, Track, Error)) << Error.toStdString();
        EXPECT_EQ(Track.SourceName, QStringLiteral("clicks%1.wav").arg(Rate));
        const std::vector<int16_t>& Samples = *Track.Samples;
        // The track is read as left/right pairs at TrackRate whatever the file had. So 2 s is 2 *
        // TrackRate frames, allowed one frame more slack than the click positions.
        EXPECT_NEAR(double(Samples.size() / 2), 2.0 * TrackRate, Tolerance + 1);
        for (int C = 0; C < 2; ++C) {
            const std::vector<int64_t> Starts = ClickStarts(Samples, C);
            ASSERT_EQ(Starts.size(), 20u) << "channel " << C;
            // A mono file is expected on both channels alike, so only a stereo file's right
            // channel is 10 ms (TrackRate / 100 frames) late.
            const int64_t Offset = Channels == 2 && C == 1 ? TrackRate / 100 : 0;
            for (std::size_t K = 0; K < Starts.size(); ++K)
                EXPECT_NEAR(double(Starts[K]), double(int64_t(K) * TrackRate / 10 + Offset),
                            double(Tolerance))
                    << "channel " << C << " click " << K;
        }
    }
}

TEST_F(SoundImportTest, WhatIsNotASoundOrLastsTooLongIsRefusedClearly) {
    QImage Picture(8, 8, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    const QString Png = Dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(Picture.save(Png));
    // Eleven minutes of silence, which the header states; the file is sparse.
    const int64_t Frames = 11 * 60 * int64_t(TrackRate);
    const QString Long = Write(QStringLiteral("long.wav"), Wav(TrackRate, 2, Frames, {}));
    {
        QFile File(Long);
        ASSERT_TRUE(File.resize(File.size() + Frames * 4));
    }
    const struct {
        QString Path;
        QString Says;
    } Cases[] = {
        {Write(QStringLiteral("notes.txt"), "these are not sounds\n"),
         QStringLiteral("Cannot read the file")},
        {Write(QStringLiteral("empty.wav"), {}), QStringLiteral("Cannot read the file")},
        {Write(QStringLiteral("silent.wav"), Wav(TrackRate, 2, 0, {})), QStringLiteral("sound is empty")},
        {Png, QStringLiteral("holds no sound")},
        {Long, QStringLiteral("It lasts 11:00, and a sound track can last at most 10 minutes")},
        {Dir.filePath(QStringLiteral("missing.mp3")), QStringLiteral("Cannot read the file")},
        // A playlist never sends the import to the network.
        {Write(QStringLiteral("playlist.wav"), "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                                               "http://127.0.0.1:9/clip.wav\n#EXT-X-ENDLIST\n"),
         QStringLiteral("")},
    };
    for (const auto& [Path, Says] : Cases) {
        SCOPED_TRACE(Path.toStdString());
        // What the project had stays.
        TSoundTrack Track = TSoundTrack::FromSamples({1, 2}, QStringLiteral("kept.wav"));
        const auto* Kept = Track.Samples.get();
        QString Error;
        EXPECT_FALSE(ImportSound(Path, Track, Error));
        EXPECT_EQ(Track.Samples.get(), Kept);
        EXPECT_EQ(Track.SourceName, QStringLiteral("kept.wav"));
        // Every message opens with the same sentence naming only the file name, then gives the
        // case's reason.
        EXPECT_TRUE(Error.startsWith(
            QStringLiteral("The sound %1 cannot be imported. ").arg(QFileInfo(Path).fileName())))
            << Error.toStdString();
        EXPECT_TRUE(Error.contains(Says)) << Error.toStdString();
    }
}

TEST_F(SoundImportTest, ANameThatLooksLikeAnAddressIsStillAFile) {
    Write(QStringLiteral("http:beat.wav"),
          Wav(TrackRate, 2, TrackRate / 10, [](int64_t, int) { return 1000; }));
    // As a name given on the command line would come, relative to the current folder.
    const QString Was = QDir::currentPath();
    // The name is given relative to the current folder, so the importer has to resolve it as a
    // file path there.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    TSoundTrack Track;
    QString Error;
    const bool Imported = ImportSound(QStringLiteral("http:beat.wav"), Track, Error);
    // The folder is restored before any assertion, since a failing ASSERT returns at once and
    // would leave later tests in the temporary folder.
    QDir::setCurrent(Was);
    ASSERT_TRUE(Imported) << Error.toStdString();
    EXPECT_EQ(Track.SampleFrames(), TrackRate / 10);
    // The file is already at TrackRate, so the first sample comes through unchanged as 1000.
    EXPECT_EQ(Track.Samples->front(), 1000);
}

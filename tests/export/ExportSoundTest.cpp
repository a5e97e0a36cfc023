// The sound of a video export: clicks decoded back from the file lie where their
// frames are, whatever the format, start frame or range of frames; formats
// without sound stay silent; and the sound kept beside an animation reads back
// as it was written.

#include "export/video/ExportSound.h"
#include "export/video/SoundFile.h"
#include "export/video/SoundImport.h"
#include "export/video/VideoExport.h"

#include "ExportProcess.h"
#include "SoundFixtures.h"
#include "StickFrames.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "files/AnimationFile.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Exports run at 12 frames a second, so each frame spans PerFrame sample frames of the track.
constexpr int Rate = 12;
constexpr int64_t PerFrame = TrackRate / Rate;
constexpr int ClickEvery = 10; // frames

class ExportSoundTest : public TModelTest {
protected:
    // Each frame's figure sits at x 300 + F mod 50, so neighbouring frames differ before they are
    // linked.
    void Frames(int ACount) {
        Document().FrameRate = Rate;
        Document().SetNumFrames(ACount);
        for (int F = 0; F < ACount; ++F)
            FillStickFrame(FigureTypes(), *Document().Frames[std::size_t(F)], 1, [F](int) {
                return TPointF{float(300 + F % 50), 180};
            });
        LinkAllFrames(Document());
    }
    // A 1 ms click every ClickEvery frames' time, for ASeconds.
    static TSoundTrack Clicks(int ASeconds) {
        std::vector<int16_t> Samples(std::size_t(ASeconds) * TrackRate * TrackChannels);
        // Samples are interleaved over two channels, so F counts sample frames; both channels are
        // set high for the first TrackRate/1000 sample frames of every ClickEvery × PerFrame.
        for (std::size_t F = 0; F < Samples.size() / 2; ++F)
            if (int64_t(F) % (ClickEvery * PerFrame) < TrackRate / 1000)
                Samples[2 * F] = Samples[2 * F + 1] = 20000;
        return TSoundTrack::FromSamples(std::move(Samples), "clicks.wav");
    }
    // Waits in a local event loop until Finished hands over the outcome. When Start reports a
    // problem, the loop is never entered and that problem becomes the outcome.
    TExportOutcome Run(const TVideoJob& AJob) {
        TVideoExport Export(Project(), AJob);
        QEventLoop Loop;
        TExportOutcome Outcome;
        QObject::connect(&Export, &TVideoExport::Finished, [&](const TExportOutcome& AOutcome) {
            Outcome = AOutcome;
            Loop.quit();
        });
        if (const QString Problem = Export.Start(); !Problem.isEmpty()) {
            Outcome.Problem = Problem;
            return Outcome;
        }
        Loop.exec();
        return Outcome;
    }
    TVideoJob Job(const QString& AName, TExportFormat AFormat, TVideoChoice AChoice) {
        TVideoJob Result;
        // Every job writes into the temporary folder at a height of 32 pixels.
        Result.Path = Dir.filePath(AName);
        Result.Options.Format = AFormat;
        Result.Options.Choice = AChoice;
        Result.Height = 32;
        return Result;
    }

    QTemporaryDir Dir;
};
} // namespace

TEST_F(ExportSoundTest, ClicksLieWithinHalfAFrameOfTheirFramesOverTwoMinutes) {
    // Two minutes at 12 frames a second is 1440 frames, shorter than the 150 seconds of clicks.
    Frames(2 * 60 * Rate);
    const struct {
        const char* Name;
        TVideoChoice Choice;
        // Start is the played frame where the sound begins. First and Last bound the exported
        // frames, and a Last of -1 stands for the final frame.
        int64_t Start;
        int64_t First, Last;
    } Cases[] = {
        {"start0.mp4", TVideoChoice::H264, 0, 0, -1},
        {"start0.webm", TVideoChoice::WebM, 0, 0, -1},
        {"start37.mp4", TVideoChoice::H264, 37, 0, -1},
        {"start37.webm", TVideoChoice::WebM, 37, 0, -1},
        // --frames 101-700: the file begins at played frame 100.
        {"range.avi", TVideoChoice::Ffv1, 37, 100, 699},
        {"range.wmv", TVideoChoice::Wmv, 37, 100, 699},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Project().Sound = Clicks(150);
        Project().Sound.StartFrame = Case.Start;
        TVideoJob Export = Job(QLatin1String(Case.Name), TExportFormat::efVideo, Case.Choice);
        Export.First = Case.First;
        Export.Last = Case.Last;
        const TExportOutcome Outcome = Run(Export);
        ASSERT_TRUE(Outcome.Completed) << Outcome.Problem.toStdString();
        const int64_t Last = Case.Last < 0 ? Document().NumFrames() - 1 : Case.Last;
        // With First 100 and Last 699, Played is 600 frames.
        const int64_t Played = Last - Case.First + 1;

        TSoundTrack Back;
        QString Error;
        ASSERT_TRUE(ImportSound(Export.Path, Back, Error)) << Error.toStdString();
        // Cut to the frames, within half a frame.
        EXPECT_NEAR(double(Back.SampleFrames()), double(Played * PerFrame), double(PerFrame / 2));
        std::vector<int64_t> Expected;
        // Clicks fall at Start, Start + 10 and so on; those before First are cut off and the rest
        // are measured from First. With Start 37 and First 100, the first heard click is frame
        // 107, at 7 × PerFrame.
        for (int64_t Frame = Case.Start; Frame <= Last; Frame += ClickEvery)
            if (Frame >= Case.First)
                Expected.push_back((Frame - Case.First) * PerFrame);
        const std::vector<int64_t> Heard = ClickStarts(*Back.Samples, 0);
        ASSERT_EQ(Heard.size(), Expected.size());
        for (std::size_t K = 0; K < Heard.size(); ++K)
            ASSERT_NEAR(double(Heard[K]), double(Expected[K]), double(PerFrame / 2)) << "click " << K;
    }
}

TEST_F(ExportSoundTest, OnlyFormatsThatCarrySoundGetItAndOnlyWhenAsked) {
    Frames(26);
    // GIF and PNG never carry sound in these cases, whatever the choice; Sound false or a muted
    // track leave a WebM silent.
    const struct {
        const char* Name;
        TExportFormat Format;
        TVideoChoice Choice;
        bool Sound;
        bool Muted;
        bool Heard;
    } Cases[] = {
        {"a.wmv", TExportFormat::efVideo, TVideoChoice::Wmv, true, false, true},
        {"a.mp4", TExportFormat::efVideo, TVideoChoice::Mpeg4, true, false, true},
        {"raw.avi", TExportFormat::efVideo, TVideoChoice::WindowsAvi, true, false, true},
        {"a.gif", TExportFormat::efGif, TVideoChoice::Wmv, true, false, false},
        {"a.png", TExportFormat::efPng, TVideoChoice::Wmv, true, false, false},
        {"nosound.webm", TExportFormat::efVideo, TVideoChoice::WebM, false, false, false},
        {"muted.webm", TExportFormat::efVideo, TVideoChoice::WebM, true, true, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A sound shorter than the frames is padded with silence.
        Project().Sound = Clicks(1);
        Project().Sound.Muted = Case.Muted;
        TVideoJob Export = Job(QLatin1String(Case.Name), Case.Format, Case.Choice);
        Export.Sound = Case.Sound;
        const TExportOutcome Outcome = Run(Export);
        ASSERT_TRUE(Outcome.Completed) << Outcome.Problem.toStdString();
        TSoundTrack Back;
        QString Error;
        EXPECT_EQ(ImportSound(Export.Path, Back, Error), Case.Heard) << Error.toStdString();
        if (Case.Heard) {
            EXPECT_NEAR(double(Back.SampleFrames()), double(26 * PerFrame), double(PerFrame / 2));
            // One second of sound covers 12 frames, so only the clicks at frames 0 and 10 are
            // heard, while the file lasts all 26 frames.
            EXPECT_EQ(ClickStarts(*Back.Samples, 1).size(), 2u);
        } else {
            // Silence shows up as a failed import whose error says the file holds no sound.
            EXPECT_TRUE(Error.contains("holds no sound")) << Error.toStdString();
        }
    }
}

TEST_F(ExportSoundTest, TheSoundFileKeepsSamplesAndPlacement) {
    TSoundTrack Track = Clicks(2);
    // A non-ASCII source name checks that the name survives the sound file.
    Track.SourceName = QStringLiteral("Tänze.mp3");
    const struct {
        int64_t Start;
        int Volume;
        bool Muted;
        int64_t ReadStart;
    } Cases[] = {{37, 150, true, 37}, {-20, 0, false, -20}, {int64_t(1) << 40, 100, false, 10'000'000}};
    for (const auto& [Start, Volume, Muted, ReadStart] : Cases) {
        SCOPED_TRACE(Start);
        Track.StartFrame = Start;
        Track.Volume = Volume;
        Track.Muted = Muted;
        const QString Path = Dir.filePath("walk.mvx.sound.flac");
        QString Error;
        ASSERT_TRUE(WriteSoundFile(Track, Path, Error)) << Error.toStdString();
        TSoundTrack Back;
        ASSERT_TRUE(ReadSoundFile(Path, Back, Error)) << Error.toStdString();
        EXPECT_EQ(*Back.Samples, *Track.Samples);
        EXPECT_EQ(Back.StartFrame, ReadStart);
        EXPECT_EQ(Back.Volume, Volume);
        EXPECT_EQ(Back.Muted, Muted);
        EXPECT_EQ(Back.SourceName, Track.SourceName);
        // After reading, the source path is the sound file's own path.
        EXPECT_EQ(Back.SourcePath, Path);
    }
    // A file that is no sound leaves the track as it was.
    QFile Text(Dir.filePath("notes.flac"));
    ASSERT_TRUE(Text.open(QIODevice::WriteOnly));
    // The text begins with the FLAC marker but holds no valid stream.
    Text.write("fLaC but not really");
    Text.close();
    TSoundTrack Kept = Track;
    QString Error;
    EXPECT_FALSE(ReadSoundFile(Text.fileName(), Kept, Error));
    // Comparing the sample pointers shows that the failed read left the track's samples in place.
    EXPECT_EQ(Kept.Samples, Track.Samples);
    EXPECT_FALSE(Error.isEmpty());
}

TEST_F(ExportSoundTest, TheCommandLineTakesTheKeptSoundAnotherOrNone) {
    Frames(24);
    WriteAnimationFile(Dir.filePath("walk.mvx"), Project());
    TSoundTrack Kept = Clicks(2);
    // The kept sound beside walk.mvx starts at frame 3: two seconds of clicks every 10 frames over
    // 24 frames fall at 3, 13 and 23.
    Kept.StartFrame = 3;
    QString Error;
    ASSERT_TRUE(WriteSoundFile(Kept, SoundPathBeside(Dir.filePath("walk.mvx")), Error));
    // Another sound: a click every second.
    QFile Other(Dir.filePath("other.wav"));
    ASSERT_TRUE(Other.open(QIODevice::WriteOnly));
    // Two channels and two seconds, with the first 48 sample frames of each second loud.
    Other.write(Wav(TrackRate, 2, 2 * TrackRate,
                    [](int64_t F, int) -> int16_t { return F % TrackRate < 48 ? 20000 : 0; }));
    Other.close();
    const struct {
        // Exit 2 marks a rejected command line and exit 1 a sound that cannot be imported; Says is
        // a fragment expected in the error output.
        QStringList Arguments;
        int Exit;
        std::vector<int64_t> Clicks; // the frames heard clicking; empty: no sound
        const char* Says;
    } Cases[] = {
        {{"kept.mp4"}, 0, {3, 13, 23}, ""},
        {{"moved.webm", "--sound-start", "-2"}, 0, {8, 18}, ""},
        {{"other.avi", "--sound", "other.wav", "--sound-start", "5"}, 0, {5, 17}, ""},
        {{"none.mp4", "--no-sound"}, 0, {}, ""},
        {{"x.mp4", "--no-sound", "--sound", "other.wav"}, 2, {}, "--no-sound: no other sound option"},
        {{"x.gif", "--sound", "other.wav"}, 2, {}, "--sound: .gif carries no sound"},
        {{"x_%04d.png", "--sound", "other.wav"}, 2, {}, "numbered images carry no sound"},
        {{"x.mp4", "--sound", "gone.wav"}, 1, {}, "The sound gone.wav cannot be imported"},
        {{"x.mp4", "--sound-start", "ten"}, 2, {}, "--sound-start ten: a played frame"},
    };
    // With --sound-start -2 the kept clicks land at -2, 8 and 18, so only 8 and 18 are heard.
    // other.wav starting at frame 5 clicks every 12 frames, at 5 and 17.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.join(' ').toStdString());
        QString Said;
        // Said receives movra's error output.
        ASSERT_EQ(RunMovra(Dir.path(), QStringList{"--export", "walk.mvx", "--height", "32"} + Case.Arguments,
                           &Said),
                  Case.Exit)
            << Said.toStdString();
        EXPECT_TRUE(Said.contains(QLatin1String(Case.Says))) << Said.toStdString();
        if (Case.Exit != 0)
            continue;
        TSoundTrack Back;
        const bool Heard = ImportSound(Dir.filePath(Case.Arguments[0]), Back, Error);
        ASSERT_EQ(Heard, !Case.Clicks.empty()) << Error.toStdString();
        if (!Heard)
            continue;
        std::vector<int64_t> Frames;
        for (const int64_t Start : ClickStarts(*Back.Samples, 0))
            Frames.push_back((Start + PerFrame / 2) / PerFrame);
        EXPECT_EQ(Frames, Case.Clicks);
    }
    // No failed run left an x.mp4 behind.
    EXPECT_FALSE(QFile::exists(Dir.filePath("x.mp4")));
}

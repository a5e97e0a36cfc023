// The sound in the main window: imported from the menu or a drop, its waveform
// under the thumbnails, heard in time while playing and scrubbing (through a
// sink that records what it was given), and taken away and back by undo.

#include "MainFormTest.h"
#include "editor/mainwindow/SoundCommands.h"
#include "editor/playback/ThreadedTimer.h"
#include "editor/timeline/TimelineLogic.h"
#include "editor/timeline/TimelineUnit.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {
// A sink that hears only what the test pulls through it, and keeps it.
class TRecordingSink final : public TSoundSink {
public:
    struct TLog {
        std::vector<int16_t> Heard;
        int Starts = 0;
        bool Running = false;
        bool Refuse = false;
    };
    explicit TRecordingSink(TLog& ALog) : FLog(ALog) {}
    bool Start(QIODevice& ASource) override {
        if (FLog.Refuse)
            return false;
        FSource = &ASource;
        FLog.Heard.clear();
        ++FLog.Starts;
        FLog.Running = true;
        return true;
    }
    void Stop() override {
        FSource = nullptr;
        FLog.Running = false;
    }
    int64_t PlayedFrames() const override { return FPlayed; }
    QString Error() const override { return QStringLiteral("no device here"); }
    // The device plays AFrames more sample frames.
    void Pull(int64_t AFrames) {
        std::vector<int16_t> Chunk(std::size_t(AFrames * TrackChannels));
        const qint64 Got = FSource->read(reinterpret_cast<char*>(Chunk.data()), qint64(Chunk.size() * 2));
        Chunk.resize(std::size_t(std::max<qint64>(Got, 0) / 2));
        FLog.Heard.insert(FLog.Heard.end(), Chunk.begin(), Chunk.end());
        FPlayed += AFrames;
    }

private:
    TLog& FLog;
    QIODevice* FSource = nullptr;
    int64_t FPlayed = 0;
};

class SoundWindowTest : public TMainFormTest {
protected:
    void SetUp() override {
        TMainFormTest::SetUp();
        Form->Playback->SoundSinks = [this]() -> std::unique_ptr<TSoundSink> {
            auto Sink = std::make_unique<TRecordingSink>(Log);
            Sink_ = Sink.get();
            return Sink;
        };
        // A played frame is then 4000 sample frames exactly.
        Document().FrameRate = 12;
    }
    // A WAV file whose left sample is the sample frame's number, over and over.
    QString RampWav(int ASeconds) {
        const QString Path = QDir(TestHome()).filePath("ramp.wav");
        const int64_t Frames = int64_t(ASeconds) * TrackRate;
        QByteArray Bytes;
        const auto Put32 = [&](uint32_t V) { Bytes.append(reinterpret_cast<const char*>(&V), 4); };
        const auto Put16 = [&](uint16_t V) { Bytes.append(reinterpret_cast<const char*>(&V), 2); };
        Bytes.append("RIFF");
        Put32(uint32_t(36 + Frames * 4));
        Bytes.append("WAVEfmt ");
        Put32(16);
        Put16(1);
        Put16(2);
        Put32(TrackRate);
        Put32(TrackRate * 4);
        Put16(4);
        Put16(16);
        Bytes.append("data");
        Put32(uint32_t(Frames * 4));
        for (int64_t F = 0; F < Frames; ++F) {
            Put16(uint16_t(F % 30000));
            Put16(0);
        }
        WriteWholeFile(Path, Bytes);
        return Path;
    }
    int64_t PerFrame() const { return TrackRate / Document().FrameRate; }

    TRecordingSink::TLog Log;
    TRecordingSink* Sink_ = nullptr;
};
} // namespace

TEST_F(SoundWindowTest, ImportedFromTheMenuShownUnderTheFramesAndUndone) {
    AddFrames(3);
    EXPECT_FALSE(Form->Timeline->SoundShown());
    EXPECT_FALSE(Form->Action("sound.remove")->isEnabled());
    Asked->Files = {RampWav(2)};
    Form->Action("sound.import")->trigger();
    ASSERT_FALSE(Form->Session().Sound().Track().Empty()) << Asked->Told.join('\n').toStdString();
    EXPECT_TRUE(Form->Timeline->SoundShown());
    EXPECT_EQ(Form->Timeline->height(), TimelineGeometry::Height + TimelineGeometry::WaveHeight);
    EXPECT_TRUE(Form->Action("sound.remove")->isEnabled());
    // Each stored frame's slot shows its own stretch: the ramp rises through them.
    const auto& First = Form->Timeline->SlotWave(0);
    const auto& Second = Form->Timeline->SlotWave(1);
    ASSERT_EQ(int(First.size()), Form->Timeline->FrameDim().width());
    EXPECT_LT(First.back().second, Second.back().second);

    // A file that is no sound is said, and the track stays.
    const QString Notes = QDir(TestHome()).filePath("notes.wav");
    WriteWholeFile(Notes, "not a sound");
    Asked->Files = {Notes};
    Form->Action("sound.import")->trigger();
    ASSERT_EQ(Asked->Told.size(), 1);
    EXPECT_TRUE(Asked->Told[0].contains("notes.wav cannot be imported")) << Asked->Told[0].toStdString();
    EXPECT_EQ(Form->Session().Sound().Track().SourceName, "ramp.wav");

    Form->Action("sound.remove")->trigger();
    EXPECT_TRUE(Form->Session().Sound().Track().Empty());
    EXPECT_FALSE(Form->Timeline->SoundShown());
    Form->Action("edit.undo")->trigger();
    EXPECT_FALSE(Form->Session().Sound().Track().Empty());
    EXPECT_TRUE(Form->Timeline->SoundShown());

    // Dropped on the canvas, a sound file is imported too.
    Form->Action("sound.remove")->trigger();
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile(QDir(TestHome()).filePath("ramp.wav"))});
    QDropEvent Event(QPointF(50, 50), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(Form->Canvas)->eventFilter(Form->EditImage->Surface(), &Event);
    QTest::qWait(120);
    EXPECT_FALSE(Form->Session().Sound().Track().Empty());
}

TEST_F(SoundWindowTest, ThePictureFollowsTheSoundsClockAndScrubbingPlaysAKeyFrame) {
    AddFrames(4);
    Form->Session().Frames().SetFrameTween(1, 5, false); // frame 2 plays 5 ticks: 1, 2-6, 7, 8
    Form->PlaybackPanel->RepeatCheckBox->setChecked(false);
    Asked->Files = {RampWav(2)};
    Form->Action("sound.import")->trigger();
    ASSERT_FALSE(Form->Session().Sound().Track().Empty());
    const std::vector<int16_t>& Samples = *Form->Session().Sound().Track().Samples;
    const auto LeftAt = [&](int64_t ASampleFrame) { return Samples[std::size_t(ASampleFrame * 2)]; };

    // Scrubbing: selecting frame 2 plays its five played frames' sound, no more.
    Form->Session().Frames().SelectFrame(1, TFrameSelect::Single);
    ASSERT_TRUE(Log.Running);
    Sink_->Pull(10 * PerFrame());
    ASSERT_EQ(int64_t(Log.Heard.size()), 5 * PerFrame() * 2);
    EXPECT_EQ(Log.Heard[0], LeftAt(1 * PerFrame()));
    EXPECT_EQ(Log.Heard[2 * 3 * PerFrame()], LeftAt(4 * PerFrame()));

    // Playing from frame 2: the sound starts at its first played frame.
    Form->PlaybackPanel->PlayButton->click();
    ASSERT_TRUE(Form->Playback->SoundRunning());
    EXPECT_EQ(Form->Playback->ShownPlayedFrame(), 1);
    // No sound heard yet: the picture waits.
    Form->Playback->Timer->Timer();
    EXPECT_EQ(Form->Playback->ShownPlayedFrame(), 1);
    // A frame's worth heard: the next frame shows.
    Sink_->Pull(PerFrame());
    Form->Playback->Timer->Timer();
    EXPECT_EQ(Form->Playback->ShownPlayedFrame(), 2);
    // A slow frame: the sound went three frames on, the picture skips to it.
    Sink_->Pull(3 * PerFrame());
    Form->Playback->Timer->Timer();
    EXPECT_EQ(Form->Playback->ShownPlayedFrame(), 5);
    EXPECT_EQ(Form->FramePanel->FrameLabel->text(), "Frame 2");
    // What the sink got is the track from played frame 1 on, sample for sample.
    ASSERT_EQ(int64_t(Log.Heard.size()), 4 * PerFrame() * 2);
    for (int64_t F = 0; F < 4 * PerFrame(); F += 997)
        ASSERT_EQ(Log.Heard[std::size_t(F * 2)], LeftAt(PerFrame() + F)) << F;
    Sink_->Pull(PerFrame());
    Form->Playback->Timer->Timer();
    EXPECT_EQ(Form->FramePanel->FrameLabel->text(), "Frame 3");

    // A tween count changed while playing: the key frame and its sound start again together.
    const int Starts = Log.Starts;
    Form->Session().Frames().SetFrameTween(2, 3, false);
    EXPECT_EQ(Log.Starts, Starts + 1);
    const int64_t Restarted = Form->Playback->ShownPlayedFrame();
    Sink_->Pull(PerFrame());
    Form->Playback->Timer->Timer();
    EXPECT_EQ(Form->Playback->ShownPlayedFrame(), Restarted + 1);

    Form->PlaybackPanel->StopButton->click();
    EXPECT_FALSE(Form->Playback->Playing());
    EXPECT_FALSE(Log.Running);
}

TEST_F(SoundWindowTest, WithoutSoundOutputPlaybackGoesOnAndSaysSoOnce) {
    AddFrames(2);
    Asked->Files = {RampWav(1)};
    Form->Action("sound.import")->trigger();
    Log.Refuse = true;
    Form->Session().Frames().SelectFrame(0, TFrameSelect::Single);
    for (int Round = 0; Round < 2; ++Round) {
        Form->PlaybackPanel->PlayButton->click();
        EXPECT_TRUE(Form->Playback->Playing());
        EXPECT_FALSE(Form->Playback->SoundRunning());
        Form->Playback->Timer->Timer();
        EXPECT_EQ(Form->Playback->ShownPlayedFrame(), 1) << "the picture keeps its own time";
        Form->PlaybackPanel->StopButton->click();
    }
    ASSERT_EQ(Asked->Told.size(), 1);
    EXPECT_TRUE(Asked->Told[0].contains("no sound output")) << Asked->Told[0].toStdString();
}

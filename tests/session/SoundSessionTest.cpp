// The project's sound track under the session: each change is one undo step,
// undo brings the track back as it was, and neither an unstored pose nor an
// export's copy of the project is touched by it.

#include "session/EditSession.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"

#include <QSignalSpy>

namespace {
class SoundSessionTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Session.Files().NewProject());
    }
    static TSoundTrack Beep(int16_t ALevel) {
        return TSoundTrack::FromSamples(std::vector<int16_t>(TrackRate * TrackChannels, ALevel), "beep.wav");
    }
    struct TPlacement {
        const void* Samples;
        int64_t Start;
        int Volume;
        bool Muted;
        bool operator==(const TPlacement&) const = default;
    };
    TPlacement Now() const {
        const TSoundTrack& T = Session.Sound().Track();
        return {T.Samples.get(), T.StartFrame, T.Volume, T.Muted};
    }

    TEditSession Session;
};
} // namespace

TEST_F(SoundSessionTest, EachChangeIsOneStepThatUndoAndRedoWalkThrough) {
    QSignalSpy Changed(&Session, &TEditSession::SoundChanged);
    const TSoundTrack First = Beep(100), Second = Beep(-100);
    std::vector<TPlacement> States{Now()};
    Session.Sound().Place(First);
    States.push_back(Now());
    EXPECT_FALSE(Session.Saved());
    Session.Sound().SetStartFrame(37);
    States.push_back(Now());
    Session.Sound().SetVolume(250); // clamped to 200
    States.push_back(Now());
    EXPECT_EQ(Session.Sound().Track().Volume, 200);
    Session.Sound().SetMuted(true);
    States.push_back(Now());
    Session.Sound().Place(Second); // a new import starts over at the first frame
    States.push_back(Now());
    EXPECT_EQ(Now(), (TPlacement{Second.Samples.get(), 0, 100, false}));
    Session.Sound().Remove();
    States.push_back(Now());
    EXPECT_TRUE(Session.Sound().Track().Empty());
    EXPECT_EQ(Changed.count(), 6);

    // The same value again, or a change to no track, makes no step.
    Session.Sound().Remove();
    Session.Sound().SetVolume(50);
    EXPECT_EQ(Changed.count(), 6);

    for (int Step = int(States.size()) - 2; Step >= 0; --Step) {
        ASSERT_TRUE(Session.Undo());
        EXPECT_EQ(Now(), States[std::size_t(Step)]) << "after undoing to state " << Step;
    }
    EXPECT_FALSE(Session.CanUndo());
    for (std::size_t Step = 1; Step < States.size(); ++Step) {
        ASSERT_TRUE(Session.Redo());
        EXPECT_EQ(Now(), States[Step]) << "after redoing to state " << Step;
    }
    EXPECT_EQ(Changed.count(), 6 + 2 * int(States.size() - 1));
}

TEST_F(SoundSessionTest, UndoingASoundStepKeepsAnUnstoredPoseAndAnExportsCopyKeepsItsSound) {
    Session.Figures().AddFigure(1, {50, 50}, false, 1);
    Session.Frames().AddFrame();
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    Session.Sound().Place(Beep(100));

    // A pose edited and not stored yet, then a sound step taken back.
    const auto Pose = [&] { return Session.EditFrame().Figures[0].Extent(); };
    const TRect Stored = Pose();
    Session.EditFrame().Figures[0].Move({7, 0});
    Session.AssignUndo(TPhraseType::BUndoMove);
    const TRect Moved = Pose();
    ASSERT_NE(Moved, Stored);
    Session.Sound().SetStartFrame(5);
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Session.Sound().Track().StartFrame, 0);
    EXPECT_EQ(Pose(), Moved);
    EXPECT_TRUE(Session.FrameEditedSinceSelected()) << "the unstored pose must still be asked about";
    EXPECT_TRUE(Session.HasUnsavedWork());

    // An export draws from a copy taken when it starts.
    const auto Copy = Session.Project().Copy();
    Session.Sound().Remove();
    EXPECT_FALSE(Copy->Sound.Empty());
    EXPECT_EQ(Copy->Sound.Samples->front(), 100);

    // A new project has no sound, and no undo brings the old one back.
    Session.Sound().Place(Beep(1));
    Asked->Answers = {TAnswer::No};
    ASSERT_TRUE(Session.Files().NewProject());
    EXPECT_TRUE(Session.Sound().Track().Empty());
    EXPECT_FALSE(Session.CanUndo());
}

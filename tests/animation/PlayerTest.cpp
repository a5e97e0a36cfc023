#include "animation/Player.h"

#include "FrameConsistency.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "animation/FrameListOps.h"
#include "animation/FrameRenderer.h"

#include <QImage>

namespace {
class PlayerTest : public TModelTest {
protected:
    // A frame per tween count, each with one stick figure further right.
    void Frames(std::initializer_list<int> ATweens) {
        TDocument& Doc = Document();
        Doc.SetNumFrames(int32_t(ATweens.size()));
        int F = 0;
        for (const int T : ATweens) {
            TFigures& Frame = *Doc.Frames[F];
            Frame.SetNumFigures(1);
            Frame.Figures[0].SetFigType(FigureTypes(), 1);
            Frame.Figures[0].ID = 1;
            Frame.Figures[0].CalcPointsFromAngles({float(100 + 40 * F), 150});
            Frame.SetFrameTween(T);
            ++F;
        }
        LinkAllFrames(Document());
    }

    // Plays to the end: for every tick, the key frame it belongs to (-1 for an in-between).
    std::vector<int> Ticks(TPlayer& APlayer) {
        std::vector<int> Shown;
        bool More = true;
        while (More && Shown.size() < 100) {
            More = APlayer.NextFrame();
            int Key = -1;
            for (std::size_t F = 0; F < Document().Frames.size(); ++F)
                if (APlayer.Frame == Document().Frames[F].get())
                    Key = int(F);
            Shown.push_back(Key);
        }
        return Shown;
    }
};
} // namespace

TEST_F(PlayerTest, EachKeyFrameLastsItsTweenCount) {
    // Frame 2 (count 0) is never shown; the last frame lasts one tick whatever its count.
    Frames({1, 4, 0, 2, 3});
    TPlayer Player(Document().Frames);
    Player.DoDraw = false;
    EXPECT_EQ(Ticks(Player), (std::vector<int>{0, -1, -1, -1, -1, -1, -1, 4}));
    EXPECT_EQ(Player.TotalFrameCount(-1), 8);
    EXPECT_EQ(Player.TotalFrameCount(3), 6); // frames 0 to 2, and one tick for the last
    EXPECT_FALSE(Player.NextFrame());
    // Where each frame's ticks begin, as the timeline's waveform and the sound take them.
    EXPECT_EQ(PlayedFrameStarts(Document().Frames), (std::vector<int64_t>{0, 1, 5, 5, 7, 8}));

    // Playing again from the start, as a loop does.
    Player.SetFrameNumber(0);
    EXPECT_EQ(Ticks(Player).size(), 8u);
}

// The earlier edition holds each frame for its count, the last one too, and
// says when a tick shows the same frame again.
TEST_F(PlayerTest, HeldFramesLastTheirRepeatCounts) {
    Frames({4, 0, 1, 2});
    TPlayer Player(Document().Frames);
    Player.Mode = TPlayMode::Held;
    EXPECT_EQ(Player.TotalFrameCount(-1), 7);
    std::vector<bool> Repeats;
    std::vector<int> Shown;
    while (Shown.size() < 20) {
        const bool More = Player.NextFrame();
        Shown.push_back(int(std::find_if(Document().Frames.begin(), Document().Frames.end(),
                                         [&](const auto& F) { return F.get() == Player.Frame; }) -
                            Document().Frames.begin()));
        Repeats.push_back(Player.Repeated);
        if (!More)
            break;
    }
    EXPECT_EQ(Shown, (std::vector<int>{0, 0, 0, 0, 2, 3, 3}));
    EXPECT_EQ(Repeats, (std::vector<bool>{false, true, true, true, false, false, true}));

    TPlayer Once(Document().Frames);
    Once.Mode = TPlayMode::Once;
    EXPECT_EQ(Once.TotalFrameCount(-1), 3);
    EXPECT_EQ(Ticks(Once), (std::vector<int>{0, 2, 3}));
}

TEST_F(PlayerTest, OneFrameAndNoFrames) {
    Frames({5});
    TPlayer Player(Document().Frames);
    EXPECT_EQ(Ticks(Player), std::vector<int>{0});
    Frames({});
    TPlayer Empty(Document().Frames);
    EXPECT_FALSE(Empty.NextFrame());
    EXPECT_EQ(Empty.TotalFrameCount(-1), 0);
}

TEST_F(PlayerTest, RatesBecomeIntervals) {
    const std::pair<int, int> Cases[] = {{33, 30}, {6, 167}, {13, 77}, {24, 42}, {0, 1000}, {-5, 1000}};
    for (const auto& [Rate, Interval] : Cases)
        EXPECT_EQ(PlayInterval(Rate), Interval) << Rate;
}

TEST_F(PlayerTest, FramesRenderPlainAndSuperSampled) {
    Frames({2, 1});
    for (const int Sample : {1, 2}) {
        TPlayer Player(Document().Frames);
        TFrameRenderer Renderer(Project());
        Renderer.SuperSample = Sample;
        QImage Canvas(320, 240, QImage::Format_ARGB32_Premultiplied);
        Canvas.fill(Qt::white);
        Player.NextFrame();
        ASSERT_NE(Player.Frame, nullptr);
        Renderer.Render(Canvas, *Player.Frame);
        int Dark = 0;
        for (int Y = 0; Y < Canvas.height(); ++Y)
            for (int X = 0; X < Canvas.width(); ++X)
                Dark += qGray(Canvas.pixel(X, Y)) < 100;
        EXPECT_GT(Dark, 100) << "super-sample " << Sample;
    }
}

TEST_F(PlayerTest, InBetweensMadeIntoFramesPlayTheSame) {
    Frames({3, 3, 2, 1});
    // Give the walk some bends in its road, so the smooth curve matters.
    for (int F = 0; F < 4; ++F) {
        TFigure& Figure = Document().Frames[F]->Figures[0];
        Figure.SetRelativeAngle(4, 0.4 * F * F);
        Figure.CalcPointsFromAngles({float(100 + 40 * F + 15 * (F % 2)), float(150 - 10 * F * F)});
    }
    const auto Poses = [this] {
        TPlayer Player(Document().Frames);
        Player.DoDraw = false;
        std::vector<std::pair<TPointF, double>> Seen;
        bool More = true;
        while (More) {
            More = Player.NextFrame();
            Seen.emplace_back(Player.Frame->Figures[0].FigVertices[5].Point,
                              Player.Frame->Figures[0].GetRelativeAngle(4));
        }
        return Seen;
    };
    const auto Before = Poses();
    ASSERT_EQ(Before.size(), 9u);

    for (const int32_t F : {0, 1, 2})
        ToggleSelectedFrame(Document(), F);
    ASSERT_TRUE(CanTweenSelectedToFrames(Document()));
    int32_t Editing = 2;
    ASSERT_TRUE(TweenSelectedToFrames(Document(), false, Editing));
    EXPECT_EQ(Document().NumFrames(), 9);
    EXPECT_EQ(Editing, 6); // frame 2 moved up by the four frames made before it
    EXPECT_EQ(Document().SelectedFrames, (std::vector<int32_t>{0, 3, 6}));
    for (const auto& Frame : Document().Frames)
        EXPECT_EQ(Frame->FrameTween(), 1);
    EXPECT_FALSE(CanTweenSelectedToFrames(Document()));

    const auto After = Poses();
    ASSERT_EQ(After.size(), Before.size());
    for (std::size_t I = 0; I < Before.size(); ++I) {
        EXPECT_TRUE(PointNear(After[I].first, Before[I].first.X, Before[I].first.Y, 1e-3)) << "tick " << I;
        EXPECT_NEAR(After[I].second, Before[I].second, 1e-9) << "tick " << I;
    }
}

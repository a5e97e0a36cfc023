// The posing aids' data: the in-between ghosts against what playback shows,
// and a vertex's motion path against the played frames seen through their cameras.

#include "animation/MotionPreview.h"

#include "TestSupport.h"
#include "animation/Player.h"

#include <cmath>

namespace {
class MotionPreviewTest : public TModelTest {
protected:
    // Key frames of one stick figure (ID 1) walking right with its arm turning,
    // each with its tween count and its camera shifted and turned a little.
    void Keys(std::initializer_list<int> ATweens) {
        TDocument& Doc = Document();
        Doc.SetNumFrames(int32_t(ATweens.size()));
        int F = 0;
        for (const int T : ATweens) {
            TFigures& Frame = *Doc.Frames[F];
            Frame.SetNumFigures(1);
            TFigure& Figure = Frame.Figures[0];
            Figure.SetFigType(FigureTypes(), 1);
            Figure.ID = 1;
            Figure.SetRelativeAngle(6, 0.4 * F * F);
            Figure.CalcPointsFromAngles({float(100 + 30 * F + 5 * F * F), 150});
            Frame.Camera.Pos = {float(-12 * F), float(4 * F)};
            Frame.Camera.Angle = 0.05 * F;
            Frame.Camera.Scale = 1 + 0.1f * float(F);
            Frame.SetFrameTween(T);
            ++F;
        }
        LinkAllFrames(Doc);
    }

    // Every played frame of the document, as copies.
    std::vector<std::unique_ptr<TFigures>> Played(const TDocument& ADoc) {
        std::vector<std::unique_ptr<TFigures>> Frames;
        TPlayer Player(ADoc.Frames);
        Player.SetForceLinear(ADoc.TweenLinear);
        bool More = true;
        while (More) {
            More = Player.NextFrame();
            if (!Player.Frame)
                break;
            Frames.push_back(std::make_unique<TFigures>());
            Frames.back()->Assign(*Player.Frame, false);
        }
        return Frames;
    }

    std::vector<std::vector<TPointF>> Ghosts(const TFigures& AKey, int AIndex) {
        std::vector<std::vector<TPointF>> Poses;
        ForEachInBetween(Document(), AKey, AIndex, [&Poses](const TFigures& AFrame) {
            std::vector<TPointF> Points;
            for (const TFigure& Figure : AFrame.Figures)
                for (const TFigVertex& Vertex : Figure.FigVertices)
                    Points.push_back(Vertex.Point);
            Poses.push_back(Points);
        });
        return Poses;
    }
};

void ExpectSamePoints(const std::vector<TPointF>& AGhost, const TFigures& AFrame) {
    std::size_t K = 0;
    for (const TFigure& Figure : AFrame.Figures)
        for (const TFigVertex& Vertex : Figure.FigVertices) {
            ASSERT_LT(K, AGhost.size());
            EXPECT_EQ(AGhost[K].X, Vertex.Point.X);
            EXPECT_EQ(AGhost[K].Y, Vertex.Point.Y);
            ++K;
        }
    EXPECT_EQ(K, AGhost.size());
}
} // namespace

TEST_F(MotionPreviewTest, GhostsAreTheInBetweensPlaybackShows) {
    for (const bool Linear : {false, true}) {
        Keys({3, 6, 4, 1});
        Document().TweenLinear = Linear;
        const auto Frames = Played(Document());
        // Key frame 1 starts at tick 3 and has five in-betweens.
        const auto Poses = Ghosts(*Document().Frames[1], 1);
        ASSERT_EQ(Poses.size(), 5u);
        for (std::size_t K = 0; K < Poses.size(); ++K)
            ExpectSamePoints(Poses[K], *Frames[4 + K]);
    }
    // Smooth and straight tweening give different ghosts.
    Keys({3, 6, 4, 1});
    Document().TweenLinear = false;
    const auto Smooth = Ghosts(*Document().Frames[1], 1);
    Document().TweenLinear = true;
    const auto Straight = Ghosts(*Document().Frames[1], 1);
    EXPECT_NE(Smooth[0][0].X, Straight[0][0].X);
    // Nothing after the last frame, nor for a key frame without in-betweens.
    EXPECT_TRUE(Ghosts(*Document().Frames[3], 3).empty());
    Document().Frames[1]->SetFrameTween(1);
    EXPECT_TRUE(Ghosts(*Document().Frames[1], 1).empty());
}

TEST_F(MotionPreviewTest, GhostsFollowTheUnstoredPoseAndLeaveTheAnimationAlone) {
    Keys({3, 6, 4, 1});
    // The edit frame: key frame 1 with the figure moved and a second figure added.
    TFigures Edit;
    Edit.Assign(*Document().Frames[1], false);
    Edit.Figures[0].SetRelativeAngle(4, 1.2);
    Edit.Figures[0].CalcPointsFromAngles({260, 170});
    Edit.SetNumFigures(2);
    Edit.Figures[1].SetFigType(FigureTypes(), 1);
    Edit.Figures[1].ID = 2;
    Edit.Figures[1].CalcPointsFromAngles({400, 100});
    Edit.SetFrameTween(6);
    const auto Poses = Ghosts(Edit, 1);
    ASSERT_EQ(Poses.size(), 5u);
    // What playback will show once that pose is stored.
    const int Vertices = int(Edit.Figures[0].FigVertices.size());
    TDocument& Doc = Document();
    const auto Before = Played(Doc);
    Doc.Frames[1]->Assign(Edit, false);
    LinkAllFrames(Doc);
    const auto After = Played(Doc);
    for (std::size_t K = 0; K < Poses.size(); ++K) {
        ExpectSamePoints(Poses[K], *After[4 + K]);
        // The added figure has no partner: it stays where it is.
        EXPECT_EQ(Poses[K][Vertices].X, 400);
    }
    EXPECT_NE(Before[5]->Figures[0].FigVertices[0].Point.X, After[5]->Figures[0].FigVertices[0].Point.X);
}

TEST_F(MotionPreviewTest, PathIsTheVertexInEveryPlayedFrameThroughItsCamera) {
    Keys({3, 6, 4, 1});
    // A figure that only some frames hold: ID 2 leaves a gap in frame 2.
    for (const int F : {0, 1, 3}) {
        TFigures& Frame = *Document().Frames[F];
        Frame.SetNumFigures(2);
        Frame.Figures[1].SetFigType(FigureTypes(), 1);
        Frame.Figures[1].ID = 2;
        Frame.Figures[1].CalcPointsFromAngles({float(50 + 20 * F), 300});
    }
    LinkAllFrames(Document());
    const uint16_t Hand = 7;
    const auto Path = MotionPath(Document(), 1, Hand);
    const auto Frames = Played(Document());
    ASSERT_EQ(Path.size(), Frames.size());
    ASSERT_EQ(Path.size(), 14u);
    for (std::size_t K = 0; K < Path.size(); ++K) {
        const TFigures& Frame = *Frames[K];
        const TPointF P = Frame.Figures[0].FigVertices[Hand].Point;
        const QPointF Seen = Frame.Camera.Inverse(Document().Area()).map(QPointF(P.X, P.Y));
        EXPECT_NEAR(Path[K].Pos.X, Seen.x(), 1e-3) << K;
        EXPECT_NEAR(Path[K].Pos.Y, Seen.y(), 1e-3) << K;
        EXPECT_EQ(Path[K].Key, K == 0 || K == 3 || K == 9 || K == 13) << K;
        EXPECT_EQ(Path[K].Joined, K > 0);
    }
    // The camera changes what is seen: the first frame's is the identity.
    EXPECT_NE(Path[3].Pos.X, Frames[3]->Figures[0].FigVertices[Hand].Point.X);

    const auto Gapped = MotionPath(Document(), 2, 0);
    ASSERT_EQ(Gapped.size(), 3u + 6u + 1u);
    EXPECT_TRUE(Gapped[3].Joined);
    // Frame 2 and its in-betweens lack the figure; frame 3 starts a new stretch.
    EXPECT_FALSE(Gapped[9].Joined);
    EXPECT_TRUE(Gapped[9].Key);
    EXPECT_TRUE(MotionPath(Document(), 99, 0).empty());
}

TEST_F(MotionPreviewTest, HugeTweenCountsAreSampledAndCapped) {
    // Twenty in-betweens shown as at most six: every fourth, as playback makes them.
    Keys({21, 6, 1});
    const auto Frames = Played(Document());
    std::vector<std::vector<TPointF>> Sampled;
    ForEachInBetween(
        Document(), *Document().Frames[0], 0,
        [&Sampled](const TFigures& AFrame) {
            std::vector<TPointF> Points;
            for (const TFigVertex& Vertex : AFrame.Figures[0].FigVertices)
                Points.push_back(Vertex.Point);
            Sampled.push_back(Points);
        },
        {}, 6);
    ASSERT_EQ(Sampled.size(), 5u);
    for (std::size_t K = 0; K < Sampled.size(); ++K)
        ExpectSamePoints(Sampled[K], *Frames[4 * (K + 1)]);

    // A file's largest counts: the path stops at its cap instead of growing with them.
    Keys({65535, 65535, 1});
    EXPECT_EQ(int64_t(MotionPath(Document(), 1, 0).size()), MaxMotionPathPoints);
}

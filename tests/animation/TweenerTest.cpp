/*
 * Tests of TTweener, which fills TweenFrame with the in-betweens of one key frame interval. Keys
 * rebuilds the document with one linked stick figure per key, and Play calls Prepare(K) first,
 * then Tween once per in-between until it returns false. Each result is read from TweenFrame
 * straight after the call that made it. A tween of N yields N − 1 in-betweens at fractions 1/N,
 * 2/N and so on, as the step counts and values below show.
 */
#include "animation/Tweener.h"

#include "FrameConsistency.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"

#include <cmath>

namespace {

// One key frame: Tween goes to SetFrameTween, X is the origin's x (y is always 100), and Angle is
// set before the points are computed from the angles.
struct TKey {
    int Tween;
    float X;
    double Angle = 0; // relative angle of segment 4
};

class TweenerTest : public TModelTest {
protected:
    // One stick figure per key frame, linked from frame to frame.
    void Keys(std::initializer_list<TKey> AKeys) {
        TDocument& Doc = Document();
        // The frame count follows the number of keys, so each call replaces the previous test's
        // frames.
        Doc.SetNumFrames(int32_t(AKeys.size()));
        int F = 0;
        for (const TKey& K : AKeys) {
            TFigures& Frame = *Doc.Frames[F++];
            Frame.SetNumFigures(1);
            TFigure& Figure = Frame.Figures[0];
            Figure.SetFigType(FigureTypes(), 1);
            // Every key's figure gets ID 1, so the single figures of neighbouring frames carry the
            // same ID when LinkAllFrames runs.
            Figure.ID = 1;
            Figure.SetRelativeAngle(4, K.Angle);
            Figure.CalcPointsFromAngles({K.X, 100});
            Frame.SetFrameTween(K.Tween);
        }
        LinkAllFrames(Document());
    }

    // Every in-between of key frame K: the origin's x and the relative angle of segment 4.
    std::vector<std::pair<double, double>> Play(int K, bool ALinear = false) {
        TTweener Tweener(Document().Frames);
        Tweener.ForceLinear = ALinear;
        Tweener.Prepare(K);
        std::vector<std::pair<double, double>> Steps;
        const TFigures &From = *Document().Frames[K], &To = *Document().Frames[K + 1];
        bool More = true;
        while (More) {
            More = Tweener.Tween(From, To, true);
            const TFigure& F = Tweener.TweenFrame.Figures[0];
            Steps.emplace_back(F.FigVertices[0].Point.X, F.GetRelativeAngle(4));
        }
        return Steps;
    }
};
} // namespace

// Tween 4 from x 0 to 40 gives three in-betweens at quarters: 40 × 1/4 = 10, then 20 and 30.
TEST_F(TweenerTest, TwoKeyFramesMoveInEqualSteps) {
    Keys({{4, 0}, {1, 40}});
    const auto Steps = Play(0);
    ASSERT_EQ(Steps.size(), 3u);
    EXPECT_FLOAT_EQ(Steps[0].first, 10);
    EXPECT_FLOAT_EQ(Steps[1].first, 20);
    EXPECT_FLOAT_EQ(Steps[2].first, 30);
}

TEST_F(TweenerTest, AnglesTurnTheShorterWay) {
    // 170° and −170° are 20° apart across ±180°, so the only in-between of tween 2 lies at ±Pi;
    // abs() accepts either sign.
    const double From = 170 * Pi / 180, To = -170 * Pi / 180;
    Keys({{2, 0, From}, {1, 0, To}});
    const auto Steps = Play(0);
    ASSERT_EQ(Steps.size(), 1u);
    EXPECT_NEAR(std::abs(Steps[0].second), Pi, 1e-9); // through 180 degrees, not 0
}

TEST_F(TweenerTest, SmoothCurvesDoNotOvershoot) {
    // Moves right, then stops: the curve eases in and never passes the stop.
    Keys({{4, 0}, {4, 40}, {1, 40}});
    // At t = 1/4 the expected x is cubic Hermite: slope 15 × interval 4 × (t − 2t² + t³) plus end
    // 40 × (3t² − 2t³), with the start value 0 dropping out.
    auto Steps = Play(0);
    ASSERT_EQ(Steps.size(), 3u);
    // Start slope from the end rule, ((2*4 + 4) * 10 - 4 * 0) / 8 = 15 per tick; end slope 0.
    EXPECT_NEAR(Steps[0].first, 15 * (0.25 - 2 * 0.0625 + 0.015625) * 4 + 40 * (3 * 0.0625 - 2 * 0.015625),
                1e-4);
    for (const auto& S : Steps)
        EXPECT_LE(S.first, 40);
    // Interval 1 runs from 40 to the last key's 40, so every in-between stays at 40.
    for (const auto& S : Play(1))
        EXPECT_FLOAT_EQ(S.first, 40);

    // There and back: the turning point is a peak, not a bump beyond it.
    Keys({{4, 0}, {4, 40}, {4, 0}, {1, 0}});
    for (const int K : {0, 1})
        for (const auto& S : Play(K))
            EXPECT_LE(S.first, 40) << "interval " << K;
    // Straight interpolation ignores the neighbours.
    EXPECT_FLOAT_EQ(Play(1, true)[0].first, 30);
}

// Both backgrounds stay set on every in-between while the ratio steps through 255 × i / 4 rounded
// down: 63.75, 127.5 and 191.25 give 63, 127 and 191.
TEST_F(TweenerTest, BackgroundsCrossFade) {
    Keys({{4, 0}, {1, 0}});
    Document().Frames[0]->SetBackground(1);
    Document().Frames[1]->SetBackground(2);
    TTweener Tweener(Document().Frames);
    Tweener.Prepare(0);
    std::vector<int> Ratios;
    bool More = true;
    while (More) {
        More = Tweener.Tween(*Document().Frames[0], *Document().Frames[1], false);
        EXPECT_EQ(Tweener.TweenFrame.Background(), 1);
        EXPECT_EQ(Tweener.TweenFrame.Background2(), 2);
        Ratios.push_back(Tweener.TweenFrame.BackgroundRatio());
    }
    EXPECT_EQ(Ratios, (std::vector<int>{63, 127, 191}));
}

// Only the first in-between, at t = 1/4, is checked: scale 1 → 2 gives 1.25, position (0, 0) →
// (40, 20) gives (10, 5), and angle 0 → 0.4 gives 0.1.
TEST_F(TweenerTest, CameraColourAndTransparency) {
    Keys({{4, 0}, {1, 0}});
    TFigures &From = *Document().Frames[0], &To = *Document().Frames[1];
    To.Camera.Scale = 2;
    To.Camera.Pos = {40, 20};
    To.Camera.Angle = 0.4;
    // Only the new colour overrides the type's: its strength steps, its colour is kept.
    To.Figures[0].SetFigureColor(SetColorTag(0x0000FF, 255), 100, true, true);
    TTweener Tweener(Document().Frames);
    Tweener.Prepare(0);
    Tweener.Tween(From, To, false);
    const TCamera& Camera = Tweener.TweenFrame.Camera;
    EXPECT_FLOAT_EQ(Camera.Scale, 1.25f);
    EXPECT_FLOAT_EQ(Camera.Pos.X, 10);
    EXPECT_FLOAT_EQ(Camera.Pos.Y, 5);
    EXPECT_NEAR(Camera.Angle, 0.1, 1e-12);
    // Alpha 255 over four steps gives 63, and transparency 0 → 100 gives 25.
    EXPECT_EQ(Tweener.TweenFrame.Figures[0].Color(), SetColorTag(0x0000FF, 63));
    EXPECT_EQ(Tweener.TweenFrame.Figures[0].Transparency(), 25);
}

// Frame 0 gets a second figure, ID 2, with no partner in frame 1. With tween 3 the linked figure
// moves 60 / 3 = 20, while the unpartnered one stays at (200, 50).
TEST_F(TweenerTest, AFigureWithoutPartnerKeepsItsPose) {
    Keys({{3, 0}, {1, 60}});
    TFigures& From = *Document().Frames[0];
    From.SetNumFigures(2);
    From.Figures[1].SetFigType(FigureTypes(), 1);
    From.Figures[1].ID = 2;
    From.Figures[1].CalcPointsFromAngles({200, 50});
    LinkAllFrames(Document());
    TTweener Tweener(Document().Frames);
    Tweener.Prepare(0);
    Tweener.Tween(From, *Document().Frames[1], true);
    EXPECT_FLOAT_EQ(Tweener.TweenFrame.Figures[0].FigVertices[0].Point.X, 20);
    EXPECT_EQ(Tweener.TweenFrame.Figures[1].FigVertices[0].Point, (TPointF{200, 50}));
}

// The player tweens without extents while it draws, but a see-through figure is
// drawn through a layer the size of its extent: that extent must be the pose's.
TEST_F(TweenerTest, SeeThroughInBetweensHaveTheirOwnExtent) {
    // A copy of stock type 1 with a see-through outline, registered as a new type for the third
    // case.
    auto Outlined = std::make_unique<TFigureType>();
    Outlined->Assign(FigureTypes()[1]);
    Outlined->OutlineThickness = 4;
    Outlined->OutlineTransparency = 120;
    const uint16_t OutlinedType = FigureTypes().Add(std::move(Outlined), "Outlined");
    const struct {
        const char* Name;
        uint8_t FromTrans, ToTrans;
        uint16_t Type;
    } Cases[] = {
        {"half transparent", 128, 128, 1},
        {"transparency tweened", 0, 200, 1},
        {"see-through outline", 0, 0, OutlinedType},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Keys rebuilds both frames each case, so no case sees the previous one's types or
        // colours.
        Keys({{4, 0, 0}, {1, 300, 2.5}});
        TFigures &From = *Document().Frames[0], &To = *Document().Frames[1];
        for (TFigures* Frame : {&From, &To}) {
            TFigure& Figure = Frame->Figures[0];
            Figure.SetFigType(FigureTypes(), Case.Type);
            Figure.SetRelativeAngle(4, Frame == &From ? 0 : 2.5);
            Figure.CalcPointsFromAngles({Frame == &From ? 0.0f : 300.0f, 100});
            Figure.SetFigureColor(0, Frame == &From ? Case.FromTrans : Case.ToTrans, true, true);
            // Each key gets its extent from its own type, pose and transparency before tweening.
            Figure.ComputeExtent(false);
        }
        TTweener Tweener(Document().Frames);
        Tweener.Prepare(0);
        bool More = true;
        while (More) {
            More = Tweener.Tween(From, To, false);
            TFigure Posed;
            // A copy posed like the in-between, with a freshly computed extent, is the reference
            // the tweened extent must match.
            Posed.Assign(Tweener.TweenFrame.Figures[0]);
            Posed.ComputeExtent(false);
            EXPECT_EQ(Tweener.TweenFrame.Figures[0].Extent(), Posed.Extent());
        }
    }
}

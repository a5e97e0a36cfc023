// The arrow keys and the space bar over the canvas, sent to the real window.

#include "editor/canvas/ArrowKeys.h"
#include "MainFormTest.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeUnit.h"

#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

namespace {
class ArrowKeysTest : public TCanvasHoverTest {
protected:
    // AKey held for ARepeats presses (the first and its repeats), then released.
    void Hold(Qt::Key AKey, int ARepeats, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
        for (int I = 0; I < ARepeats; ++I)
            QTest::sendKeyEvent(QTest::Press, Surface, AKey, QString(), AMods);
        QTest::sendKeyEvent(QTest::Release, Surface, AKey, QString(), AMods);
    }
    float X() const { return Form->Session().EditFrame().Figures[0].FigVertices[0].Point.X; }
};
} // namespace

TEST(ArrowKeys, TheNudgeAccelerates) {
    // One device pixel for 16 repeats, then one more every 16, ten from the 145th on.
    const struct {
        int Count;
        float Scale;
        float Step;
    } Cases[] = {{1, 1, 1}, {15, 1, 1}, {16, 1, 2}, {144, 1, 10}, {145, 1, 10}, {1000, 1, 10}, {1, 2, 0.5f}};
    for (const auto& Case : Cases)
        EXPECT_FLOAT_EQ(TArrowKeys::Step(Case.Count, Case.Scale), Case.Step) << Case.Count;
}

TEST_F(ArrowKeysTest, HoldingRightMovesFurtherAndMakesOneUndoStep) {
    const float Start = X();
    Hold(Qt::Key_Right, 16);
    EXPECT_FLOAT_EQ(X(), Start + 16 - 1 + 2); // 15 repeats of 1, the 16th of 2
    // Released, the key starts slowly again, and the whole hold is one step.
    Hold(Qt::Key_Right, 1);
    EXPECT_FLOAT_EQ(X(), Start + 18);
    ASSERT_TRUE(Form->Session().Undo());
    EXPECT_FLOAT_EQ(X(), Start + 17);
    ASSERT_TRUE(Form->Session().Undo());
    EXPECT_FLOAT_EQ(X(), Start);

    // 150 repeats: up to ten pixels a repeat.
    Hold(Qt::Key_Left, 150);
    float Expected = Start;
    for (int K = 1; K <= 150; ++K)
        Expected -= float(std::min(K / 16 + 1, 10));
    EXPECT_FLOAT_EQ(X(), Expected);
}

TEST_F(ArrowKeysTest, KeysAwayFromTheCanvasDoNothing) {
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(Surface, &Leave);
    const float Start = X();
    Hold(Qt::Key_Right, 3);
    EXPECT_FLOAT_EQ(X(), Start);
}

TEST_F(ArrowKeysTest, CtrlLeftAndRightPickTheNeighbour) {
    Form->Session().Figures().AddFigure(1, {500, 150}, false, 1);
    TFigures& Frame = Form->Session().EditFrame();
    Frame.SelectFigure(0, true);
    Hold(Qt::Key_Left, 1, Qt::ControlModifier); // from the first round to the last
    EXPECT_EQ(Frame.EditSelected, TArrayOfWord{1});
    Hold(Qt::Key_Right, 1, Qt::ControlModifier);
    EXPECT_EQ(Frame.EditSelected, TArrayOfWord{0});

    // The wheel with Ctrl does the same, turned down as Ctrl+Left, and does not zoom.
    const float Scale = Form->EditImage->View().Scale();
    const auto Wheel = [this](int ADelta, Qt::KeyboardModifiers AMods) {
        const QPointF At(Surface->width() / 2, Surface->height() / 2);
        QWheelEvent Turn(At, Surface->mapToGlobal(At), {}, {0, ADelta}, Qt::NoButton, AMods,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Surface, &Turn);
    };
    Wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(Frame.EditSelected, TArrayOfWord{1});
    Wheel(120, Qt::ControlModifier);
    EXPECT_EQ(Frame.EditSelected, TArrayOfWord{0});
    EXPECT_FLOAT_EQ(Form->EditImage->View().Scale(), Scale);
    Wheel(120, Qt::NoModifier);
    EXPECT_GT(Form->EditImage->View().Scale(), Scale);
}

TEST_F(ArrowKeysTest, SpaceAddsAFrameOnReleaseUnlessItPanned) {
    Hold(Qt::Key_Space, 3);
    EXPECT_EQ(Document().NumFrames(), 1);

    // Held while dragging the canvas: it pans, and no frame is added.
    QTest::sendKeyEvent(QTest::Press, Surface, Qt::Key_Space, QString(), Qt::NoModifier);
    KeyState().KeyPressed(Qt::Key_Space);
    const TPointF Scroll = Form->EditImage->View().Offset();
    QTest::mousePress(Surface, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QTest::mouseMove(Surface, QPoint(150, 120));
    Form->EditImage->ViewTick();
    QTest::mouseRelease(Surface, Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));
    KeyState().KeyReleased(Qt::Key_Space);
    QTest::sendKeyEvent(QTest::Release, Surface, Qt::Key_Space, QString(), Qt::NoModifier);
    EXPECT_EQ(Document().NumFrames(), 1);
    EXPECT_NE(Form->EditImage->View().Offset(), Scroll);
}

TEST_F(ArrowKeysTest, LTakesTheHandleToWhereItIsInTheFrameBefore) {
    AddFrames(2);
    TFigure& Figure = Form->Session().EditFrame().Figures[0];
    Figure.Move({50, 30});
    const TPointF Before = Document().Frames[1]->Figures[0].FigVertices[0].Point;
    Hover(Figure.FigVertices[0].Point);
    QTest::keyClick(Surface, Qt::Key_L, Qt::ShiftModifier); // nothing follows the new frame
    EXPECT_NE(Figure.FigVertices[0].Point, Before);
    QTest::keyClick(Surface, Qt::Key_L);
    EXPECT_EQ(Figure.FigVertices[0].Point, Before);
    EXPECT_TRUE(Form->Session().UndoCaption().endsWith(Phrase(TPhraseType::BUndoMove)));
}

TEST_F(ArrowKeysTest, OverASegmentHandleTheKeysTurnAndAimIt) {
    TFigure& Figure = Form->Session().EditFrame().Figures[0];
    // The movable segment whose end lies furthest from the origin: a hand or a foot.
    const auto& Segments = Figure.Type().Segments;
    uint16_t Seg = 0;
    float Furthest = 0;
    for (uint16_t S = 0; S < Segments.size(); ++S) {
        const TPointF P = Figure.FigVertices[Segments[S].EndPoint].Point - Figure.FigVertices[0].Point;
        if (!Segments[S].Static && std::hypot(P.X, P.Y) > Furthest) {
            Furthest = std::hypot(P.X, P.Y);
            Seg = S;
        }
    }
    const TSegment& Type = Figure.Type().Segments[Seg];
    const auto End = [&] { return Figure.FigVertices[Type.EndPoint].Point; };
    const auto Start = [&] { return Figure.FigVertices[Type.Anchor].Point; };
    const auto Length = [&] { return std::hypot(End().X - Start().X, End().Y - Start().Y); };
    Hover(End());
    const TPointF Before = End();
    const TPointF Origin = Figure.FigVertices[0].Point;
    const float Long = Length();
    Hold(Qt::Key_Right, 3);
    EXPECT_NE(End(), Before);
    EXPECT_NEAR(Length(), Long, 0.05);
    EXPECT_EQ(Figure.FigVertices[0].Point, Origin) << "the figure stays where it stands";

    // Shift+Up points it straight up from its joint.
    Hold(Qt::Key_Up, 1, Qt::ShiftModifier);
    EXPECT_NEAR(End().X, Start().X, 0.05);
    EXPECT_LT(End().Y, Start().Y);
}

TEST_F(ArrowKeysTest, InEditModeShiftSwingsTheJointRoundItsSegment) {
    TFigure& Figure = Form->Session().EditFrame().Figures[0];
    const auto& Segments = Figure.Type().Segments;
    // A segment hanging from a joint other than the origin: its end moves alone.
    const auto Seg =
        std::find_if(Segments.begin(), Segments.end(), [](const TSegment& S) { return S.Anchor != 0; });
    ASSERT_NE(Seg, Segments.end());
    const auto End = [&] { return Figure.FigVertices[Seg->EndPoint].Point; };
    const TPointF Start = Figure.FigVertices[Seg->Anchor].Point;
    const float Length = std::hypot(End().X - Start.X, End().Y - Start.Y);
    Form->Canvas->Interaction->Tools = TTools(Form->Canvas->Interaction->Tools | ttEditMode);
    Hover(End());
    Hold(Qt::Key_Left, 1, Qt::ShiftModifier);
    EXPECT_TRUE(PointNear(End(), Start.X - Length, Start.Y, 0.05));
    EXPECT_EQ(Figure.FigVertices[Seg->Anchor].Point, Start);
}

TEST_F(ArrowKeysTest, OverACameraHandleTheKeysMoveTheCamera) {
    Settings().ShowCamera = true;
    TCamera& Camera = Form->Session().EditFrame().Camera;
    const float Half = CameraHandleSize / 2;
    const float FigureX = X();
    Hover({Half, Half}); // the move handle, at the top left
    Hold(Qt::Key_Right, 3);
    Hold(Qt::Key_Down, 2);
    EXPECT_TRUE(PointNear(Camera.Pos, 3, 2, 0.01));
    EXPECT_FLOAT_EQ(X(), FigureX) << "the figures stay";
    EXPECT_TRUE(Form->Session().UndoCaption().endsWith(Phrase(TPhraseType::MUndoCamMove)));
    ASSERT_TRUE(Form->Session().Undo());
    EXPECT_TRUE(PointNear(Form->Session().EditFrame().Camera.Pos, 3, 0, 0.01));

    // L over the turning handle takes the angle of the frame before.
    AddFrames(1);
    Document().Frames[0]->Camera.Angle = 0.5;
    Hover({float(Document().AnimWidth) - Half, float(Document().AnimHeight) - Half});
    QTest::keyClick(Surface, Qt::Key_L);
    EXPECT_DOUBLE_EQ(Form->Session().EditFrame().Camera.Angle, 0.5);
    EXPECT_TRUE(Form->Session().UndoCaption().endsWith(Phrase(TPhraseType::MUndoCamMove)));
}

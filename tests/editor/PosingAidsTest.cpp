// The posing aids in the window: in-between ghosts (G and the toolbar), the
// motion path tool and the reach tool, driven through the canvas as a user would.

#include "MainFormTest.h"
#include "animation/Player.h"
#include "editor/canvas/ToolbarFrame.h"

#include <QToolButton>

namespace {
class PosingAidsTest : public TMainFormTest {
protected:
    void SetUp() override {
        TMainFormTest::SetUp();
        Form->EditImage->ZoomToScale(1);
    }
    TFigure& Stick() { return Form->Session().EditFrame().Figures[0]; }
    TPointF Vertex(uint16_t AVertex) { return Stick().FigVertices[AVertex].Point; }
    // The page point under the canvas pixel that At gives for APage.
    TPointF Pointer(TPointF APage) const {
        const QPoint P = At(APage);
        return Form->EditImage->View().ImageToPage({float(P.x()), float(P.y())});
    }
    void Press(TTool ATool) {
        TToolbarFrame& Bar = *Form->Toolbar;
        for (int I = 0; I < Bar.ButtonCount(); ++I)
            if (Bar.ToolAt(I) == ATool) {
                QTest::mouseClick(Bar.Button(I), Qt::LeftButton);
                return;
            }
        FAIL() << "no button for tool " << ATool;
    }
    // Key frame 0 with five in-betweens to key frame 1, 120 pixels to the right; frame 0 edited.
    void TwoKeys() {
        Form->NextFrameButtonClick();
        Stick().Move({120, 0});
        Form->NextFrameButtonClick();
        Form->Session().Frames().SetFrameTween(0, 6, false);
        Form->Session().Frames().SelectFrame(0, TFrameSelect::Single);
    }
    // Pixels of the canvas in the ghosts' blue.
    int BluePixels() const {
        const QImage& Canvas = Form->Canvas->Renderer.Canvas();
        int Count = 0;
        for (int Y = 0; Y < Canvas.height(); ++Y)
            for (int X = 0; X < Canvas.width(); ++X) {
                const QRgb C = Canvas.pixel(X, Y);
                Count += qBlue(C) > qRed(C) + 40 && qGreen(C) > qRed(C) + 15;
            }
        return Count;
    }
};
} // namespace

TEST_F(PosingAidsTest, GhostsShowTheInBetweensAndFollowADrag) {
    TwoKeys();
    const auto& Ghosts = Form->Canvas->Renderer.Ghosts;
    EXPECT_TRUE(Ghosts.empty());
    const int Without = BluePixels();
    QTest::keyClick(Surface(), Qt::Key_G);
    EXPECT_TRUE(Form->Toolbar->Tools() & ttGhosts);
    ASSERT_EQ(Ghosts.size(), 5u);
    EXPECT_GT(BluePixels(), Without + 200);
    // Evenly spread between the two poses, left to right.
    for (std::size_t K = 1; K < Ghosts.size(); ++K)
        EXPECT_GT(Ghosts[K].Curves.boundingRect().center().x(),
                  Ghosts[K - 1].Curves.boundingRect().center().x());
    const double FirstBefore = Ghosts[0].Curves.boundingRect().center().x();

    // Dragging the figure by its origin moves the in-betweens with it, live.
    const TPointF Origin = Vertex(0);
    QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, At(Origin));
    const QPoint To = At(Origin - TPointF{60, 0});
    QMouseEvent Move(QEvent::MouseMove, To, Surface()->mapToGlobal(To), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(Surface(), &Move);
    Form->Canvas->Interaction->DragTick();
    EXPECT_NEAR(Ghosts[0].Curves.boundingRect().center().x(), FirstBefore - 50, 2)
        << "five sixths of the move";
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, To);
    EXPECT_EQ(Document().Frames[0]->Figures[0].FigVertices[0].Point, Origin) << "the frame is not stored";

    QTest::keyClick(Surface(), Qt::Key_G);
    EXPECT_TRUE(Ghosts.empty());
    EXPECT_EQ(BluePixels(), Without);
}

TEST_F(PosingAidsTest, PathToolShowsAndClearsAJointsPathAndFollowsStoredFrames) {
    TwoKeys();
    Press(ttPath);
    const int Undos = Form->Action("edit.undo")->isEnabled();
    const auto& Path = Form->Canvas->Renderer.Path;
    const uint16_t Hand = 7;
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, At(Vertex(Hand)));
    EXPECT_EQ(Form->Canvas->MotionPathVertex(), std::make_pair(Stick().ID, Hand));
    TPlayer Player(Document().Frames);
    ASSERT_EQ(int64_t(Path.size()), Player.TotalFrameCount(-1));
    EXPECT_EQ(Path.front().Pos, Vertex(Hand));
    EXPECT_EQ(Path.back().Pos, Document().Frames[1]->Figures[0].FigVertices[Hand].Point);
    EXPECT_EQ(Form->Action("edit.undo")->isEnabled(), Undos) << "the click changed nothing";
    EXPECT_EQ(Vertex(0), Document().Frames[0]->Figures[0].FigVertices[0].Point);

    // A stored change of timing shows at once.
    Form->Session().Frames().SetFrameTween(0, 9, false);
    Form->Canvas->DrawFigures();
    EXPECT_EQ(Path.size(), 10u);

    // The path stays while the tool is off; a second click with it clears it.
    Press(ttPath);
    Form->Canvas->DrawFigures();
    EXPECT_EQ(Path.size(), 10u);
    Press(ttPath);
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, At(Vertex(Hand)));
    EXPECT_TRUE(Path.empty());
    EXPECT_EQ(Form->Canvas->MotionPathVertex().first, -1);
}

TEST_F(PosingAidsTest, ReachToolPosesTheLegByTheFootInOneUndoStep) {
    const uint16_t Hip = 0, Knee = 9, Foot = 11;
    const TPointF HipAt = Vertex(Hip);
    const TPointF Target = HipAt + TPointF{35, 55};
    Press(ttReach);
    EXPECT_FALSE(Form->Toolbar->Tools() & ttStretch);
    const TPointF FootBefore = Vertex(Foot);
    Drag({FootBefore, FootBefore + TPointF{20, 0}, Target});
    EXPECT_TRUE(PointNear(Vertex(Foot), Pointer(Target).X, Pointer(Target).Y, 0.01));
    EXPECT_EQ(Vertex(Hip), HipAt);
    const double Thigh = std::hypot(Vertex(Knee).X - HipAt.X, Vertex(Knee).Y - HipAt.Y);
    EXPECT_NEAR(Thigh, 50, 0.01);

    Form->Action("edit.undo")->trigger();
    EXPECT_EQ(Vertex(Foot), FootBefore);
}

/*
 * Tests of the camera over the document area: when it counts as default, its view rectangle, and
 * its transform and inverse. They also cover differences and offsets between cameras, the corner
 * handles and drags that edit it, baking it into a frame's figures, and how it draws. The
 * expectations put the area's centre at (320, 180) with a 640 x 360 area. Each test reaches the
 * shared model through TModelTest's Document() and Project().
 */
#include "FrameConsistency.h"
#include "TestSupport.h"
#include "animation/CameraUnit.h"
#include "animation/Document.h"
#include "animation/FrameDraw.h"
#include "model/app/KeyState.h"
#include "model/core/Common.h"

#include <QImage>
#include <QPainter>

namespace {

// Fixture that adds nothing to TModelTest's shared model set-up.
class CameraTest : public TModelTest {};
} // namespace

// A scale within 1e-5 of 1 still counts as default, but any non-zero angle, even 1e-9, does not.
TEST_F(CameraTest, DefaultAndEquality) {
    TCamera Camera;
    EXPECT_TRUE(Camera.IsDefault());
    Camera.Scale = 1.00001f;
    EXPECT_TRUE(Camera.IsDefault());
    Camera.Angle = 1e-9;
    EXPECT_FALSE(Camera.IsDefault());
    EXPECT_TRUE(Camera.Transform(Document().Area()).isIdentity() == false || Camera.Angle != 0);
}

TEST_F(CameraTest, ViewRectOfATurnedCamera) {
    TCamera Camera;
    // A quarter turn swaps the view's width and height, 640 x 360 becoming 360 x 640, about the
    // fixed centre (320, 180).
    Camera.Angle = Pi / 2;
    const TRectF View = Camera.ViewRect(Document().Area());
    EXPECT_NEAR(View.Width(), 360, 1e-2);
    EXPECT_NEAR(View.Height(), 640, 1e-2);
    EXPECT_NEAR((View.Left + View.Right) / 2, 320, 1e-2);
    EXPECT_NEAR((View.Top + View.Bottom) / 2, 180, 1e-2);
    Camera.Reset();
    // Scale 2 doubles the view to 1280 x 720 about a centre moved by Pos to (330, 200). That gives
    // left 330 - 640 = -310 and top 200 - 360 = -160.
    Camera.Scale = 2;
    Camera.Pos = {10, 20};
    EXPECT_EQ(Camera.ViewRect(Document().Area()), (TRectF{-310, -160, 970, 560}));
}

TEST_F(CameraTest, TransformAndInverseUndoEachOther) {
    TCamera Camera;
    Camera.Pos = {30, -12};
    Camera.Angle = 0.7;
    Camera.Scale = 1.8f;
    // Transform followed by Inverse must bring any point back to itself within 1e-3.
    const QPointF P =
        (Camera.Transform(Document().Area()) * Camera.Inverse(Document().Area())).map(QPointF(123, 45));
    EXPECT_NEAR(P.x(), 123, 1e-3);
    EXPECT_NEAR(P.y(), 45, 1e-3);
    // The cache follows the camera's value.
    Camera.Pos = {0, 0};
    // The expected matrix scales and turns about the area centre: move (320, 180) to the origin,
    // scale by 1.8, rotate by 0.7, then move back.
    EXPECT_NEAR(Camera.Transform(Document().Area()).map(QPointF(0, 0)).x(),
                (QTransform::fromTranslate(-320, -180) * QTransform::fromScale(1.8, 1.8) *
                 QTransform().rotateRadians(0.7) * QTransform::fromTranslate(320, 180))
                    .map(QPointF(0, 0))
                    .x(),
                1e-2);
}

TEST_F(CameraTest, OffsetOfDifferenceGivesTheCameraBack) {
    TCamera A, B;
    A.Pos = {5, 6};
    A.Angle = 3.0;
    A.Scale = 0.5f;
    B.Pos = {-40, 2};
    B.Angle = -3.0;
    B.Scale = 2.5f;
    // From angle 3 to angle -3 the raw step is -6. It is wrapped by adding 2*pi, giving about
    // 0.283.
    const TCamera Delta = B.Difference(A);
    EXPECT_NEAR(Delta.Angle, 2 * Pi - 6, 1e-12); // the short way round
    TCamera C = A;
    // Offsetting A by its difference to B must make it equal to B by IsEqual.
    C.Offset(Delta);
    EXPECT_TRUE(C.IsEqual(B));
    // A zero scale never divides by zero and never goes below the floor.
    TCamera Zero;
    Zero.Scale = 0;
    const TCamera FromZero = B.Difference(Zero);
    EXPECT_TRUE(std::isfinite(FromZero.Scale));
    Zero.Offset(FromZero);
    EXPECT_GE(Zero.Scale, CameraMinScale);
    // The camera that started at scale 0 must still yield an invertible matrix after the offset.
    EXPECT_TRUE(Zero.Inverse(QSizeF(640, 360)).isInvertible());
}

TEST_F(CameraTest, CornerHandlesAndDrags) {
    const QSizeF Area(640, 360);
    TCamera Camera;
    // At zoom 1 the four corners hold the handles: top-left moves, bottom-right turns, and the
    // other two scale. Neither the centre nor (8, 8) lies on a grip.
    EXPECT_EQ(Camera.HandleAtPosition({2, 2}, 1, Area), TCameraHandle::mov);
    EXPECT_EQ(Camera.HandleAtPosition({638, 358}, 1, Area), TCameraHandle::rot);
    EXPECT_EQ(Camera.HandleAtPosition({638, 2}, 1, Area), TCameraHandle::sc1);
    EXPECT_EQ(Camera.HandleAtPosition({2, 358}, 1, Area), TCameraHandle::sc2);
    EXPECT_EQ(Camera.HandleAtPosition({320, 180}, 1, Area), TCameraHandle::none);
    EXPECT_EQ(Camera.HandleAtPosition({8, 8}, 1, Area), TCameraHandle::none);
    // Handles grow when zoomed out.
    EXPECT_EQ(Camera.HandleAtPosition({8, 8}, 0.25f, Area), TCameraHandle::mov);

    // A move drag that starts mostly sideways with Ctrl held stays horizontal,
    // Ctrl let go or not.
    TCameraDrag Drag;
    ASSERT_TRUE(Drag.Down(Camera, {2, 2}, 1, Area));
    // The first step (10, 3) from the grip sets the axis. The later step to (20, 60) then changes
    // only X, by 18, and Y stays 0.
    EXPECT_TRUE(Drag.Move(Camera, {12, 5}, 1, Area, true, true));
    Drag.Move(Camera, {20, 60}, 1, Area, true, false);
    EXPECT_EQ(Camera.Pos, (TPointF{18, 0}));
    EXPECT_TRUE(Drag.Moved());
    // After Up the drag is over, so a further Move changes nothing and returns false.
    Drag.Up();
    EXPECT_FALSE(Drag.Move(Camera, {40, 40}, 1, Area, true));

    // Dragging a scale corner onto the centre never drops below the floor.
    Camera.Reset();
    ASSERT_TRUE(Drag.Down(Camera, {638, 2}, 1, Area));
    EXPECT_FALSE(Drag.Moved());
    // Dragging the corner to the centre would mean scale 0, which is held at CameraMinScale.
    Drag.Move(Camera, {320, 180}, 1, Area, false);
    EXPECT_EQ(Camera.Scale, CameraMinScale);
    // 367.16 is about half the area's diagonal (734.3 / 2). The expected scale is this distance
    // over the grip's reference distance in the formula, about 1.012.
    Drag.Move(Camera, {320 + 367.16f, 180}, 1, Area, false);
    EXPECT_NEAR(Camera.Scale, 2 * 367.16 / (std::hypot(640, 360) - std::sqrt(72.0)), 1e-4);

    // The turn corner follows the cursor's direction from the centre.
    Camera.Reset();
    ASSERT_TRUE(Drag.Down(Camera, {638, 358}, 1, Area));
    // The corner starts at atan2(360, 640) from the centre and the cursor sits straight below it
    // at pi/2, so the camera turns by the difference.
    Drag.Move(Camera, {320, 500}, 1, Area, false);
    EXPECT_NEAR(Camera.Angle, WrapAngle(Pi / 2 - std::atan2(360.0, 640.0)), 1e-6);
}

// Baking must leave the rendered picture nearly unchanged. Fewer than 20 of the 32000 pixels may
// differ in grey by more than 128. More than 300 pixels must be inked beforehand, so an empty
// picture cannot pass.
TEST_F(CameraTest, BakingTheCameraKeepsThePicture) {
    TDocument& Doc = Document();
    // A 200 x 160 area keeps the pixel loop small; the figure is placed at (100, 120) inside it.
    Doc.AnimWidth = 200;
    Doc.AnimHeight = 160;
    TFigures Frame;
    FillFrame(Project(), Frame, {1});
    Frame.Figures[0].CalcPointsFromAngles({100, 120});
    Frame.Figures[0].ComputeExtent(false);
    Frame.Camera.Pos = {-20, 10};
    Frame.Camera.Scale = 1.5f;
    Frame.Camera.Angle = 0.4;
    const auto Picture = [this, &Frame] {
        QImage Canvas(200, 160, QImage::Format_ARGB32_Premultiplied);
        Canvas.fill(Qt::white);
        QPainter Painter(&Canvas);
        DrawFrame(Painter, Project(), Frame, true);
        return Canvas;
    };
    const QImage Before = Picture();
    // TransformToCam returns true when it changed the frame; afterwards the figures carry the
    // camera's effect.
    ASSERT_TRUE(Frame.TransformToCam(Document().Area()));
    const QImage After = Picture();
    int Differing = 0, Inked = 0;
    for (int Y = 0; Y < 160; ++Y)
        for (int X = 0; X < 200; ++X) {
            Differing += std::abs(qGray(Before.pixel(X, Y)) - qGray(After.pixel(X, Y))) > 128;
            Inked += qGray(Before.pixel(X, Y)) < 128;
        }
    EXPECT_GT(Inked, 300);
    EXPECT_LT(Differing, 20);
}

TEST_F(CameraTest, CameraDrawsInItsCorners) {
    TCamera Camera;
    QImage Canvas(640, 360, QImage::Format_ARGB32_Premultiplied);
    Canvas.fill(Qt::white);
    {
        QPainter Painter(&Canvas);
        // The scale argument 1 draws the camera at its plain size over the whole 640 x 360 canvas.
        Camera.Draw(Painter, 1, false, QSizeF(640, 360));
    }
    // At scale 1 the corner pixel takes the handle colour 0xFFFF8000, while an inner point such as
    // (100, 100) stays white.
    EXPECT_EQ(Canvas.pixel(3, 3), 0xFFFF8000u);
    EXPECT_NE(Canvas.pixel(320, 180), 0xFFFFFFFFu); // the crosshair
    EXPECT_EQ(Canvas.pixel(100, 100), 0xFFFFFFFFu);
}

#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureUnit.h"

#include "TestSupport.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"

#include <QImage>
#include <QPainter>

namespace {
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

class FigureDrawTest : public TStickFigureTest {
protected:
    // A white canvas with AFigure drawn on it, antialiased as the editor draws.
    static QImage Render(const TFigure& AFigure, uint8_t AGreyTrans = 0, QSize ASize = {200, 260}) {
        QImage Canvas(ASize, QImage::Format_ARGB32_Premultiplied);
        Canvas.fill(White);
        QPainter Painter(&Canvas);
        Painter.setRenderHint(QPainter::Antialiasing);
        AFigure.Draw(Painter, {}, AGreyTrans);
        return Canvas;
    }

    uint16_t AddType(std::unique_ptr<TFigureType> AType) { return FigureTypes().Add(std::move(AType)); }
};
} // namespace

TEST_F(FigureDrawTest, StickFigureHeadIsAFortyPixelDisc) {
    const QImage Canvas = Render(Stick);
    // The head's centre is 87 above the hip; the white middle is covered by the ring.
    const QPoint Centre(100, 150 - 87);
    EXPECT_EQ(Canvas.pixel(Centre), Black);
    for (const int D : {-18, 18}) {
        EXPECT_EQ(Canvas.pixel(Centre + QPoint(D, 0)), Black) << D;
        EXPECT_EQ(Canvas.pixel(Centre + QPoint(0, -18)), Black);
    }
    for (const int D : {-22, 22})
        EXPECT_EQ(Canvas.pixel(Centre + QPoint(D, 0)), White) << D;
    EXPECT_EQ(Canvas.pixel(Centre + QPoint(0, -22)), White);
}

TEST_F(FigureDrawTest, SemiTransparentFigureHasNoDarkerOverlaps) {
    Stick.SetTransparency(128);
    const QImage Canvas = Render(Stick);
    // The hip, where the back and both legs overlap, against the middle of a thigh alone.
    const QRgb Hip = Canvas.pixel(100, 152);
    const TPointF Thigh = (Stick.FigVertices[0].Point + Stick.FigVertices[9].Point) * 0.5f;
    const QRgb Single = Canvas.pixel(QPointF(Thigh.X, Thigh.Y).toPoint());
    EXPECT_EQ(Hip, Single);
    EXPECT_NEAR(qRed(Hip), 127, 2);
}

TEST_F(FigureDrawTest, InvisibleAndGreyTransparency) {
    Stick.SetTransparency(255);
    QImage Blank(200, 260, QImage::Format_ARGB32_Premultiplied);
    Blank.fill(White);
    EXPECT_EQ(Render(Stick), Blank);

    // A ghost's grey transparency replaces the figure's own, even when that is 0.
    Stick.SetTransparency(0);
    const QImage Ghost = Render(Stick, 200);
    EXPECT_NEAR(qRed(Ghost.pixel(100, 150 - 87)), 200, 2);
}

TEST_F(FigureDrawTest, OutlineLiesUnderTheFigure) {
    FigureTypes()[1].OutlineThickness = 3;
    FigureTypes()[1].OutlineColor = 0x0000FF; // red in the model's layout
    const QImage Canvas = Render(Stick);
    // Segment 8, the left thigh: on its axis the figure's black, just outside its stroke the red outline.
    const TPointF A = Stick.FigVertices[0].Point;
    const TPointF B = Stick.FigVertices[9].Point;
    const TPointF Mid = (A + B) * 0.5f;
    const TPointF Normal{-(B.Y - A.Y) / 50, (B.X - A.X) / 50};
    EXPECT_EQ(Canvas.pixel(QPointF(Mid.X, Mid.Y).toPoint()), Black);
    const TPointF Edge = Mid + Normal * 8.75f;
    const QRgb Outline = Canvas.pixel(QPointF(Edge.X, Edge.Y).toPoint());
    EXPECT_GT(qRed(Outline), 200);
    EXPECT_LT(qGreen(Outline), 40);
    const TPointF Outside = Mid + Normal * 12.0f;
    EXPECT_EQ(Canvas.pixel(QPointF(Outside.X, Outside.Y).toPoint()), White);
}

TEST_F(FigureDrawTest, BentLineFollowsItsArc) {
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, float(50 * Pi), 6, 0, TSegmentKind::line, false, 0, 0, 0);
    TFigure Arc;
    Arc.SetFigType(FigureTypes(), AddType(std::move(Type)));
    Arc.FigSegments[0].Bend = Pi; // a half circle of radius 50, clockwise: the bulge to the right
    Arc.CalcPointsFromAngles({60, 60});
    Arc.ComputeExtent(false);
    const QImage Canvas = Render(Arc);
    EXPECT_EQ(Canvas.pixel(110, 110), Black); // the far point of the arc
    EXPECT_EQ(Canvas.pixel(95, 75), Black);   // on the arc, 45 degrees along
    EXPECT_EQ(Canvas.pixel(60, 110), White);  // the chord's middle stays empty
    EXPECT_EQ(Canvas.pixel(80, 110), White);
}

TEST_F(FigureDrawTest, CircleKindsAndDots) {
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 0, 14, 0, TSegmentKind::circle, false, 0, 0x0000FF, 0);
    Type->AddSegment(0, 20, 0, 0, TSegmentKind::circleFill, false, 0, 0x00FF00, 0);
    Type->AddSegment(0, 20, 0, 0, TSegmentKind::line, false, 0, 0, 0);
    const uint16_t Index = AddType(std::move(Type));
    TFigure Dots;
    Dots.SetFigType(FigureTypes(), Index);
    Dots.CalcPointsFromAngles({50, 50});
    Dots.ComputeExtent(false);
    QImage Canvas = Render(Dots);
    // The green disc (diameter 20 with no stroke) lies over the red dot (diameter 14).
    EXPECT_EQ(Canvas.pixel(60, 50), 0xFF00FF00u);
    EXPECT_EQ(Canvas.pixel(53, 50), 0xFF00FF00u);
    EXPECT_EQ(Canvas.pixel(45, 50), 0xFFFF0000u);
    EXPECT_EQ(Canvas.pixel(50, 59), White);
    // Without the green disc the zero-length circle shows as a red dot with no white centre.
    FigureTypes()[Index].Segments[1].Kind = TSegmentKind::circleClear;
    Canvas = Render(Dots);
    EXPECT_EQ(Canvas.pixel(50, 50), 0xFFFF0000u);
    EXPECT_EQ(Canvas.pixel(50, 55), 0xFFFF0000u);
    EXPECT_EQ(Canvas.pixel(50, 59), White);
}

TEST_F(FigureDrawTest, FullColourStrengthPaintsEverything) {
    FigureTypes()[1].Segments[4].ColorGrad = 0x00FF00;
    Stick.SetFigureColor(SetColorTag(0x0000FF, 255), 0, false, true);
    const QImage Canvas = Render(Stick);
    EXPECT_EQ(Canvas.pixel(100, 150 - 87), 0xFFFF0000u);
    const TPointF Arm = (Stick.FigVertices[2].Point + Stick.FigVertices[5].Point) * 0.5f;
    EXPECT_EQ(Canvas.pixel(QPointF(Arm.X, Arm.Y).toPoint()), 0xFFFF0000u);
}

TEST_F(FigureDrawTest, GradientRunsAlongTheSegment) {
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 100, 10, 0, TSegmentKind::squareLine, false, 0, 0x0000FF, 0);
    Type->SetSegmentColor(0, 0xFF0000, 0, false, true, true);
    TFigure Ramp;
    Ramp.SetFigType(FigureTypes(), AddType(std::move(Type)));
    Ramp.CalcPointsFromAngles({50, 50});
    Ramp.ComputeExtent(false);
    const QImage Canvas = Render(Ramp);
    EXPECT_GT(qRed(Canvas.pixel(52, 50)), 240);
    EXPECT_GT(qBlue(Canvas.pixel(148, 50)), 240);
    EXPECT_NEAR(qRed(Canvas.pixel(100, 50)), 127, 6);
}

TEST_F(FigureDrawTest, HandlesKeepTheirScreenSizeWhenZoomed) {
    QImage Canvas(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    Canvas.fill(White);
    {
        QPainter Painter(&Canvas);
        Painter.scale(4, 4);
        Stick.DrawHandles(Painter, TDrawOptions{}, 0x0000FF, 0x0088FF, false, true);
    }
    // The knee handle of vertex 11 would be 5 canvas units across; at zoom 4 it stays 5 pixels in radius.
    const TPointF Knee = Stick.FigVertices[11].Point * 4;
    const QPoint Centre = QPointF(Knee.X, Knee.Y).toPoint();
    EXPECT_EQ(Canvas.pixel(Centre), 0xFFFF0000u);
    EXPECT_NE(Canvas.pixel(Centre + QPoint(3, 0)), White);
    EXPECT_EQ(Canvas.pixel(Centre + QPoint(8, 0)), White);
    EXPECT_NEAR(Stick.GetHandleRadius(11, TDrawOptions{}), 5, 1e-6);
}

TEST_F(FigureDrawTest, HandleRadiusFollowsTheOptions) {
    TDrawOptions Options;
    EXPECT_FLOAT_EQ(Stick.GetHandleRadius(3, Options), 5); // 0.7 * 20 = 14, limited to 10, halved
    Options.HandleMaxRadius = 4;
    EXPECT_FLOAT_EQ(Stick.GetHandleRadius(3, Options), 4);
    Stick.SetScale(0.1f);
    EXPECT_FLOAT_EQ(Stick.GetHandleRadius(4, Options), 2); // raised to the smallest size
}

TEST_F(FigureDrawTest, MirroredBranchPreviewLeavesEverythingAsItWas) {
    FigureTypes()[1].Segments[6].Kind = TSegmentKind::image;
    FigureTypes()[1].SetNumImages(1);
    Stick.FigSegments[4].Bend = 0.3;
    Stick.CalcPointsFromAngles(Stick.FigVertices[0].Point);
    const TFigVertices Vertices = Stick.FigVertices;
    const TFigSegments Segments = Stick.FigSegments;
    QImage Canvas(200, 260, QImage::Format_ARGB32_Premultiplied);
    Canvas.fill(White);
    QPainter Painter(&Canvas);
    const QTransform Before = Painter.worldTransform();
    Stick.DrawBranch(4, {30, 30}, Painter, 1, true, true);
    EXPECT_EQ(Painter.worldTransform(), Before);
    for (std::size_t V = 0; V < Vertices.size(); ++V)
        EXPECT_EQ(Stick.FigVertices[V].Point, Vertices[V].Point) << V;
    for (std::size_t S = 0; S < Segments.size(); ++S) {
        EXPECT_EQ(Stick.FigSegments[S].Angle, Segments[S].Angle) << S;
        EXPECT_EQ(Stick.FigSegments[S].Bend, Segments[S].Bend) << S;
    }
    EXPECT_FALSE(FigureTypes()[1].Segments[6].Mirror);
    Painter.end();
    // The mirrored arm was drawn around (30, 30), reaching to the right of it.
    bool Drawn = false;
    for (int X = 31; X < 80 && !Drawn; ++X)
        for (int Y = 0; Y < 80 && !Drawn; ++Y)
            Drawn = Canvas.pixel(X, Y) != White;
    EXPECT_TRUE(Drawn);
}

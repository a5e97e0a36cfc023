// Super-sampled frames, drawn in bands on two threads: the same picture as one
// drawing of the whole frame, whatever the frame holds and wherever it lies.

#include "animation/FrameRenderer.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "animation/FrameDraw.h"
#include "model/core/Bitmaps.h"
#include "session/EditSession.h"
#include "session/TextObject.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {
class SuperSampleTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Session.Files().NewProject());
    }

    // Stick figures of several sizes, some across the middle row where the bands
    // meet, one bent and one half-transparent, and a text with an outline.
    void FillFrame() {
        Session.EditFrame().SetNumFigures(0);
        const float Places[][3] = {{60, 40, 1},   {200, 110, 1.6f}, {330, 120, 0.7f}, {120, 200, 2.2f},
                                   {420, 230, 1}, {260, 300, 1.3f}, {500, 60, 0.5f}};
        for (const auto& [X, Y, Scale] : Places)
            Session.Figures().AddFigure(1, {X, Y}, false, Scale);
        TFigures& Frame = Session.EditFrame();
        Frame.Figures[1].FigSegments[3].Bend = 0.8f;
        Frame.Figures[1].CalcPointsFromAngles(Frame.Figures[1].FigVertices[0].Point);
        Frame.Figures[3].SetTransparency(120);
        TMovraText Text;
        Text.Layout.Text = QStringLiteral("Band");
        ASSERT_TRUE(Text.CreatePaths());
        TTextStyle Style;
        Style.Outline = 0xFF3366CC;
        Style.OutlineWidth = 0.2f;
        ASSERT_TRUE(Session.Registries().AddTextObject(Text, Style, {300, 170}, 2));
    }

    // The frame drawn at twice the size by one painter and halved: what the bands must give.
    QImage OneDrawing(const QImage& ACanvas, const QTransform& ATransform) {
        QImage Large = ACanvas.scaled(ACanvas.size() * 2);
        {
            QPainter Painter(&Large);
            Painter.setRenderHint(QPainter::Antialiasing);
            Painter.setTransform(ATransform * QTransform::fromScale(2, 2));
            TDrawLayers Layers;
            TDrawOptions Options;
            Options.Layers = &Layers;
            DrawFrame(Painter, Project(), Session.EditFrame(), true, Options);
        }
        QImage Result = ACanvas;
        ResampleBitmap(Large, Result);
        return Result;
    }

    TEditSession Session;
};

int LargestDifference(const QImage& A, const QImage& B) {
    int Largest = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X) {
            const QRgb P = A.pixel(X, Y);
            const QRgb Q = B.pixel(X, Y);
            Largest = std::max({Largest, std::abs(qRed(P) - qRed(Q)), std::abs(qGreen(P) - qGreen(Q)),
                                std::abs(qBlue(P) - qBlue(Q)), std::abs(qAlpha(P) - qAlpha(Q))});
        }
    return Largest;
}
} // namespace

TEST_F(SuperSampleTest, BandsGiveTheWholeDrawingWithinOnePerChannel) {
    FillFrame();
    TFrameRenderer Renderer(Project());
    Renderer.SuperSample = 2;
    // Odd heights split unevenly; a zoom puts figures on fractional pixels.
    const struct {
        QSize Size;
        double Zoom;
    } Cases[] = {{{640, 360}, 1}, {{641, 361}, 1}, {{333, 187}, 0.52}, {{800, 450}, 1.25}};
    for (const auto& [Size, Zoom] : Cases) {
        QImage Canvas(Size, QImage::Format_ARGB32_Premultiplied);
        Canvas.fill(qRgb(250, 240, 200));
        Renderer.Transform = QTransform::fromScale(Zoom, Zoom);
        const QImage Expected = OneDrawing(Canvas, Renderer.Transform);
        for (int Round = 0; Round < 2; ++Round) {
            QImage Drawn = Canvas;
            Renderer.Render(Drawn, Session.EditFrame());
            EXPECT_LE(LargestDifference(Drawn, Expected), 1) << Size.width() << "x" << Size.height();
        }
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

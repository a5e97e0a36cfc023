// Rendering a 1280x720 frame of 200 stick figures, antialiased: through the model,
// against the same lines and circles drawn straight with QPainter, and with every
// figure at 50% transparency.

#include "FigureTypeRegistry.h"
#include "FigureUnit.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int FrameWidth = 1280;
constexpr int FrameHeight = 720;
constexpr int FigureCount = 200;

std::vector<TFigure> Crowd(uint8_t ATransparency) {
    std::vector<TFigure> Figures(FigureCount);
    for (int I = 0; I < FigureCount; ++I) {
        TFigure& Figure = Figures[I];
        Figure.SetFigType(1);
        // Twenty columns, ten rows, each figure posed a little differently.
        Figure.FigSegments[4].Angle += 0.1 * (I % 7);
        Figure.FigSegments[9].Angle -= 0.05 * (I % 5);
        Figure.CalcPointsFromAngles({float(32 + (I % 20) * 64), float(110 + (I / 20) * 60)});
        Figure.ComputeExtent(false);
        Figure.SetTransparency(ATransparency);
    }
    return Figures;
}

QImage Frame() { return QImage(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied); }

void RenderCrowd(benchmark::State& AState, uint8_t ATransparency) {
    const std::vector<TFigure> Figures = Crowd(ATransparency);
    QImage Canvas = Frame();
    for (auto _ : AState) {
        Canvas.fill(Qt::white);
        QPainter Painter(&Canvas);
        Painter.setRenderHint(QPainter::Antialiasing);
        for (const TFigure& Figure : Figures)
            Figure.Draw(Painter);
        Painter.end();
        benchmark::DoNotOptimize(Canvas.constBits());
    }
}

void BM_RenderFigures(benchmark::State& AState) { RenderCrowd(AState, 0); }
void BM_RenderFiguresHalfTransparent(benchmark::State& AState) { RenderCrowd(AState, 128); }

// The baseline: each figure's lines and head drawn straight, from the same points.
void BM_RenderBaseline(benchmark::State& AState) {
    const std::vector<TFigure> Figures = Crowd(0);
    const TFigureType& Type = FigureTypes()[1];
    QImage Canvas = Frame();
    for (auto _ : AState) {
        Canvas.fill(Qt::white);
        QPainter Painter(&Canvas);
        Painter.setRenderHint(QPainter::Antialiasing);
        for (const TFigure& Figure : Figures)
            for (const TSegment& Seg : Type.Segments) {
                const TPointF A = Figure.FigVertices[Seg.Anchor].Point;
                const TPointF E = Figure.FigVertices[Seg.EndPoint].Point;
                const QPen Pen(Qt::black, Seg.Thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                Painter.setPen(Pen);
                if (Seg.Kind == TSegmentKind::circle) {
                    Painter.setBrush(Qt::white);
                    Painter.drawEllipse(QPointF((A.X + E.X) / 2, (A.Y + E.Y) / 2), Seg.Len / 2, Seg.Len / 2);
                    Painter.setBrush(Qt::NoBrush);
                } else {
                    Painter.drawLine(QPointF(A.X, A.Y), QPointF(E.X, E.Y));
                }
            }
        Painter.end();
        benchmark::DoNotOptimize(Canvas.constBits());
    }
}
} // namespace

BENCHMARK(BM_RenderBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFiguresHalfTransparent)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Text and images need a Gui application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

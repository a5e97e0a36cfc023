// Rendering a 1280x720 frame of 200 stick figures, antialiased: through the model,
// against the same lines and circles drawn straight with QPainter, and with every
// figure at 50% transparency.

#include "BenchProject.h"
#include "StickFrames.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int FrameWidth = 1280;
constexpr int FrameHeight = 720;
constexpr int FigureCount = 200;

// Twenty columns, ten rows, each figure posed a little differently.
std::unique_ptr<TFigures> Crowd(uint8_t ATransparency) {
    auto Frame = std::make_unique<TFigures>();
    FillStickFrame(
        BenchProject().FigureTypes, *Frame, FigureCount,
        [](int I) {
            return TPointF{float(32 + (I % 20) * 64), float(110 + (I / 20) * 60)};
        },
        [ATransparency](TFigure& AFigure, int I) {
            AFigure.FigSegments[4].Angle += 0.1 * (I % 7);
            AFigure.FigSegments[9].Angle -= 0.05 * (I % 5);
            AFigure.SetTransparency(ATransparency);
        });
    return Frame;
}

QImage Frame() {
    return QImage(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
}

// Times ADraw drawing the crowd into a white, antialiased frame.
template <typename F> void TimeFrames(benchmark::State& AState, std::unique_ptr<TFigures> AFrame, F&& ADraw) {
    QImage Canvas = Frame();
    for (auto _ : AState) {
        Canvas.fill(Qt::white);
        QPainter Painter(&Canvas);
        Painter.setRenderHint(QPainter::Antialiasing);
        for (const TFigure& Figure : AFrame->Figures)
            ADraw(Painter, Figure);
        Painter.end();
        benchmark::DoNotOptimize(Canvas.constBits());
    }
}

void BM_RenderFigures(benchmark::State& AState) {
    TimeFrames(AState, Crowd(0), [](QPainter& P, const TFigure& F) { F.Draw(P); });
}

void BM_RenderFiguresHalfTransparent(benchmark::State& AState) {
    TimeFrames(AState, Crowd(128), [](QPainter& P, const TFigure& F) { F.Draw(P); });
}

// The baseline: each figure's lines and head drawn straight, from the same points.
void BM_RenderBaseline(benchmark::State& AState) {
    const TFigureType& Type = BenchProject().FigureTypes[1];
    TimeFrames(AState, Crowd(0), [&Type](QPainter& P, const TFigure& F) {
        for (const TSegment& Seg : Type.Segments) {
            const TPointF A = F.FigVertices[Seg.Anchor].Point;
            const TPointF E = F.FigVertices[Seg.EndPoint].Point;
            P.setPen(QPen(Qt::black, Seg.Thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (Seg.Kind == TSegmentKind::circle) {
                P.setBrush(Qt::white);
                P.drawEllipse(QPointF((A.X + E.X) / 2, (A.Y + E.Y) / 2), Seg.Len / 2, Seg.Len / 2);
                P.setBrush(Qt::NoBrush);
            } else {
                P.drawLine(QPointF(A.X, A.Y), QPointF(E.X, E.Y));
            }
        }
    });
}
} // namespace

BENCHMARK(BM_RenderBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFiguresHalfTransparent)->Unit(benchmark::kMillisecond);

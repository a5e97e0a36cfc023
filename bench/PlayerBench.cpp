// One played frame of 200 stick figures at 1280x720 (an in-between computed
// along the smooth curve, then drawn through the player), against drawing a
// stored frame of the same figures; and the same played frame super-sampled x2,
// alone and by turns with the plain one, for their ratio on a noisy machine.

#include "BenchProject.h"
#include "StickFrames.h"
#include "animation/FrameDraw.h"
#include "animation/FrameRenderer.h"
#include "animation/Player.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {
constexpr int FrameWidth = 1280;
constexpr int FrameHeight = 720;
constexpr int FigureCount = 200;

// Three key frames, each a crowd in another pose, with long tweens between them.
void BuildDocument() {
    TDocument& Doc = BenchProject().Doc;
    BenchProject().Reset();
    Doc.AnimWidth = FrameWidth;
    Doc.AnimHeight = FrameHeight;
    Doc.SetNumFrames(3);
    for (int F = 0; F < 3; ++F) {
        TFigures& Frame = *Doc.Frames[F];
        FillStickFrame(
            BenchProject().FigureTypes, Frame, FigureCount,
            [F](int I) {
                return TPointF{float(32 + (I % 20) * 64 + 10 * F), float(110 + (I / 20) * 60)};
            },
            [F](TFigure& AFigure, int I) {
                AFigure.FigSegments[4].Angle += 0.3 * std::sin(F + I);
                AFigure.FigSegments[9].Angle -= 0.2 * std::sin(2 * F + I);
            },
            1);
        Frame.SetFrameTween(1000);
    }
    LinkAllFrames(BenchProject().Doc);
}

QImage& Canvas() {
    static QImage Image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    return Image;
}

void BM_DrawStoredFrame(benchmark::State& AState) {
    BuildDocument();
    for (auto _ : AState) {
        QPainter Painter(&Canvas());
        Painter.setRenderHint(QPainter::Antialiasing);
        DrawFrame(Painter, BenchProject(), *BenchProject().Doc.Frames[0], true);
        Painter.end();
        benchmark::DoNotOptimize(Canvas().constBits());
    }
}

void PlayFrames(benchmark::State& AState, int ASuperSample) {
    BuildDocument();
    TPlayer Player(BenchProject().Doc.Frames);
    TFrameRenderer Renderer(BenchProject());
    Renderer.SuperSample = ASuperSample;
    // Start inside the first interval, so every timed frame is an in-between.
    Player.NextFrame();
    for (auto _ : AState) {
        if (!Player.NextFrame())
            Player.SetFrameNumber(0);
        Renderer.Render(Canvas(), *Player.Frame);
        benchmark::DoNotOptimize(Canvas().constBits());
    }
}

void BM_PlayFrame(benchmark::State& AState) {
    PlayFrames(AState, 1);
}
void BM_PlayFrameSuperSampled(benchmark::State& AState) {
    PlayFrames(AState, 2);
}
// Each iteration draws one played frame plain, then super-sampled; the counter
// holds the ratio of their summed times.
void BM_SuperSampledByTurns(benchmark::State& AState) {
    BuildDocument();
    TPlayer Player(BenchProject().Doc.Frames);
    TFrameRenderer Plain(BenchProject()), Sampled(BenchProject());
    Sampled.SuperSample = 2;
    Player.NextFrame();
    QImage Other(Canvas().size(), Canvas().format());
    double PlainSeconds = 0, SampledSeconds = 0;
    const auto Time = [](TFrameRenderer& ARenderer, QImage& ACanvas, const TFigures& AFrame) {
        const auto Start = std::chrono::steady_clock::now();
        ARenderer.Render(ACanvas, AFrame);
        benchmark::DoNotOptimize(ACanvas.constBits());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    };
    for (auto _ : AState) {
        if (!Player.NextFrame())
            Player.SetFrameNumber(0);
        PlainSeconds += Time(Plain, Canvas(), *Player.Frame);
        SampledSeconds += Time(Sampled, Other, *Player.Frame);
    }
    AState.counters["plain_ms"] = 1000 * PlainSeconds / double(AState.iterations());
    AState.counters["sampled_ms"] = 1000 * SampledSeconds / double(AState.iterations());
    AState.counters["ratio"] = SampledSeconds / PlainSeconds;
}
} // namespace

BENCHMARK(BM_DrawStoredFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrameSuperSampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuperSampledByTurns)->Unit(benchmark::kMillisecond);

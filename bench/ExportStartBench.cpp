// Starting an export of a 10,000-frame project of 20 stick figures per frame:
// the copy of the project it draws from, and the copy followed by its first
// frame drawn at 720p, against drawing that frame alone.

#include "StickFrames.h"
#include "animation/Project.h"
#include "export/ExportFrames.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
constexpr int FrameCount = 10000;
constexpr int FigureCount = 20;

const TProject& Walk() {
    static const std::unique_ptr<TProject> Project = [] {
        auto Made = std::make_unique<TProject>();
        TDocument& Doc = Made->Doc;
        Doc.AnimWidth = 1280;
        Doc.AnimHeight = 720;
        Doc.SetNumFrames(FrameCount);
        for (int F = 0; F < FrameCount; ++F)
            FillStickFrame(
                Made->FigureTypes, *Doc.Frames[F], FigureCount,
                [F](int I) {
                    return TPointF{float(40 + 60 * I), float(300 + 20 * std::sin(F * 0.1 + I))};
                },
                [F](TFigure& AFigure, int I) {
                    AFigure.FigSegments[4].Angle += 0.3 * std::sin(F * 0.2 + I);
                });
        LinkAllFrames(Doc);
        return Made;
    }();
    return *Project;
}

// The copy is let go outside the timing: the export does that after its last frame.
void BM_CopyProject(benchmark::State& AState) {
    const TProject& Project = Walk();
    Project.Copy();
    for (auto _ : AState) {
        std::unique_ptr<TProject> Copy = Project.Copy();
        AState.PauseTiming();
        Copy.reset();
        AState.ResumeTiming();
    }
}

void DrawFirst(const TProject& AProject, QImage& AImage) {
    TExportFrames Frames(AProject, 720, TSmoothing::Edges);
    Frames.Next(AImage, qRgba(0, 0, 0, 0));
    benchmark::DoNotOptimize(AImage.constBits());
}

void BM_FirstFrameAlone(benchmark::State& AState) {
    QImage Image;
    for (auto _ : AState)
        DrawFirst(Walk(), Image);
}

void BM_CopyThenFirstFrame(benchmark::State& AState) {
    QImage Image;
    for (auto _ : AState) {
        std::unique_ptr<TProject> Copy = Walk().Copy();
        DrawFirst(*Copy, Image);
        AState.PauseTiming();
        Copy.reset();
        AState.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_CopyProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyThenFirstFrame)->Unit(benchmark::kMillisecond);

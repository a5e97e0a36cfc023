// Linking every pair of consecutive frames by figure ID, for 10,000 and 20,000
// frames of 100 figures each. Linear growth: twice the frames, about twice the time.

#include "BenchProject.h"
#include "model/figure/FigureTypeRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int FiguresPerFrame = 100;

// Frames whose figures come and go a little from one frame to the next.
void BuildFrames(int ACount) {
    TDocument& Doc = BenchProject().Doc;
    BenchProject().Reset();
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 10, 1, 0, TSegmentKind::line, false, 0, 0, 0);
    const uint16_t Index = BenchProject().FigureTypes.Add(std::move(Type));
    Doc.SetNumFrames(ACount);
    for (int F = 0; F < ACount; ++F) {
        TFigures& Frame = *Doc.Frames[F];
        Frame.SetNumFigures(FiguresPerFrame);
        for (int I = 0; I < FiguresPerFrame; ++I) {
            TFigure& Figure = Frame.Figures[I];
            Figure.SetFigType(BenchProject().FigureTypes, Index);
            // Every seventh figure of every other frame is a different one.
            Figure.ID = 2 * I + ((F % 2 == 1 && I % 7 == 0) ? 1 : 0);
        }
    }
}

void BM_LinkFrames(benchmark::State& AState) {
    const int Count = int(AState.range(0));
    BuildFrames(Count);
    for (auto _ : AState)
        LinkAllFrames(BenchProject().Doc);
    AState.SetItemsProcessed(AState.iterations() * Count);
    BenchProject().Reset();
}
} // namespace

BENCHMARK(BM_LinkFrames)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

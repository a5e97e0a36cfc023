// Forward kinematics: CalcPointsFromAngles against a bare loop that only calls
// EndOfArc on the same poses, for the stick figure and a 500-segment figure.
// Both report the time per figure.

#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureUnit.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
TFigureTypeRegistry& Types() {
    static TFigureTypeRegistry Registry;
    return Registry;
}

uint16_t LargeType() {
    static const uint16_t Index = [] {
        auto Type = std::make_unique<TFigureType>();
        for (uint16_t I = 0; I < 500; ++I)
            Type->AddSegment(I / 2, 10, 2, I * 0.013, TSegmentKind::line, false, 0, 0, 0);
        return Types().Add(std::move(Type));
    }();
    return Index;
}

TFigure PosedFigure(uint16_t AType) {
    TFigure Figure;
    Figure.SetFigType(Types(), AType);
    // Bend every third segment so that both branches of EndOfArc run.
    for (std::size_t I = 0; I < Figure.FigSegments.size(); I += 3)
        Figure.FigSegments[I].Bend = 0.4;
    return Figure;
}

uint16_t TypeFor(const benchmark::State& AState) {
    return AState.range(0) == 0 ? 1 : LargeType();
}

void BM_CalcPointsFromAngles(benchmark::State& AState) {
    TFigure Figure = PosedFigure(TypeFor(AState));
    float X = 0;
    for (auto _ : AState) {
        Figure.CalcPointsFromAngles({X, 100});
        X += 0.5f;
        benchmark::DoNotOptimize(Figure.FigVertices.back().Point);
    }
    AState.SetLabel(AState.range(0) == 0 ? "stick figure" : "500 segments");
}

// The baseline: the same EndOfArc calls over the same anchors, with nothing else.
void BM_EndOfArcBaseline(benchmark::State& AState) {
    TFigure Figure = PosedFigure(TypeFor(AState));
    const TFigureType& Type = Figure.Type();
    float X = 0;
    for (auto _ : AState) {
        Figure.FigVertices[0].Point = {X, 100};
        for (std::size_t I = 0; I < Figure.FigSegments.size(); ++I) {
            const TSegment& S = Type.Segments[I];
            const TFigSegment& F = Figure.FigSegments[I];
            Figure.FigVertices[S.EndPoint].Point = EndOfArc(Figure.FigVertices[S.Anchor].Point, F.Angle,
                                                            F.Bend, double(F.Length) * Figure.Scale());
        }
        X += 0.5f;
        benchmark::DoNotOptimize(Figure.FigVertices.back().Point);
    }
    AState.SetLabel(AState.range(0) == 0 ? "stick figure" : "500 segments");
}
} // namespace

BENCHMARK(BM_CalcPointsFromAngles)->Arg(0)->Arg(1);
BENCHMARK(BM_EndOfArcBaseline)->Arg(0)->Arg(1);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

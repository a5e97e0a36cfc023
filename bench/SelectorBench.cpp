// Opening the figure selector over 20 and over 2,000 figure types: the list is
// filled again and its first screen painted. Pictures are made only for the
// rows on screen, so the type count should barely matter.

#include "BenchProject.h"
#include "editor/selectors/ImageSelector.h"
#include "editor/selectors/SelectorForm.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureTypeUnit.h"
#include "session/EditSession.h"

#include <benchmark/benchmark.h>

namespace {
void BM_FigureSelectorFirstScreen(benchmark::State& AState) {
    BenchProject().FigureTypes.Reset();
    for (int I = 1; I < AState.range(0); ++I) {
        auto Type = std::make_unique<TFigureType>();
        Type->Assign(BenchProject().FigureTypes[1]);
        BenchProject().FigureTypes.Add(std::move(Type), QStringLiteral("Type %1").arg(I));
    }
    TEditSession Session;
    TFigureSelectorForm Selector(Session, nullptr);
    Selector.resize(300, 400);
    for (auto _ : AState) {
        Selector.Changed();
        Selector.show();
        benchmark::DoNotOptimize(Selector.ImageSelector->grab());
        Selector.hide();
    }
    BenchProject().FigureTypes.Reset();
}
} // namespace

BENCHMARK(BM_FigureSelectorFirstScreen)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

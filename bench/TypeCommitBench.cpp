// Committing a changed figure type over 10,000 frames of 20 figures, against
// posing those figures once from their angles (the target: at most twice that).
// The change is a thicker segment (split:0), or a split segment (split:1), which
// gives every figure one more segment.

#include "BenchProject.h"
#include "animation/TypeCommit.h"
#include "model/figure/FigureTypeRegistry.h"

#include "StickFrames.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
// The items counted per iteration in both benchmarks are FrameCount × FiguresPerFrame = 10,000 ×
// 20 = 200,000 figures.
constexpr int FrameCount = 10000;
constexpr int FiguresPerFrame = 20;

// Old is the registry index of the added stock type, Master holds the frames that are copied
// before each timed pass, and Model is the figure posed from the changed type and handed to the
// commit.
struct TScene {
    uint16_t Old = 0;
    std::vector<std::unique_ptr<TFigures>> Master;
    TFigure Model;
};

// The stock figure as a type of the animation, and every frame full of it.
TScene& Scene() {
    // The static is built once, on first use, and both benchmarks share it.
    static TScene S = [] {
        TScene Made;
        // The project is reset before the type is added, so Add returns an index in a fresh
        // registry.
        BenchProject().Reset();
        auto Old = std::make_unique<TFigureType>();
        Old->Assign(BenchProject().FigureTypes[1]);
        Made.Old = BenchProject().FigureTypes.Add(std::move(Old), "Stick");
        for (int F = 0; F < FrameCount; ++F) {
            auto Frame = std::make_unique<TFigures>();
            FillStickFrame(
                BenchProject().FigureTypes, *Frame, FiguresPerFrame,
                [F](int I) {
                    return TPointF{float(20 * I), float(F % 300)};
                },
                [F](TFigure& AFigure, int I) { AFigure.Rotate(0.001 * (F + I), false); });
            // Every figure is moved onto the added type, and Change names S.Old as both indices,
            // so the commit has 20 figures of that type in every frame.
            for (TFigure& Figure : Frame->Figures)
                Figure.MoveToTypeIndex(Made.Old);
            Made.Master.push_back(std::move(Frame));
        }
        return Made;
    }();
    return S;
}

// Frame objects already in ATarget are reused, and only null slots get a new frame. After the
// first call, each call does only the Assign work.
void CopyFrames(std::vector<std::unique_ptr<TFigures>>& ATarget) {
    const auto& Master = Scene().Master;
    ATarget.resize(Master.size());
    for (std::size_t F = 0; F < Master.size(); ++F) {
        if (!ATarget[F])
            ATarget[F] = std::make_unique<TFigures>();
        ATarget[F]->Assign(*Master[F], true);
    }
}

void BM_PoseEveryFigureOnce(benchmark::State& AState) {
    std::vector<std::unique_ptr<TFigures>> Frames;
    // The frames are copied once, outside the timed loop.
    CopyFrames(Frames);
    for (auto _ : AState)
        for (auto& Frame : Frames)
            for (TFigure& Figure : Frame->Figures)
                Figure.CalcPointsFromAngles(Figure.FigVertices[0].Point);
    AState.SetItemsProcessed(AState.iterations() * FrameCount * FiguresPerFrame);
}

void BM_ModifyFigureType(benchmark::State& AState) {
    TScene& S = Scene();
    const bool Split = AState.range(0) != 0;
    // Slot 0 is rebuilt from the stock type at the start of each run. This keeps the split run
    // from starting from the thickened segment of the run registered before it.
    BenchProject().FigureTypes[0].Assign(BenchProject().FigureTypes[S.Old]);
    BenchProject().FigureTypes[0].BeginCorrespondence();
    if (Split)
        BenchProject().FigureTypes[0].SplitSegment(3, false);
    else
        BenchProject().FigureTypes[0].ChangeSegmentThickness(3, 2, false);
    // Model takes the edited type in slot 0 and is posed at the origin. It stands as the new
    // type's figure in Change.
    S.Model.SetFigType(BenchProject().FigureTypes, 0);
    S.Model.CalcPointsFromAngles({0, 0});
    std::vector<std::unique_ptr<TFigures>> Frames;
    // Old is a separate copy of the unedited type that is kept for the change.
    TFigureType Old;
    Old.Assign(BenchProject().FigureTypes[S.Old]);
    const TTypeChange Change{BenchProject().FigureTypes[0], S.Model, Old, S.Old, S.Old};
    for (auto _ : AState) {
        // Copying the frames is untimed, so each pass starts from the master frames. Only building
        // the commit and updating every frame are measured.
        AState.PauseTiming();
        CopyFrames(Frames);
        AState.ResumeTiming();
        // A new commit is built each iteration, so its construction cost is counted with the frame
        // updates.
        TTypeCommit Commit(Change);
        for (auto& Frame : Frames)
            Commit.UpdateFrame(*Frame);
    }
    AState.SetItemsProcessed(AState.iterations() * FrameCount * FiguresPerFrame);
}
} // namespace

BENCHMARK(BM_PoseEveryFigureOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModifyFigureType)->ArgName("split")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// The timeline with 100 and with 10,000 stored frames: one scroll step, and a
// redraw of the visible slots. Only visible thumbnails are drawn, so the frame
// count should barely matter.

#include "BenchProject.h"
#include "StickFrames.h"
#include "animation/FrameDraw.h"
#include "animation/FrameListOps.h"
#include "editor/timeline/TimelineUnit.h"

#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {
// A timeline 1000 pixels wide over ACount frames of three stick figures each.
struct TStrip {
    explicit TStrip(int ACount) {
        BenchProject().Reset();
        TFigures Frame;
        FillStickFrame(BenchProject().FigureTypes, Frame, 3, [](int I) {
            return TPointF{float(150 + 170 * I), 200};
        });
        for (int F = 0; F < ACount; ++F)
            AppendFrame(BenchProject().Doc, Frame, 1);
        Strip.OnDrawFrame = [](QImage& ABitmap, int AFrame) {
            QPainter Painter(&ABitmap);
            Painter.setRenderHint(QPainter::Antialiasing);
            const double Scale = double(ABitmap.height()) / BenchProject().Doc.AnimHeight;
            Painter.scale(Scale, Scale);
            DrawFrame(Painter, BenchProject(), *BenchProject().Doc.Frames[AFrame], true);
        };
        Strip.GetFrameTween = [](int AFrame) { return int(BenchProject().Doc.Frames[AFrame]->FrameTween()); };
        Strip.IsFrameSelected = [](int AFrame) { return BenchProject().Doc.Frames[AFrame]->FrameSelected; };
        Strip.resize(1000, 81);
        Strip.SetAspectRatio(640.0 / 360);
        Strip.SetNumFrames(ACount);
        Strip.Draw();
    }
    ~TStrip() { BenchProject().Reset(); }
    TTimeline Strip;
};

void BM_TimelineScrollStep(benchmark::State& AState) {
    TStrip Strip(int(AState.range(0)));
    QScrollBar* Bar = Strip.Strip.ScrollBar();
    int Value = 0;
    for (auto _ : AState) {
        Value = Value + 1 > Bar->maximum() ? 0 : Value + 1;
        Bar->setValue(Value);
    }
}

void BM_TimelineRedraw(benchmark::State& AState) {
    TStrip Strip(int(AState.range(0)));
    for (auto _ : AState)
        Strip.Strip.Draw();
}
} // namespace

BENCHMARK(BM_TimelineScrollStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimelineRedraw)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The timeline with 100 and with 10,000 stored frames: one scroll step, and a
// redraw of the visible slots. Only visible thumbnails are drawn, so the frame
// count should barely matter.

#include "StickFrames.h"
#include "animation/Document.h"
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
        Document().Reset();
        TFigures Frame;
        FillStickFrame(Frame, 3, [](int I) { return TPointF{float(150 + 170 * I), 200}; });
        for (int F = 0; F < ACount; ++F)
            AppendFrame(Frame, 1);
        Strip.OnDrawFrame = [](QImage& ABitmap, int AFrame) {
            QPainter Painter(&ABitmap);
            Painter.setRenderHint(QPainter::Antialiasing);
            const double Scale = double(ABitmap.height()) / Document().AnimHeight;
            Painter.scale(Scale, Scale);
            DrawFrame(Painter, *Document().Frames[AFrame], true);
        };
        Strip.GetFrameTween = [](int AFrame) { return int(Document().Frames[AFrame]->FrameTween()); };
        Strip.IsFrameSelected = [](int AFrame) { return Document().Frames[AFrame]->FrameSelected; };
        Strip.resize(1000, 81);
        Strip.SetAspectRatio(640.0 / 360);
        Strip.SetNumFrames(ACount);
        Strip.Draw();
    }
    ~TStrip() { Document().Reset(); }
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

// The timeline with 100 and with 10,000 stored frames: one scroll step, and a
// redraw of the visible slots, also with a sound's waveform under them. Only visible thumbnails are drawn, so
// the frame count should barely matter.

#include "BenchProject.h"
#include "StickFrames.h"
#include "animation/FrameDraw.h"
#include "animation/FrameListOps.h"
#include "animation/Player.h"
#include "animation/SoundTrack.h"
#include "editor/timeline/TimelineUnit.h"

#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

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

// A redraw, painted, with the waveform under the thumbnails and without it, by
// turns: the time is the one with it, and "ratio" compares the two.
void BM_TimelineRedrawWithSound(benchmark::State& AState) {
    const int Count = int(AState.range(0));
    TStrip Strip(Count);
    BenchProject().Doc.FrameRate = 24;
    std::vector<int16_t> Samples(std::size_t(Count) * (TrackRate / 24) * TrackChannels);
    for (std::size_t I = 0; I < Samples.size(); ++I)
        Samples[I] = int16_t(12000 * std::sin(double(I / 2) * 0.05) * std::sin(double(I) * 2e-6));
    const TSoundTrack Track = TSoundTrack::FromSamples(std::move(Samples), "tune.wav");
    const std::vector<int64_t> Starts = PlayedFrameStarts(BenchProject().Doc.Frames);
    Strip.Strip.OnSoundPeaks = [&](int AFrame, int AColumns, std::vector<std::pair<int16_t, int16_t>>& AOut) {
        Track.ColumnPeaks(Starts[std::size_t(AFrame)], Starts[std::size_t(AFrame) + 1], 24, AColumns, AOut);
    };
    Strip.Strip.resize(1000, 81 + 18);
    QImage Canvas(Strip.Strip.size(), QImage::Format_ARGB32_Premultiplied);
    double With = 0, Without = 0;
    bool SoundFirst = false;
    for (auto _ : AState) {
        // Each goes first in turn, so that neither gains from the other's caches.
        SoundFirst = !SoundFirst;
        for (const bool Sound : {SoundFirst, !SoundFirst}) {
            Strip.Strip.ShowSound(Sound, false);
            const auto Start = std::chrono::steady_clock::now();
            Strip.Strip.Draw();
            Strip.Strip.render(&Canvas);
            const double Seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
            (Sound ? With : Without) += Seconds;
            if (Sound)
                AState.SetIterationTime(Seconds);
        }
    }
    AState.counters["ratio"] = With / Without;
}

void BM_TimelineRedraw(benchmark::State& AState) {
    TStrip Strip(int(AState.range(0)));
    for (auto _ : AState)
        Strip.Strip.Draw();
}
} // namespace

BENCHMARK(BM_TimelineScrollStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimelineRedrawWithSound)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_TimelineRedraw)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

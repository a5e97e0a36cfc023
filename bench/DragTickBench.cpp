// One drag tick on one figure of a 200-figure frame (the pose update and the
// partial redraw of the canvas), against a full redraw of the same frame; and
// one repeat of an arrow key held over the selected figure, through the
// editor's own canvas, against that canvas's full redraw. The
// argument is the figures' scale in percent: at 50 the crowd fills the frame in
// twenty columns and ten rows; at 100 every figure overlaps its neighbours, so
// some ticks overlap more than fifteen deep and fall back to a full redraw.
// The posing aids over the same crowd: a reach tick against a normal drag tick,
// the redraw with a ten-in-between key's ghosts against the one without, and a
// motion path over 10,000 played frames, worked out and redrawn.

#include "BenchProject.h"
#include "StickFrames.h"
#include "animation/FiguresUnit.h"
#include "animation/MotionPreview.h"
#include "editor/canvas/ArrowKeys.h"
#include "editor/canvas/CanvasRenderer.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/MotionOverlay.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "model/app/Settings.h"
#include "session/EditSession.h"

#include <QCoreApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {
// Twenty columns and ten rows of stick figures at AScale.
void FillCrowd(TFigures& AFrame, float AScale) {
    FillStickFrame(
        BenchProject().FigureTypes, AFrame, 200,
        [](int I) {
            return TPointF{float(32 + (I % 20) * 64), float(60 + (I / 20) * 70)};
        },
        [AScale](TFigure& AFigure, int) { AFigure.SetScale(AScale); });
}

struct TScene {
    explicit TScene(float AScale) {
        BenchProject().Reset();
        BenchProject().Doc.AnimWidth = 1280;
        BenchProject().Doc.AnimHeight = 720;
        FillCrowd(Frame, AScale);
        Frame.SelectFigure(105, true);
        Renderer.SetSize(QSize(1280, 720));
        Renderer.SetView(QTransform());
        Renderer.DrawGhostBackground(Frame);
        Renderer.DrawFigures(Frame);
    }
    TFigures Frame;
    TCanvasRenderer Renderer{BenchProject()};
};

void BM_DragTick(benchmark::State& AState) {
    const float Scale = float(AState.range(0)) / 100;
    TScene Scene(Scale);
    const TPointF Shoulder = Scene.Frame.Figures[105].FigVertices[2].Point;
    double Angle = 0;
    int64_t Partial = 0;
    for (auto _ : AState) {
        Angle += 0.05;
        const TPointF Target{float(Shoulder.X + 38 * Scale * std::cos(Angle)),
                             float(Shoulder.Y + 38 * Scale * std::sin(Angle))};
        const TRect Old = Scene.Frame.Figures[105].Extent();
        Scene.Frame.RotateFigureSegment(105, 4, Target, false, false, 1, 0);
        Partial += Scene.Renderer.ReDrawFigure(Scene.Frame, 105, Old);
    }
    // The share of ticks that took the partial redraw rather than falling back.
    AState.counters["partial"] = benchmark::Counter(double(Partial), benchmark::Counter::kAvgIterations);
}

void BM_FullRedraw(benchmark::State& AState) {
    TScene Scene(float(AState.range(0)) / 100);
    for (auto _ : AState) {
        Scene.Renderer.DrawFigures(Scene.Frame);
        benchmark::DoNotOptimize(Scene.Renderer.Canvas().constBits());
    }
}
// The editor's canvas at 1280 by 720 over the same crowd.
struct TEditorScene {
    explicit TEditorScene(float AScale) {
        Image.resize(1280 + TZoomImage::BarThickness, 720 + TZoomImage::BarThickness);
        Image.show();
        QCoreApplication::processEvents();
        Session.Files().NewProject();
        TFigures& Frame = Session.EditFrame();
        Frame.SetNumFigures(0);
        FillCrowd(Frame, AScale);
        Frame.SelectFigure(105, true);
        Image.ZoomToScale(1);
        Canvas.Redraw();
    }
    TZoomImage Image;
    TEditSession Session;
    TEditCanvas Canvas{Image, Session};
    TArrowKeys Keys{Session, Canvas};
};

void BM_ArrowKeyRepeat(benchmark::State& AState) {
    TEditorScene Scene(float(AState.range(0)) / 100);
    int64_t Repeat = 0;
    for (auto _ : AState) {
        // Back and forth, 40 repeats each way, so that the figure stays in the crowd.
        Scene.Keys.KeyDown((Repeat++ / 40) % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        if (Repeat % 40 == 0)
            Scene.Keys.KeyUp();
    }
}

// The editor's redraw with the selected figure's nine onion skins each way, tinted
// against grey, by turns over 200 figures: the time is the tinted one's, and
// "ratio" compares the two.
void BM_TintedOnionRedraw(benchmark::State& AState) {
    TEditorScene Scene(1);
    TFigures& Frame = Scene.Session.EditFrame();
    // Nine frames each way of the crowd, the selected figure a little further on in each.
    for (int F = 0; F < 19; ++F) {
        Frame.Figures[105].Move({4, 0});
        Scene.Session.Frames().AddFrame();
    }
    Scene.Session.Frames().SelectFrame(9, TFrameSelect::Single);
    Scene.Session.EditFrame().SelectFigure(105, true);
    Settings().NumOnion = 9;
    Settings().OnionAhead = true;
    double Tinted = 0, Grey = 0;
    bool TintFirst = false;
    for (auto _ : AState) {
        TintFirst = !TintFirst;
        for (const bool Tint : {TintFirst, !TintFirst}) {
            Settings().OnionTinted = Tint;
            const auto Start = std::chrono::steady_clock::now();
            Scene.Canvas.DrawFigures();
            const double Seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
            (Tint ? Tinted : Grey) += Seconds;
            if (Tint)
                AState.SetIterationTime(Seconds);
        }
    }
    AState.counters["skins"] = double(Scene.Canvas.Renderer.Onions.size());
    AState.counters["ratio"] = Tinted / Grey;
}

// Seconds that AWork takes.
template <typename TWork> double Timed(TWork&& AWork) {
    const auto Start = std::chrono::steady_clock::now();
    AWork();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// A reach tick (the lower arm, turning the upper arm with it) against the
// normal drag tick of BM_DragTick (the upper arm, turning the lower arm with
// it), each with its redraw, by turns: the time is the reach tick's, and
// "ratio" compares the two.
void BM_ReachTick(benchmark::State& AState) {
    TScene Reach(0.5f), Drag(0.5f);
    const TPointF Shoulder = Reach.Frame.Figures[105].FigVertices[2].Point;
    double Angle = 0, Reached = 0, Dragged = 0;
    for (auto _ : AState) {
        Angle += 0.05;
        const auto Around = [&](double ARadius) {
            return TPointF{float(Shoulder.X + ARadius * std::cos(Angle)),
                           float(Shoulder.Y + ARadius * std::sin(Angle))};
        };
        const auto Tick = [](TScene& AScene, auto&& AMove) {
            const TRect Old = AScene.Frame.Figures[105].Extent();
            AMove(AScene.Frame);
            AScene.Renderer.ReDrawFigure(AScene.Frame, 105, Old);
        };
        const double Seconds =
            Timed([&] { Tick(Reach, [&](TFigures& AFrame) { AFrame.ReachSegment(105, 6, Around(30)); }); });
        Dragged += Timed([&] {
            Tick(Drag, [&](TFigures& AFrame) {
                AFrame.RotateFigureSegment(105, 4, Around(19), false, false, 1, 0);
            });
        });
        Reached += Seconds;
        AState.SetIterationTime(Seconds);
    }
    AState.counters["ratio"] = Reached / Dragged;
}

// The editor's full redraw with the ghosts of a key frame with ten in-betweens
// (every figure walking and swinging its arms) against the same redraw without
// them, by turns: the time is the one with ghosts, and "ratio" compares the two.
// Argument 1: the ghosts of the one selected figure, as posing shows them;
// 0: nothing selected, so every figure's.
void BM_GhostsRedraw(benchmark::State& AState) {
    TEditorScene Scene(0.5f);
    TEditSession& Session = Scene.Session;
    TFigures& Frame = Session.EditFrame();
    Session.Frames().AddFrame();
    for (uint16_t F = 0; F < Frame.NumFigures(); ++F) {
        Frame.Figures[F].SetRelativeAngle(4, 1.0);
        Frame.Figures[F].CalcPointsFromAngles(Frame.Figures[F].FigVertices[0].Point + TPointF{24, 0});
    }
    Session.Frames().AddFrame();
    Session.Frames().SetFrameTween(0, 11, false);
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    if (AState.range(0) == 0)
        Session.EditFrame().SelectNone();
    double With = 0, Without = 0;
    bool GhostsFirst = false;
    for (auto _ : AState) {
        GhostsFirst = !GhostsFirst;
        for (const bool Ghosts : {GhostsFirst, !GhostsFirst}) {
            Scene.Canvas.Interaction->Tools = Ghosts ? ttSnap | ttGhosts : ttSnap;
            const double Seconds = Timed([&] { Scene.Canvas.DrawFigures(); });
            (Ghosts ? With : Without) += Seconds;
            if (Ghosts)
                AState.SetIterationTime(Seconds);
        }
    }
    Scene.Canvas.Interaction->Tools = ttSnap | ttGhosts;
    Scene.Canvas.DrawFigures();
    AState.counters["ghosts"] = double(Scene.Canvas.Renderer.Ghosts.size());
    AState.counters["ratio"] = With / Without;
}

// 1,000 key frames of twenty walkers, ten ticks each, the camera drifting: 10,000 played frames.
const TDocument& PathDocument() {
    static const TDocument& Doc = []() -> const TDocument& {
        TProject& Project = BenchProject();
        Project.Reset();
        TDocument& D = Project.Doc;
        D.SetNumFrames(1000);
        for (int K = 0; K < 1000; ++K) {
            TFigures& Frame = *D.Frames[K];
            FillStickFrame(
                Project.FigureTypes, Frame, 20,
                [K](int I) {
                    return TPointF{float(40 + 60 * I + (K % 40)), float(300 + 10 * (K % 3))};
                },
                [K](TFigure& AFigure, int) { AFigure.SetRelativeAngle(4, 0.1 * (K % 7)); });
            Frame.Camera.Pos = {float(K % 50), 0};
            Frame.SetFrameTween(K + 1 < 1000 ? 10 : 1);
        }
        LinkAllFrames(D);
        return D;
    }();
    return Doc;
}

void BM_MotionPathCompute(benchmark::State& AState) {
    const TDocument& Doc = PathDocument();
    std::size_t Points = 0;
    for (auto _ : AState)
        Points = MotionPath(Doc, Doc.Frames[0]->Figures[10].ID, 7).size();
    AState.counters["points"] = double(Points);
}

void BM_MotionPathRedraw(benchmark::State& AState) {
    const TDocument& Doc = PathDocument();
    const std::vector<TMotionPathPoint> Path = MotionPath(Doc, Doc.Frames[0]->Figures[10].ID, 7);
    QImage Canvas(1280, 720, QImage::Format_ARGB32_Premultiplied);
    Canvas.fill(Qt::white);
    QPainter Painter(&Canvas);
    Painter.setRenderHint(QPainter::Antialiasing);
    for (auto _ : AState)
        DrawMotionPath(Painter, Path, QTransform());
    AState.counters["points"] = double(Path.size());
}

void BM_CanvasFullRedraw(benchmark::State& AState) {
    TEditorScene Scene(float(AState.range(0)) / 100);
    for (auto _ : AState)
        Scene.Canvas.DrawFigures();
}
} // namespace

BENCHMARK(BM_TintedOnionRedraw)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_ReachTick)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_GhostsRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_MotionPathCompute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionPathRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFullRedraw)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrowKeyRepeat)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragTick)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

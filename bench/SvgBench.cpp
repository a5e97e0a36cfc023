// A 1280x720 frame of 200 stick figures: written as an SVG document, against
// drawing the same frame with QPainter, antialiased, through the model.

#include "BenchProject.h"
#include "StickFrames.h"
#include "animation/FrameDraw.h"
#include "files/SvgWriter.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
// Resets the shared project and sets its 1280x720 size before filling, so both benchmarks draw the
// same 200 figures against the same figure types.
std::unique_ptr<TFigures> Crowd() {
    BenchProject().Reset();
    BenchProject().Doc.AnimWidth = 1280;
    BenchProject().Doc.AnimHeight = 720;
    auto Frame = std::make_unique<TFigures>();
    FillStickFrame(
        BenchProject().FigureTypes, *Frame, 200,
        [](int I) {
            // Twenty columns 64 pixels apart, rows 60 apart: figure 45 lands at (32 + 5*64, 110 +
            // 2*60) = (352, 230).
            return TPointF{float(32 + (I % 20) * 64), float(110 + (I / 20) * 60)};
        },
        [](TFigure& AFigure, int I) { AFigure.FigSegments[4].Angle += 0.1 * (I % 7); });
    return Frame;
}

void BM_DrawFrameWithQPainter(benchmark::State& AState) {
    const auto Frame = Crowd();
    QImage Image(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : AState) {
        // A fresh painter each iteration ends painting when it leaves scope, so each frame's
        // drawing finishes inside the timing.
        QPainter Painter(&Image);
        Painter.setRenderHint(QPainter::Antialiasing);
        DrawFrame(Painter, BenchProject(), *Frame, true);
    }
}

void BM_SaveFrameSvg(benchmark::State& AState) {
    const auto Frame = Crowd();
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("crowd.svg"));
    // Every save writes the same path, overwriting the last file; the temporary directory goes
    // when the benchmark returns.
    for (auto _ : AState)
        SaveFrameSvg(BenchProject(), *Frame, Path, 1);
}
} // namespace

BENCHMARK(BM_DrawFrameWithQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFrameSvg)->Unit(benchmark::kMillisecond);

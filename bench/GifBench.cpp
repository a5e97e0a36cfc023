// The animated GIF export of the version 4 edition (optimal palette, Floyd-Steinberg)
// against FFmpeg's own palettegen and paletteuse (dither=floyd_steinberg) in one
// filter graph, through the export library's video encoder. Both get the same
// 300 frames of 640x360, drawn as they are asked for.

#include "export/gif/GifWriter.h"
#include "export/video/EncoderOptions.h"
#include "export/video/VideoEncoder.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {
constexpr int Width = 640;
constexpr int Height = 360;
constexpr int Frames = 300;
constexpr int Delay = 4; // centiseconds: 25 frames a second

// A sky, a ground, and a few stick figures walking across, antialiased.
QImage DrawFrame(int AIndex) {
    QImage Picture(Width, Height, QImage::Format_ARGB32);
    QPainter Painter(&Picture);
    QLinearGradient Sky(0, 0, 0, Height);
    Sky.setColorAt(0, QColor(90, 150, 230));
    Sky.setColorAt(1, QColor(230, 240, 255));
    Painter.fillRect(Picture.rect(), Sky);
    Painter.fillRect(0, 290, Width, 70, QColor(70, 140, 60));
    Painter.setRenderHint(QPainter::Antialiasing);
    for (int F = 0; F < 5; ++F) {
        const double Phase = 0.25 * AIndex + F;
        const QPointF Hip((AIndex * 2 + F * 140) % (Width + 80) - 40, 230 + 5 * std::sin(2 * Phase));
        const QPointF Neck = Hip - QPointF(0, 60);
        Painter.setPen(QPen(QColor::fromHsv(F * 70, 200, 120), 6, Qt::SolidLine, Qt::RoundCap));
        Painter.drawLine(Hip, Neck);
        for (const double Side : {-1.0, 1.0}) {
            Painter.drawLine(Hip, Hip + QPointF(25 * Side * std::sin(Phase), 58));
            Painter.drawLine(Neck + QPointF(0, 10), Neck + QPointF(30 * Side * std::cos(Phase), 45));
        }
        Painter.setBrush(QColor::fromHsv(F * 70, 120, 240));
        Painter.drawEllipse(Neck - QPointF(0, 18), 16, 18);
    }
    return Picture;
}

double Seconds(const std::function<void()>& ARun) {
    const auto Start = std::chrono::steady_clock::now();
    ARun();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void WriteOurs(const QString& APath) {
    TGifOptions Options;
    Options.Palette = TGifPalette::Optimal;
    Options.Dither = TGifDither::FloydSteinberg;
    QString Error;
    if (!WriteAnimatedGif(
            APath, Frames,
            [](int AIndex) {
                return TGifFrame{DrawFrame(AIndex), Delay};
            },
            Options, Error))
        throw std::runtime_error(Error.toStdString());
}

void WriteFfmpeg(const QString& APath) {
    TEncoderSettings Settings;
    QString Error;
    if (!ReadEncoderOptions(QStringLiteral("-f gif -lavfi split[a][b];[a]palettegen[p];[b][p]paletteuse="
                                           "dither=floyd_steinberg"),
                            Settings, Error))
        throw std::runtime_error(Error.toStdString());
    TVideoEncoder Encoder;
    bool Done = Encoder.Open(APath, Settings, Width, Height, 100 / Delay);
    for (int I = 0; Done && I < Frames; ++I)
        Done = Encoder.Write(DrawFrame(I));
    if (!Done || !Encoder.Finish())
        throw std::runtime_error(Encoder.Error().toStdString());
}

// Both by turns, so that both see the same machine: the time is ours, and the
// counters hold both and their ratio.
void BM_AnimatedGif(benchmark::State& AState) {
    QTemporaryDir Dir;
    double Ours = 0, Ffmpeg = 0;
    for (auto _ : AState) {
        const double Own = Seconds([&] { WriteOurs(Dir.filePath("ours.gif")); });
        Ours += Own;
        Ffmpeg += Seconds([&] { WriteFfmpeg(Dir.filePath("ffmpeg.gif")); });
        AState.SetIterationTime(Own);
    }
    AState.counters["ours_s"] = Ours / double(AState.iterations());
    AState.counters["ffmpeg_s"] = Ffmpeg / double(AState.iterations());
    AState.counters["ratio"] = Ours / Ffmpeg;
}
} // namespace

BENCHMARK(BM_AnimatedGif)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

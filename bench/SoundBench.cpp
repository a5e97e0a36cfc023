// Importing a 3-minute MP3 (a chord with a beat, 192 kbit/s stereo at 44.1 kHz,
// made by the ffmpeg tool) against the ffmpeg tool decoding the same file to raw
// 32-bit float samples, by turns. Needs /usr/bin/ffmpeg.

#include "export/video/SoundImport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

namespace {
const std::string Ffmpeg = "/usr/bin/ffmpeg";

double Seconds(const std::function<void()>& AWork) {
    const auto Start = std::chrono::steady_clock::now();
    AWork();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void Shell(const std::string& ACommand) {
    if (std::system(ACommand.c_str()) != 0)
        throw std::runtime_error("failed: " + ACommand);
}

void BM_ImportMp3(benchmark::State& AState) {
    QTemporaryDir Dir;
    const std::string Mp3 = Dir.filePath("song.mp3").toStdString();
    Shell(Ffmpeg +
          " -y -loglevel error -f lavfi -i \"sine=frequency=220:duration=180:sample_rate=44100\" "
          "-f lavfi -i \"sine=frequency=330:beep_factor=4:duration=180:sample_rate=44100\" "
          "-filter_complex amerge=inputs=2 -ac 2 -b:a 192k '" +
          Mp3 + "'");
    TSoundTrack Track;
    QString Error;
    // The first import loads the video layer; the user pays that once.
    if (!ImportSound(QString::fromStdString(Mp3), Track, Error))
        throw std::runtime_error(Error.toStdString());
    double Own = 0, Tool = 0;
    for (auto _ : AState) {
        const double Mine = Seconds([&] {
            if (!ImportSound(QString::fromStdString(Mp3), Track, Error))
                throw std::runtime_error(Error.toStdString());
        });
        Own += Mine;
        Tool += Seconds([&] { Shell(Ffmpeg + " -loglevel error -i '" + Mp3 + "' -f f32le - > /dev/null"); });
        AState.SetIterationTime(Mine);
    }
    AState.counters["movra_s"] = Own / double(AState.iterations());
    AState.counters["ffmpeg_s"] = Tool / double(AState.iterations());
    AState.counters["ratio"] = Own / Tool;
    AState.counters["frames"] = double(Track.SampleFrames());
}
} // namespace

BENCHMARK(BM_ImportMp3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK_MAIN();

// movra --export against the ffmpeg tool encoding the same frames, handed to it
// as raw BGRA frames from a file, with the same encoder and settings: H.264 MP4
// (with edges smoothed, and with sprites smoothed, which draws twice the size),
// MPEG-4, the two-pass animated GIF, H.264 with sound against without it (where
// "ffmpeg_s" is movra --no-sound) and a series of PNG files. And the peak
// memory of movra --export for 600 and for 6000 played frames, as a video and as
// a PNG series. And the Lottie export against movra's own animated GIF of the
// same walk, by turns, with both files' sizes ("ffmpeg_s" is the GIF's time there),
// and the size of a 3-second chat sticker of it.
//
// The animation: 1280x720, 20 moving stick figures, key frames with 5 played
// frames each. Needs /usr/bin/ffmpeg (scripts/bench.sh installs it).

#include "BenchProject.h"
#include "StickFrames.h"
#include "export/ExportFrames.h"
#include "export/video/SoundFile.h"
#include "files/AnimationFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int Rate = 24;
const char* const Ffmpeg = "/usr/bin/ffmpeg";

void BuildDocument(int AKeyFrames) {
    TDocument& Doc = BenchProject().Doc;
    BenchProject().Reset();
    Doc.AnimWidth = Width;
    Doc.AnimHeight = Height;
    Doc.FrameRate = Rate;
    Doc.SetNumFrames(AKeyFrames);
    for (int F = 0; F < AKeyFrames; ++F) {
        TFigures& Frame = *Doc.Frames[F];
        FillStickFrame(
            BenchProject().FigureTypes, Frame, 20,
            [F](int I) {
                return TPointF{float(80 + (I % 10) * 120 + 40 * std::sin(0.2 * F + I)),
                               float(220 + (I / 10) * 300 + 30 * std::cos(0.3 * F + I))};
            },
            [F](TFigure& AFigure, int I) {
                AFigure.FigSegments[4].Angle += 0.5 * std::sin(0.4 * F + I);
                AFigure.FigSegments[9].Angle -= 0.4 * std::sin(0.5 * F + I);
            },
            1);
        Frame.SetFrameTween(5);
    }
    LinkAllFrames(BenchProject().Doc);
}

struct TRun {
    double Seconds = 0;
    double PeakMB = 0;
};

// Runs a program to its end: its wall-clock time and peak resident size.
TRun Run(std::vector<std::string> AArgs) {
    std::vector<char*> Argv;
    for (std::string& A : AArgs)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    // The progress lines are not wanted here.
    posix_spawn_file_actions_t Quiet;
    posix_spawn_file_actions_init(&Quiet);
    posix_spawn_file_actions_addopen(&Quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto Start = std::chrono::steady_clock::now();
    pid_t Child = 0;
    const int Spawned = posix_spawn(&Child, Argv[0], &Quiet, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Quiet);
    if (Spawned != 0)
        throw std::runtime_error("Could not start " + AArgs[0]);
    int Status = 0;
    rusage Usage{};
    if (wait4(Child, &Status, 0, &Usage) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        throw std::runtime_error(AArgs[0] + " failed");
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(),
            double(Usage.ru_maxrss) / 1024};
}

struct TFixture {
    QTemporaryDir Dir;
    std::string Mvx600 = Dir.filePath("crowd600.mvx").toStdString();
    std::string Mvx6000 = Dir.filePath("crowd6000.mvx").toStdString();
    std::string Raw = Dir.filePath("crowd600.bgra").toStdString();
    std::string Sticker = Dir.filePath("crowd-sticker.mvx").toStdString();

    TFixture() {
        // MOVRA_BENCH_KEEP keeps the files, for looking at them or profiling.
        Dir.setAutoRemove(qEnvironmentVariableIsEmpty("MOVRA_BENCH_KEEP"));
        std::fprintf(stderr, "bench_export: files in %s\n", qPrintable(Dir.path()));
        BuildDocument(1200);
        WriteAnimationFile(QString::fromStdString(Mvx6000), BenchProject());
        // The walk as a chat sticker: 30 frames a second, over 3 seconds.
        BuildDocument(19);
        BenchProject().Doc.FrameRate = 30;
        WriteAnimationFile(QString::fromStdString(Sticker), BenchProject());
        BuildDocument(120);
        WriteAnimationFile(QString::fromStdString(Mvx600), BenchProject());
        WriteRawFrames(Raw, TSmoothing::Edges);
    }
    std::string Out(const char* AName) const { return Dir.filePath(AName).toStdString(); }
    std::vector<std::string> RawInput(const std::string& AFrames) const {
        return {Ffmpeg,     "-y", "-loglevel",          "error", "-f",   "rawvideo", "-pix_fmt", "bgra", "-s",
                "1280x720", "-r", std::to_string(Rate), "-i",    AFrames};
    }
    std::vector<std::string> RawInput() const { return RawInput(Raw); }
    // The frames drawn with sprites smoothed, made the first time they are asked for.
    const std::string& RawSprites() {
        if (FRawSprites.empty()) {
            FRawSprites = Dir.filePath("crowd600-sprites.bgra").toStdString();
            WriteRawFrames(FRawSprites, TSmoothing::Sprites);
        }
        return FRawSprites;
    }

private:
    // The raw frames of the 600-frame animation as the export draws them, for the ffmpeg tool.
    static void WriteRawFrames(const std::string& APath, TSmoothing ASmoothing) {
        QFile File(QString::fromStdString(APath));
        File.open(QIODevice::WriteOnly);
        TExportFrames Frames(BenchProject(), Height, ASmoothing,
                             ExportSize(BenchProject().Doc, Height, true));
        QImage Frame;
        while (Frames.Next(Frame, qRgba(0, 0, 0, 0)))
            File.write(reinterpret_cast<const char*>(Frame.constBits()), Frame.sizeInBytes());
    }

    std::string FRawSprites;
};

TFixture& Fixture() {
    static TFixture Instance;
    return Instance;
}

std::vector<std::string> operator+(std::vector<std::string> A, const std::vector<std::string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Runs movra and the ffmpeg tool by turns, so that both see the same machine:
// the time is movra's, and the counters hold both and their ratio.
void Compare(benchmark::State& AState, const std::function<double()>& AMovra,
             const std::function<double()>& AFfmpeg) {
    double Movra = 0, Tool = 0;
    for (auto _ : AState) {
        const double Own = AMovra();
        Movra += Own;
        Tool += AFfmpeg();
        AState.SetIterationTime(Own);
    }
    AState.counters["movra_s"] = Movra / double(AState.iterations());
    AState.counters["ffmpeg_s"] = Tool / double(AState.iterations());
    AState.counters["ratio"] = Movra / Tool;
}

void CompareMp4(benchmark::State& AState, const char* ASmoothing, const std::string& AFrames) {
    const TFixture& F = Fixture();
    Compare(
        AState,
        [&] {
            return Run({MOVRA_EXECUTABLE, "--export", F.Mvx600, F.Out("movra.mp4"), "--smooth", ASmoothing})
                .Seconds;
        },
        [&] {
            return Run(F.RawInput(AFrames) + std::vector<std::string>{"-an", "-f", "mp4", "-c:v", "libx264",
                                                                      "-pix_fmt", "yuv420p", "-movflags",
                                                                      "+faststart", "-b:v", "1024k",
                                                                      F.Out("ffmpeg.mp4")})
                .Seconds;
        });
}

void BM_Mp4(benchmark::State& AState) {
    CompareMp4(AState, "edges", Fixture().Raw);
}

void BM_Mp4SmoothSprites(benchmark::State& AState) {
    CompareMp4(AState, "sprites", Fixture().RawSprites());
}

// The same H.264 export with a 25-second sound track kept beside the animation,
// against it with --no-sound, by turns.
void BM_Mp4WithSound(benchmark::State& AState) {
    const TFixture& F = Fixture();
    const QString WithSound = QString::fromStdString(F.Out("sound600.mvx"));
    if (!QFile::exists(WithSound)) {
        QFile::copy(QString::fromStdString(F.Mvx600), WithSound);
        std::vector<int16_t> Samples(std::size_t(25 * TrackRate * TrackChannels));
        for (std::size_t I = 0; I < Samples.size(); ++I)
            Samples[I] = int16_t(8000 * std::sin(double(I / 2) * 0.0577) * (1 + std::sin(double(I) * 1e-5)));
        QString Error;
        if (!WriteSoundFile(TSoundTrack::FromSamples(std::move(Samples), "tune.wav"),
                            SoundPathBeside(WithSound), Error))
            throw std::runtime_error(Error.toStdString());
    }
    const std::string Mvx = WithSound.toStdString();
    Compare(
        AState,
        [&] {
            return Run({MOVRA_EXECUTABLE, "--export", Mvx, F.Out("sound.mp4")}).Seconds;
        },
        [&] {
            return Run({MOVRA_EXECUTABLE, "--export", Mvx, F.Out("nosound.mp4"), "--no-sound"}).Seconds;
        });
}

void BM_Mpeg4(benchmark::State& AState) {
    const TFixture& F = Fixture();
    Compare(
        AState,
        [&] {
            return Run({MOVRA_EXECUTABLE, "--export", F.Mvx600, F.Out("movra4.mp4"), "--codec", "mpeg4"})
                .Seconds;
        },
        [&] {
            return Run(F.RawInput() + std::vector<std::string>{"-an", "-c:v", "mpeg4", "-b:v", "1024k",
                                                               F.Out("ffmpeg4.mp4")})
                .Seconds;
        });
}

void BM_Gif(benchmark::State& AState) {
    const TFixture& F = Fixture();
    Compare(
        AState,
        [&] {
            return Run({MOVRA_EXECUTABLE, "--export", F.Mvx600, F.Out("movra.gif")}).Seconds;
        },
        [&] {
            const std::string Palette = F.Out("palette.png");
            return Run(F.RawInput() +
                       std::vector<std::string>{"-an", "-vf", "palettegen=stats_mode=full", Palette})
                       .Seconds +
                   Run(F.RawInput() + std::vector<std::string>{"-i", Palette, "-an", "-f", "gif", "-lavfi",
                                                               "paletteuse=diff_mode=rectangle",
                                                               F.Out("ffmpeg.gif")})
                       .Seconds;
        });
}

void BM_LottieAgainstGif(benchmark::State& AState) {
    const TFixture& F = Fixture();
    const std::string Json = F.Out("walk.json"), Gif = F.Out("walk.gif");
    Compare(
        AState,
        [&] {
            return Run({MOVRA_EXECUTABLE, "--export", F.Mvx600, Json}).Seconds;
        },
        [&] {
            return Run({MOVRA_EXECUTABLE, "--export", F.Mvx600, Gif}).Seconds;
        });
    const double JsonMB = double(QFileInfo(QString::fromStdString(Json)).size()) / 1e6;
    const double GifMB = double(QFileInfo(QString::fromStdString(Gif)).size()) / 1e6;
    AState.counters["json_MB"] = JsonMB;
    AState.counters["gif_MB"] = GifMB;
    AState.counters["size_ratio"] = JsonMB / GifMB;
}

// The size of a 3-second sticker of the walk (90 frames at 30 a second), and its time.
void BM_Sticker(benchmark::State& AState) {
    const TFixture& F = Fixture();
    const std::string Tgs = F.Out("walk.tgs");
    for (auto _ : AState)
        AState.SetIterationTime(
            Run({MOVRA_EXECUTABLE, "--export", F.Sticker, Tgs, "--frames", "0-89"}).Seconds);
    AState.counters["tgs_KB"] = double(QFileInfo(QString::fromStdString(Tgs)).size()) / 1024;
}

// The bytes of the files in AFolder, which is emptied for the next run.
double FolderMB(const std::string& AFolder) {
    QDir Folder(QString::fromStdString(AFolder));
    double Bytes = 0;
    for (const QFileInfo& File : Folder.entryInfoList(QDir::Files))
        Bytes += double(File.size());
    Folder.removeRecursively();
    return Bytes / 1e6;
}

void BM_PngSeries(benchmark::State& AState) {
    const TFixture& F = Fixture();
    const std::string Own = F.Out("movra-png"), Tool = F.Out("ffmpeg-png");
    double OwnMB = 0, ToolMB = 0;
    Compare(
        AState,
        [&] {
            QDir().mkpath(QString::fromStdString(Own));
            const double Seconds =
                Run({MOVRA_EXECUTABLE, "--export", F.Mvx600, Own + "/walk_%04d.png"}).Seconds;
            OwnMB = FolderMB(Own);
            return Seconds;
        },
        [&] {
            QDir().mkpath(QString::fromStdString(Tool));
            const double Seconds =
                Run(F.RawInput() + std::vector<std::string>{"-an", Tool + "/walk_%04d.png"}).Seconds;
            ToolMB = FolderMB(Tool);
            return Seconds;
        });
    AState.counters["movra_MB"] = OwnMB;
    AState.counters["ffmpeg_MB"] = ToolMB;
}

void BM_PngSeriesPeakMemory(benchmark::State& AState) {
    const TFixture& F = Fixture();
    const std::string Folder = F.Out("memory-png");
    TRun Short, Long;
    for (auto _ : AState) {
        QDir().mkpath(QString::fromStdString(Folder));
        Short = Run({MOVRA_EXECUTABLE, "--export", F.Mvx600, Folder + "/short_%04d.png"});
        FolderMB(Folder);
        QDir().mkpath(QString::fromStdString(Folder));
        Long = Run({MOVRA_EXECUTABLE, "--export", F.Mvx6000, Folder + "/long_%04d.png"});
        FolderMB(Folder);
        AState.SetIterationTime(Short.Seconds + Long.Seconds);
    }
    AState.counters["peak600_MB"] = Short.PeakMB;
    AState.counters["peak6000_MB"] = Long.PeakMB;
    AState.counters["ratio"] = Long.PeakMB / Short.PeakMB;
}

void BM_ExportPeakMemory(benchmark::State& AState) {
    const TFixture& F = Fixture();
    TRun Short, Long;
    for (auto _ : AState) {
        Short = Run({MOVRA_EXECUTABLE, "--export", F.Mvx600, F.Out("short.mp4"), "--codec", "mpeg4"});
        Long = Run({MOVRA_EXECUTABLE, "--export", F.Mvx6000, F.Out("long.mp4"), "--codec", "mpeg4"});
        AState.SetIterationTime(Short.Seconds + Long.Seconds);
    }
    AState.counters["peak600_MB"] = Short.PeakMB;
    AState.counters["peak6000_MB"] = Long.PeakMB;
    AState.counters["ratio"] = Long.PeakMB / Short.PeakMB;
}
} // namespace

BENCHMARK(BM_Mp4)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Mp4SmoothSprites)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Mp4WithSound)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Mpeg4)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Gif)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_LottieAgainstGif)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Sticker)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PngSeries)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PngSeriesPeakMemory)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ExportPeakMemory)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

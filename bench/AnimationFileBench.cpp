// Saving and opening a document of 10,000 frames of 20 stick figures, some with
// varied lengths and bends: Movra's deflate of the payload against zlib's own
// level 9 on it (time and size), Movra's inflate of the file against
// libdeflate's own, the whole save and open; and the peak resident memory of
// movra --convert on that file against the inflated payload, above the program's
// baseline (movra --version).

#include "BenchProject.h"
#include "files/AnimationFile.h"
#include "model/core/BinaryStream.h"
#include "model/core/Compression.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>

#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include <cmath>

namespace {

void BuildDocument() {
    TDocument& Doc = BenchProject().Doc;
    BenchProject().Reset();
    TFigures Frame;
    Frame.SetNumFigures(20);
    for (int I = 0; I < 20; ++I) {
        Frame.Figures[I].SetFigType(BenchProject().FigureTypes, 1);
        Frame.Figures[I].ID = I;
    }
    Doc.SetNumFrames(10000);
    for (int F = 0; F < 10000; ++F) {
        for (int I = 0; I < 20; ++I) {
            TFigure& Figure = Frame.Figures[I];
            Figure.FigSegments[4].Angle = 2.3 + 0.5 * std::sin(F * 0.1 + I);
            Figure.FigSegments[8].Angle = 1.9 + 0.3 * std::sin(F * 0.13 + I);
            if (I % 4 == 0) {
                Figure.FigSegments[6].Bend = 0.3 * std::sin(F * 0.07);
                Figure.FigSegments[10].Length = 50 + 5 * std::sin(F * 0.05);
                Figure.NumSegVarBend = 1;
                Figure.NumSegVarLen = 1;
            }
            Figure.CalcPointsFromAngles({float(20 + 30 * I), float(180 + 20 * std::sin(F * 0.2))});
        }
        Doc.Frames[F]->Assign(Frame, false);
    }
    LinkAllFrames(BenchProject().Doc);
}

QByteArray Payload() {
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter Writer(Buffer);
    WriteAnimationV5(Writer, BenchProject());
    return Buffer.data();
}

const char* const WriteFixtureOption = "--write-fixture";

int64_t InflatedSize(QIODevice& AFile) {
    struct TCounter : QIODevice {
        TCounter() { open(QIODevice::WriteOnly); }
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64 ACount) override {
            Size += ACount;
            return ACount;
        }
        int64_t Size = 0;
    } Counter;
    DecompressStream(AFile, Counter);
    return Counter.Size;
}

struct TFixture {
    TFixture() {
        BuildDocument();
        // MOVRA_BENCH_KEEP keeps the file, for measuring other tools on it.
        Dir.setAutoRemove(qEnvironmentVariableIsEmpty("MOVRA_BENCH_KEEP"));
        Path = Dir.filePath(QStringLiteral("big.mvx"));
        WriteAnimationFile(Path, BenchProject());
    }
    QTemporaryDir Dir;
    QString Path;
};

TFixture& Fixture() {
    static TFixture Instance;
    return Instance;
}

void BM_SaveAnimation(benchmark::State& AState) {
    TFixture& F = Fixture();
    AState.SetLabel(F.Path.toStdString());
    for (auto _ : AState)
        WriteAnimationFile(F.Path, BenchProject());
}

// The baseline: zlib itself at level 9, in one call.
void BM_ZlibDeflatePayload(benchmark::State& AState) {
    Fixture();
    const QByteArray Data = Payload();
    std::vector<Bytef> Out(compressBound(uLong(Data.size())));
    uLongf Size = 0;
    for (auto _ : AState) {
        Size = uLongf(Out.size());
        compress2(Out.data(), &Size, reinterpret_cast<const Bytef*>(Data.constData()), uLong(Data.size()), 9);
        benchmark::DoNotOptimize(Size);
    }
    AState.counters["payload_MB"] = double(Data.size()) / (1 << 20);
    AState.counters["packed_bytes"] = double(Size);
}

// What a save does with the payload.
void BM_DeflatePayload(benchmark::State& AState) {
    Fixture();
    QByteArray Data = Payload();
    qsizetype Size = 0;
    for (auto _ : AState) {
        QBuffer In(&Data);
        In.open(QIODevice::ReadOnly);
        QBuffer Out;
        Out.open(QIODevice::WriteOnly);
        CompressStream(In, Out, 9);
        Size = Out.data().size();
        benchmark::DoNotOptimize(Size);
    }
    AState.counters["packed_bytes"] = double(Size);
}

void BM_OpenAnimation(benchmark::State& AState) {
    TFixture& F = Fixture();
    for (auto _ : AState) {
        TAnimationLoad Load = LoadAnimationFile(F.Path);
        benchmark::DoNotOptimize(Load.Animation.has_value());
    }
}

QByteArray PackedFile() {
    QFile File(Fixture().Path);
    File.open(QIODevice::ReadOnly);
    return File.readAll();
}

// The baseline: libdeflate itself, told the inflated size.
void BM_LibdeflateInflateFile(benchmark::State& AState) {
    const QByteArray Packed = PackedFile();
    std::vector<char> Out(Payload().size());
    libdeflate_decompressor* Decompressor = libdeflate_alloc_decompressor();
    for (auto _ : AState) {
        std::size_t Made = 0;
        libdeflate_zlib_decompress(Decompressor, Packed.constData(), std::size_t(Packed.size()), Out.data(),
                                   Out.size(), &Made);
        benchmark::DoNotOptimize(Made);
    }
    libdeflate_free_decompressor(Decompressor);
    AState.counters["file_MB"] = double(Packed.size()) / (1 << 20);
}

// libdeflate again, into a new buffer of the known size each time, as a reader
// that is told the size would: the page faults of fresh memory are in it.
void BM_LibdeflateInflateFileFreshBuffer(benchmark::State& AState) {
    const QByteArray Packed = PackedFile();
    const std::size_t Size = std::size_t(Payload().size());
    libdeflate_decompressor* Decompressor = libdeflate_alloc_decompressor();
    for (auto _ : AState) {
        const std::unique_ptr<char[]> Out(new char[Size]);
        std::size_t Made = 0;
        libdeflate_zlib_decompress(Decompressor, Packed.constData(), std::size_t(Packed.size()), Out.get(),
                                   Size, &Made);
        benchmark::DoNotOptimize(Made);
    }
    libdeflate_free_decompressor(Decompressor);
}

// What an open does with the file.
void BM_InflateFile(benchmark::State& AState) {
    QByteArray Packed = PackedFile();
    for (auto _ : AState) {
        QBuffer In(&Packed);
        In.open(QIODevice::ReadOnly);
        TPayloadBuffer Out;
        if (!InflateWhole(In, Out))
            AState.SkipWithError("not inflated whole");
        benchmark::DoNotOptimize(Out.Size());
    }
}

// Runs a program and answers its peak resident size in MB. The child starts as
// a copy of this process, which counts towards its peak: measure before this
// process grows.
double PeakMB(const std::vector<std::string>& AArgs) {
    std::vector<std::string> Args = AArgs;
    std::vector<char*> Argv;
    for (std::string& A : Args)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    pid_t Child = 0;
    if (posix_spawn(&Child, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0)
        throw std::runtime_error("Could not start " + Args[0]);
    int Status = 0;
    rusage Usage{};
    if (wait4(Child, &Status, 0, &Usage) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        throw std::runtime_error(Args[0] + " failed");
    return double(Usage.ru_maxrss) / 1024;
}

std::string SelfPath;

// Runs first, while this process is small; the animation is written by a child.
void BM_ConvertPeakMemory(benchmark::State& AState) {
    QTemporaryDir Dir;
    const std::string In = Dir.filePath("big.mvx").toStdString(), Out = Dir.filePath("out.mvx").toStdString();
    PeakMB({SelfPath, WriteFixtureOption, In});
    QFile File(QString::fromStdString(In));
    File.open(QIODevice::ReadOnly);
    const double Payload = double(InflatedSize(File)) / (1 << 20);
    const double Baseline = PeakMB({MOVRA_EXECUTABLE, "--version"});
    double Peak = 0;
    for (auto _ : AState)
        Peak = PeakMB({MOVRA_EXECUTABLE, "--convert", In, Out});
    AState.counters["payload_MB"] = Payload;
    AState.counters["baseline_MB"] = Baseline;
    AState.counters["peak_MB"] = Peak;
    AState.counters["above_baseline_per_payload"] = (Peak - Baseline) / Payload;
}
} // namespace

BENCHMARK(BM_ConvertPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ZlibDeflatePayload)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeflatePayload)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveAnimation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LibdeflateInflateFile)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LibdeflateInflateFileFreshBuffer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_InflateFile)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenAnimation)->Unit(benchmark::kMillisecond)->Iterations(3);

// The benchmarks' usual entry point, plus a mode that only writes the animation
// (see BM_ConvertPeakMemory).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    if (argc == 3 && std::string(argv[1]) == WriteFixtureOption) {
        BuildDocument();
        WriteAnimationFile(QString::fromLocal8Bit(argv[2]), BenchProject());
        return 0;
    }
    SelfPath = QCoreApplication::applicationFilePath().toStdString();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

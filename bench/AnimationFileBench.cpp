// Saving and opening a document of 10,000 frames of 20 stick figures, some with
// varied lengths and bends, against zlib alone deflating the same payload at
// level 9 and inflating the same file.

#include "AnimationFile.h"
#include "BinaryStream.h"
#include "Compression.h"
#include "Document.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
const QStringList TypeNames{QString(), QStringLiteral("Default")};
const QStringList BackNames{QStringLiteral("White Back")};

void BuildDocument() {
    TDocument& Doc = Document();
    Doc.Reset();
    TFigures Frame;
    Frame.SetNumFigures(20);
    for (int I = 0; I < 20; ++I) {
        Frame.Figures[I].SetFigType(1);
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
    LinkAllFrames();
}

QByteArray Payload() {
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter Writer(Buffer);
    WriteAnimationV5(Writer, TypeNames, BackNames);
    return Buffer.data();
}

struct TFixture {
    TFixture() {
        BuildDocument();
        // MOVRA_BENCH_KEEP keeps the file, for measuring other tools on it.
        Dir.setAutoRemove(qEnvironmentVariableIsEmpty("MOVRA_BENCH_KEEP"));
        Path = Dir.filePath(QStringLiteral("big.mvx"));
        WriteAnimationFile(Path, TypeNames, BackNames);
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
        WriteAnimationFile(F.Path, TypeNames, BackNames);
}

void BM_ZlibDeflatePayload(benchmark::State& AState) {
    Fixture();
    QByteArray Data = Payload();
    for (auto _ : AState) {
        QBuffer In(&Data);
        In.open(QIODevice::ReadOnly);
        QBuffer Out;
        Out.open(QIODevice::WriteOnly);
        CompressStream(In, Out, 9);
        benchmark::DoNotOptimize(Out.data().size());
    }
    AState.counters["payload_MB"] = double(Data.size()) / (1 << 20);
}

void BM_OpenAnimation(benchmark::State& AState) {
    TFixture& F = Fixture();
    for (auto _ : AState) {
        TAnimationLoad Load = LoadAnimationFile(F.Path);
        benchmark::DoNotOptimize(Load.Animation.has_value());
    }
}

void BM_ZlibInflateFile(benchmark::State& AState) {
    TFixture& F = Fixture();
    QFile File(F.Path);
    File.open(QIODevice::ReadOnly);
    QByteArray Packed = File.readAll();
    for (auto _ : AState) {
        QBuffer In(&Packed);
        In.open(QIODevice::ReadOnly);
        QBuffer Out;
        Out.open(QIODevice::WriteOnly);
        DecompressStream(In, Out);
        benchmark::DoNotOptimize(Out.data().size());
    }
    AState.counters["file_MB"] = double(Packed.size()) / (1 << 20);
}
} // namespace

BENCHMARK(BM_ZlibDeflatePayload)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveAnimation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZlibInflateFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAnimation)->Unit(benchmark::kMillisecond)->Iterations(3);

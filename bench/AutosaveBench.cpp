// Autosave of a 1,000-frame project of 20 stick figures each: the longest the
// UI thread is held at a time (writing a slice of the project to memory, or
// drawing the thumbnail), and the whole write, from the start of the copy until
// the worker has written it, against a Save of the same project. Each round
// times both in turn on the same document, the event loop running in between as
// the program's would.

#include "BenchProject.h"
#include "StickFrames.h"
#include "files/AnimationFile.h"
#include "session/Autosave.h"
#include "session/EditSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int Frames = 1000;
constexpr int Figures = 20;

void BuildProject(TEditSession& ASession) {
    ASession.Files().NewProject();
    TDocument& Doc = BenchProject().Doc;
    Doc.SetNumFrames(Frames);
    for (int F = 0; F < Frames; ++F)
        FillStickFrame(
            BenchProject().FigureTypes, *Doc.Frames[F], Figures,
            [](int I) {
                return TPointF{float(20 + 30 * I), 200};
            },
            [F](TFigure& AFigure, int I) {
                AFigure.FigSegments[4].Angle = 2.3 + 0.5 * std::sin(F * 0.1 + I);
                AFigure.FigSegments[8].Angle = 1.9 + 0.3 * std::sin(F * 0.13 + I);
            });
    LinkAllFrames(BenchProject().Doc);
    ASession.Frames().SetEditFrame(Frames / 2);
}

double Ms(const QElapsedTimer& ATimer) {
    return double(ATimer.nsecsElapsed()) / 1e6;
}

void BM_AutosaveAgainstSave(benchmark::State& AState) {
    QTemporaryDir Dir;
    TEditSession Session;
    BuildProject(Session);
    qint64 Clock = 0;
    TAutosave Autosave(Session, Dir.filePath("recovery"), [&] { return Clock; });
    const QString SavePath = Dir.filePath("project.mvx");
    double WholeSum = 0, SaveSum = 0;
    int Rounds = 0;
    for (auto _ : AState) {
        Session.EditFrame().Figures[0].Move({1, 0});
        Session.AssignUndo(TPhraseType::BUndoMove);
        Clock += 3600 * 1000;
        QElapsedTimer Timer;
        Timer.start();
        const int Before = Autosave.WritesDone();
        Autosave.Tick();
        while (Autosave.WritesDone() == Before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double Whole = Ms(Timer);
        Timer.restart();
        WriteAnimationFile(SavePath, BenchProject());
        const double Save = Ms(Timer);
        AState.SetIterationTime(Whole / 1000);
        WholeSum += Whole;
        SaveSum += Save;
        ++Rounds;
    }
    AState.counters["ui_ms_max"] = Autosave.LongestSlice();
    AState.counters["autosave_ms"] = WholeSum / Rounds;
    AState.counters["save_ms"] = SaveSum / Rounds;
    AState.counters["autosave_per_save"] = WholeSum / SaveSum;
    AState.counters["writes"] = Autosave.WritesDone();
}
} // namespace

BENCHMARK(BM_AutosaveAgainstSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

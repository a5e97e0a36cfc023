#include "session/Autosave.h"

#include "animation/Document.h"
#include "animation/FramePicture.h"
#include "files/AnimationFile.h"
#include "model/app/Settings.h"
#include "model/core/BinaryStream.h"
#include "model/core/Compression.h"
#include "model/core/ErrorLog.h"
#include "session/EditSession.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

namespace {
// The recovery dialog's pictures.
constexpr int ThumbnailSide = 160;
constexpr int TickInterval = 500;
// Well inside a frame of the display, so that drawing and input never wait.
constexpr double SliceBudgetMs = 6;
// Frames written between looks at the clock.
constexpr int FramesPerStep = 16;

// Generous for figures of the usual kind: a figure record takes some 130 bytes.
qsizetype PayloadEstimate(const TDocument& ADoc) {
    qsizetype Bytes = 4096;
    for (const auto& Frame : ADoc.Frames)
        Bytes += 64 + 192 * qsizetype(Frame->NumFigures());
    return std::min<qsizetype>(Bytes, DefaultInflateLimit);
}
} // namespace

// A copy on its way: the payload so far and what goes with it.
struct TAutosave::TCopy {
    TRecoverySnapshot Snapshot;
    std::unique_ptr<TFigures> Edited;
    std::unique_ptr<TStreamWriter> Stream;
    std::unique_ptr<TAnimationWriterV5> Writer;
};

TAutosave::TAutosave(TEditSession& ASession, const QString& AFolder, TClock AClock)
    : FSession(ASession), FFolder(AFolder), FClock(std::move(AClock)) {
    FSteady.start();
    PrepareRecoveryFolder(FFolder, &FProblem);
    FWorker.setMaxThreadCount(1);
    FTimer.setInterval(TickInterval);
    connect(&FTimer, &QTimer::timeout, this, &TAutosave::Tick);
    for (const auto Signal :
         {&TEditSession::UndoChanged, &TEditSession::SavedChanged, &TEditSession::TweensChanged,
          &TEditSession::FramesChanged, &TEditSession::FigureTypesChanged, &TEditSession::BackgroundsChanged,
          &TEditSession::ProjectReplaced, &TEditSession::SoundChanged})
        connect(&FSession, Signal, this, &TAutosave::Changed);
}

TAutosave::~TAutosave() {
    FWorker.waitForDone();
}

void TAutosave::Start() {
    FTimer.start();
}

qint64 TAutosave::Now() const {
    return FClock ? FClock() : FSteady.elapsed();
}

qint64 TAutosave::Interval() const {
    return qint64(Settings().AutosaveInterval) * 1000;
}

void TAutosave::Changed() {
    // A copy half written would mix the project before and after.
    const bool Interrupted = FCopy != nullptr;
    FCopy.reset();
    if (!FSession.HasWorkToRecover()) {
        // Saved, or replaced by a project with nothing to lose.
        FPending = false;
        FDue.reset();
        if (FEntry) {
            WaitForWrite();
            FEntry->Delete();
            FEntry.reset();
        }
        return;
    }
    FPending = true;
    // The first edit after a quiet spell is kept soon; a busy spell once an interval.
    if (Interrupted)
        FDue = Now();
    else if (!FDue)
        FDue = std::max(Now() + QuietDelay, FLastWrite ? *FLastWrite + Interval() : 0);
}

void TAutosave::Tick() {
    // An edit to the stored frame on the canvas is no signal of its own.
    if (!FPending && FSession.HasWorkToRecover() && FSession.FrameEditedSinceSelected())
        Changed();
    if (!Usable() || !Settings().Autosave || !FPending || FBusy || FCopy || Now() < FDue.value_or(0))
        return;
    StartCopy();
}

void TAutosave::StartCopy() {
    if (!FEntry) {
        FEntry = TRecoveryEntry::Create(FFolder);
        if (!FEntry) {
            FProblem = QStringLiteral("Could not lock a recovery file in %1").arg(FFolder);
            qWarning().noquote() << FProblem;
            return;
        }
    }
    FPending = false;
    FDue.reset();
    FLastWrite = Now();
    QElapsedTimer Slice;
    Slice.start();
    FCopy = std::make_unique<TCopy>();
    TRecoverySnapshot& Snapshot = FCopy->Snapshot;
    // Room for all of it from the start: growing on the way would copy what is
    // written so far, all in one slice.
    Snapshot.Payload.reserve(
        std::max(FLastPayloadSize + FLastPayloadSize / 8, PayloadEstimate(FSession.Project().Doc)));
    Snapshot.Thumbnail = FramePicture(FSession.Project(), FSession.EditFrame(), ThumbnailSide);
    Snapshot.Info = {FSession.MvxPath(), QDateTime::currentDateTimeUtc(), QCoreApplication::applicationPid(),
                     FSession.Sound().ForRecovery()};
    FCopy->Edited = FSession.EditFrameAsStored();
    FCopy->Stream = std::make_unique<TStreamWriter>(Snapshot.Payload);
    FCopy->Writer = std::make_unique<TAnimationWriterV5>(*FCopy->Stream, FSession.Project(),
                                                         FCopy->Edited.get(), FSession.EditingFrame());
    ContinueCopy(SliceBudgetMs - double(Slice.nsecsElapsed()) / 1e6);
    FLongestSlice = std::max(FLongestSlice, double(Slice.nsecsElapsed()) / 1e6);
}

void TAutosave::ContinueCopy(double ABudgetMs) {
    if (!FCopy)
        return;
    QElapsedTimer Slice;
    Slice.start();
    const auto Spent = [&] { return double(Slice.nsecsElapsed()) / 1e6; };
    bool Whole = false;
    try {
        while (!(Whole = FCopy->Writer->WriteFrames(FramesPerStep)) &&
               (ABudgetMs < 0 || Spent() < ABudgetMs)) {
        }
    } catch (const std::exception& E) {
        LogError(E, "TAutosave.ContinueCopy");
        FCopy.reset();
        return;
    }
    FLongestSlice = std::max(FLongestSlice, Spent());
    if (!Whole) {
        QTimer::singleShot(0, this, [this] { ContinueCopy(SliceBudgetMs); });
        return;
    }
    TRecoverySnapshot Snapshot = std::move(FCopy->Snapshot);
    FCopy.reset();
    FLastPayloadSize = Snapshot.Payload.size();
    // A copy too large to open again is no help; the next edit tries again.
    if (Snapshot.Payload.size() > DefaultInflateLimit)
        return;
    FBusy = true;
    FWorker.start([this, Snapshot = std::move(Snapshot), Folder = FEntry->Folder(), Name = FEntry->Name()] {
        QString Problem;
        try {
            WriteRecoveryFiles(Snapshot, Folder, Name);
        } catch (const std::exception& E) {
            Problem = QString::fromUtf8(E.what());
        }
        QMetaObject::invokeMethod(
            this, [this, Problem] { WriteDone(Problem); }, Qt::QueuedConnection);
    });
}

void TAutosave::WriteDone(const QString& AProblem) {
    FBusy = false;
    if (AProblem.isEmpty())
        ++FWritesDone;
    else
        qWarning().noquote() << "Autosave:" << AProblem;
}

void TAutosave::WaitForWrite() {
    ContinueCopy(-1);
    FWorker.waitForDone();
    // The worker's report is still queued: take it now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TAutosave::Discard() {
    FPending = false;
    FDue.reset();
    FCopy.reset();
    WaitForWrite();
    if (FEntry)
        FEntry->Delete();
    FEntry.reset();
}

bool TAutosave::Recover(TRecoveryOffer& AOffer) {
    if (AOffer.Damaged || !AOffer.Info ||
        !FSession.Files().RecoverProject(AOffer.Entry.FilePath(QStringLiteral("mvx")),
                                         AOffer.Info->OriginalPath, AOffer.Info->Sound))
        return false;
    FCopy.reset();
    WaitForWrite();
    if (FEntry)
        FEntry->Delete();
    FEntry = std::move(AOffer.Entry);
    return true;
}

std::optional<QString> TAutosave::CurrentFile(const QString& ASuffix) const {
    if (!FEntry)
        return std::nullopt;
    return FEntry->FilePath(ASuffix);
}

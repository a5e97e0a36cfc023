#include "session/Autosave.h"

#include "animation/FramePicture.h"
#include "model/app/Settings.h"
#include "model/core/BinaryStream.h"
#include "model/core/Compression.h"
#include "model/core/ErrorLog.h"
#include "session/EditSession.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

namespace {
// The recovery dialog's pictures.
constexpr int ThumbnailSide = 160;
constexpr int TickInterval = 500;
} // namespace

TAutosave::TAutosave(TEditSession& ASession, const QString& AFolder, TClock AClock)
    : FSession(ASession), FFolder(AFolder), FClock(std::move(AClock)) {
    FSteady.start();
    PrepareRecoveryFolder(FFolder, &FProblem);
    FWorker.setMaxThreadCount(1);
    FTimer.setInterval(TickInterval);
    connect(&FTimer, &QTimer::timeout, this, &TAutosave::Tick);
    for (const auto Signal : {&TEditSession::UndoChanged, &TEditSession::SavedChanged,
                              &TEditSession::TweensChanged, &TEditSession::FigureTypesChanged,
                              &TEditSession::BackgroundsChanged, &TEditSession::ProjectReplaced})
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
    if (!FSession.HasUnsavedWork()) {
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
    if (!FDue)
        FDue = std::max(Now() + QuietDelay, FLastWrite ? *FLastWrite + Interval() : 0);
}

void TAutosave::Tick() {
    // An edit to the stored frame on the canvas is no signal of its own.
    if (!FPending && FSession.HasUnsavedWork() && FSession.FrameEditedSinceSelected())
        Changed();
    if (!Usable() || !Settings().Autosave || !FPending || FBusy || Now() < FDue.value_or(0))
        return;
    Write();
}

void TAutosave::Write() {
    if (!FEntry) {
        FEntry = TRecoveryEntry::Create(FFolder);
        if (!FEntry) {
            FProblem = QStringLiteral("Could not lock a recovery file in %1").arg(FFolder);
            qWarning().noquote() << FProblem;
            return;
        }
    }
    TRecoverySnapshot Snapshot;
    try {
        QBuffer Buffer(&Snapshot.Payload);
        Buffer.open(QIODevice::WriteOnly);
        TStreamWriter Writer(Buffer);
        FSession.WriteProjectSnapshot(Writer);
    } catch (const std::exception& E) {
        LogError(E, "TAutosave.Write");
        return;
    }
    FPending = false;
    FDue.reset();
    FLastWrite = Now();
    // A copy too large to open again is no help; the next edit tries again.
    if (Snapshot.Payload.size() > DefaultInflateLimit)
        return;
    Snapshot.Thumbnail = FramePicture(FSession.EditFrame, ThumbnailSide);
    Snapshot.Info = {FSession.MvxPath(), QDateTime::currentDateTime(), QCoreApplication::applicationPid()};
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
    emit Written(AProblem);
}

void TAutosave::WaitForWrite() {
    FWorker.waitForDone();
    // The worker's report is still queued: take it now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TAutosave::Discard() {
    FPending = false;
    FDue.reset();
    WaitForWrite();
    if (FEntry)
        FEntry->Delete();
    FEntry.reset();
}

bool TAutosave::Recover(TRecoveryOffer& AOffer) {
    if (AOffer.Damaged || !AOffer.Info ||
        !FSession.RecoverProject(AOffer.Entry.FilePath(QStringLiteral("mvx")), AOffer.Info->OriginalPath))
        return false;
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

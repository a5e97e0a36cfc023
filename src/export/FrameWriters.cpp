/*
 * Writes frames on worker threads from a fixed ring of pictures while the caller draws the next
 * one. The caller pairs NextPicture, which waits until the current slot is free, with Submit,
 * which marks that slot busy, queues a job and moves the ring on. Workers take jobs, write them
 * outside the lock, then free the slot. One mutex and one condition variable guard all shared
 * state, and every change wakes all waiters.
 */
#include "export/FrameWriters.h"

#include <algorithm>
#include <exception>

TFrameWriters::TFrameWriters(int AWorkers, const std::function<TFrameWrite()>& AMakeWrite) {
    const int Workers = std::max(AWorkers, 1);
    // Two pictures more than workers: one being drawn while every worker has one
    // and the next waits, so that no worker idles on the caller.
    FPictures.resize(size_t(Workers) + 2);
    FBusy.assign(FPictures.size(), false);
    for (int I = 0; I < Workers; ++I)
        FThreads.emplace_back([this, AMakeWrite] { Work(AMakeWrite); });
}

TFrameWriters::~TFrameWriters() {
    {
        const std::lock_guard Lock(FMutex);
        FClosing = true;
    }
    // FThreads is declared last, so its jthreads are joined before the other members are
    // destroyed, and the workers still drain the queued jobs before they exit.
    FChanged.notify_all();
}

QImage& TFrameWriters::NextPicture() {
    std::unique_lock Lock(FMutex);
    FChanged.wait(Lock, [this] { return !FBusy[FNext]; });
    return FPictures[FNext];
}

void TFrameWriters::Submit(int64_t AIndex, const QString& APath) {
    {
        const std::lock_guard Lock(FMutex);
        FBusy[FNext] = true;
        FJobs.push_back({FNext, AIndex, APath});
        // With two workers there are four pictures, so FNext runs 0, 1, 2, 3, 0.
        FNext = (FNext + 1) % FPictures.size();
    }
    FChanged.notify_all();
}

void TFrameWriters::Finish() {
    std::unique_lock Lock(FMutex);
    FChanged.wait(Lock,
                  [this] { return std::none_of(FBusy.begin(), FBusy.end(), [](bool B) { return B; }); });
}

int64_t TFrameWriters::Written() const {
    const std::lock_guard Lock(FMutex);
    return FWritten;
}

bool TFrameWriters::Failed() const {
    const std::lock_guard Lock(FMutex);
    return FFailedIndex >= 0;
}

QString TFrameWriters::Problem() const {
    const std::lock_guard Lock(FMutex);
    return FProblem;
}

void TFrameWriters::Work(const std::function<TFrameWrite()>& AMakeWrite) {
    const TFrameWrite Write = AMakeWrite();
    std::unique_lock Lock(FMutex);
    for (;;) {
        FChanged.wait(Lock, [this] { return FClosing || !FJobs.empty(); });
        if (FJobs.empty())
            return;
        const TJob Job = FJobs.front();
        FJobs.pop_front();
        Lock.unlock();
        // The caller leaves a busy picture alone, so it is read here without a copy.
        QString Problem;
        try {
            Write(FPictures[Job.Slot], Job.Path);
        } catch (const std::exception& E) {
            Problem = Job.Path + QStringLiteral(": ") + QString::fromUtf8(E.what());
        }
        Lock.lock();
        if (Problem.isEmpty()) {
            ++FWritten;
        } else if (FFailedIndex < 0 || Job.Index < FFailedIndex) {
            FFailedIndex = Job.Index;
            FProblem = Problem;
        }
        // The slot is freed on failure too, so NextPicture and Finish do not wait forever.
        FBusy[Job.Slot] = false;
        FChanged.notify_all();
    }
}

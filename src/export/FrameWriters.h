#pragma once

// Worker threads that encode and write the frames of an image series while the
// caller draws the next ones. A few pictures circulate: the caller draws into
// one whose file is written, hands it over, and takes the next. Memory stays
// the same however long the series is.

#include <QImage>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Writes one picture to one file; throws std::exception saying why it could not.
using TFrameWrite = std::function<void(const QImage& APicture, const QString& APath)>;

class TFrameWriters {
public:
    // AMakeWrite runs once on each of AWorkers threads (at least one), and what
    // it returns writes every frame that thread takes, so that each may own its
    // encoder.
    TFrameWriters(int AWorkers, const std::function<TFrameWrite()>& AMakeWrite);
    // Waits for the files handed over.
    ~TFrameWriters();
    TFrameWriters(const TFrameWriters&) = delete;
    TFrameWriters& operator=(const TFrameWriters&) = delete;

    // The picture to draw the next frame into; waits until its last file is written.
    QImage& NextPicture();
    // Hands the picture last given by NextPicture over, to be written to APath as
    // frame AIndex.
    void Submit(int64_t AIndex, const QString& APath);
    // Waits until every file handed over is written or has failed.
    void Finish();

    int64_t Written() const;
    // Whether a file failed; new frames are then pointless.
    bool Failed() const;
    // The failure of the earliest frame that failed: its path and why.
    QString Problem() const;

private:
    struct TJob {
        size_t Slot;
        int64_t Index;
        QString Path;
    };
    std::vector<QImage> FPictures;
    std::vector<bool> FBusy;
    size_t FNext = 0;
    std::deque<TJob> FJobs;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    bool FClosing = false;
    int64_t FWritten = 0;
    int64_t FFailedIndex = -1;
    QString FProblem;
    std::vector<std::jthread> FThreads;

    void Work(const std::function<TFrameWrite()>& AMakeWrite);
};

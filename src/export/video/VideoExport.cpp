#include "export/video/VideoExport.h"

#include "export/ExportDefaults.h"
#include "export/video/ExportSound.h"
#include "export/video/VideoLayer.h"
#include "files/SafeFile.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
// Frames drawn ahead of the encoder: enough to keep both threads busy, few
// enough that memory does not grow with the animation.
constexpr size_t QueueLength = 6;
} // namespace

// One run of the frames through the encoder. The owner's thread draws and
// queues frames; the worker thread takes them and encodes them.
struct TVideoExport::TPass {
    TExportFrames Frames;
    TVideoEncoder Encoder;
    // Pictures to draw into, reused once the encoder let go of them.
    std::array<QImage, QueueLength + 3> Pictures;
    int64_t Delivered = 0;
    bool InputEnded = false;
    std::atomic<bool> PumpPosted{false};
    std::atomic<bool> Failed{false};

    std::mutex Lock;
    std::condition_variable Wake;
    std::deque<QImage> Queue;
    bool EndOfInput = false;
    bool Complete = false; // every frame was queued
    bool Abandoned = false;
    // A video keeps the frames written before a cancel or a failure: the file
    // is completed with them, so that players open it.
    bool KeepPartial = false;
    int64_t Encoded = 0;
    bool Closed = false;
    bool Succeeded = false;
    std::thread Worker;

    TPass(const TProject& AProject, const TVideoJob& AJob, TExportSize ASize)
        : Frames(AProject, AJob.Height, AJob.Smoothing, ASize) {
        Frames.UseEarlierEdition(AJob.Legacy);
    }

    ~TPass() {
        {
            const std::lock_guard Guard(Lock);
            Abandoned = true;
        }
        Wake.notify_all();
        if (Worker.joinable())
            Worker.join();
    }

    // The worker thread: encodes queued frames until the input ends.
    void Run(TVideoExport* AOwner) {
        for (;;) {
            QImage Frame;
            bool Finish = false;
            {
                std::unique_lock Guard(Lock);
                Wake.wait(Guard, [this] { return Abandoned || EndOfInput || !Queue.empty(); });
                if (Abandoned)
                    return;
                if (Queue.empty()) {
                    Finish = true;
                } else {
                    Frame = std::move(Queue.front());
                    Queue.pop_front();
                }
            }
            if (Finish) {
                if (Complete || (KeepPartial && Encoded > 0))
                    Closed = Encoder.Finish();
                Succeeded = Complete && Closed;
                break;
            }
            if (!Encoder.Write(Frame)) {
                Failed = true;
                if (KeepPartial && Encoded > 0)
                    Closed = Encoder.Finish();
                break;
            }
            ++Encoded;
            AOwner->PostPump(*this);
        }
        QMetaObject::invokeMethod(
            AOwner, [AOwner] { AOwner->PassEnded(); }, Qt::QueuedConnection);
    }
};

TVideoExport::TVideoExport(const TProject& AProject, TVideoJob AJob, QObject* AParent)
    : QObject(AParent), FProject(AProject), FJob(std::move(AJob)) {}

TVideoExport::~TVideoExport() = default;

bool TVideoExport::Running() const {
    return FPass != nullptr;
}

void TVideoExport::Cancel() {
    FCancelled = true;
}

QString TVideoExport::Start() {
    const TVideoOptions& Options = FJob.Options;
    if (FormatOptions(Options).isEmpty())
        return QStringLiteral("Invalid file extension");
    if (QString Unloaded; !VideoLayer(&Unloaded))
        return Unloaded;
    if (const QString Encoder = RequiredEncoder(Options); !EncoderAvailable(Encoder))
        return QStringLiteral("The encoder \"%1\" is not available on this computer").arg(Encoder);
    // The Windows AVI writer cuts the width to whole pixels, as the image exports do.
    FSize = ExportSize(FProject.Doc, FJob.Height, Options.Choice != TVideoChoice::WindowsAvi);
    if (NeedsEvenSize(Options)) {
        FSize.Width = std::max(2, FSize.Width & ~1);
        FSize.Height = std::max(2, FSize.Height & ~1);
    }
    if (const QString Problem = ExportSizeProblem(FSize, TSmoothing::Edges); !Problem.isEmpty())
        return Problem;
    const QFileInfo Folder(QFileInfo(FJob.Path).absolutePath());
    if (!Folder.isDir() || !Folder.isWritable())
        return QStringLiteral("The folder %1 cannot be written to").arg(Folder.filePath());
    try {
        FFile = std::make_unique<TReplacementFile>(FJob.Path);
    } catch (const std::exception& E) {
        return QString::fromUtf8(E.what());
    }
    FPassCount = Options.Format == TExportFormat::efGif ? 2 : 1;
    FTransparentPixel = Options.Format == TExportFormat::efGif && AnyBackgroundTransparent(FProject);
    FCancelled = false;
    FReported = -1;
    if (const QString Problem = StartPass(0); !Problem.isEmpty()) {
        FPass.reset();
        FFile.reset();
        return Problem;
    }
    return {};
}

QString TVideoExport::StartPass(int AIndex) {
    FPass = std::make_unique<TPass>(FProject, FJob, FSize);
    TPass& P = *FPass;
    const int64_t Count = P.Frames.Count();
    const int64_t Last = FJob.Last < 0 ? Count - 1 : std::min(FJob.Last, Count - 1);
    const int64_t First = std::max<int64_t>(FJob.First, 0);
    FFrames = Last - First + 1;
    if (FFrames <= 0)
        return QStringLiteral("There are no frames to export");
    if (First > 0)
        P.Frames.Skip(First);

    const bool Final = AIndex == FPassCount - 1;
    TEncoderSettings Settings;
    QString Problem;
    if (!ReadEncoderOptions(Final ? FormatOptions(FJob.Options, FSize) : GifPaletteOptions(), Settings,
                            Problem))
        return Problem;
    if (Final && Settings.Muxer.isEmpty())
        Settings.Muxer = TVideoEncoder::MuxerFor(FJob.Path);
    const int Rate = FJob.Legacy.Used
                         ? std::max(1, int(std::lround(1000.0 / std::max(FProject.Doc.PlayInterval, 1))))
                         : std::max(FProject.Doc.FrameRate, 1);
    std::optional<TEncoderSound> Sound;
    if (Final && FJob.Sound && !FJob.Legacy.Used)
        Sound = ExportSound(FProject.Sound, FJob.Options, First, FFrames, Rate);
    if (!P.Encoder.Open(Final ? FFile->TemporaryPath() : QString(), Settings, FSize.Width, FSize.Height, Rate,
                        Final ? FPalette.get() : nullptr, Sound ? &*Sound : nullptr))
        return P.Encoder.Error();
    P.KeepPartial = Final && FJob.Options.Format == TExportFormat::efVideo;
    P.Worker = std::thread([this, &P] { P.Run(this); });
    PostPump(P);
    return {};
}

// Asks for Pump on the owner's thread, once until it runs. APass is named
// rather than read from FPass, which only the owner's thread may touch.
void TVideoExport::PostPump(TPass& APass) {
    if (!APass.PumpPosted.exchange(true))
        QMetaObject::invokeMethod(
            this, [this] { Pump(); }, Qt::QueuedConnection);
}

// Draws the next frame when the queue has room: one frame per turn of the
// event loop, so that the window stays responsive.
void TVideoExport::Pump() {
    if (!FPass)
        return;
    TPass& P = *FPass;
    P.PumpPosted = false;
    if (P.InputEnded)
        return;
    if (FCancelled || P.Failed) {
        EndInput(false);
        return;
    }
    {
        const std::lock_guard Guard(P.Lock);
        if (P.Queue.size() >= QueueLength)
            return; // the worker asks again when it takes one
    }
    // A picture the encoder has let go of, or a new one: never one to copy.
    auto Free = std::find_if(P.Pictures.begin(), P.Pictures.end(),
                             [](QImage& A) { return A.isNull() || A.isDetached(); });
    QImage Made;
    QImage& Picture = Free != P.Pictures.end() ? *Free : Made;
    if (P.Delivered == FFrames || !P.Frames.Next(Picture, qRgba(0, 0, 0, 0))) {
        EndInput(P.Delivered == FFrames);
        return;
    }
    // A GIF over a transparent background needs one transparent pixel in every
    // frame, or its palette has no transparent entry.
    if (FTransparentPixel)
        Picture.setPixel(FSize.Width - 1, FSize.Height - 1, 0);
    {
        const std::lock_guard Guard(P.Lock);
        P.Queue.push_back(Picture);
    }
    P.Wake.notify_one();
    ++P.Delivered;
    const int PassIndex = FPassCount == 2 && FPalette ? 1 : 0;
    const int Percent = int((PassIndex * FFrames + P.Delivered) * 100 / (FPassCount * FFrames));
    if (Percent != FReported && Percent < 100) {
        FReported = Percent;
        emit Progress(Percent);
    }
    PostPump(P);
}

void TVideoExport::EndInput(bool AComplete) {
    TPass& P = *FPass;
    P.InputEnded = true;
    {
        const std::lock_guard Guard(P.Lock);
        P.EndOfInput = true;
        P.Complete = AComplete;
    }
    P.Wake.notify_one();
}

void TVideoExport::PassEnded() {
    TPass& P = *FPass;
    P.Worker.join();
    const bool Succeeded = P.Succeeded && !FCancelled;
    const QString Problem = P.Encoder.Error();
    const bool PalettePass = FPassCount == 2 && !FPalette;
    if (Succeeded && PalettePass) {
        FPalette = P.Encoder.TakeLastFrame();
        if (const QString Failure = StartPass(1); !Failure.isEmpty())
            End(false, Failure);
        return;
    }
    if (!Succeeded) {
        // The user agreed to replace the file: what was written takes its place.
        if (P.Closed) {
            try {
                FFile->Commit();
            } catch (const std::exception& E) {
                End(false, QString::fromUtf8(E.what()));
                return;
            }
        }
        End(false, PalettePass && !FCancelled ? QStringLiteral("Unable to create Gif palette: ") + Problem
                                              : Problem);
        return;
    }
    try {
        FFile->Commit();
    } catch (const std::exception& E) {
        End(false, QString::fromUtf8(E.what()));
        return;
    }
    End(true, {});
}

void TVideoExport::End(bool ACompleted, const QString& AProblem) {
    TExportOutcome Outcome;
    Outcome.Completed = ACompleted;
    Outcome.Written = FPass ? FPass->Delivered : 0;
    Outcome.Problem = AProblem;
    FPass.reset();
    FFile.reset();
    FPalette.reset();
    if (ACompleted)
        emit Progress(100);
    emit Finished(Outcome);
}

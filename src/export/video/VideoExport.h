#pragma once

// An animated GIF, animated PNG or video export as it runs: the frames are
// drawn one at a time on the owner's thread, between its events, while a
// worker thread filters, encodes and writes them. The file is written under a
// temporary name beside the target and takes the target's name only when it is
// complete. A cancelled or failed animated GIF or PNG leaves the old file as it
// was; a video is completed with the frames written so far, unless none were.

#include "export/ImageSeries.h"
#include "export/video/VideoEncoder.h"
#include "export/video/VideoFormats.h"

#include <QObject>
#include <QString>

#include <memory>

struct TVideoJob {
    QString Path; // the target file, with its extension
    TVideoOptions Options;
    int Height = 360;
    TSmoothing Smoothing = TSmoothing::Edges;
    // The played frames to write, from 0; Last -1 for the end.
    int64_t First = 0;
    int64_t Last = -1;
    TLegacyFrames Legacy;
    // The project's sound goes with the frames where the format carries sound.
    bool Sound = true;
};

class TReplacementFile;

class TVideoExport : public QObject {
    Q_OBJECT
public:
    // Draws the frames of AProject, which must outlive the export and stay as it is while it runs.
    TVideoExport(const TProject& AProject, TVideoJob AJob, QObject* AParent = nullptr);
    ~TVideoExport() override;

    // The frame size of the file.
    TExportSize Size() const { return FSize; }
    // Checks the job and begins. Returns why it cannot run, or empty when it runs;
    // Finished follows then, from the event loop.
    QString Start();
    // Stops before the next frame; the export ends incomplete.
    void Cancel();
    bool Running() const;

signals:
    void Progress(int APercent);
    void Finished(const TExportOutcome& AOutcome);

private:
    struct TPass;
    const TProject& FProject;
    TVideoJob FJob;
    TExportSize FSize;
    std::unique_ptr<TReplacementFile> FFile;
    TFramePtr FPalette;
    int FPassCount = 1;
    int64_t FFrames = 0; // per pass
    int FReported = -1;
    bool FCancelled = false;
    bool FTransparentPixel = false;
    std::unique_ptr<TPass> FPass;

    QString StartPass(int AIndex);
    void Pump();
    void PostPump(TPass& APass);
    void EndInput(bool AComplete);
    void PassEnded();
    void End(bool ACompleted, const QString& AProblem);
};

#pragma once

// One pass of the FFmpeg libraries over a run of frames: the frames go through
// the options' filters and encoder into the muxer's file. Frames come in as
// 32-bit BGRA pictures (QImage::Format_ARGB32) of the size given to Open.
// Not thread-safe: one thread opens, writes and finishes.

#include "export/video/EncoderOptions.h"

#include <QImage>
#include <QString>

#include <memory>

struct AVFrame;

struct TFrameFree {
    void operator()(AVFrame* AFrame) const;
};
using TFramePtr = std::unique_ptr<AVFrame, TFrameFree>;

// The libraries' own words for an error code.
QString FfmpegErrorText(int ACode);
// What failed, with the libraries' words for ACode when it is an error code (below 0).
QString FfmpegFailure(const QString& AWhat, int ACode);

class TVideoEncoder {
public:
    TVideoEncoder();
    ~TVideoEncoder();
    TVideoEncoder(const TVideoEncoder&) = delete;
    TVideoEncoder& operator=(const TVideoEncoder&) = delete;

    // Opens the pass. Without APath nothing is written: the filters' last frame
    // is kept instead (the palette of an animated GIF). AExtraInput, when given,
    // is the filters' second input, shown for the whole run.
    bool Open(const QString& APath, const TEncoderSettings& ASettings, int AWidth, int AHeight, int ARate,
              const AVFrame* AExtraInput = nullptr);
    bool Write(const QImage& AFrame);
    // Flushes the filters and the encoder and completes the file.
    bool Finish();
    // The muxer that the ffmpeg tool would pick for a file name, by its name.
    static QString MuxerFor(const QString& AFileName);
    // What went wrong, in words.
    QString Error() const { return FError; }
    // The last frame the filters gave in a pass without a file.
    TFramePtr TakeLastFrame();

private:
    struct TState;
    std::unique_ptr<TState> F;
    QString FError;
    bool Fail(const QString& AWhat, int ACode);
    bool OpenFilters(const TEncoderSettings& ASettings, int AWidth, int AHeight, int ARate,
                     const AVFrame* AExtraInput);
    bool OpenOutput(const QString& APath, const TEncoderSettings& ASettings, int ARate);
    bool Drain(bool AAtEnd);
    bool Encode(AVFrame* AFrame);
};

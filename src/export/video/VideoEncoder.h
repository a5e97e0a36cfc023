#pragma once

// One pass of the FFmpeg libraries over a run of frames: the frames go through
// the options' filters and encoder into the muxer's file. Frames come in as
// 32-bit BGRA pictures (QImage::Format_ARGB32) of the size given to Open.
// Opening loads the video layer; when it cannot be loaded, Open fails and says so.
// Not thread-safe: one thread opens, writes and finishes.

#include "export/video/EncoderOptions.h"

#include <QImage>
#include <QString>

#include <memory>

struct AVFrame;
struct TEncoderSound;
class TLayerVideoEncoder;

struct TFrameFree {
    void operator()(AVFrame* AFrame) const;
};
using TFramePtr = std::unique_ptr<AVFrame, TFrameFree>;

class TVideoEncoder {
public:
    TVideoEncoder();
    ~TVideoEncoder();
    TVideoEncoder(const TVideoEncoder&) = delete;
    TVideoEncoder& operator=(const TVideoEncoder&) = delete;

    // Opens the pass. Without APath nothing is written: the filters' last frame
    // is kept instead (the palette of an animated GIF). AExtraInput, when given,
    // is the filters' second input, shown for the whole run. ASound, when given,
    // becomes the file's sound stream, written alongside the frames.
    bool Open(const QString& APath, const TEncoderSettings& ASettings, int AWidth, int AHeight, int ARate,
              const AVFrame* AExtraInput = nullptr, const TEncoderSound* ASound = nullptr);
    bool Write(const QImage& AFrame);
    // Flushes the filters and the encoder and completes the file.
    bool Finish();
    // The muxer that the ffmpeg tool would pick for a file name, by its name;
    // empty when there is none or the video layer cannot be loaded.
    static QString MuxerFor(const QString& AFileName);
    // What went wrong, in words.
    QString Error() const;
    // The last frame the filters gave in a pass without a file.
    TFramePtr TakeLastFrame();

private:
    std::unique_ptr<TLayerVideoEncoder> F;
    QString FError;
};

#pragma once

// The video layer's encoders, over the FFmpeg libraries. Only the module
// includes this; the program reaches them through VideoLayer.h.

#include "export/video/VideoLayer.h"

#include <memory>

struct AVFrame;

struct TAvFrameFree {
    void operator()(AVFrame* AFrame) const;
};
using TAvFramePtr = std::unique_ptr<AVFrame, TAvFrameFree>;

// What failed, with the libraries' words for ACode when it is an error code (below 0).
QString FfmpegFailure(const QString& AWhat, int ACode);

class TFfmpegVideoEncoder final : public TLayerVideoEncoder {
public:
    TFfmpegVideoEncoder();
    ~TFfmpegVideoEncoder() override;
    TFfmpegVideoEncoder(const TFfmpegVideoEncoder&) = delete;
    TFfmpegVideoEncoder& operator=(const TFfmpegVideoEncoder&) = delete;

    bool Open(const QString& APath, const TEncoderSettings& ASettings, int AWidth, int AHeight, int ARate,
              const AVFrame* AExtraInput) override;
    bool Write(const QImage& AFrame) override;
    bool Finish() override;
    QString Error() const override { return FError; }
    AVFrame* TakeLastFrame() override;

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

class TFfmpegGifEncoder final : public TLayerGifEncoder {
public:
    TFfmpegGifEncoder();
    ~TFfmpegGifEncoder() override;
    TFfmpegGifEncoder(const TFfmpegGifEncoder&) = delete;
    TFfmpegGifEncoder& operator=(const TFfmpegGifEncoder&) = delete;

    bool Open(const QString& APath, int AWidth, int AHeight, const TGifColours& APalette,
              bool ACrop) override;
    bool Write(const std::vector<uint8_t>& AIndices, int ADelay) override;
    bool Finish() override;
    QString Error() const override { return FError; }

private:
    struct TState;
    std::unique_ptr<TState> F;
    QString FError;
    bool Fail(const QString& AWhat, int ACode);
    bool Send(const AVFrame* AFrame);
};

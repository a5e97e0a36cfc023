#pragma once

// The video layer's encoders and sound decoder, over the FFmpeg libraries. Only the module
// includes this; the program reaches them through VideoLayer.h.

#include "export/video/VideoLayer.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct AVChannelLayout;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

struct TAvFrameFree {
    void operator()(AVFrame* AFrame) const;
};
using TAvFramePtr = std::unique_ptr<AVFrame, TAvFrameFree>;

// What failed, with the libraries' words for ACode when it is an error code (below 0).
QString FfmpegFailure(const QString& AWhat, int ACode);

// What failed, in words, and the libraries' code for it.
using TAvFailure = std::optional<std::pair<QString, int>>;
// Sends AFrame to AEncoder (nullptr: the end, which flushes it) and writes every
// packet it gives to AStream of AMuxer. AMend, when given, sees each packet first
// and refuses it by saying why.
TAvFailure EncodeAndWrite(AVCodecContext* AEncoder, AVPacket* APacket, AVFormatContext* AMuxer,
                          AVStream* AStream, const AVFrame* AFrame,
                          const std::function<QString(AVPacket*)>& AMend = {});
// Flushes and closes the muxer's file: the libraries' error code when the file
// could not be written, else 0.
int CloseOutput(AVFormatContext* AMuxer);

// The words of the last failure, which each layer object answers through Error().
class TFfmpegFailures {
protected:
    // Keeps what failed, with the libraries' words for ACode, and answers false.
    bool Fail(const QString& AWhat, int ACode);
    QString FError;
};

class TFfmpegVideoEncoder final : public TLayerVideoEncoder, private TFfmpegFailures {
public:
    TFfmpegVideoEncoder();
    ~TFfmpegVideoEncoder() override;
    TFfmpegVideoEncoder(const TFfmpegVideoEncoder&) = delete;
    TFfmpegVideoEncoder& operator=(const TFfmpegVideoEncoder&) = delete;

    bool Open(const QString& APath, const TEncoderSettings& ASettings, int AWidth, int AHeight, int ARate,
              const AVFrame* AExtraInput, const TEncoderSound* ASound) override;
    bool Write(const QImage& AFrame) override;
    bool Finish() override;
    QString Error() const override { return FError; }
    AVFrame* TakeLastFrame() override;

private:
    struct TState;
    std::unique_ptr<TState> F;
    bool OpenFilters(const TEncoderSettings& ASettings, int AWidth, int AHeight, int ARate,
                     const AVFrame* AExtraInput);
    bool OpenOutput(const QString& APath, const TEncoderSettings& ASettings, int ARate,
                    const TEncoderSound* ASound);
    bool Drain(bool AAtEnd);
    bool WriteSound(const TAvFailure& AFailure);
    bool Encode(AVFrame* AFrame);
};

class TFfmpegGifEncoder final : public TLayerGifEncoder, private TFfmpegFailures {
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
    bool Send(const AVFrame* AFrame);
};

class TFfmpegSoundDecoder final : public TLayerSoundDecoder, private TFfmpegFailures {
public:
    TFfmpegSoundDecoder();
    ~TFfmpegSoundDecoder() override;
    TFfmpegSoundDecoder(const TFfmpegSoundDecoder&) = delete;
    TFfmpegSoundDecoder& operator=(const TFfmpegSoundDecoder&) = delete;

    bool Open(const QString& APath) override;
    double StatedSeconds() const override;
    bool Decode(std::vector<int16_t>& AOut, int64_t AMaxFrames) override;
    QString Error() const override { return FError; }
    QByteArray Tag(const char* AName) const override;

private:
    struct TState;
    std::unique_ptr<TState> F;
    bool Convert(const AVFrame* AFrame, std::vector<int16_t>& AOut, int64_t AMaxFrames);
    bool SetUpResampler(const AVChannelLayout& ALayout, int AFormat, int ARate);
};

class TFfmpegSoundEncoder final : public TLayerSoundEncoder, private TFfmpegFailures {
public:
    bool Write(const QString& APath, const QString& AMuxer, const TEncoderSound& ASound) override;
    QString Error() const override { return FError; }
};

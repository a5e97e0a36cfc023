#pragma once

// The video layer: everything that needs the FFmpeg libraries, built as a module
// of its own and loaded the first time an export, the export window or the About
// box asks for it. Linked into the program, FFmpeg and every codec library it
// brings would be mapped at every start, whether or not anything is exported.
//
// The program talks to the module only through the abstract classes below, so
// that nothing in the program refers to a symbol of FFmpeg or of the module.

#include "export/gif/GifPalettes.h"
#include "export/video/EncoderOptions.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct AVFrame;

// A stretch of a sound track, as a file's sound stream: sample frame First of the
// samples (TrackRate, TrackChannels, 16-bit) is heard at the file's start, and
// Frames sample frames follow. What lies outside the samples is silence.
struct TEncoderSound {
    std::shared_ptr<const std::vector<int16_t>> Samples;
    int64_t First = 0;
    int64_t Frames = 0;
    int Volume = 100; // percent
    QString Codec;    // the FFmpeg encoder, by name
    int64_t BitRate = 0;
    // Text the file keeps with its sound (Vorbis comments in FLAC), name and value.
    std::vector<std::pair<QByteArray, QByteArray>> Tags;
};

// One pass of filters, encoder and muxer; TVideoEncoder describes it.
class TLayerVideoEncoder {
public:
    virtual ~TLayerVideoEncoder() = default;
    virtual bool Open(const QString& APath, const TEncoderSettings& ASettings, int AWidth, int AHeight,
                      int ARate, const AVFrame* AExtraInput, const TEncoderSound* ASound) = 0;
    virtual bool Write(const QImage& AFrame) = 0;
    virtual bool Finish() = 0;
    virtual QString Error() const = 0;
    // The caller owns the frame and frees it through TVideoLayer::FreeFrame.
    virtual AVFrame* TakeLastFrame() = 0;
};

// Indexed frames into an animated GIF; TGifEncoder describes it.
class TLayerGifEncoder {
public:
    virtual ~TLayerGifEncoder() = default;
    virtual bool Open(const QString& APath, int AWidth, int AHeight, const TGifColours& APalette,
                      bool ACrop) = 0;
    virtual bool Write(const std::vector<uint8_t>& AIndices, int ADelay) = 0;
    virtual bool Finish() = 0;
    virtual QString Error() const = 0;
};

// The sound of a file decoded to a sound track's samples (TrackRate, TrackChannels,
// 16-bit); SoundImport.h describes it.
class TLayerSoundDecoder {
public:
    virtual ~TLayerSoundDecoder() = default;
    // Opens APath and finds its best sound stream; false with Error() when there is none.
    virtual bool Open(const QString& APath) = 0;
    // The length in seconds as the file states it, known before decoding; below 0 when it does not say.
    virtual double StatedSeconds() const = 0;
    // Decodes the whole sound into AOut, left and right interleaved. Stops with an
    // error once AOut holds more than AMaxFrames sample frames, whatever the file
    // stated; AOut then shows it.
    virtual bool Decode(std::vector<int16_t>& AOut, int64_t AMaxFrames) = 0;
    virtual QString Error() const = 0;
    // A text the file keeps with its sound, by name; empty when it has none.
    virtual QByteArray Tag(const char* AName) const = 0;
};

// A file holding only sound, written whole.
class TLayerSoundEncoder {
public:
    virtual ~TLayerSoundEncoder() = default;
    // Writes ASound to APath in the muxer AMuxer; false with Error() on failure.
    virtual bool Write(const QString& APath, const QString& AMuxer, const TEncoderSound& ASound) = 0;
    virtual QString Error() const = 0;
};

class TVideoLayer {
public:
    virtual std::unique_ptr<TLayerSoundDecoder> NewSoundDecoder() const = 0;
    virtual std::unique_ptr<TLayerSoundEncoder> NewSoundEncoder() const = 0;
    virtual std::unique_ptr<TLayerVideoEncoder> NewVideoEncoder() const = 0;
    virtual std::unique_ptr<TLayerGifEncoder> NewGifEncoder() const = 0;
    // The muxer that the ffmpeg tool would pick for a file name, by its name.
    virtual QString MuxerFor(const QString& AFileName) const = 0;
    virtual bool EncoderAvailable(const QString& AName) const = 0;
    virtual void FreeFrame(AVFrame* AFrame) const = 0;
    // The libraries' version, as the About box shows it.
    virtual QString Version() const = 0;

protected:
    ~TVideoLayer() = default;
};

// Raised whenever the classes above change, so that a module left from another
// build is refused rather than called through the wrong table.
inline constexpr int VideoLayerInterface = 3;

// The module's one entry point: the layer, or nullptr when AInterface is not the
// one it was built with.
using TVideoLayerEntry = const TVideoLayer* (*)(int AInterface);
inline constexpr char VideoLayerEntryName[] = "MovraVideoLayer";

// The layer, loaded on the first call from any thread; nullptr when it cannot be
// loaded, with AError (when given) saying why.
const TVideoLayer* VideoLayer(QString* AError = nullptr);
// Whether the layer has been loaded, without loading it.
bool VideoLayerLoaded();

// The computer's sound output through Qt Multimedia, as a module that the
// program loads on the first play with sound (SoundSink.h).

#include "animation/SoundTrack.h"
#include "editor/playback/SoundSink.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace {
class TQtAudioSink final : public TSoundSink {
public:
    bool Start(QIODevice& ASource) override {
        const QAudioDevice Device = QMediaDevices::defaultAudioOutput();
        if (Device.isNull()) {
            FError.clear(); // the message says it all
            return false;
        }
        QAudioFormat Format;
        Format.setSampleRate(TrackRate);
        Format.setChannelCount(TrackChannels);
        Format.setSampleFormat(QAudioFormat::Int16);
        if (!Device.isFormatSupported(Format)) {
            FError = QStringLiteral("the sound output does not take 48 kHz stereo");
            return false;
        }
        FSink = std::make_unique<QAudioSink>(Device, Format);
        // A short buffer keeps what is heard close to what is drawn.
        FSink->setBufferSize(TrackRate * TrackChannels * 2 / 10);
        FSink->start(&ASource);
        if (FSink->error() != QAudio::NoError) {
            FError = QStringLiteral("the sound output could not be opened");
            FSink.reset();
            return false;
        }
        return true;
    }
    void Stop() override {
        if (FSink)
            FSink->stop();
        FSink.reset();
    }
    int64_t PlayedFrames() const override {
        if (!FSink)
            return 0;
        // What was handed to the device less what still waits in its buffer.
        const int64_t Handed = FSink->processedUSecs() * TrackRate / 1'000'000;
        const int64_t Waiting = (FSink->bufferSize() - FSink->bytesFree()) / (TrackChannels * 2);
        return std::max<int64_t>(Handed - Waiting, 0);
    }
    QString Error() const override { return FError; }

private:
    std::unique_ptr<QAudioSink> FSink;
    QString FError;
};
} // namespace

extern "C" Q_DECL_EXPORT TSoundSink* MovraNewSoundSink(int AInterface) {
    return AInterface == SoundSinkInterface ? new TQtAudioSink : nullptr;
}

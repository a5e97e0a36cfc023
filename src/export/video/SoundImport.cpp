/*
 * Decodes a sound file into a track through the video layer. It refuses with a message for the
 * user when the layer cannot load, the file cannot be opened or is too long, decoding fails, or no
 * samples come out. Length is checked twice: first against the duration the file states, before
 * decoding, and then against the samples actually decoded. ATags runs last, while the decoder is
 * still open.
 */
#include "export/video/SoundImport.h"

#include "export/video/VideoLayer.h"

#include <QFileInfo>

#include <cmath>

namespace {
QString Minutes(double ASeconds) {
    // This rounds up to whole seconds, so 61.2 seconds shows as "1:02".
    const auto Whole = int64_t(std::ceil(ASeconds));
    return QStringLiteral("%1:%2").arg(Whole / 60).arg(Whole % 60, 2, 10, QLatin1Char('0'));
}

bool Refuse(const QString& APath, const QString& AWhy, QString& AError) {
    AError = QStringLiteral("The sound %1 cannot be imported. %2.").arg(QFileInfo(APath).fileName(), AWhy);
    return false;
}
} // namespace

bool DecodeSoundFile(const QString& APath, TSoundTrack& ATrack, QString& AError,
                     const std::function<void(const TLayerSoundDecoder&)>& ATags) {
    QString LayerError;
    const TVideoLayer* Layer = VideoLayer(&LayerError);
    if (!Layer)
        return Refuse(APath, QStringLiteral("The video libraries could not be loaded: ") + LayerError,
                      AError);
    const std::unique_ptr<TLayerSoundDecoder> Decoder = Layer->NewSoundDecoder();
    if (!Decoder->Open(APath))
        return Refuse(APath, Decoder->Error(), AError);
    const auto TooLong = [](const QString& ALength) {
        return QStringLiteral("It lasts %1, and a sound track can last at most %2 minutes")
            .arg(ALength)
            .arg(SoundLongestSeconds / 60);
    };
    if (const double Stated = Decoder->StatedSeconds(); Stated > SoundLongestSeconds)
        return Refuse(APath, TooLong(Minutes(Stated)), AError);
    // A file may state less than it holds: the decoder stops just past the limit.
    const int64_t Longest = int64_t(SoundLongestSeconds) * TrackRate;
    std::vector<int16_t> Samples;
    const bool Decoded = Decoder->Decode(Samples, Longest);
    // Dividing by TrackChannels gives sample frames. This check comes before Decoded, so a file
    // that is too long reports its length rather than the decoder's error.
    if (int64_t(Samples.size() / TrackChannels) > Longest)
        return Refuse(APath, TooLong(QStringLiteral("more than %1 minutes").arg(SoundLongestSeconds / 60)),
                      AError);
    if (!Decoded)
        return Refuse(APath, Decoder->Error(), AError);
    if (Samples.empty())
        return Refuse(APath, QStringLiteral("The file's sound is empty"), AError);
    // ATrack is assigned only once every check has passed.
    ATrack = TSoundTrack::FromSamples(std::move(Samples), QFileInfo(APath).fileName());
    ATrack.SourcePath = QFileInfo(APath).absoluteFilePath();
    if (ATags)
        ATags(*Decoder);
    return true;
}

bool ImportSound(const QString& APath, TSoundTrack& ATrack, QString& AError) {
    return DecodeSoundFile(APath, ATrack, AError, {});
}

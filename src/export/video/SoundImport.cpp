#include "export/video/SoundImport.h"

#include "export/video/VideoLayer.h"

#include <QFileInfo>

#include <cmath>

namespace {
QString Minutes(double ASeconds) {
    const auto Whole = int64_t(std::ceil(ASeconds));
    return QStringLiteral("%1:%2").arg(Whole / 60).arg(Whole % 60, 2, 10, QLatin1Char('0'));
}

bool Refuse(const QString& APath, const QString& AWhy, std::vector<int16_t>& ASamples, QString& AError) {
    ASamples.clear();
    ASamples.shrink_to_fit();
    AError = QStringLiteral("The sound %1 cannot be imported. %2.").arg(QFileInfo(APath).fileName(), AWhy);
    return false;
}
} // namespace

bool ImportSound(const QString& APath, std::vector<int16_t>& ASamples, QString& AError) {
    QString LayerError;
    const TVideoLayer* Layer = VideoLayer(&LayerError);
    if (!Layer)
        return Refuse(APath, QStringLiteral("The video libraries could not be loaded: ") + LayerError,
                      ASamples, AError);
    const std::unique_ptr<TLayerSoundDecoder> Decoder = Layer->NewSoundDecoder();
    if (!Decoder->Open(APath))
        return Refuse(APath, Decoder->Error(), ASamples, AError);
    const auto TooLong = [](const QString& ALength) {
        return QStringLiteral("It lasts %1, and a sound track can last at most %2 minutes")
            .arg(ALength)
            .arg(SoundLongestSeconds / 60);
    };
    if (const double Stated = Decoder->StatedSeconds(); Stated > SoundLongestSeconds)
        return Refuse(APath, TooLong(Minutes(Stated)), ASamples, AError);
    // A file may state less than it holds: the decoder stops just past the limit.
    const int64_t Longest = int64_t(SoundLongestSeconds) * SoundRate;
    const bool Decoded = Decoder->Decode(ASamples, Longest);
    if (int64_t(ASamples.size() / 2) > Longest)
        return Refuse(APath, TooLong(QStringLiteral("more than %1 minutes").arg(SoundLongestSeconds / 60)),
                      ASamples, AError);
    if (!Decoded)
        return Refuse(APath, Decoder->Error(), ASamples, AError);
    if (ASamples.empty())
        return Refuse(APath, QStringLiteral("The file's sound is empty"), ASamples, AError);
    return true;
}

/*
 * Saves a sound track as FLAC with its placement in tags, and reads it back. Writing hands the
 * samples and four tags to the video layer's sound encoder. Reading decodes through
 * DecodeSoundFile and lets a callback take the tags while the decoder is still open. The result
 * goes into a local track that moves into ATrack only on success, so a failure leaves ATrack as it
 * was.
 */
#include "export/video/SoundFile.h"

#include "export/video/SoundImport.h"
#include "export/video/VideoLayer.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {
// The furthest a kept start may lie from the first frame, either way.
constexpr int64_t FarthestStart = 10'000'000;
// Names read from a file are cut to this many characters.
constexpr int LongestName = 255;

// The whole text must parse as an integer, which is then clamped. For example, a volume tag of
// "500" becomes 200. Text that is not a number gives nothing, and the field keeps its default.
std::optional<int64_t> Number(const QByteArray& AText, int64_t ALowest, int64_t AHighest) {
    bool Ok = false;
    const qlonglong Value = AText.toLongLong(&Ok);
    if (!Ok)
        return std::nullopt;
    return std::clamp<int64_t>(Value, ALowest, AHighest);
}
} // namespace

bool ReadSoundFile(const QString& APath, TSoundTrack& ATrack, QString& AError) {
    TSoundTrack Read;
    const auto Placement = [&Read](const TLayerSoundDecoder& ADecoder) {
        if (const auto Start = Number(ADecoder.Tag("MOVRA_START"), -FarthestStart, FarthestStart))
            Read.StartFrame = *Start;
        if (const auto Volume = Number(ADecoder.Tag("MOVRA_VOLUME"), 0, 200))
            Read.Volume = int(*Volume);
        // The track is muted only by exactly "1"; any other or missing value leaves it unmuted.
        Read.Muted = ADecoder.Tag("MOVRA_MUTED") == "1";
        // A name is kept only when it is not blank and holds no NUL character.
        if (const QString Name = QString::fromUtf8(ADecoder.Tag("MOVRA_NAME")).left(LongestName);
            !Name.trimmed().isEmpty() && !Name.contains(QChar(0)))
            Read.SourceName = Name;
    };
    if (!DecodeSoundFile(APath, Read, AError, Placement))
        return false;
    ATrack = std::move(Read);
    return true;
}

bool WriteSoundFile(const TSoundTrack& ATrack, const QString& APath, QString& AError) {
    QString LayerError;
    const TVideoLayer* Layer = VideoLayer(&LayerError);
    const auto Refuse = [&](const QString& AWhy) {
        AError =
            QStringLiteral("The sound cannot be written to %1. %2.").arg(QFileInfo(APath).fileName(), AWhy);
        return false;
    };
    if (!Layer)
        return Refuse(QStringLiteral("The video libraries could not be loaded: ") + LayerError);
    TEncoderSound Sound;
    Sound.Samples = ATrack.Samples;
    Sound.Frames = ATrack.SampleFrames();
    Sound.Codec = QStringLiteral("flac");
    Sound.Tags = {{"MOVRA_START", QByteArray::number(qlonglong(ATrack.StartFrame))},
                  {"MOVRA_VOLUME", QByteArray::number(ATrack.Volume)},
                  {"MOVRA_MUTED", ATrack.Muted ? "1" : "0"},
                  {"MOVRA_NAME", ATrack.SourceName.toUtf8()}};
    const std::unique_ptr<TLayerSoundEncoder> Encoder = Layer->NewSoundEncoder();
    // Refuse runs only when Write fails, and it turns the encoder's reason into a message naming
    // the file.
    return Encoder->Write(APath, QStringLiteral("flac"), Sound) || Refuse(Encoder->Error());
}

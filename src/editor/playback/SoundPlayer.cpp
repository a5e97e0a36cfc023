/*
 * Plays a track's samples from a given played frame. Played frames are turned into sample frames,
 * and a TTrackReader feeds a sink with them. Start stops any earlier sound and converts the range
 * with SampleAt at the frame rate. It then takes a sink from the factory and keeps the reader and
 * the sink only if the sink starts. PlayedFrame turns the sink's count of heard sample frames back
 * into a played frame.
 */
#include "editor/playback/SoundPlayer.h"

#include <algorithm>
#include <cstring>

namespace {
// The bytes in one sample frame: one 16-bit sample for each channel.
constexpr int FrameBytes = TrackChannels * int(sizeof(int16_t));
} // namespace

TTrackReader::TTrackReader(TSoundTrack ATrack, int64_t AFirst, int64_t AFrames)
    : FTrack(std::move(ATrack)), FNext(AFirst), FLeft(AFrames) {
    open(QIODevice::ReadOnly);
}

qint64 TTrackReader::bytesAvailable() const {
    // Without end there is always more, if only silence.
    const int64_t Frames = FLeft >= 0 ? FLeft : int64_t(TrackRate);
    return Frames * FrameBytes + QIODevice::bytesAvailable();
}

qint64 TTrackReader::readData(char* AData, qint64 AMaxSize) {
    // Only whole sample frames are given. When there is an end they are bounded by FLeft, and a
    // count of 0 signals the end.
    int64_t Frames = AMaxSize / FrameBytes;
    if (FLeft >= 0)
        Frames = std::min(Frames, FLeft);
    if (Frames <= 0)
        return 0;
    auto* Out = reinterpret_cast<int16_t*>(AData);
    // The buffer is zeroed first, so a stretch before sample 0 or past the end of the track plays
    // as silence. Only the overlap between From and To is copied. For example, with FNext -10,
    // Frames 30 and Have 100, output frames 10 to 29 get samples 0 to 19.
    std::memset(Out, 0, std::size_t(Frames * FrameBytes));
    const std::vector<int16_t>* Samples = FTrack.Samples.get();
    const int64_t Have = FTrack.SampleFrames();
    const int64_t From = std::clamp<int64_t>(FNext, 0, Have);
    const int64_t To = std::clamp<int64_t>(FNext + Frames, 0, Have);
    // Volume is a percentage, and the scaled sample is clamped to the 16-bit range. Muting gives
    // silence without stopping the reads.
    const int Volume = FTrack.Muted ? 0 : FTrack.Volume;
    for (int64_t F = From; F < To; ++F)
        for (int C = 0; C < TrackChannels; ++C)
            Out[(F - FNext) * TrackChannels + C] = int16_t(
                std::clamp((*Samples)[std::size_t(F * TrackChannels + C)] * Volume / 100, -32768, 32767));
    // FNext moves on over silence too, so the position keeps pace with what the sink pulls. A
    // negative FLeft, meaning no end, is left unchanged.
    FNext += Frames;
    if (FLeft > 0)
        FLeft -= Frames;
    return Frames * FrameBytes;
}

TSoundPlayer::~TSoundPlayer() {
    Stop();
}

bool TSoundPlayer::Start(const TSoundTrack& ATrack, int AFrameRate, int64_t AFirst, int64_t ACount,
                         QString& AError) {
    // The earlier sound is stopped first, so a restart never leaves two sinks pulling.
    Stop();
    FRate = std::max(AFrameRate, 1);
    FFirst = AFirst;
    const int64_t First = ATrack.SampleAt(AFirst, FRate);
    // A count of -1 gives an endless reader. Otherwise the length is the difference between the
    // sample positions of the two ends.
    const int64_t Frames = ACount < 0 ? -1 : ATrack.SampleAt(AFirst + ACount, FRate) - First;
    // With no factory, or a factory that returns null, the call gives false with an empty error.
    auto Sink = FSinks ? FSinks() : nullptr;
    if (!Sink) {
        AError.clear();
        return false;
    }
    auto Reader = std::make_unique<TTrackReader>(ATrack, First, Frames);
    if (!Sink->Start(*Reader)) {
        AError = Sink->Error();
        return false;
    }
    // The reader and sink are kept only once the sink has started; on failure both are destroyed
    // when this returns.
    FReader = std::move(Reader);
    FSink = std::move(Sink);
    return true;
}

void TSoundPlayer::Stop() {
    // The sink stops and is released before the reader it pulls from.
    if (FSink)
        FSink->Stop();
    FSink.reset();
    FReader.reset();
}

int64_t TSoundPlayer::PlayedFrame() const {
    // Integer division means the frame changes only once it has been fully heard. For example, at
    // 12 fps, 2×TrackRate heard sample frames give FFirst + 24. With no sink, the result is
    // FFirst.
    const int64_t Heard = FSink ? FSink->PlayedFrames() : 0;
    return FFirst + Heard * FRate / TrackRate;
}

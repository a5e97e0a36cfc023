// The sound kept beside an animation: any bytes must read as a sound within
// the length limit, placed within its ranges, or be refused, never crash, hang
// or take memory without bound.

#include "export/video/SoundFile.h"
#include "export/video/SoundImport.h"
#include "model/core/ErrorLog.h"

#include <QTemporaryFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    ErrorLog().MessagesEnabled = false;
    QTemporaryFile File;
    if (!File.open() || File.write(reinterpret_cast<const char*>(AData), qint64(ASize)) != qint64(ASize) ||
        !File.flush())
        return 0;
    TSoundTrack Track;
    QString Error;
    if (!ReadSoundFile(File.fileName(), Track, Error)) {
        if (Error.isEmpty() || !Track.Empty())
            std::abort();
        return 0;
    }
    if (Track.Empty() || Track.SampleFrames() > int64_t(SoundLongestSeconds) * TrackRate ||
        Track.Volume < 0 || Track.Volume > 200 || std::llabs(Track.StartFrame) > 10'000'000 || !Track.Peaks ||
        Track.Peaks->BlockCount() * TSoundPeaks::BlockFrames < std::size_t(Track.SampleFrames()))
        std::abort();
    return 0;
}

#pragma once

// The sound kept beside a saved animation: FLAC, with the track's placement as
// Vorbis comments (MOVRA_START, MOVRA_VOLUME, MOVRA_MUTED, MOVRA_NAME), written
// and read through the video layer.

#include "files/SoundFiles.h"

// Reads a sound file: a placement the file keeps is taken, each value kept to
// its range; one it does not keep leaves the track at the first frame.
bool ReadSoundFile(const QString& APath, TSoundTrack& ATrack, QString& AError);
bool WriteSoundFile(const TSoundTrack& ATrack, const QString& APath, QString& AError);

// The program's sound files, for the libraries below the video layer.
class TLayerSoundFiles final : public TSoundFiles {
public:
    bool Read(const QString& APath, TSoundTrack& ATrack, QString& AError) const override {
        return ReadSoundFile(APath, ATrack, AError);
    }
    bool Write(const TSoundTrack& ATrack, const QString& APath, QString& AError) const override {
        return WriteSoundFile(ATrack, APath, AError);
    }
};

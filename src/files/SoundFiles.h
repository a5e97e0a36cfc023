#pragma once

// The sound of a saved animation lives beside it, in a file of its own named
// after it (walk.mvx, walk.mvx.sound.flac), so that the animation file stays
// what every reader of the format expects. That file holds the samples and the
// track's placement. Reading and writing it take the video layer, which lies
// above this library: the program hands its sound files down as a TSoundFiles.

#include "animation/SoundTrack.h"

#include <QString>

// The file holding the sound of the animation at AMvxPath.
QString SoundPathBeside(const QString& AMvxPath);

class TSoundFiles {
public:
    virtual ~TSoundFiles() = default;
    // Reads a sound file into ATrack: the samples, and the placement where the
    // file keeps one. False, with AError in the user's words, leaves ATrack as it was.
    virtual bool Read(const QString& APath, TSoundTrack& ATrack, QString& AError) const = 0;
    // Writes ATrack with its placement to APath (as FLAC); false with AError.
    virtual bool Write(const TSoundTrack& ATrack, const QString& APath, QString& AError) const = 0;
};

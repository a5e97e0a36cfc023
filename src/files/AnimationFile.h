#pragma once

// Animation files (.mvx): the version 5 payload, compressed with zlib, read into a
// fresh document that replaces the open one only when the whole file was read,
// and written through a temporary file that replaces the target only when every
// byte reached the disk, the previous file kept as its .mvx.bak.

#include "animation/CameraUnit.h"
#include "files/Edition.h"
#include "files/FileResult.h"
#include "model/core/Compression.h"
#include "model/figure/FigureTypeUnit.h"
#include "model/objects/ImageGeneral.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TFigures;
class TProject;
class TStreamReader;
class TStreamWriter;

// One figure as stored, before it is posed.
struct TFigureRecord {
    int32_t ID = 0;
    uint16_t Type = 1;
    float Scale = 1;
    uint32_t Color = 0;
    uint8_t Transparency = 0;
    bool Flipped = false;
    std::vector<double> Angles;
    TPointF Origin;
    std::vector<float> Lengths; // empty: the type's
    std::vector<double> Bends;  // empty: the type's
    bool Attached = false;
    uint16_t ParentFigure = 0;
    uint16_t ParentVertex = 0;
};

struct TFrameRecord {
    uint16_t FrameTween = 1;
    uint8_t BackgroundRatio = 0;
    uint16_t Background = 0;
    uint16_t Background2 = 0;
    std::vector<TFigureRecord> Figures;
    TArrayOfWord DrawOrder;
    TCamera Camera;
};

// A whole animation as read from a file, not yet in the document.
struct TLoadedAnimation {
    int Version = 5;
    int32_t AnimWidth = 640;
    int32_t AnimHeight = 360;
    std::vector<std::unique_ptr<TImageGeneral>> Backgrounds; // from registry entry 1 on
    QStringList BackgroundNames;
    std::vector<std::unique_ptr<TFigureType>> FigureTypes; // from registry entry 2 on
    QStringList FigureTypeNames;
    std::vector<TFrameRecord> Frames;
    int32_t FrameRate = 13;
    // The play interval in milliseconds that files before version 5 store; 0 in others.
    int32_t PlayInterval = 0;
    std::optional<bool> TweenLinear;
    // What was mended while reading, for the log; the project opens unsaved.
    QStringList Repairs;
};

// Reads a payload whose version byte has been read already. Throws EStreamError on damage.
TLoadedAnimation ReadAnimationPayload(TStreamReader& AStream, int AVersion,
                                      TEdition AEdition = TEdition::Current);
// Replaces what AProject holds, the project's entries of the registries with
// their names too, with the animation.
void ApplyLoadedAnimation(TProject& AProject, TLoadedAnimation&& AAnimation);

void WriteAnimationV5(TStreamWriter& AStream, const TProject& AProject);

// The version 5 payload written a few frames at a time, for a caller that must
// not hold its thread for long; the stored frames must not change in between.
// AEdited, when given, is written in place of stored frame AEditedFrame: the
// edit frame, not stored yet.
class TAnimationWriterV5 {
public:
    // Writes everything before the frames.
    TAnimationWriterV5(TStreamWriter& AStream, const TProject& AProject, const TFigures* AEdited = nullptr,
                       int32_t AEditedFrame = -1);
    // Writes up to ACount more frames, and what follows them after the last;
    // true once the whole payload is written. Throws EStreamError when frames
    // went missing since the start.
    bool WriteFrames(int32_t ACount);

private:
    TStreamWriter& FStream;
    const TProject& FProject;
    const TFigures* FEdited;
    int32_t FEditedFrame;
    int32_t FCount;
    int32_t FNext = 0;
};
// The frames given, in that order, with only the types and backgrounds they use,
// and no TweenLinear byte.
void WriteSelectedFrames(TStreamWriter& AStream, const TProject& AProject,
                         const std::vector<int32_t>& AFrames);
// The layout of the earlier edition; answers whether anything had to be left out.
// The editor leaves the backgrounds out and writes its rate as an interval; the
// earlier edition writes its backgrounds and the document's play interval.
bool WriteAnimationV4(TStreamWriter& AStream, const TProject& AProject,
                      TEdition AEdition = TEdition::Current);

// The frames given as the earlier edition's version 4 payload, with only the
// types they use and no backgrounds.
void WriteSelectedFramesV4(TStreamWriter& AStream, const TProject& AProject,
                           const std::vector<int32_t>& AFrames);

// Opens and reads an animation file; the message for the user on failure.
struct TAnimationLoad {
    std::optional<TLoadedAnimation> Animation;
    TFileResult Status;
};
// AInflateLimit: the largest payload accepted (and written, below).
TAnimationLoad LoadAnimationFile(const QString& APath, int64_t AInflateLimit = DefaultInflateLimit,
                                 TEdition AEdition = TEdition::Current);

// Writes APath (ending in .mvx) safely, in version 5 or, with AsV4 or for the
// earlier edition, version 4; answers whether data was lost. Throws
// std::runtime_error with a message on failure, also for a payload that
// LoadAnimationFile would refuse as too large.
bool WriteAnimationFile(const QString& APath, const TProject& AProject, bool AsV4 = false,
                        int64_t AInflateLimit = DefaultInflateLimit, TEdition AEdition = TEdition::Current);

// Writes the frames given, as WriteSelectedFrames, safely to APath.
void WriteSelectedFramesFile(const QString& APath, const TProject& AProject,
                             const std::vector<int32_t>& AFrames);

// Writes what was read from a file as APath, as the editor would save it after
// opening it, a frame at a time; answers whether data was lost. Throws
// std::runtime_error with a message on failure.
bool ConvertAnimationFile(TLoadedAnimation&& AAnimation, const QString& APath, bool AsV4);

// The file dialogs' filter for animations.
QString MvxFileFilter();

// The path without the extension of its file name.
QString RemoveExtention(const QString& APath);

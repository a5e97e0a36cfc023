#pragma once

// What Copy puts on the clipboard, as bytes: the selected figures of a frame, the
// selected frames, or a camera, each carrying the figure types and backgrounds it
// uses, renumbered over those alone. Another running copy, another version or
// another program may have written what is read back: every reader checks what
// it reads as the animation file's readers do, and throws EStreamError on damage.

#include "animation/CameraUnit.h"
#include "files/AnimationFile.h"
#include "model/core/BinaryStream.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TFigures;
class TProject;

// The clipboard holds a version other than the one this program writes.
class EClipVersion : public EStreamError {
public:
    using EStreamError::EStreamError;
};

struct TFigureClip {
    // The copying project's stamp: figures of the same project keep their identity.
    double Stamp = 0;
    // Numbered from 2, as the records number them.
    std::vector<std::unique_ptr<TFigureType>> FigureTypes;
    QStringList FigureTypeNames;
    std::vector<TFigureRecord> Figures;
    // The figures in their drawing order in the frame they came from.
    std::vector<uint16_t> DrawOrder;
};

struct TFrameClip {
    double Stamp = 0;
    TLoadedAnimation Animation;
};

// The selected figures of AFrame, joined among themselves as duplicates are;
// empty when nothing is selected.
QByteArray FigureClipBytes(const TProject& AProject, const TFigures& AFrame);
// The project's frames given, in that order.
QByteArray FrameClipBytes(const TProject& AProject, const std::vector<int32_t>& AFrames);
QByteArray CameraClipBytes(const TCamera& ACamera);

// The earlier edition's blocks: the version byte 4, the figure types used, and
// the figures as one frame's record or the frames as a version 4 payload.
QByteArray LegacyFigureClipBytes(const TProject& AProject, const TFigures& AFrame);
QByteArray LegacyFrameClipBytes(const TProject& AProject, const std::vector<int32_t>& AFrames);

TFigureClip ReadFigureClip(const QByteArray& ABytes);
TFrameClip ReadFrameClip(const QByteArray& ABytes);
TCamera ReadCameraClip(const QByteArray& ABytes);
TFigureClip ReadLegacyFigureClip(const QByteArray& ABytes);
TFrameClip ReadLegacyFrameClip(const QByteArray& ABytes);

// The writers and readers of figures and frames that a program uses.
struct TClipFormat {
    QByteArray (*FigureBytes)(const TProject&, const TFigures&);
    TFigureClip (*ReadFigures)(const QByteArray&);
    QByteArray (*FrameBytes)(const TProject&, const std::vector<int32_t>&);
    TFrameClip (*ReadFrames)(const QByteArray&);
};
const TClipFormat& ClipFormat(TEdition AEdition);

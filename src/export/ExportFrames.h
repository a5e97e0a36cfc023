#pragma once

// The frames of an export, rendered as the animation plays: each key frame for
// as many played frames as its tween count says, with the in-betweens, through
// its camera, scaled to the output height. Handles and onion skins never show.

#include "animation/FrameRenderer.h"
#include "animation/Player.h"
#include "animation/Project.h"

#include <QImage>
#include <QString>

enum class TSmoothing { None, Edges, Sprites };

// How the earlier edition exports: frames held for their counts (or each once),
// drawn at a multiple of the size and shrunk. The editor's exports leave it as it is.
struct TLegacyFrames {
    bool Used = false;
    bool RepeatFrames = true;
    int SuperSample = 2;
};

struct TExportSize {
    int Width = 0;
    int Height = 0;
};

// The output size for a height: the width follows the animation's aspect ratio,
// cut to whole pixels or, with ARound, rounded.
TExportSize ExportSize(const TDocument& ADoc, int AHeight, bool ARound = false);
// Why a size cannot be exported ("Image Height is too large" past 8000 pixels,
// or 4000 with smoothed sprites), or empty when it can.
QString ExportSizeProblem(TExportSize ASize, TSmoothing ASmoothing);
// What a number box holds: thousands separators dropped, empty text the default,
// and the number kept within the box's range.
int ReadNumberBox(const QString& AText, int ADefault, int AMin, int AMax);

// The played frames of a project, which must outlive them and stay as it is
// while they are drawn.
class TExportFrames {
public:
    TExportFrames(const TProject& AProject, int AHeight, TSmoothing ASmoothing);
    // Frames of ASize, drawn at the scale of AHeight.
    TExportFrames(const TProject& AProject, int AHeight, TSmoothing ASmoothing, TExportSize ASize);

    // The earlier edition's frames: held for their counts or shown once, drawn at
    // ASuperSample times the size and shrunk.
    void UseEarlierEdition(const TLegacyFrames& AFrames);
    // Played frames of the whole animation.
    int64_t Count() const { return FCount; }
    TExportSize Size() const { return FSize; }
    // Renders the next played frame onto AFill; false after the last.
    bool Next(QImage& AImage, QRgb AFill);
    // The next played frame, undrawn; null after the last.
    const TFigures* NextFrame();
    // Passes over frames without drawing them; false when none are left.
    bool Skip(int64_t AFrames);

private:
    TPlayer FPlayer;
    TFrameRenderer FRenderer;
    TExportSize FSize;
    int64_t FCount = 0;
    bool FEnded = false;
};

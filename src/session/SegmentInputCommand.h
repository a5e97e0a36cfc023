#pragma once

// "Input Segment Values" on the edit frame: which segment, figure position or
// camera the typed values go to, and the edit itself. Every live update starts
// again from the frame as it was when the dialog opened, so the values typed
// last are all that counts, and anything but OK with changes leaves no trace.

#include "animation/FiguresUnit.h"
#include "model/app/PhraseType.h"

#include <optional>

class TEditSession;

enum class TSegmentInputMode : uint8_t { Segment, Position, Camera };

struct TSegmentInputTarget {
    TSegmentInputMode Mode = TSegmentInputMode::Position;
    uint16_t Figure = 0;
    // The segment in segment mode, else -1.
    int16_t Segment = -1;
    // The handle the command stands for; it becomes the last dragged one.
    THandleRef Handle;
};

// The handle under the pointer (a segment's end, or the origin) decides; then the
// camera's handle under the pointer; then the last dragged handle while it still
// exists; then the last selected figure's position. Nothing when none applies.
std::optional<TSegmentInputTarget> ChooseSegmentInputTarget(const TFigures& AFrame, THandleRef AUnderMouse,
                                                            bool AOnCamera, THandleRef ALastDragged);

// The menu caption for a target's mode.
TPhraseType SegmentInputCaption(TSegmentInputMode AMode);

class TSegmentInputEdit {
public:
    // AIsolated: segments below keep their directions; AEditMode: only the end joint moves.
    TSegmentInputEdit(TEditSession& ASession, const TSegmentInputTarget& ATarget, bool AIsolated,
                      bool AEditMode);
    TSegmentInputEdit(const TSegmentInputEdit&) = delete;
    TSegmentInputEdit& operator=(const TSegmentInputEdit&) = delete;

    // The dialog's values: in segment mode thickness (unused), length, bend and
    // angle; for a position Y, X and the drawing position from 1; for the camera
    // Y, X, scale and angle.
    void Update(float AThickness, float ALength, double ABend, double AAngle);
    // With AChanged (OK with changed values) the edit is one undo step; otherwise
    // the frame or camera is put back as it was.
    void Finish(bool AChanged);

private:
    TEditSession& FSession;
    TSegmentInputTarget FTarget;
    bool FIsolated;
    bool FEditMode;
    TFigures FCopy;
};

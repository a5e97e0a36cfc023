/*
 * Chooses what the segment input dialog edits and applies the dialog's values to the edit frame.
 * ChooseSegmentInputTarget turns the handle under the pointer, the camera, the last dragged handle
 * or the selection into a target. TSegmentInputEdit copies the edit frame when it is built. Each
 * Update in segment or position mode first restores that copy, while camera mode writes the camera
 * fields directly. Finish either records one undo step through the session or restores the frame
 * or the camera from the copy.
 */
#include "session/SegmentInputCommand.h"

#include "session/EditSession.h"

#include <cmath>

namespace {
// Handle -3 is the camera and needs no figure; -1 is a figure's origin and needs only the figure;
// 0 and up must index one of the figure's segments.
bool HandleExists(const TFigures& AFrame, THandleRef AHandle) {
    if (AHandle.Handle == -3)
        return true;
    if (AHandle.Handle < -1 || AHandle.Figure >= AFrame.NumFigures())
        return false;
    return AHandle.Handle == -1 || size_t(AHandle.Handle) < AFrame.Figures[AHandle.Figure].FigSegments.size();
}
} // namespace

std::optional<TSegmentInputTarget> ChooseSegmentInputTarget(const TFigures& AFrame, THandleRef AUnderMouse,
                                                            bool AOnCamera, THandleRef ALastDragged) {
    THandleRef Handle;
    // Only handles of -1 or more are taken from under the pointer; the camera is decided by
    // AOnCamera instead.
    if (AUnderMouse.Handle >= -1 && HandleExists(AFrame, AUnderMouse))
        Handle = AUnderMouse;
    else if (AOnCamera)
        Handle = {0, -3};
    else if (HandleExists(AFrame, ALastDragged))
        Handle = ALastDragged;
    else if (AFrame.NumSelected() > 0)
        Handle = {AFrame.EditSelected.back(), -1};
    else
        return std::nullopt;

    // A target starts in position mode with segment -1, so the origin case only has to settle the
    // figure.
    TSegmentInputTarget Target;
    Target.Handle = Handle;
    Target.Figure = Handle.Figure;
    if (Handle.Handle == -3) {
        Target.Mode = TSegmentInputMode::Camera;
        Target.Figure = 0;
    } else if (Handle.Handle >= 0) {
        Target.Mode = TSegmentInputMode::Segment;
        Target.Segment = Handle.Handle;
    } else if (AFrame.Figures[Handle.Figure].Selected < 0) {
        // A position moves the selection, so it is taken from a selected figure.
        if (AFrame.NumSelected() == 0)
            return std::nullopt;
        Target.Figure = AFrame.EditSelected.back();
    }
    return Target;
}

TPhraseType SegmentInputCaption(TSegmentInputMode AMode) {
    switch (AMode) {
    case TSegmentInputMode::Segment:
        return TPhraseType::MInputSegment;
    case TSegmentInputMode::Position:
        return TPhraseType::MInputPos;
    case TSegmentInputMode::Camera:
        return TPhraseType::MInputCamera;
    }
    // Reached only with a value outside the enum.
    return TPhraseType::MInputSegment;
}

TSegmentInputEdit::TSegmentInputEdit(TEditSession& ASession, const TSegmentInputTarget& ATarget,
                                     bool AIsolated, bool AEditMode)
    : FSession(ASession), FTarget(ATarget), FIsolated(AIsolated), FEditMode(AEditMode) {
    // Taken once; every later update starts again from this copy.
    FCopy.Assign(FSession.EditFrame(), true);
}

void TSegmentInputEdit::Update(float AThickness, float ALength, double ABend, double AAngle) {
    TFigures& Frame = FSession.EditFrame();
    switch (FTarget.Mode) {
    case TSegmentInputMode::Camera:
        // The camera is written directly without restoring the copy: Y comes from AThickness, X
        // from ALength and the scale from ABend.
        Frame.Camera.Angle = AAngle;
        Frame.Camera.Scale = float(ABend);
        Frame.Camera.Pos = {ALength, AThickness};
        return;
    case TSegmentInputMode::Position: {
        Frame.Assign(FCopy, true);
        // A figure index beyond the restored frame leaves that frame unchanged.
        if (FTarget.Figure >= Frame.NumFigures())
            return;
        const TPointF Origin = Frame.Figures[FTarget.Figure].FigVertices[0].Point;
        // Moves the selection by the distance from the figure's first vertex to the typed X and Y,
        // so that vertex lands on them.
        Frame.MoveSelected({ALength - Origin.X, AThickness - Origin.Y}, true);
        // Drawing positions count from 1 and DrawOrderIdx from 0: typing 3 for a figure at index 4
        // gives 3 - 5 = -2. The fraction is cut toward zero.
        const int Shift = int(std::trunc(ABend)) - (Frame.Figures[FTarget.Figure].DrawOrderIdx + 1);
        if (Shift != 0)
            Frame.ShiftSelectedOrder(Shift);
        return;
    }
    case TSegmentInputMode::Segment:
        Frame.Assign(FCopy, true);
        Frame.SetSegmentGeometry(FTarget.Figure, uint16_t(FTarget.Segment), AAngle, ABend, ALength,
                                 !FIsolated, FEditMode);
        return;
    }
}

void TSegmentInputEdit::Finish(bool AChanged) {
    const bool Camera = FTarget.Mode == TSegmentInputMode::Camera;
    if (AChanged) {
        // The frame already holds the typed values, so the step is recorded under the camera or
        // move caption.
        FSession.AssignUndo(Camera ? TPhraseType::MUndoCamMove : TPhraseType::BUndoMove);
        return;
    }
    // A cancelled camera edit only puts back the camera, since nothing else was touched.
    if (Camera)
        FSession.EditFrame().Camera = FCopy.Camera;
    else
        FSession.EditFrame().Assign(FCopy, true);
}

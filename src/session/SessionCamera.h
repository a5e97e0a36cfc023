#pragma once

// The frame camera's commands of the View menu, each in the other selected
// frames too when the user agrees.

#include "model/core/GlobalTypes.h"

class TEditSession;
struct TEditState;

class TSessionCamera {
public:
    TSessionCamera(TEditSession& ASession, TEditState& AState) : FSession(ASession), FState(AState) {}

    void ResetCamera();
    void CenterCameraOverSelected();
    void ApplyCameraToFigures();
    // The camera covers what the canvas shows: AViewSize page units around ACentre.
    void AlignCameraWithCanvas(TPointF ACentre, TPointF AViewSize);

private:
    TEditSession& FSession;
    TEditState& FState;
};

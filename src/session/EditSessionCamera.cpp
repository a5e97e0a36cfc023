// The camera commands of the editing session.

#include "session/EditSession.h"

#include <algorithm>

namespace {
// The camera's home: the middle of the animation.
TPointF Home(const TDocument& ADoc) {
    // A 640×480 animation has its home at (320, 240).
    return {ADoc.AnimWidth / 2.0f, ADoc.AnimHeight / 2.0f};
}
} // namespace

void TEditSession::ResetCamera() {
    // Cameras already at their defaults are left untouched.
    EditFrames(TPhraseType::MUndoCamMove, TPhraseType::MUndoCamMove, false, [](TFigures& AFrame) {
        if (!AFrame.Camera.IsDefault())
            AFrame.Camera.Reset();
    });
}

// Each selected frame centres on its own figures that share IDs with the edit frame's selection.
// Example: a box from (100, 50) to (300, 150) in 640×480 gives the centre (200, 100) and Pos
// (-120, -140).
void TEditSession::CenterCameraOverSelected() {
    if (FEditFrame.NumSelected() == 0)
        return;
    EditFrames(TPhraseType::MVCenterCamFigs, TPhraseType::MUndoCamMove, true, [this](TFigures& AFrame) {
        const TRectF Box = AFrame.SelectedRectMinimal();
        AFrame.Camera.Pos =
            TPointF{(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2} - Home(FProject.Doc);
    });
}

void TEditSession::ApplyCameraToFigures() {
    // A frame without figures still takes the default camera.
    EditFrames(TPhraseType::MVApplyCamera, TPhraseType::MUndoCamMove, false,
               [this](TFigures& AFrame) { AFrame.TransformToCam(FProject.Doc.Area()); });
}

void TEditSession::AlignCameraWithCanvas(TPointF ACentre, TPointF AViewSize) {
    const TDocument& Doc = FProject.Doc;
    // The smaller ratio keeps the whole animation in view, and the max with 1 avoids dividing by
    // zero. Example: a view of 800×300 over 640×480 gives min(0.625, 1.25) = 0.625.
    const float Scale =
        std::min(AViewSize.Y / std::max(Doc.AnimHeight, 1), AViewSize.X / std::max(Doc.AnimWidth, 1));
    const TPointF Pos = ACentre - Home(Doc);
    EditFrames(TPhraseType::MVAlignCamera, TPhraseType::MUndoCamMove, false, [&](TFigures& AFrame) {
        AFrame.Camera.Pos = Pos;
        AFrame.Camera.Scale = Scale;
    });
}

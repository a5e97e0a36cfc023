// The camera commands of the editing session.

#include "session/SessionCamera.h"
#include "session/EditSession.h"

#include <algorithm>

namespace {
// The camera's home: the middle of the animation.
TPointF Home(const TDocument& ADoc) {
    // Halved in floats, so an odd size keeps its half: a 641 by 480 animation has its home at
    // (320.5, 240).
    return {ADoc.AnimWidth / 2.0f, ADoc.AnimHeight / 2.0f};
}
} // namespace

void TSessionCamera::ResetCamera() {
    // A frame whose camera is already the default is left as it is.
    FSession.EditFrames(TPhraseType::MUndoCamMove, TPhraseType::MUndoCamMove, false, [](TFigures& AFrame) {
        if (!AFrame.Camera.IsDefault())
            AFrame.Camera.Reset();
    });
}

void TSessionCamera::CenterCameraOverSelected() {
    if (FState.EditFrame.NumSelected() == 0)
        return;
    FSession.EditFrames(
        TPhraseType::MVCenterCamFigs, TPhraseType::MUndoCamMove, true, [this](TFigures& AFrame) {
            const TRectF Box = AFrame.SelectedRectMinimal();
            AFrame.Camera.Pos =
                TPointF{(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2} - Home(FState.Project.Doc);
        });
}

void TSessionCamera::ApplyCameraToFigures() {
    // A frame without figures still takes the default camera.
    FSession.EditFrames(TPhraseType::MVApplyCamera, TPhraseType::MUndoCamMove, false,
                        [this](TFigures& AFrame) { AFrame.TransformToCam(FState.Project.Doc.Area()); });
}

void TSessionCamera::AlignCameraWithCanvas(TPointF ACentre, TPointF AViewSize) {
    const TDocument& Doc = FState.Project.Doc;
    // The smaller ratio wins, so the whole view fits in the camera; the max with 1 keeps a zero
    // size from dividing by zero. A 1280 by 720 view over 640 by 480 gives min(720/480, 1280/640)
    // = 1.5.
    const float Scale =
        std::min(AViewSize.Y / std::max(Doc.AnimHeight, 1), AViewSize.X / std::max(Doc.AnimWidth, 1));
    const TPointF Pos = ACentre - Home(Doc);
    // Position and scale are worked out once, so every frame edited gets the same two values.
    FSession.EditFrames(TPhraseType::MVAlignCamera, TPhraseType::MUndoCamMove, false, [&](TFigures& AFrame) {
        AFrame.Camera.Pos = Pos;
        AFrame.Camera.Scale = Scale;
    });
}

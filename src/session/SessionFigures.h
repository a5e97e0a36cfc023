#pragma once

// The session's commands on the edit frame's figures: adding, duplicating,
// deleting and selecting them, the selected-figure controls, and joining.
// Those that can also change the same figures (by ID) in the other selected
// frames ask first, and make that one frame undo step.

#include "animation/FiguresUnit.h"
#include "model/core/GlobalTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TEditSession;
struct TEditState;

class TSessionFigures {
public:
    TSessionFigures(TEditSession& ASession, TEditState& AState) : FSession(ASession), FState(AState) {}

    void AddFigure(uint16_t AFigureType, TPointF APos, bool AddingMultiple, float AScale);
    // Edit menu commands; all but the selection are one undo step each.
    void DuplicateSelected(float AOffset);
    // Deletes the selected figures, offering to remove the figure types that no
    // figure holds any more.
    void DeleteSelected();
    // Deletes, in every stored frame, the figures no one can see: outside the
    // animation area, or invisible and joined to nothing. AProgress hears the
    // share done, in percent.
    void DeleteFiguresOutsideArea(const std::function<void(int)>& AProgress);
    void ResetSelectedPose();
    // ASameType: every figure of a selected figure's type.
    void SelectAll(bool ASameType);

    // The selected-figure controls. The commands that can also change the same
    // figures in the other selected frames ask whether to.
    // To the middle of the animation, or to AInView (the middle of the view).
    void CenterSelected(std::optional<TPointF> AInView);
    void FlipSelected(bool AVertical);
    void ChangeFigOrder(bool ARaise, bool AOneStep);
    // Absolute: the first selected figure gets AScale (1.5 for 150 %), the others
    // keep their sizes relative to it.
    void ScaleSelected(float AScale);
    // Enter in the scale box: the same figures in the other selected frames
    // change by as much, when the user agrees.
    void ScaleSelectedFrames();
    // After a drag that moved figures by their origin or moved the camera: the
    // same move in the other selected frames, when the user agrees.
    void ApplyDragToSelectedFrames(bool AOriginMoved, bool ACameraMoved);
    // 0 opaque to 255 invisible; AFinal when the user let go of the bar.
    void SetSelectedTransparency(uint8_t ATransparency, bool AFinal);
    struct TFigureColor {
        TColor Color = 0;
        uint8_t Transparency = 0;
    };
    // Without a colour the figures take their type's own colours again.
    void SetSelectedColor(std::optional<TFigureColor> AColor);

    // Joining: one selected figure, and at least one other in the frame.
    bool CanJoin() const;
    // The selected figure is joined, or join mode is armed (the Join button shows it).
    bool JoinShown() const;
    // J: arms join mode, or cancels it, unjoining a joined figure.
    void ToggleJoin();
    void CancelJoin();
    // A handle pressed while join mode is armed joins the selected figure at its
    // vertex. True when the press is taken for that, whether the join worked or not.
    bool TryJoinToHandle(THandleRef AHandle, bool AMoveOrigin);

private:
    TEditSession& FSession;
    TEditState& FState;
    std::vector<std::pair<uint16_t, uint8_t>> FTransparencyBefore;
    bool FAddFigureDoMultiFrame = false;
};

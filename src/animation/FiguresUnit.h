#pragma once

// The contents of one frame: its figures in ID order with a separate drawing
// order, the selection, the joins between figures, the backgrounds, the tween
// count and the camera; and the operations that pose and arrange its figures.

#include "animation/CameraUnit.h"
#include "model/core/GlobalTypes.h"
#include "model/figure/FigureUnit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class QPainter;
class TFigureType;

// A handle of a figure in a frame: 0 and up a segment's end, -1 the origin,
// -2 none, -3 the camera.
struct THandleRef {
    uint16_t Figure = 0;
    int16_t Handle = -2;
};

// The modifier keys and tools of a drag. Z and X held choose the centre of a turn.
enum TRotateKey : uint8_t {
    rkCtrl = 1,
    rkAlt = 2,
    rkShift = 4,
    rkBend = 8,
    rkIsolate = 16,
    rkZ = 32,
    rkX = 64
};
using TRotateKeys = uint8_t;

// The latches of one alternate drag: Ctrl or Shift, once pressed during it, keep
// the scale or the turn fixed until the drag ends. The drag's owner keeps them.
struct TDragLatches {
    bool ScaleLocked = false;
    bool RotationLocked = false;
};

class TFigures {
public:
    TFigures() = default;
    TFigures(const TFigures&) = delete;
    TFigures& operator=(const TFigures&) = delete;

    uint16_t NumFigures() const { return uint16_t(Figures.size()); }
    void SetNumFigures(uint16_t AValue);
    uint16_t Background() const { return FBackground; }
    void SetBackground(uint16_t AValue) { FBackground = AValue; }
    uint16_t Background2() const { return FBackground2; }
    void SetBackground2(uint16_t AValue) { FBackground2 = AValue; }
    uint8_t BackgroundRatio() const { return FBackgroundRatio; }
    void SetBackgroundRatio(uint8_t AValue) { FBackgroundRatio = AValue; }
    uint16_t FrameTween() const { return FFrameTween; }
    // Counts above 0xFFFE are stored as 0xFFFF.
    void SetFrameTween(int64_t AValue);
    uint16_t NumSelected() const { return uint16_t(EditSelected.size()); }
    // Whether a figure of type AType is in the frame.
    bool HoldsType(uint16_t AType) const {
        return std::any_of(Figures.begin(), Figures.end(),
                           [AType](const TFigure& AFigure) { return AFigure.FigType() == AType; });
    }

    // Copies another frame; with AssignSelected also its selection, else the last figure is selected.
    void Assign(const TFigures& ASource, bool AssignSelected);

    // Drawing and hit-testing
    void Draw(QPainter& ACanvas, bool IsGrey, const TDrawOptions& AOptions = {}) const;
    // With AOnly, the handles of the figures it marks alone.
    void DrawHandles(QPainter& ACanvas, const TDrawOptions& AOptions,
                     const std::vector<bool>* AOnly = nullptr) const;
    THandleRef HandleAtPosition(TPointF APoint, float AScale, const TDrawOptions& AOptions) const;
    int FigureAtPosition(TPointF APoint) const;

    // Selection
    void SelectFigure(int AFig, bool DeselectOthers);
    void SelectNone();
    void DeselectFigure(int AFig);
    void SelectAll();
    void SelectSameType();
    void SelectAttached(int AFig, bool DeselectOthers);
    void SetSelectedRect();
    TRectF SelectedRectMinimal();

    // Joins
    void StartAttaching(uint16_t AFig);
    bool AttachFigure(uint16_t AFig1, uint16_t AFig2, uint16_t AVertexFig2, bool MoveOrigin);
    void DettachFigure(uint16_t AFig);
    void PositionAttachedFigure(uint16_t AFig);
    void PopulateAttachments(uint16_t AStartFig);
    double GetAngleAtAnchor(uint16_t AFig, uint16_t ASeg) const;
    // AFig and everything joined below it, breadth first, parents before children.
    std::vector<uint16_t> JoinedTree(uint16_t AFig) const;
    uint16_t RootOf(uint16_t AFig) const;

    // Takes a new drawing order; it must be a permutation of the figure indices.
    void SetDrawOrder(const TArrayOfWord& AOrder);

    // Figure identity
    int FindID(int32_t AID, int AGuess, int ALo, int AHi) const;
    bool SortByID();

    // Posing
    bool RotateFigureSegment(uint16_t AFig, uint16_t ASeg, TPointF APos, bool SnapLength, bool SnapBend,
                             float ACanvasScale, TRotateKeys AKeys, TDragLatches* ALatches = nullptr);
    void RotateSegments(uint16_t AFig, uint16_t ASeg, double AAngleDif, bool IsBending, bool Recursive);
    bool RotateFigureSegmentAlt(uint16_t AFig, uint16_t ASeg, TPointF APos, TRotateKeys AKeys,
                                TDragLatches& ALatches);
    TPointF RotateSingleSegmentPos(uint16_t AFig, uint16_t ASeg, TPointF APos, bool DoBend);
    void SetSegmentGeometry(uint16_t AFig, uint16_t ASeg, double AAngle, double ABend, float ALength,
                            bool Recursive, bool IsEditMode);
    void MoveVertex(uint16_t AFig, uint16_t AVertex, TPointF APos, bool DoBend);
    // The reach drag: turns segment ASeg and the segment it hangs from so that
    // ASeg's end lies on APos, or as near as full reach allows on the line to it.
    // The parent's start, both lengths and the side the joint between them points
    // to stay. False, changing nothing, where it does not apply: a segment on
    // the origin, a static one, a figure joined to others.
    bool ReachSegment(uint16_t AFig, uint16_t ASeg, TPointF APos);
    void ResetSelectedPose();

    // Moving and arranging the selection
    void MoveFigure(uint16_t AFig, TPointF ADisp, bool DoJoinedTree);
    void MoveSelected(TPointF ADisp, bool DoJoinedTree);
    void FlipSelected(bool DoVertical);
    void ScaleSelected(float AScale, bool IsRelativeScale);
    // The copies take their IDs from the counter ALastFigureID (the document's).
    bool DuplicateSelected(float AOffset, int32_t& ALastFigureID);
    void DeleteFigure(uint16_t AFig);
    void DeleteSelected();
    bool RaiseSelected(bool OneStep);
    bool LowerSelected(bool OneStep);
    bool ShiftSelectedOrder(int N);
    bool MergeJoinedSelected(TFigureType& AFigTypeOut);
    bool TransformToCam(QSizeF AArea);

    std::vector<TFigure> Figures;
    TArrayOfWord DrawOrder;
    bool FrameSelected = false;
    bool StartedAttaching = false;
    TArrayOfWord EditSelected;
    TRectF SelectedRect;
    TCamera Camera;

private:
    void RefreshDrawOrderIdx();
    void RefreshSelectedIdx();
    void ClearMoved();
    void RotateScaleJoinedTree(uint16_t AFig, double AAngle, float AFactor);
    void RecomputeExtent(uint16_t AFig);
    bool MoveSelectedToEnd(bool ToTop, bool OneStep);

    uint16_t FBackground = 0;
    uint16_t FBackground2 = 0;
    uint8_t FBackgroundRatio = 0;
    uint16_t FFrameTween = 1;
};

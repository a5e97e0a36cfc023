/*
 * Maps page coordinates to control pixels as image = page × scale + offset. Whole zoom steps are
 * powers of the square root of 2, tracked by a step count, and fine zoom moves in steps of
 * 2^(1/16). The scroll bars span a square canvas of FCanvasDim page units centred on the page.
 * Every change to scale, offset, page size, control size or canvas size recomputes the bar
 * positions through UpdateScrollPositions. ScrollHorz and ScrollVert work the other way, setting
 * the offset from a bar position.
 */
#include "editor/canvas/ZoomView.h"

#include <algorithm>
#include <cmath>

namespace {
const float Sqrt2 = std::sqrt(2.0f);
const float FineScaleRatio = std::pow(2.0f, 1.0f / 16);

// Integer division truncates toward zero, and an odd count adds one more factor of √2 in the
// count's direction: 3 gives 2 × √2 ≈ 2.83, and -3 gives 0.5 / √2 ≈ 0.354.
float StepScale(int ACount) {
    float Scale = std::ldexp(1.0f, ACount / 2);
    if (ACount % 2 != 0)
        Scale = ACount > 0 ? Scale * Sqrt2 : Scale / Sqrt2;
    return Scale;
}

// Rounds the logarithm to base √2, so a scale of 1.5 (about 1.17 steps) gives step 1.
int NearestStep(float AScale) {
    return int(std::lround(std::log(AScale) / std::log(Sqrt2)));
}
} // namespace

TZoomView::TZoomView() {
    Reset();
}

void TZoomView::SetPageSize(int ADimX, int ADimY) {
    FDimX = ADimX;
    FDimY = ADimY;
    // The canvas grows here to at least the larger page side plus 200, and SetPageSize never
    // shrinks it.
    FCanvasDim = std::max(FCanvasDim, std::max(ADimX, ADimY) + 200);
    UpdateScrollPositions();
}

void TZoomView::SetControlSize(QSize ASize) {
    // A zero or negative size becomes 1×1. Growing the width from 400 to 600 adds 100 to the X
    // offset.
    ASize = ASize.expandedTo(QSize(1, 1));
    // The point at the centre of the control stays there.
    FOffset = FOffset +
              TPointF{(ASize.width() - FControl.width()) / 2.0f, (ASize.height() - FControl.height()) / 2.0f};
    FControl = ASize;
    UpdateScrollPositions();
}

void TZoomView::Reset() {
    FScale = 1;
    FScaleCount = 0;
    // The page is centred in the current control at scale 1.
    FOffset = {(FControl.width() - FDimX) / 2.0f, (FControl.height() - FDimY) / 2.0f};
    UpdateScrollPositions();
}

bool TZoomView::ZoomToPoint(TPointF APoint, int ASteps, bool Fine) {
    const float Old = FScale;
    // Only the sign of ASteps is used, one step per call. A fine zoom derives the step count from
    // the resulting scale and snaps to the limit step once it passes the range.
    if (Fine) {
        FScale = ASteps > 0 ? FScale * FineScaleRatio : FScale / FineScaleRatio;
        FScaleCount = NearestStep(FScale);
        if (FScaleCount < MinScaleCount || FScaleCount > MaxScaleCount) {
            FScaleCount = std::clamp(FScaleCount, MinScaleCount, MaxScaleCount);
            FScale = StepScale(FScaleCount);
        }
    } else {
        const int Count = FScaleCount + (ASteps > 0 ? 1 : ASteps < 0 ? -1 : 0);
        // Nothing changes when there is no step or the step would leave the range, and the caller
        // is told by the false result.
        if (Count < MinScaleCount || Count > MaxScaleCount || ASteps == 0)
            return false;
        FScaleCount = Count;
        FScale = StepScale(Count);
    }
    // Keeps the page point under APoint still. With APoint 100, offset 0 and scale 1 → √2, the
    // offset becomes 100 − 100 × 1.414 = −41.4, and page point 100 still lands at 100.
    FOffset = APoint - (APoint - FOffset) * (FScale / Old);
    UpdateScrollPositions();
    return true;
}

void TZoomView::ZoomToRect(const TRectF& ARect, float APadding) {
    // Written as negated comparisons, so a NaN width or height also returns here.
    if (!(ARect.Width() > 0) || !(ARect.Height() > 0))
        return;
    // Fits the rectangle along both axes with APadding on each side. A control of 800×600, a
    // 400×200 rectangle and padding 50 give min(1.75, 2.5) = 1.75, which is step 2, and the scale
    // 1.75 itself is kept.
    FScale = std::min((FControl.width() - 2 * APadding) / ARect.Width(),
                      (FControl.height() - 2 * APadding) / ARect.Height());
    FScaleCount = FScale > 0 ? NearestStep(FScale) : MinScaleCount;
    // A non-positive fit, when the padding eats the control, falls to the smallest step. A fit
    // beyond the range snaps to the nearest limit step.
    if (FScaleCount < MinScaleCount || FScaleCount > MaxScaleCount || !(FScale > 0)) {
        FScaleCount = std::clamp(FScaleCount, MinScaleCount, MaxScaleCount);
        FScale = StepScale(FScaleCount);
    }
    const TPointF Centre{FControl.width() / 2.0f, FControl.height() / 2.0f};
    const TPointF RectCentre{(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2};
    // Puts the rectangle's centre at the control's centre.
    FOffset = Centre - RectCentre * FScale;
    UpdateScrollPositions();
}

bool TZoomView::ZoomToScale(float AScale) {
    if (AScale == FScale || !(AScale > 0))
        return false;
    const TPointF Centre{FControl.width() / 2.0f, FControl.height() / 2.0f};
    // Zooms about the control centre. The scale itself is taken as given; only the step count is
    // clamped.
    FOffset = Centre - (Centre - FOffset) * (AScale / FScale);
    FScale = AScale;
    FScaleCount = std::clamp(NearestStep(AScale), MinScaleCount, MaxScaleCount);
    UpdateScrollPositions();
    return true;
}

void TZoomView::Pan(TPointF ADelta) {
    FOffset = FOffset + ADelta;
    UpdateScrollPositions();
}

QTransform TZoomView::Transform() const {
    // The same mapping as PageToImage, for a QPainter.
    return QTransform(FScale, 0, 0, FScale, FOffset.X, FOffset.Y);
}

void TZoomView::SetCanvasDim(int ADim) {
    FCanvasDim = std::clamp(ADim, MinCanvasDim, MaxCanvasDim);
    UpdateScrollPositions();
}

void TZoomView::SetState(const TZoomState& AState) {
    FScale = AState.Scale;
    FScaleCount = AState.ScaleCount;
    FOffset = AState.Offset;
    UpdateScrollPositions();
}

bool TZoomView::StateEqual(const TZoomState& AState) const {
    // Compares floats exactly, so a state only matches one taken from this view unchanged.
    return AState.ScaleCount == FScaleCount && AState.Scale == FScale && AState.Offset == FOffset;
}

// The thumb size in scroll units, from (count + 7) / 19. At step −6 the thumb is 947, at step 0 it
// is 631, and at step 12 it is 0.
int TZoomView::Viewport() const {
    return int(ScrollMax *
               (1.0 - double(FScaleCount - (MinScaleCount - 1)) / (MaxScaleCount - (MinScaleCount - 1))));
}

float TZoomView::AxisOffset(int APosition, int APage, int AControl) const {
    const float Extent = FCanvasDim * FScale;
    // When the scaled canvas fits in the control, the page is centred whatever the bar says.
    if (AControl >= Extent)
        return (AControl - FScale * APage) / 2;
    const int Range = ScrollMax - Viewport();
    const float F = Range > 0 ? float(APosition) / Range : 0;
    // At F = 0 the canvas's near edge lies at control 0; at F = 1 its far edge lies at the
    // control's far side.
    return FScale * (FCanvasDim - APage) / 2 - (Extent - AControl) * F;
}

int TZoomView::AxisPosition(float AOffset, int APage, int AControl) const {
    const float Extent = FCanvasDim * FScale;
    float F = 1;
    // When the canvas and the control are about the same size, the division is avoided and the bar
    // goes to its end.
    if (std::abs(Extent - AControl) > 0.01f)
        F = std::clamp((FScale * (FCanvasDim - APage) / 2 - AOffset) / (Extent - AControl), 0.0f, 1.0f);
    return int(std::lround((ScrollMax - Viewport()) * F));
}

void TZoomView::UpdateScrollPositions() {
    FHorz = AxisPosition(FOffset.X, FDimX, FControl.width());
    FVert = AxisPosition(FOffset.Y, FDimY, FControl.height());
}

void TZoomView::ScrollHorz(int APosition) {
    FHorz = APosition;
    // Only the offset follows. The position is kept as the user set it rather than recomputed.
    FOffset.X = AxisOffset(APosition, FDimX, FControl.width());
}

void TZoomView::ScrollVert(int APosition) {
    FVert = APosition;
    FOffset.Y = AxisOffset(APosition, FDimY, FControl.height());
}

int CanvasDimFor(const TRectF& ACameraView, int AAnimWidth, int AAnimHeight) {
    const float HalfW = AAnimWidth / 2.0f, HalfH = AAnimHeight / 2.0f;
    // The farthest camera edge from the page centre. A 1920-wide page with the camera's left edge
    // at −500 gives 1460, so 2930 is needed.
    const float Reach = std::max({std::abs(ACameraView.Left - HalfW), std::abs(ACameraView.Right - HalfW),
                                  std::abs(ACameraView.Top - HalfH), std::abs(ACameraView.Bottom - HalfH)});
    const int Needed = int(std::ceil(2 * Reach)) + 10;
    // The result is at least the larger page side plus 200, and at least MinCanvasDim.
    const int Lower = std::max({AAnimWidth + 200, AAnimHeight + 200, TZoomView::MinCanvasDim});
    return std::clamp(Needed, Lower, TZoomView::MaxCanvasDim);
}

#pragma once

// The view of a zoomable canvas: page coordinates shown at a scale and offset,
// zoom steps in powers of the square root of 2 (12.5 % to 6400 %), fine zoom, zoom
// to a rectangle, and the square scroll area around the page that the scroll bars span.

#include "model/core/GlobalTypes.h"

#include <QSize>
#include <QTransform>

struct TZoomState {
    float Scale = 1;
    int ScaleCount = 0;
    TPointF Offset;
};

class TZoomView {
public:
    static constexpr int MinScaleCount = -6;
    static constexpr int MaxScaleCount = 12;
    static constexpr int ScrollMax = 1000;
    static constexpr int MinCanvasDim = 2000;
    static constexpr int MaxCanvasDim = 16000;

    TZoomView();

    void SetPageSize(int ADimX, int ADimY);
    // The control's size in pixels (the drawing surface); the view keeps its centre.
    void SetControlSize(QSize ASize);
    QSize ControlSize() const { return FControl; }
    void Reset();

    // Zooms about a control point, keeping the page point under it in place.
    bool ZoomToPoint(TPointF APoint, int ASteps, bool Fine);
    void ZoomToRect(const TRectF& ARect, float APadding);
    bool ZoomToScale(float AScale);
    // Moves the view by a number of control pixels (panning).
    void Pan(TPointF ADelta);

    TPointF PageToImage(TPointF APoint) const { return APoint * FScale + FOffset; }
    TPointF ImageToPage(TPointF APoint) const { return (APoint - FOffset) * (1 / FScale); }
    QTransform Transform() const;

    float Scale() const { return FScale; }
    int ScaleCount() const { return FScaleCount; }
    TPointF Offset() const { return FOffset; }
    int CanvasDim() const { return FCanvasDim; }
    void SetCanvasDim(int ADim);

    TZoomState GetState() const { return {FScale, FScaleCount, FOffset}; }
    void SetState(const TZoomState& AState);
    bool StateEqual(const TZoomState& AState) const;

    // Scroll bars: positions 0..ScrollMax - Viewport(); a user scroll moves the offset.
    int Viewport() const;
    int HorzPosition() const { return FHorz; }
    int VertPosition() const { return FVert; }
    void ScrollHorz(int APosition);
    void ScrollVert(int APosition);

private:
    float AxisOffset(int APosition, int APage, int AControl) const;
    int AxisPosition(float AOffset, int APage, int AControl) const;
    void UpdateScrollPositions();

    TPointF FOffset;
    float FScale = 1;
    int FScaleCount = 0;
    int FDimX = 0;
    int FDimY = 0;
    int FCanvasDim = MinCanvasDim;
    QSize FControl{200, 200};
    int FHorz = 0;
    int FVert = 0;
};

// The canvas square needed to scroll to every part of ACameraView, a rectangle in
// page coordinates, around a page of the given size.
int CanvasDimFor(const TRectF& ACameraView, int AAnimWidth, int AAnimHeight);

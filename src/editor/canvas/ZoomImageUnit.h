#pragma once

// The canvas control: shows a picture drawn in page coordinates through a
// TZoomView, with two thin scroll bars and panning with the middle mouse button.
// View changes from scrolling and panning are applied on a 20 ms tick.

#include "editor/canvas/ZoomView.h"

#include <QImage>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <functional>

class TZoomImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int BarThickness = 8;

    explicit TZoomImage(QWidget* AParent = nullptr);

    TZoomView& View() { return FView; }
    const TZoomView& View() const { return FView; }
    // The surface the canvas shows and its size in pixels.
    QSize SurfaceSize() const { return FSurface->size(); }
    QWidget* Surface() const { return FSurface; }
    // Paints the picture and anything drawn over it (the rubber band).
    std::function<void(QPainter&)> PaintSurface;

    // Set when a drag pans the view while the space bar is held; whoever
    // handles the space bar clears it.
    bool PannedWithSpace = false;

    // Scroll bars follow the view after a change made to it in code.
    void SyncScrollBars();

    // Zoom commands. Each keeps the scroll bars in step and signals ImChange.
    // Steps zoom in when positive; Fine takes the small steps.
    void ZoomAt(QPointF APos, int ASteps, bool Fine);
    void ZoomStep(int ASteps, bool Fine); // about the middle of the surface
    void ZoomToScale(float AScale);
    void ZoomToRect(const TRectF& ARect, float APadding);
    void SetZoomState(const TZoomState& AState);
    // The whole page in view.
    void ZoomFit();
    // The page point at the middle of the surface.
    TPointF CentrePage() const;
    // The mouse wheel over the surface zooms about the pointer (Shift: fine steps).
    bool WheelZooms = false;
    // When set, the wheel with Ctrl alone comes here instead, +1 turned up, -1 down.
    std::function<void(int)> CtrlWheel;
    // Applies pending scroll and pan changes; the view timer's tick.
    void ViewTick();

signals:
    void ImChange();
    void ImMousePress(QMouseEvent* AEvent);
    void ImMouseMove(QMouseEvent* AEvent);
    void ImMouseRelease(QMouseEvent* AEvent);
    void SurfaceResized();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TZoomView FView;
    QWidget* FSurface;
    QScrollBar* FHorz;
    QScrollBar* FVert;
    QTimer FViewTimer;
    bool FSyncing = false;
    bool FScrollPending = false;
    bool FPanning = false;
    QPoint FPanLast;
    QPoint FPanNow;
};

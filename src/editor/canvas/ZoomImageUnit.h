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

    // Scroll bars follow the view after a zoom made in code.
    void SyncScrollBars();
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

/*
 * A widget made of a drawing surface and two scroll bars around a TZoomView, which holds the zoom
 * and scroll state. Scroll-bar moves and panning with the middle button or Space are only recorded
 * as they happen. A 20 ms timer applies them to the view in ViewTick, so a burst of events costs
 * at most one view update and one ImChange per tick. Each zoom call that changes the view pushes
 * its state back to the scroll bars and emits ImChange. Mouse and wheel events on the surface are
 * caught by the event filter and passed on as signals.
 */
#include "editor/canvas/ZoomImageUnit.h"

#include "model/app/KeyState.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// The drawing surface; its painting is the owner's.
class TSurface : public QWidget {
public:
    using QWidget::QWidget;
    // Paint points at the owner's PaintSurface member, so assigning that function later changes
    // what is drawn; while it is empty, nothing is painted.
    std::function<void(QPainter&)>* Paint = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        if (Paint && *Paint)
            (*Paint)(Painter);
    }
};
} // namespace

TZoomImage::TZoomImage(QWidget* AParent) : QWidget(AParent) {
    auto* Surface = new TSurface(this);
    Surface->Paint = &PaintSurface;
    Surface->setMouseTracking(true);
    Surface->setFocusPolicy(Qt::StrongFocus);
    // With opaque painting, Qt does not clear the surface first; the paint function must cover
    // every pixel.
    Surface->setAttribute(Qt::WA_OpaquePaintEvent);
    Surface->installEventFilter(this);
    FSurface = Surface;
    FHorz = new QScrollBar(Qt::Horizontal, this);
    FVert = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* Bar : {FHorz, FVert}) {
        Bar->setRange(0, TZoomView::ScrollMax);
        Bar->setSingleStep(1);
        connect(Bar, &QScrollBar::valueChanged, this, [this] {
            // FSyncing marks value changes made by SyncScrollBars itself, so pushing the view's
            // position into the bars is not read back as a user scroll.
            if (!FSyncing)
                FScrollPending = true;
        });
    }
    FViewTimer.setInterval(20);
    connect(&FViewTimer, &QTimer::timeout, this, &TZoomImage::ViewTick);
    FViewTimer.start();
    SyncScrollBars();
}

void TZoomImage::SyncScrollBars() {
    FSyncing = true;
    const int Page = FView.Viewport();
    for (QScrollBar* Bar : {FHorz, FVert}) {
        // The page step equals the viewport and the maximum is ScrollMax minus it, so value plus
        // page never passes ScrollMax.
        Bar->setPageStep(Page);
        Bar->setMaximum(TZoomView::ScrollMax - Page);
    }
    FHorz->setValue(FView.HorzPosition());
    FVert->setValue(FView.VertPosition());
    FSyncing = false;
}

void TZoomImage::ZoomAt(QPointF APos, int ASteps, bool Fine) {
    // The view reports whether the zoom changed anything; at a zoom limit, nothing is synced or
    // signalled.
    if (FView.ZoomToPoint({float(APos.x()), float(APos.y())}, ASteps, Fine)) {
        SyncScrollBars();
        emit ImChange();
    }
}

void TZoomImage::ZoomStep(int ASteps, bool Fine) {
    // Zooms about the surface's centre, in surface pixels.
    ZoomAt(QPointF(FSurface->width() / 2.0, FSurface->height() / 2.0), ASteps, Fine);
}

void TZoomImage::ZoomToScale(float AScale) {
    if (FView.ZoomToScale(AScale)) {
        SyncScrollBars();
        emit ImChange();
    }
}

void TZoomImage::ZoomToRect(const TRectF& ARect, float APadding) {
    FView.ZoomToRect(ARect, APadding);
    SyncScrollBars();
    emit ImChange();
}

void TZoomImage::SetZoomState(const TZoomState& AState) {
    FView.SetState(AState);
    SyncScrollBars();
    emit ImChange();
}

void TZoomImage::ZoomFit() {
    FView.Reset();
    SyncScrollBars();
    emit ImChange();
}

TPointF TZoomImage::CentrePage() const {
    return FView.ImageToPage({FSurface->width() / 2.0f, FSurface->height() / 2.0f});
}

void TZoomImage::ViewTick() {
    bool Changed = false;
    if (FScrollPending) {
        FScrollPending = false;
        // Both bars are read at once, whichever one moved.
        FView.ScrollHorz(FHorz->value());
        FView.ScrollVert(FVert->value());
        Changed = true;
    }
    // Only the movement since the last tick is applied, and FPanLast then catches up. So a drag
    // adds up to one pan per tick, however many mouse moves came in between.
    if (FPanning && FPanNow != FPanLast) {
        const QPoint D = FPanNow - FPanLast;
        FPanLast = FPanNow;
        FView.Pan({float(D.x()), float(D.y())});
        // The bars follow the pan, and FSyncing keeps this from setting FScrollPending again.
        SyncScrollBars();
        Changed = true;
    }
    if (Changed)
        emit ImChange();
}

void TZoomImage::resizeEvent(QResizeEvent*) {
    const int W = width() - BarThickness;
    const int H = height() - BarThickness;
    // A widget too small for the surface keeps its last layout: nothing moves and SurfaceResized
    // is not sent.
    if (W <= BarThickness || H <= BarThickness)
        return;
    FSurface->setGeometry(0, 0, W, H);
    FHorz->setGeometry(0, H, W, BarThickness);
    FVert->setGeometry(W, 0, BarThickness, H);
    FView.SetControlSize(QSize(W, H));
    SyncScrollBars();
    emit SurfaceResized();
}

bool TZoomImage::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched != FSurface)
        return QWidget::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* Mouse = static_cast<QMouseEvent*>(AEvent);
        // Panning starts on a middle press, or a left press while Space is held; the press is
        // signalled either way.
        if (Mouse->button() == Qt::MiddleButton ||
            (Mouse->button() == Qt::LeftButton && KeyState().IsKeyDown(Qt::Key_Space))) {
            FPanning = true;
            // Only set here, so it stays true after the pan ends.
            PannedWithSpace = PannedWithSpace || KeyState().IsKeyDown(Qt::Key_Space);
            FPanLast = FPanNow = Mouse->position().toPoint();
            FSurface->setCursor(Qt::ClosedHandCursor);
        }
        emit ImMousePress(Mouse);
        // Returning true stops the event at the filter, so its handling is left to the signal's
        // receivers.
        return true;
    }
    case QEvent::MouseMove: {
        auto* Mouse = static_cast<QMouseEvent*>(AEvent);
        // Only the latest position is kept; ViewTick does the pan.
        if (FPanning)
            FPanNow = Mouse->position().toPoint();
        emit ImMouseMove(Mouse);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* Mouse = static_cast<QMouseEvent*>(AEvent);
        if (FPanning) {
            FPanning = false;
            FSurface->unsetCursor();
        }
        emit ImMouseRelease(Mouse);
        return true;
    }
    case QEvent::Wheel: {
        auto* Wheel = static_cast<QWheelEvent*>(AEvent);
        const Qt::KeyboardModifiers Mods =
            Wheel->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // When CtrlWheel is set, a Ctrl-only vertical turn becomes one step up or down, whatever
        // the size of the delta.
        if (CtrlWheel && Mods == Qt::ControlModifier && Wheel->angleDelta().y() != 0) {
            CtrlWheel(Wheel->angleDelta().y() > 0 ? 1 : -1);
            return true;
        }
        // Wheel turns not handled here go on to the surface.
        if (!WheelZooms || Wheel->angleDelta().y() == 0)
            return false;
        // Shift alone makes the zoom fine; ZoomAt gets the raw vertical delta as its step count.
        const bool Fine = (Wheel->modifiers() &
                           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
        ZoomAt(Wheel->position(), Wheel->angleDelta().y(), Fine);
        return true;
    }
    default:
        return QWidget::eventFilter(AWatched, AEvent);
    }
}

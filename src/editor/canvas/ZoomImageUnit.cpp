#include "editor/canvas/ZoomImageUnit.h"

#include "model/app/KeyState.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// The drawing surface; its painting is the owner's.
class TSurface : public QWidget {
public:
    using QWidget::QWidget;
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
    Surface->setAttribute(Qt::WA_OpaquePaintEvent);
    Surface->installEventFilter(this);
    FSurface = Surface;
    FHorz = new QScrollBar(Qt::Horizontal, this);
    FVert = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* Bar : {FHorz, FVert}) {
        Bar->setRange(0, TZoomView::ScrollMax);
        Bar->setSingleStep(1);
        connect(Bar, &QScrollBar::valueChanged, this, [this] {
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
        Bar->setPageStep(Page);
        Bar->setMaximum(TZoomView::ScrollMax - Page);
    }
    FHorz->setValue(FView.HorzPosition());
    FVert->setValue(FView.VertPosition());
    FSyncing = false;
}

void TZoomImage::ViewTick() {
    bool Changed = false;
    if (FScrollPending) {
        FScrollPending = false;
        FView.ScrollHorz(FHorz->value());
        FView.ScrollVert(FVert->value());
        Changed = true;
    }
    if (FPanning && FPanNow != FPanLast) {
        const QPoint D = FPanNow - FPanLast;
        FPanLast = FPanNow;
        FView.Pan({float(D.x()), float(D.y())});
        SyncScrollBars();
        Changed = true;
    }
    if (Changed)
        emit ImChange();
}

void TZoomImage::resizeEvent(QResizeEvent*) {
    const int W = width() - BarThickness;
    const int H = height() - BarThickness;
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
        if (Mouse->button() == Qt::MiddleButton ||
            (Mouse->button() == Qt::LeftButton && KeyState().IsKeyDown(Qt::Key_Space))) {
            FPanning = true;
            FPanLast = FPanNow = Mouse->position().toPoint();
            FSurface->setCursor(Qt::ClosedHandCursor);
        }
        emit ImMousePress(Mouse);
        return true;
    }
    case QEvent::MouseMove: {
        auto* Mouse = static_cast<QMouseEvent*>(AEvent);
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
    default:
        return QWidget::eventFilter(AWatched, AEvent);
    }
}

#pragma once

// Pointer work on the editor canvas: selection by click and rubber band, handle
// drags applied on the drag timer's ticks, camera drags, double-click group
// selection. Mouse events only record positions; the ticks change the frame.

#include "animation/CameraUnit.h"
#include "animation/Document.h"
#include "animation/FiguresUnit.h"
#include "editor/canvas/Tools.h"
#include "model/app/PhraseType.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <functional>

class TZoomView;

// What the interaction needs from the window around it.
struct TCanvasHost {
    std::function<void()> DrawFigures;
    // Shows the canvas again without redrawing the picture (the rubber band moved).
    std::function<void()> Repaint;
    std::function<void(uint16_t, const TRect&)> ReDrawFigure;
    std::function<void()> SelectionChanged;
    std::function<void(int16_t)> SegmentStatus;
    std::function<void()> FigureStatus;
    std::function<void()> FrameStatus;
    std::function<void(TPhraseType)> AssignUndo;
    std::function<void()> CameraMoved;
    std::function<bool()> Playing;
    // A handle pressed: true when joining takes the press.
    std::function<bool(THandleRef)> TryJoinToHandle;
    // A handle clicked with the Path tool: its vertex's path is shown or cleared.
    std::function<void(THandleRef)> PathHandleClicked;
    // A drag ended that moved figures by their origin, or the camera.
    std::function<void(bool AOriginMoved, bool ACameraMoved)> ApplyDragToSelectedFrames;
};

enum class TMoveLock : uint8_t { mlNone, mlHorz, mlVert };

class TCanvasInteraction : public QObject {
    Q_OBJECT
public:
    // AOptions: the handles as the canvas draws them, for finding the one under
    // the mouse. ADoc is the document the edit frame belongs to: its area is
    // what the camera frames.
    TCanvasInteraction(TFigures& AEditFrame, const TDocument& ADoc, const TZoomView& AView,
                       const TDrawOptions& AOptions, TCanvasHost AHost, QObject* AParent = nullptr);

    void MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, QPoint APos);
    void MouseMove(Qt::KeyboardModifiers AModifiers, QPoint APos);
    void MouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, QPoint APos);
    // Finishes any drag; every command that changes the figures calls it first.
    void EndDrag();

    // The timers' ticks; tests call them by hand.
    void DragTick();
    void SelectBoxTick();
    void DoubleClickTimeout();

    void SetDragInterval(int AMilliseconds) { FDragTimer.setInterval(AMilliseconds); }
    bool Dragging() const { return FDragging; }
    bool SelectBoxShown() const { return FSelectBoxShown; }
    // The rubber band in canvas pixels.
    QRect SelectBox() const;
    THandleRef LastDragged() const { return FLastDragged; }
    // Keys that move a handle make it the last dragged one too.
    void SetLastDragged(THandleRef ARef) { FLastDragged = ARef; }
    // Where the mouse was last seen over the canvas, in page coordinates.
    TPointF MousePage() const { return PagePoint(FMousePos); }
    THandleRef HandleDrag() const { return FHandleDrag; }
    TMoveLock MoveLock() const { return FMoveLock; }

    TTools Tools = ttSnap;
    // The right button and the Bend tool bend a segment; the earlier edition's
    // figures have no bends.
    bool BendAllowed = true;

private:
    TPointF PagePoint(QPoint APos) const;
    void SelectJoinedGroup(int AFig);

    TFigures& FEditFrame;
    const TDocument& FDoc;
    const TZoomView& FView;
    const TDrawOptions& FOptions;
    TCanvasHost FHost;
    QTimer FDragTimer;
    QTimer FSelectBoxTimer;
    QTimer FDoubleClickTimer;

    bool FDragging = false;
    // The modifiers of the last mouse event; the drag ticks follow them.
    Qt::KeyboardModifiers FModifiers;
    TCameraDrag FCameraDrag;
    TDragLatches FLatches;
    THandleRef FHandleDrag;
    THandleRef FLastDragged;
    bool FDragFigureMoved = false;
    bool FDragCamMoved = false;
    bool FCameraGrabbed = false;
    bool FMoved = false;
    QPoint FMouseDownPos;
    QPoint FMousePos;
    QPoint FMousePosPrev;
    TPointF FCursorPos;
    int FMouseDownFig = -1;
    TMoveLock FMoveLock = TMoveLock::mlNone;
    bool FBending = false;
    bool FDoSnapLength = false;
    bool FDoSnapBend = false;
    int FDoubleClickFig = -1;
    bool FSelectBoxShown = false;
};

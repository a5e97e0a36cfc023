/*
 * Turns mouse presses, moves and releases over the edit canvas into selection changes and drags of
 * figures, segments, joints and the camera, reporting through the TCanvasHost callbacks. MouseMove
 * only records the pointer; DragTick applies the drag on the drag timer, SelectBoxTick updates box
 * selection, and the single-shot 500 ms timer lets a second click on the same figure select its
 * joined group. FHandleDrag.Handle tells what a press took: -1 a whole figure, 0 or more a
 * segment, -2 or less nothing. MouseUp ends every press through EndDrag, which records the undo
 * steps.
 */
#include "editor/canvas/CanvasInteraction.h"

#include "editor/canvas/ZoomView.h"
#include "model/app/KeyState.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <cmath>

TCanvasInteraction::TCanvasInteraction(TFigures& AEditFrame, const TDocument& ADoc, const TZoomView& AView,
                                       const TDrawOptions& AOptions, TCanvasHost AHost, QObject* AParent)
    : QObject(AParent), FEditFrame(AEditFrame), FDoc(ADoc), FView(AView), FOptions(AOptions),
      FHost(std::move(AHost)) {
    FDragTimer.setTimerType(Qt::PreciseTimer);
    FDragTimer.setInterval(Settings().DragIntervalMs);
    FSelectBoxTimer.setInterval(50);
    FDoubleClickTimer.setInterval(500);
    FDoubleClickTimer.setSingleShot(true);
    connect(&FDragTimer, &QTimer::timeout, this, &TCanvasInteraction::DragTick);
    connect(&FSelectBoxTimer, &QTimer::timeout, this, &TCanvasInteraction::SelectBoxTick);
    connect(&FDoubleClickTimer, &QTimer::timeout, this, &TCanvasInteraction::DoubleClickTimeout);
}

TPointF TCanvasInteraction::PagePoint(QPoint APos) const {
    return FView.ImageToPage({float(APos.x()), float(APos.y())});
}

QRect TCanvasInteraction::SelectBox() const {
    // Normalized, so a box dragged up or left still has a positive size.
    return QRect(FMouseDownPos, FMousePos).normalized();
}

void TCanvasInteraction::MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, QPoint APos) {
    if (AButton == Qt::MiddleButton || KeyState().IsKeyDown(Qt::Key_Space) ||
        (FHost.Playing && FHost.Playing()))
        return;
    Guarded("TMainForm.EditPaintBoxMouseDown", [&] {
        FMouseDownPos = APos;
        FModifiers = AModifiers;
        FMoved = false;
        FMouseDownFig = -1;
        FDragging = FDragFigureMoved = FDragCamMoved = FCameraGrabbed = false;
        const TPointF P = PagePoint(APos);
        bool StartDrag = false;
        bool Changed = false;
        // When shown, the camera takes the press before any figure; FHandleDrag gets -2 so the
        // figure code in DragTick never runs for it.
        if (Settings().ShowCamera && FCameraDrag.Down(FEditFrame.Camera, P, FView.Scale(), FDoc.Area())) {
            FCameraGrabbed = true;
            FHandleDrag = {0, -2};
            SetLastDragged({0, -3});
            StartDrag = true;
        } else {
            FHandleDrag = FEditFrame.HandleAtPosition(P, FView.Scale(), FOptions);
            // With the path tool, a click on any handle goes to the host and starts no drag.
            if (FHandleDrag.Handle > -2 && (Tools & ttPath) && FHost.PathHandleClicked) {
                FHost.PathHandleClicked(FHandleDrag);
                FHandleDrag = {0, -2};
            } else if (FHandleDrag.Handle <= -2) {
                FSelectBoxShown = true;
                for (TFigure& Figure : FEditFrame.Figures)
                    Figure.InSelectBox = false;
                FMousePosPrev = FMousePos = FMouseDownPos;
                FSelectBoxTimer.start();
            } else if (FHost.TryJoinToHandle && FHost.TryJoinToHandle(FHandleDrag)) {
                FHandleDrag = {0, -2};
            } else {
                FCursorPos = P;
                FMousePos = FMouseDownPos;
                const uint16_t Fig = FHandleDrag.Figure;
                const bool IsSelected = FEditFrame.Figures[Fig].Selected >= 0;
                // Without Shift, or with Alt, an unselected figure becomes the only selection,
                // while an already selected one keeps the others for a drag and is noted in
                // FMouseDownFig, so a click without movement selects it alone in EndDrag.
                const bool DeselectOthers =
                    !AModifiers.testFlag(Qt::ShiftModifier) || AModifiers.testFlag(Qt::AltModifier);
                if (DeselectOthers) {
                    if (!IsSelected) {
                        FEditFrame.SelectFigure(Fig, true);
                        Changed = true;
                    } else {
                        FMouseDownFig = Fig;
                    }
                    StartDrag = true;
                } else if (!IsSelected) {
                    FEditFrame.SelectFigure(Fig, false);
                    Changed = StartDrag = true;
                } else if (FEditFrame.NumSelected() == 1) {
                    StartDrag = true;
                } else {
                    FEditFrame.DeselectFigure(Fig);
                    Changed = true;
                }
                // The right button bends as the bend tool does, and only where bending is allowed.
                FBending = BendAllowed && (AButton == Qt::RightButton || (Tools & ttBend));
                if (FHandleDrag.Handle >= 0) {
                    const TFigure& Figure = FEditFrame.Figures[Fig];
                    const TSegment& Seg = Figure.Type().Segments.at(FHandleDrag.Handle);
                    const TFigSegment& Pose = Figure.FigSegments.at(FHandleDrag.Handle);
                    // Length and bend snap only when the pose differs from its type's value at the
                    // press.
                    FDoSnapLength = !SameSingle(Pose.Length, Seg.Len);
                    FDoSnapBend = !SameDouble(Pose.Bend, Seg.Bend);
                }
                FHost.SegmentStatus(FHandleDrag.Handle);
            }
        }
        FDragging = StartDrag;
        if (FDragging)
            FDragTimer.start();
        if (Changed) {
            FHost.SelectionChanged();
            FHost.DrawFigures();
        }
    });
}

void TCanvasInteraction::MouseMove(Qt::KeyboardModifiers AModifiers, QPoint APos) {
    FModifiers = AModifiers;
    FMousePos = APos;
}

void TCanvasInteraction::DragTick() {
    if (!FDragging)
        return;
    Guarded("TMainForm.DragTimerTimer", [&] {
        const TPointF P = PagePoint(FMousePos);
        // A camera drag ends the tick here; Ctrl is handed on to the camera's move.
        if (FCameraGrabbed) {
            if (FCameraDrag.Move(FEditFrame.Camera, P, FView.Scale(), FDoc.Area(), true,
                                 FModifiers.testFlag(Qt::ControlModifier))) {
                FDragCamMoved = true;
                FHost.DrawFigures();
                FHost.FrameStatus();
            }
            return;
        }
        if (FHandleDrag.Handle <= -2) {
            FDragging = false;
            return;
        }
        if (P == FCursorPos)
            return;
        const uint16_t Fig = FHandleDrag.Figure;
        const TRect OldExtent = FEditFrame.Figures[Fig].Extent();
        const TKeyState& Keys = KeyState();
        // R or the edit-mode tool moves joints, but a held Alt drags as outside edit mode.
        const bool EditMode =
            (Keys.IsKeyDown(Qt::Key_R) || (Tools & ttEditMode)) && !FModifiers.testFlag(Qt::AltModifier);
        if (!EditMode) {
            if (FHandleDrag.Handle == -1) {
                TPointF D = P - FCursorPos;
                // The axis lock is chosen only on the first move: with Ctrl held, a first step of
                // (5, 2) locks to horizontal, and every later step loses its Y part until release.
                if (!FMoved)
                    FMoveLock = !FModifiers.testFlag(Qt::ControlModifier) ? TMoveLock::mlNone
                                : std::abs(D.X) >= std::abs(D.Y)          ? TMoveLock::mlHorz
                                                                          : TMoveLock::mlVert;
                if (FMoveLock == TMoveLock::mlHorz)
                    D.Y = 0;
                else if (FMoveLock == TMoveLock::mlVert)
                    D.X = 0;
                FEditFrame.MoveSelected(D, false);
                FDragFigureMoved = true;
                FHost.FigureStatus();
            } else {
                const uint16_t Seg = uint16_t(FHandleDrag.Handle);
                const TRotateKeys Keys = GetRotateKeys(FBending, Tools);
                // The reach drag where it applies; a bend or a held Ctrl or Alt drags as usual.
                const bool Reached = (Tools & ttReach) && !(Keys & (rkBend | rkCtrl | rkAlt)) &&
                                     FEditFrame.ReachSegment(Fig, Seg, P);
                if (!Reached) {
                    const bool Snap = Tools & ttSnap;
                    FEditFrame.RotateFigureSegment(Fig, Seg, P, FDoSnapLength && Snap, FDoSnapBend && Snap,
                                                   FView.Scale(), Keys, &FLatches);
                }
                FHost.SegmentStatus(FHandleDrag.Handle);
            }
        } else {
            const TFigure& Figure = FEditFrame.Figures[Fig];
            const uint16_t Vertex =
                FHandleDrag.Handle == -1 ? 0 : Figure.Type().Segments.at(FHandleDrag.Handle).EndPoint;
            // In edit mode the joint goes straight to the pointer, not by a step.
            FEditFrame.MoveVertex(Fig, Vertex, P, FBending);
            if (Vertex == 0)
                FHost.FigureStatus();
            FHost.SegmentStatus(FHandleDrag.Handle);
        }
        FHost.ReDrawFigure(Fig, OldExtent);
        FMoved = true;
        FCursorPos = P;
    });
}

void TCanvasInteraction::SelectBoxTick() {
    // Works only while a box is shown and the pointer has moved since the last tick.
    if (!FSelectBoxShown || FMousePos == FMousePosPrev)
        return;
    FMousePosPrev = FMousePos;
    const QRect Box = SelectBox();
    const TPointF A = PagePoint(Box.topLeft());
    const TPointF B = PagePoint(Box.bottomRight());
    const TRectF Page{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
    bool Changed = false;
    for (uint16_t F = 0; F < FEditFrame.NumFigures(); ++F) {
        TFigure& Figure = FEditFrame.Figures[F];
        const bool Inside = Figure.InRect(Page);
        // Figures inside are added, keeping what was selected before.
        if (Inside && Figure.Selected < 0) {
            FEditFrame.SelectFigure(F, false);
            Changed = true;
        } else if (!Inside && Figure.Selected >= 0 && Figure.InSelectBox && FEditFrame.NumSelected() > 1) {
            FEditFrame.DeselectFigure(F);
            Changed = true;
        }
        Figure.InSelectBox = Inside;
    }
    if (Changed) {
        FHost.SelectionChanged();
        FHost.DrawFigures();
    } else {
        // The selection stands, but the box moved and must be painted again.
        FHost.Repaint();
    }
}

void TCanvasInteraction::SelectJoinedGroup(int AFig) {
    FEditFrame.SelectAttached(AFig, true);
    // Stopping the timer keeps a third click from counting as another double click.
    FDoubleClickTimer.stop();
}

void TCanvasInteraction::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers AModifiers, QPoint APos) {
    if (FHost.Playing && FHost.Playing())
        return;
    Guarded("TMainForm.EditPaintBoxMouseUp", [&] {
        if (APos == FMouseDownPos) {
            bool Changed = false;
            if (FSelectBoxShown) {
                // A click on no handle may still land on a figure; it follows the same Shift and
                // Alt rules as a press on a handle.
                const int F = FEditFrame.FigureAtPosition(PagePoint(APos));
                if (F >= 0) {
                    const bool DeselectOthers =
                        !AModifiers.testFlag(Qt::ShiftModifier) || AModifiers.testFlag(Qt::AltModifier);
                    if (DeselectOthers)
                        FEditFrame.SelectFigure(F, true);
                    else if (FEditFrame.Figures[F].Selected < 0)
                        FEditFrame.SelectFigure(F, false);
                    else if (FEditFrame.NumSelected() > 1)
                        FEditFrame.DeselectFigure(F);
                    // A second click on the same figure while the timer runs selects its joined
                    // group; otherwise this click starts the wait.
                    if (FDoubleClickTimer.isActive() && F == FDoubleClickFig) {
                        SelectJoinedGroup(F);
                    } else {
                        FDoubleClickTimer.start();
                        FDoubleClickFig = F;
                    }
                    Changed = true;
                }
            } else if (FHandleDrag.Handle >= -1) {
                const int F = FHandleDrag.Figure;
                if (FDoubleClickTimer.isActive() && F == FDoubleClickFig) {
                    SelectJoinedGroup(F);
                    // Clearing FMouseDownFig and FDragging keeps EndDrag from cutting the group
                    // back to one figure.
                    FMouseDownFig = -1;
                    FDragging = false;
                    Changed = true;
                } else {
                    FDoubleClickTimer.start();
                    FDoubleClickFig = F;
                }
            }
            if (Changed) {
                FHost.SelectionChanged();
                FHost.DrawFigures();
                FHost.SegmentStatus(-1);
            }
        }
        EndDrag();
        // A drag that moved figures or the camera is handed to the host to carry to the other
        // selected frames.
        if ((FDragFigureMoved || FDragCamMoved) && FHost.ApplyDragToSelectedFrames)
            FHost.ApplyDragToSelectedFrames(FDragFigureMoved, FDragCamMoved);
        FDragFigureMoved = FDragCamMoved = false;
    });
}

void TCanvasInteraction::DoubleClickTimeout() {
    FDoubleClickTimer.stop();
}

void TCanvasInteraction::EndDrag() {
    // The handle this press held is kept as the last dragged one before it is released.
    if (FHandleDrag.Handle > -2)
        SetLastDragged(FHandleDrag);
    FHandleDrag.Handle = -2;
    FDragTimer.stop();
    // A press on an already selected figure that never moved was a click, so that figure is now
    // selected alone; the bound check covers a figure removed meanwhile.
    if (FDragging && FMouseDownFig >= 0 && !FMoved && FMouseDownFig < FEditFrame.NumFigures()) {
        FEditFrame.SelectFigure(FMouseDownFig, true);
        FHost.SelectionChanged();
        FHost.DrawFigures();
    }
    FMouseDownFig = -1;
    FDragging = false;
    if (FSelectBoxShown) {
        FSelectBoxShown = false;
        FSelectBoxTimer.stop();
        FHost.Repaint();
    }
    if (FMoved) {
        FHost.AssignUndo(TPhraseType::BUndoMove);
        FMoved = false;
    }
    if (FCameraDrag.Moved()) {
        FHost.AssignUndo(TPhraseType::MUndoCamMove);
        FCameraDrag.ClearMoved();
        FHost.CameraMoved();
    }
    // What RotateFigureSegment kept in FLatches during this drag is cleared for the next one.
    FLatches = {};
    FCameraDrag.Up();
    FCameraGrabbed = false;
}

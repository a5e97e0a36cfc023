/*
 * Turns arrow-key presses over the edit canvas into moves of a camera handle, of the segment or
 * joint under the mouse, or of the selected figures, tried in that order. The handle under the
 * mouse is picked once and kept until ForgetHandlesIfMouseMoved sees the mouse leave its
 * remembered page point. Changes only set FKeyMove or FCamKeyMove, and KeyUp turns each into one
 * undo step, so all the repeats of a held key undo together.
 */
#include "editor/canvas/ArrowKeys.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "model/app/KeyState.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeUnit.h"
#include "session/EditSession.h"

#include <algorithm>
#include <cmath>

// The step grows by one unit every 16 presses, stops at ten, and is divided by the canvas scale so
// it stays the same on screen: at scale 2, press 1 gives 0.5 and press 40 gives (2 + 1) / 2 = 1.5.
// The max keeps a zero scale from dividing by zero.
float TArrowKeys::Step(int AKeyCount, float ACanvasScale) {
    return float(std::min(AKeyCount / 16 + 1, 10)) / std::max(ACanvasScale, 0.0001f);
}

bool TArrowKeys::KeyDown(int AKey, Qt::KeyboardModifiers AMods) {
    TPointF Direction;
    switch (AKey) {
    case Qt::Key_Left:
        Direction = {-1, 0};
        break;
    case Qt::Key_Up:
        Direction = {0, -1};
        break;
    case Qt::Key_Right:
        Direction = {1, 0};
        break;
    case Qt::Key_Down:
        Direction = {0, 1};
        break;
    default:
        return false;
    }
    ++FKeyCount;
    const Qt::KeyboardModifiers Mods = AMods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    TFigures& Frame = FSession.EditFrame();
    const float Step = TArrowKeys::Step(FKeyCount, FCanvas.Image.View().Scale());
    // Done before the camera and the handle are tried, so a mouse that moved since the last press
    // picks its handles afresh.
    ForgetHandlesIfMouseMoved();
    if (Settings().ShowCamera && MoveCamera(Direction, Step))
        return true;
    // A handle of -1 or above is one the keys may work on; when MoveHandle moves nothing, as for a
    // -1 handle outside edit mode, a plain arrow falls through to the selection.
    if (const THandleRef Handle = KeyHandle(); Handle.Handle >= -1) {
        if (MoveHandle(Handle, Direction, Step, Mods))
            return true;
    }
    if (Mods == Qt::NoModifier) {
        if (Frame.NumSelected() == 0)
            return true;
        const uint16_t Only = Frame.EditSelected.front();
        const TRect OldExtent = Frame.Figures[Only].Extent();
        Frame.MoveSelected(Direction * Step, true);
        FKeyMove = true;
        // One figure repaints only where it was and is; more repaint the frame.
        if (Frame.NumSelected() == 1)
            FCanvas.ReDrawFigure(Only, OldExtent);
        else
            FCanvas.DrawFigures();
        emit FCanvas.FigureChanged();
        return true;
    }
    if ((Mods & Qt::ShiftModifier) && (AKey == Qt::Key_Up || AKey == Qt::Key_Down)) {
        FSession.Figures().ChangeFigOrder(AKey == Qt::Key_Up, Mods & Qt::ControlModifier);
        return true;
    }
    if ((Mods & Qt::ControlModifier) && (AKey == Qt::Key_Left || AKey == Qt::Key_Right))
        PickNeighbour(AKey == Qt::Key_Left ? -1 : 1);
    return true;
}

// With one figure of several selected, the one before or after it in the frame,
// wrapping round at the ends.
void TArrowKeys::PickNeighbour(int ADirection) {
    TFigures& Frame = FSession.EditFrame();
    const int Count = Frame.NumFigures();
    if (Count < 2 || Frame.NumSelected() != 1)
        return;
    // Adding Count keeps the sum non-negative before the modulo: with 5 figures and figure 0
    // selected, Left gives (0 - 1 + 5) % 5 = 4.
    const int Next = (Frame.EditSelected.front() + ADirection + Count) % Count;
    Frame.SelectFigure(Next, true);
    FSession.AssignUndo(TPhraseType::MUndoSelect);
    FCanvas.DrawFigures();
    emit FCanvas.SelectionChanged();
}

void TArrowKeys::ForgetHandlesIfMouseMoved() {
    const TPointF Mouse = FCanvas.Interaction->MousePage();
    if (Mouse == FHandleMouse)
        return;
    FHandleMouse = Mouse;
    // The picked handle and any held camera handle belong to the old mouse point, so both are let
    // go.
    FHandlePicked = false;
    FCamDrag.Up();
}

// The camera handle under the mouse, held by the keys until the mouse moves,
// goes the arrow's way as a drag would take it. False when no camera handle is
// under the mouse.
bool TArrowKeys::MoveCamera(TPointF ADirection, float AStep) {
    TCamera& Camera = FSession.EditFrame().Camera;
    const QSizeF Area = FSession.Project().Doc.Area();
    const float Scale = FCanvas.Image.View().Scale();
    // A camera handle is taken only on the first press after the mouse settled; later presses keep
    // moving the one already held.
    if (FCamDrag.Handle() == TCameraHandle::none) {
        if (!FCamDrag.Down(Camera, FHandleMouse, Scale, Area))
            return false;
        FCamDrag.SetAtHandle(Camera, Scale, Area);
        FCanvas.Interaction->SetLastDragged({0, -3});
    }
    // Each press moves on from where the held handle last was, not from the mouse, so repeats add
    // up.
    FCamDrag.Move(Camera, FCamDrag.LastPos() + ADirection * AStep, Scale, Area, false);
    FCamKeyMove = true;
    emit FCanvas.FrameStatusChanged();
    FCanvas.DrawFigures();
    return true;
}

THandleRef TArrowKeys::KeyHandle() {
    // The lookup runs once per mouse point; a segment handle found is also recorded as the last
    // dragged one.
    if (!FHandlePicked) {
        FHandlePicked = true;
        FHandle = FSession.EditFrame().HandleAtPosition(FHandleMouse, FCanvas.Image.View().Scale(),
                                                        FCanvas.Renderer.Options);
        if (FHandle.Handle >= 0)
            FCanvas.Interaction->SetLastDragged(FHandle);
    }
    // A figure removed since the pick leaves an index past the end, so the handle falls back to a
    // default-constructed one.
    if (FHandle.Figure >= FSession.EditFrame().NumFigures())
        FHandle = {};
    return FHandle;
}

// Turns, stretches or aims the segment of AHandle, or moves its joint in edit
// mode. False when nothing moved.
bool TArrowKeys::MoveHandle(THandleRef AHandle, TPointF ADirection, float AStep,
                            Qt::KeyboardModifiers AMods) {
    TFigures& Frame = FSession.EditFrame();
    const uint16_t Fig = AHandle.Figure;
    const TFigure& Figure = Frame.Figures[Fig];
    const TTools Tools = FCanvas.Interaction->Tools;
    const bool Bending = (Tools & ttBend) && FCanvas.Interaction->BendAllowed;
    const bool Shift = AMods & Qt::ShiftModifier;
    const TRect OldExtent = Figure.Extent();
    if (KeyState().IsKeyDown(Qt::Key_R) || (Tools & ttEditMode)) {
        if (Shift && AHandle.Handle >= 0) {
            // The joint swings round the segment's start to point the arrows' way.
            if (!AddArrowDir(ADirection))
                return false;
            const TSegment& Type = Figure.Type().Segments.at(AHandle.Handle);
            const TPointF Start = Figure.FigVertices.at(Type.Anchor).Point;
            const TPointF End = Figure.FigVertices.at(Type.EndPoint).Point;
            const float L = std::hypot(End.X - Start.X, End.Y - Start.Y);
            const float Dir = std::hypot(FArrowKeyDir.X, FArrowKeyDir.Y);
            // The end keeps its distance L from the start and is laid along the summed arrows: for
            // L = 10 and Up with Right held, (1, -1) has length about 1.414, so the end goes to
            // Start + (7.07, -7.07).
            Frame.MoveVertex(Fig, Type.EndPoint, Start + FArrowKeyDir * (L / Dir), Bending);
        } else {
            const uint16_t Vertex =
                AHandle.Handle < 0 ? 0 : Figure.Type().Segments.at(AHandle.Handle).EndPoint;
            Frame.MoveVertex(Fig, Vertex, Figure.FigVertices.at(Vertex).Point + ADirection * AStep, Bending);
        }
    } else {
        // Outside edit mode a -1 handle has no segment to turn, so KeyDown moves the selection
        // instead.
        if (AHandle.Handle < 0)
            return false;
        const uint16_t Seg = uint16_t(AHandle.Handle);
        const TSegment& Type = Figure.Type().Segments.at(Seg);
        const TPointF Start = Figure.FigVertices.at(Type.Anchor).Point;
        const TPointF End = Figure.FigVertices.at(Type.EndPoint).Point;
        TRotateKeys Keys = GetRotateKeys(Bending, Tools);
        TPointF Target;
        if (Shift) {
            if (!AddArrowDir(ADirection))
                return false;
            TPointF From = Start;
            // Alt alone aims from the figure's vertex 0 with Ctrl added to the rotate keys; every
            // other case drops Ctrl and Alt and aims from the segment's start.
            if ((Keys & rkAlt) && !(Keys & rkShift)) {
                Keys |= rkCtrl;
                From = Figure.FigVertices[0].Point;
            } else {
                Keys = TRotateKeys(Keys & ~(rkCtrl | rkAlt));
            }
            Target = From + FArrowKeyDir;
        } else {
            const float DX = End.X - Start.X;
            const float DY = End.Y - Start.Y;
            const float L = std::hypot(DX, DY);
            if (L == 0)
                return false;
            if (AMods & (Qt::ControlModifier | Qt::AltModifier)) {
                Target = End + ADirection * AStep;
            } else {
                // At right angles to the segment, the way the arrow points round it.
                const bool Up = ADirection.Y<0, Down = ADirection.Y> 0;
                const bool Left = ADirection.X<0, Right = ADirection.X> 0;
                // Flip picks the sign that moves the end with the arrow: for DX = 3, DY = 4 (L =
                // 5), Up sets Flip, S = -5, and the end moves by (0.8, -0.6) times the step,
                // upward; Down leaves S = 5 and moves it by (-0.8, 0.6), downward.
                const bool Flip =
                    (DX > 0 && DY > 0 && (Up || Right)) || (DX > 0 && DY <= 0 && (Up || Left)) ||
                    (DX <= 0 && DY > 0 && (Down || Right)) || (DX <= 0 && DY <= 0 && (Down || Left));
                const float S = Flip ? -L : L;
                Target = End + TPointF{-DY / S, DX / S} * AStep;
            }
        }
        Frame.RotateFigureSegment(Fig, Seg, Target, false, false, 1, Keys);
        emit FCanvas.SegmentChanged(AHandle.Handle);
    }
    FKeyMove = true;
    FCanvas.ReDrawFigure(Fig, OldExtent);
    emit FCanvas.FigureChanged();
    return true;
}

// The arrows held with Shift point together: eight ways with two. False when
// they cancel out.
bool TArrowKeys::AddArrowDir(TPointF ADirection) {
    // Each axis is clamped to -1..1, so Up then Right gives (1, -1) and more Right repeats keep it
    // there; Left added to (1, 0) gives (0, 0), which returns false.
    FArrowKeyDir = FArrowKeyDir + ADirection;
    FArrowKeyDir = {std::clamp(FArrowKeyDir.X, -1.0f, 1.0f), std::clamp(FArrowKeyDir.Y, -1.0f, 1.0f)};
    return FArrowKeyDir.X != 0 || FArrowKeyDir.Y != 0;
}

void TArrowKeys::KeyUp() {
    // The release of any key ends the run: the step starts small again and the Shift direction is
    // cleared.
    FArrowKeyDir = {};
    FKeyCount = 0;
    if (FKeyMove) {
        FKeyMove = false;
        FSession.AssignUndo(TPhraseType::BUndoMove);
    }
    if (FCamKeyMove) {
        FCamKeyMove = false;
        FSession.AssignUndo(TPhraseType::MUndoCamMove);
        FCanvas.UpdateCanvasDim(true);
    }
}

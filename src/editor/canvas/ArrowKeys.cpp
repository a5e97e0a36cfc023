#include "editor/canvas/ArrowKeys.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "session/EditSession.h"

#include <algorithm>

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
    TFigures& Frame = FSession.EditFrame;
    if (Mods == Qt::NoModifier) {
        if (Frame.NumSelected() == 0)
            return true;
        const float Step = TArrowKeys::Step(FKeyCount, FCanvas.Image.View().Scale());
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
        FSession.ChangeFigOrder(AKey == Qt::Key_Up, Mods & Qt::ControlModifier);
        return true;
    }
    if ((Mods & Qt::ControlModifier) && (AKey == Qt::Key_Left || AKey == Qt::Key_Right))
        PickNeighbour(AKey == Qt::Key_Left ? -1 : 1);
    return true;
}

// With one figure of several selected, the one before or after it in the frame,
// wrapping round at the ends.
void TArrowKeys::PickNeighbour(int ADirection) {
    TFigures& Frame = FSession.EditFrame;
    const int Count = Frame.NumFigures();
    if (Count < 2 || Frame.NumSelected() != 1)
        return;
    const int Next = (Frame.EditSelected.front() + ADirection + Count) % Count;
    Frame.SelectFigure(Next, true);
    FSession.AssignUndo(TPhraseType::MUndoSelect);
    FCanvas.DrawFigures();
    emit FCanvas.SelectionChanged();
}

void TArrowKeys::KeyUp() {
    FKeyCount = 0;
    if (FKeyMove) {
        FKeyMove = false;
        FSession.AssignUndo(TPhraseType::BUndoMove);
    }
}

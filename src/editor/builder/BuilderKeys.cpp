// The figure builder's keys: the letters of its commands, the arrows on the
// handle under the pointer, the space bar's preview and the overlay level.

#include "editor/builder/FigureBuilderForm.h"

#include "editor/canvas/ToolbarFrame.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "model/app/KeyState.h"
#include "model/core/Common.h"

#include <QAction>
#include <QKeyEvent>

namespace {

bool IsArrow(int AKey) {
    return AKey == Qt::Key_Left || AKey == Qt::Key_Up || AKey == Qt::Key_Right || AKey == Qt::Key_Down;
}

} // namespace

// Keys are tried in order: the adding-mode gate, Space, arrows on a handle, fixed keys, zoom
// characters, then letter commands.
void TFigureBuilderForm::keyPressEvent(QKeyEvent* AEvent) {
    const int Key = AEvent->key();
    const Qt::KeyboardModifiers Mods =
        AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool Ctrl = Mods & Qt::ControlModifier;
    const bool Shift = Mods & Qt::ShiftModifier;
    const QString Text = AEvent->text();
    // A character is taken only from single-character text, upper-cased so both cases match.
    const QChar Char = Text.size() == 1 ? Text[0].toUpper() : QChar();
    const TBuilderMode Mode = FBuilder.Mode();
    if (Mode != TBuilderMode::None) {
        // While adding, only the adding keys work; Escape gives up.
        if (Key == Qt::Key_Escape) {
            FBuilder.LeaveMode();
            FDragTimer.stop();
            return;
        }
        // Placing an image takes no command keys, and no Ctrl combination works while adding.
        if (Mode == TBuilderMode::Image || Ctrl)
            return;
        // C, D, L and P pass through so the same key can cancel or finish what it armed.
        if (Char == 'C' || Char == 'D' || Char == 'L' || Char == 'P')
            CharacterCommand(Char, false);
        return;
    }
    if (Key == Qt::Key_Space) {
        // An auto-repeat does not clear the panning flag, so the release can still tell whether
        // Space was used to pan.
        if (!AEvent->isAutoRepeat()) {
            FSpaceDown = true;
            Image1->PannedWithSpace = false;
        }
        return;
    }
    // Arrows reach the order and thickness keys below only when ArrowKey moved nothing.
    if (IsArrow(Key) && ArrowKey(Key))
        return;
    switch (Key) {
    case Qt::Key_Shift:
        FPaint.BranchHighlighted = true;
        FShiftTimer.start();
        Redraw();
        return;
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Right raises and Left lowers the draw order. Shift applies it to the whole branch and
        // Ctrl passes AOneStep.
        FBuilder.ChangeOrder(Key == Qt::Key_Right, Shift, Ctrl);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const float Step = Ctrl ? 5 : 1;
        FBuilder.ChangeThickness(Key == Qt::Key_Up ? Step : -Step, Shift);
        return;
    }
    case Qt::Key_Insert:
        FBuilder.Split(Shift);
        return;
    case Qt::Key_Delete:
        FBuilder.Delete(Shift, Ctrl);
        return;
    case Qt::Key_F3:
        // Only Shift+F3 with no other modifier zooms, and a rect with no width or height is
        // skipped.
        if (Mods == Qt::ShiftModifier) {
            const TRectF R = FBuilder.SelectionRect(true);
            if (R.Right > R.Left && R.Bottom > R.Top)
                Image1->ZoomToRect(R, 5);
        }
        return;
    default:
        break;
    }
    if (Mods == Qt::NoModifier || Mods == Qt::ShiftModifier) {
        // Both the plain and shifted characters of each zoom key step the zoom.
        if (Text == "+" || Text == "=") {
            Image1->ZoomStep(1, false);
            return;
        }
        if (Text == "-" || Text == "_") {
            Image1->ZoomStep(-1, false);
            return;
        }
    }
    // Alt combinations never run letter commands.
    if (!Char.isNull() && !(Mods & Qt::AltModifier))
        CharacterCommand(Char, Ctrl);
}

bool TFigureBuilderForm::CharacterCommand(QChar AChar, bool ACtrl) {
    TFigureBuilder& B = FBuilder;
    // Shift is read from the key state rather than from an event, since CharacterCommand is also
    // called while adding.
    const bool Shift = KeyState().IsShiftDown();
    // Caps, colours, mirroring, polygons and exact values are not in the earlier edition.
    if (FVersion4 && QStringLiteral("EHMPI").contains(AChar))
        return false;
    switch (AChar.unicode()) {
    case ',':
    case '.':
        // With Ctrl, comma and period change nothing but still count as handled.
        if (!ACtrl)
            SetOverlayLevel(FOverlayLevel + (AChar == '.' ? 1 : -1));
        return true;
    case 'C':
        B.StartSegment(TSegmentKind::circle);
        break;
    case 'L':
        B.StartSegment(TSegmentKind::line);
        break;
    case 'D':
        FPaint.Mouse = PageAt(FMousePixel);
        B.StartDuplicate(Shift, ACtrl);
        break;
    case 'E':
        B.ToggleLineCap(Shift);
        break;
    case 'F':
        B.ToggleCircleFill(Shift);
        break;
    case 'H':
        ColorCommand(ACtrl);
        break;
    case 'I':
        InputSegmentValues();
        return true;
    case 'K':
        B.ToggleKind();
        break;
    case 'M':
        B.Flip(Shift, ACtrl);
        break;
    case 'O':
        B.NominateOrigin();
        break;
    case 'P':
        B.TogglePolygon();
        break;
    case 'S':
        B.ToggleStatic(Shift);
        break;
    default:
        return false;
    }
    // The drag timer starts once an anchor, end or duplicate mode is armed.
    const TBuilderMode Mode = B.Mode();
    if (Mode == TBuilderMode::Anchor || Mode == TBuilderMode::End || Mode == TBuilderMode::Duplicate)
        FDragTimer.start();
    return true;
}

// The handle is fixed at the first arrow press of a run. It is picked from the pointer only when
// the canvas surface is under the mouse, and -2 means none.
bool TFigureBuilderForm::ArrowKey(int AKey) {
    if (!Image1->Surface()->underMouse() && FHandleArrowKey == -2)
        return false;
    if (FHandleArrowKey == -2)
        FHandleArrowKey = FBuilder.HandleAt(PageAt(FMousePixel));
    if (FHandleArrowKey == -2)
        return false;
    const TKeyState& Keys = KeyState();
    const TPointF Dir = PointToPointF(ArrowKeyDirection(AKey));
    if (FKeyCount == 0)
        FArrowKeyDir = Dir;
    ++FKeyCount;
    // The step grows the longer the keys are held: counts 1 to 15 give 1, 16 to 31 give 2, and
    // from 144 on it stays at 10. It is divided by the view scale, so at scale 2 a step of 1 moves
    // 0.5 page units.
    const float Step = float(std::min(FKeyCount / 16 + 1, 10u)) / Image1->View().Scale();
    const bool Joint = FBuilder.EditMode || Keys.IsKeyDown(Qt::Key_R);
    // Two arrows held aim between them.
    const TPointF Aim = Dir == FArrowKeyDir ? Dir : Dir + FArrowKeyDir;
    const bool Moved = FBuilder.ArrowMove(FHandleArrowKey, Keys.IsShiftDown() ? Aim : Dir, Step,
                                          Keys.IsShiftDown(), Keys.IsCtrlDown() || Keys.IsAltDown(), Joint,
                                          GetRotateKeys(false, Toolbar->Tools()));
    FKeyMove = FKeyMove || Moved;
    return Moved;
}

void TFigureBuilderForm::keyReleaseEvent(QKeyEvent* AEvent) {
    if (AEvent->isAutoRepeat())
        return;
    const int Key = AEvent->key();
    if (Key == Qt::Key_CapsLock) {
        // Caps Lock is held for isolated turning: letting go must not leave it locked.
        KeyState().PressCapsLock();
        return;
    }
    if (Key == Qt::Key_Space && FSpaceDown) {
        FSpaceDown = false;
        // The preview toggles only when Space was not used to pan.
        if (!Image1->PannedWithSpace)
            SetPreview(!FPaint.Preview);
        Image1->PannedWithSpace = false;
    }
    // Any non-repeat release ends the arrow run, and moves made during it become one undo step.
    FKeyCount = 0;
    FArrowKeyDir = {};
    if (FKeyMove) {
        FKeyMove = false;
        FBuilder.AssignUndo(TPhraseType::BUndoMove);
    }
}

// The selected-figure commands of the editing session. Each works on the edit
// frame's selection; those that can also change the same figures (by ID) in
// the other selected frames ask first, and make that one frame undo step.

#include "session/EditSession.h"

#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeUnit.h"

#include <algorithm>

// Commands that change the selected figures of the edit frame. When more than one frame is
// selected and the user agrees, they also change the same figures in those stored frames.
// EditSelectedFigures passes the action to EditFrames. EditFrames either runs it on the edit frame
// alone with an edit-frame undo step, or hands it to ChangeSelectedFrames. ChangeSelectedFrames
// finds the figures in each frame by ID, runs the action inside one frame step, relinks the frames
// and restarts the edit frame's undo ring. The drag, order, scale and join commands first compare
// with the stored frame or test on a copy, so nothing is asked when nothing would change.
bool TEditSession::AskApplyToSelectedFrames(TPhraseType APhrase) const {
    // No question is asked, and false comes back, when no stored frame is being edited (negative
    // index) or fewer than two frames are selected; callers then change only the edit frame.
    if (FEditingFrame < 0 || FProject.Doc.SelectedFrames.size() < 2)
        return false;
    return Confirm(Phrase(APhrase) + QStringLiteral(": ") + Phrase(TPhraseType::MOverwriteDef));
}

// The same phrase serves as the question and as the step's name, and the edit frame's selection is
// carried to the other frames.
void TEditSession::EditSelectedFigures(TPhraseType APhrase, const std::function<void(TFigures&)>& AAction) {
    EditFrames(APhrase, APhrase, true, AAction);
}

void TEditSession::EditFrames(TPhraseType AAsk, TPhraseType AStep, bool ACarrySelection,
                              const std::function<void(TFigures&)>& AAction) {
    // A refused or unasked question leaves the other frames alone, and the change becomes an
    // ordinary edit-frame undo step.
    if (!AskApplyToSelectedFrames(AAsk)) {
        AAction(FEditFrame);
        AssignUndo(AStep);
        emit EditFrameChanged();
        return;
    }
    // The one action serves both for the edit frame and for each stored frame.
    ChangeSelectedFrames(AStep, ACarrySelection, AAction, AAction);
}

// Callers reach this only after AskApplyToSelectedFrames said yes, so at least two frames are
// selected and front() and back() are valid. AEditAction may be null when the edit frame already
// holds the change, as after a drag.
void TEditSession::ChangeSelectedFrames(TPhraseType AStep, bool ACarrySelection,
                                        const std::function<void(TFigures&)>& AEditAction,
                                        const std::function<void(TFigures&)>& AFrameAction) {
    TDocument& Doc = FProject.Doc;
    // The copy is sorted so that First, Last and the binary_search below can rely on ascending
    // frame numbers.
    std::vector<int32_t> Frames = Doc.SelectedFrames;
    std::sort(Frames.begin(), Frames.end());
    // The IDs are taken before AEditAction runs, while the selection indices still point at the
    // figures the user chose; a raise or lower would move them.
    std::vector<int32_t> IDs;
    for (const uint16_t Fig : FEditFrame.EditSelected)
        IDs.push_back(FEditFrame.Figures[Fig].ID);
    // One frame step holds the edit frame and the stored frames, with the links
    // to the frames around them.
    const int32_t First = std::max(Frames.front() - 1, 0);
    // Example: frames 3, 5 and 9 selected in a 10-frame document give First 2 and Last min(10, 9)
    // = 9, so the change covers 8 frames.
    const int32_t Last = std::min(Frames.back() + 1, Doc.NumFrames() - 1);
    {
        const TFrameStep Step(*this, AStep);
        if (AEditAction)
            AEditAction(FEditFrame);
        FFrameHistory.Change(First, Last - First + 1, [&] {
            for (const int32_t F : Frames) {
                TFigures& Frame = *Doc.Frames[F];
                // Without carrying the selection, as for camera moves, the action runs on each
                // frame as it stands.
                if (!ACarrySelection) {
                    AFrameAction(Frame);
                    continue;
                }
                // The frame's selection is rebuilt as the figures whose IDs match the edit frame's
                // selected IDs.
                Frame.SelectNone();
                for (const int32_t ID : IDs)
                    if (const int Fig = Frame.FindID(ID, 0, 0, Frame.NumFigures() - 1); Fig >= 0)
                        Frame.SelectFigure(Fig, false);
                // A frame that holds none of those figures is not changed, but its selection is
                // still reset below.
                if (Frame.NumSelected() > 0)
                    AFrameAction(Frame);
                // Each frame is left with its last figure selected alone.
                if (Frame.NumFigures() > 0)
                    Frame.SelectFigure(Frame.NumFigures() - 1, true);
            }
            // The relinking runs only after every frame has changed. Each frame links to its
            // predecessor, and to its successor only when that successor is unchanged. Example:
            // frames 4 and 5 give the links 3-4, 4-5 and 5-6, each made once.
            for (const int32_t F : Frames) {
                if (F > 0)
                    LinkFrames(*Doc.Frames[F - 1], *Doc.Frames[F]);
                if (F + 1 < Doc.NumFrames() && !std::binary_search(Frames.begin(), Frames.end(), F + 1))
                    LinkFrames(*Doc.Frames[F], *Doc.Frames[F + 1]);
            }
        });
    }
    // The edit frame's own undo steps would stand in front of the frame step.
    InitUndo();
    SetSaved(false);
    emit FramesChanged();
    emit EditFrameChanged();
}

// Runs after a drag. The edit frame already holds the move, so the shift is measured against the
// stored copy of the frame being edited and offered to the other selected frames.
void TEditSession::ApplyDragToSelectedFrames(bool AOriginMoved, bool ACameraMoved) {
    const TDocument& Doc = FProject.Doc;
    if (FEditingFrame < 0 || Doc.SelectedFrames.size() < 2)
        return;
    const TFigures& Stored = *Doc.Frames[FEditingFrame];
    if (AOriginMoved && FEditFrame.NumSelected() > 0) {
        // Only the first selected figure measures the shift. Example: its origin at (120,80)
        // against (100,80) in the stored copy gives D = (20,0). If it has no stored copy, D stays
        // zero and nothing is asked.
        const uint16_t Fig = FEditFrame.EditSelected.front();
        const int There = Stored.FindID(FEditFrame.Figures[Fig].ID, Fig, 0, Stored.NumFigures() - 1);
        const TPointF D = There < 0 ? TPointF{}
                                    : FEditFrame.Figures[Fig].FigVertices[0].Point -
                                          Stored.Figures[There].FigVertices[0].Point;
        if ((D.X != 0 || D.Y != 0) && AskApplyToSelectedFrames(TPhraseType::BUndoMove))
            ChangeSelectedFrames(TPhraseType::BUndoMove, true, nullptr, [D](TFigures& AFrame) {
                // Joined figures go with the figure they hang from.
                for (const uint16_t F : AFrame.EditSelected)
                    if (!AFrame.Figures[F].Attachment.Attached)
                        AFrame.MoveFigure(F, D, false);
            });
    }
    if (ACameraMoved) {
        // A difference equal to a default camera means the camera did not move, so nothing is
        // asked.
        const TCamera Change = FEditFrame.Camera.Difference(FProject.Doc.Frames[FEditingFrame]->Camera);
        if (!Change.IsEqual(TCamera()) && AskApplyToSelectedFrames(TPhraseType::MUndoCamMove))
            ChangeSelectedFrames(TPhraseType::MUndoCamMove, false, nullptr,
                                 [&Change](TFigures& AFrame) { AFrame.Camera.Offset(Change); });
    }
}

void TEditSession::CenterSelected(std::optional<TPointF> AInView) {
    if (FEditFrame.NumSelected() == 0)
        return;
    const TDocument& Doc = FProject.Doc;
    // Without a given point, the target is the middle of the animation area.
    const TPointF Target = AInView.value_or(TPointF{float(Doc.AnimWidth / 2), float(Doc.AnimHeight / 2)});
    // One figure (with what is joined to it) lands with its origin on the target;
    // several land with the middle of their rectangle on it.
    int Free = -1;
    int FreeCount = 0;
    // The count stops at two unattached figures, because only "one" or "several" matters below.
    for (const uint16_t Fig : FEditFrame.EditSelected)
        if (!FEditFrame.Figures[Fig].Attachment.Attached) {
            Free = Fig;
            if (++FreeCount == 2)
                break;
        }
    if (FreeCount < 2) {
        // When every selected figure is attached, the first selected one is the one moved.
        const uint16_t Fig = Free >= 0 ? uint16_t(Free) : FEditFrame.EditSelected.front();
        const TPointF Origin = FEditFrame.Figures[Fig].FigVertices[0].Point;
        FEditFrame.MoveFigure(Fig, {Target.X - Origin.X, Target.Y - Origin.Y}, true);
    } else {
        // Example: a box from 100 to 300 across and 50 to 150 down has its middle at (200,100); a
        // target of (320,240) moves it by (120,140).
        const TRectF Box = FEditFrame.SelectedRectMinimal();
        FEditFrame.MoveSelected(
            {Target.X - (Box.Left + Box.Right) / 2, Target.Y - (Box.Top + Box.Bottom) / 2}, true);
    }
    // Centring changes only the edit frame; no question about other frames is asked.
    AssignUndo(TPhraseType::MUndoCenter);
    emit EditFrameChanged();
}

void TEditSession::FlipSelected(bool AVertical) {
    if (FEditFrame.NumSelected() == 0)
        return;
    EditSelectedFigures(TPhraseType::MUndoFlip, [&](TFigures& AFrame) { AFrame.FlipSelected(AVertical); });
}

void TEditSession::ChangeFigOrder(bool ARaise, bool AOneStep) {
    if (FEditFrame.NumSelected() == 0)
        return;
    // Move returns whether the raise or lower changed anything.
    const auto Move = [&](TFigures& AFrame) {
        return ARaise ? AFrame.RaiseSelected(AOneStep) : AFrame.LowerSelected(AOneStep);
    };
    // Nothing is asked, and no step made, when the figures are already at the end.
    TFigures Trial;
    // The copy lets Move be tested without touching the edit frame.
    Trial.Assign(FEditFrame, true);
    if (!Move(Trial))
        return;
    EditSelectedFigures(ARaise ? TPhraseType::MUndoRaise : TPhraseType::MUndoLower, Move);
}

// One figure grows about its origin, carrying the figures joined to it.
static void ScaleOne(TFigures& AFrame, uint16_t AFig, float AScale) {
    AFrame.Figures[AFig].SetScale(AScale);
    AFrame.PositionAttachedFigure(AFig);
}

// Several grow about the middle of their box together.
static void ScaleBy(TFigures& AFrame, float AFactor) {
    // The factor is relative. Example: a single figure at scale 2 with factor 1.5 gets scale 3.
    if (AFrame.NumSelected() == 1) {
        const uint16_t Fig = AFrame.EditSelected.front();
        ScaleOne(AFrame, Fig, AFrame.Figures[Fig].Scale() * AFactor);
    } else {
        AFrame.ScaleSelected(AFactor, true);
    }
}

void TEditSession::ScaleSelected(float AScale) {
    // The negated test also turns away a NaN scale.
    if (FEditFrame.NumSelected() == 0 || !(AScale > 0))
        return;
    TFigure& First = FEditFrame.Figures[FEditFrame.EditSelected.front()];
    if (First.Scale() == AScale)
        return;
    // One figure sends OneFigureChanged with its old extent; several send a whole-frame change.
    // Other frames are offered the change separately by ScaleSelectedFrames.
    if (FEditFrame.NumSelected() == 1) {
        const TRect Old = First.Extent();
        ScaleOne(FEditFrame, FEditFrame.EditSelected.front(), AScale);
        AssignUndo(TPhraseType::MUndoScale);
        emit OneFigureChanged(FEditFrame.EditSelected.front(), Old);
        return;
    }
    FEditFrame.ScaleSelected(AScale, false);
    AssignUndo(TPhraseType::MUndoScale);
    emit EditFrameChanged();
}

// Works from the ratio of the first selected figure's scale in the edit frame to its scale in the
// stored copy, so other frames change by the same factor and not to the same value.
void TEditSession::ScaleSelectedFrames() {
    const TDocument& Doc = FProject.Doc;
    if (FEditingFrame < 0 || Doc.SelectedFrames.size() < 2 || FEditFrame.NumSelected() == 0)
        return;
    const TFigure& First = FEditFrame.Figures[FEditFrame.EditSelected.front()];
    const TFigures& Stored = *Doc.Frames[FEditingFrame];
    const int There = Stored.FindID(First.ID, FEditFrame.EditSelected.front(), 0, Stored.NumFigures() - 1);
    // Without a stored copy of the first figure, the ratio cannot be formed, so nothing happens.
    if (There < 0 || !AskApplyToSelectedFrames(TPhraseType::MUndoScale))
        return;
    // Each frame's figures change as much as the stored copy of this one would.
    const float Ratio = First.Scale() / std::max(Stored.Figures[There].Scale(), 0.0001f);
    ChangeSelectedFrames(TPhraseType::MUndoScale, true, nullptr,
                         [Ratio](TFigures& AFrame) { ScaleBy(AFrame, Ratio); });
}

// Runs in two phases. Calls with AFinal false change only the edit frame while the bar moves; the
// final call makes the undoable change.
void TEditSession::SetSelectedTransparency(uint8_t ATransparency, bool AFinal) {
    if (FEditFrame.NumSelected() == 0)
        return;
    const auto Apply = [&](TFigures& AFrame) {
        for (const uint16_t Fig : AFrame.EditSelected)
            AFrame.Figures[Fig].SetTransparency(ATransparency);
    };
    if (!AFinal) {
        // While the bar is dragged the figures follow; what they were is kept for the step.
        if (FTransparencyBefore.empty())
            for (const uint16_t Fig : FEditFrame.EditSelected)
                FTransparencyBefore.push_back({Fig, FEditFrame.Figures[Fig].Transparency()});
        const uint16_t Fig = FEditFrame.EditSelected.front();
        const TRect Old = FEditFrame.Figures[Fig].Extent();
        Apply(FEditFrame);
        if (FEditFrame.NumSelected() == 1)
            emit OneFigureChanged(Fig, Old);
        else
            emit EditFrameChanged();
        return;
    }
    // The values before the drag are put back before the step is made. The index check skips
    // figures that no longer exist.
    for (const auto& [Fig, Transparency] : FTransparencyBefore)
        if (Fig < FEditFrame.NumFigures())
            FEditFrame.Figures[Fig].SetTransparency(Transparency);
    // Clearing the list lets the next drag record afresh.
    FTransparencyBefore.clear();
    EditSelectedFigures(TPhraseType::MUndoTrans, Apply);
}

void TEditSession::SetSelectedColor(std::optional<TFigureColor> AColor) {
    if (FEditFrame.NumSelected() == 0)
        return;
    // Without a colour the figures take their type's own colours again.
    const auto Apply = [&](TFigures& AFrame) {
        for (const uint16_t Fig : AFrame.EditSelected) {
            TFigure& Figure = AFrame.Figures[Fig];
            // The third argument is true only when the chosen transparency differs from the
            // figure's current one.
            if (AColor)
                Figure.SetFigureColor(AColor->Color | 0xFF000000, AColor->Transparency,
                                      AColor->Transparency != Figure.Transparency(), true);
            else
                Figure.SetFigureColor(0, 0, false, false);
        }
    };
    EditSelectedFigures(TPhraseType::MUndoColor, Apply);
}

bool TEditSession::CanJoin() const {
    // A join needs one chosen figure and at least one other figure to join it to.
    return FEditFrame.NumSelected() == 1 && FEditFrame.NumFigures() >= 2;
}

bool TEditSession::JoinShown() const {
    // True while a join is armed or when the selected figure is already joined. ToggleJoin uses
    // this to choose between arming and taking apart.
    return CanJoin() && (FEditFrame.StartedAttaching ||
                         FEditFrame.Figures[FEditFrame.EditSelected.front()].Attachment.Attached);
}

void TEditSession::ToggleJoin() {
    if (!CanJoin())
        return;
    const uint16_t Fig = FEditFrame.EditSelected.front();
    if (!JoinShown()) {
        // Armed: the next handle pressed on another figure takes the join.
        FEditFrame.StartAttaching(Fig);
        emit EditFrameChanged();
        return;
    }
    // Read before CancelJoin. An armed join that was never made is only cancelled, with no undo
    // step.
    const bool Joined = FEditFrame.Figures[Fig].Attachment.Attached;
    CancelJoin();
    if (Joined)
        EditSelectedFigures(TPhraseType::MUndoUnjoin, [](TFigures& AFrame) {
            // A frame with no matching figure selected is skipped.
            if (AFrame.NumSelected() > 0)
                AFrame.DettachFigure(AFrame.EditSelected.front());
        });
}

void TEditSession::CancelJoin() {
    if (!FEditFrame.StartedAttaching)
        return;
    FEditFrame.StartedAttaching = false;
    emit EditFrameChanged();
}

// Returns false when no join is armed or the handle or figure is out of range. Otherwise it
// returns true, even when no join could be made.
bool TEditSession::TryJoinToHandle(THandleRef AHandle, bool AMoveOrigin) {
    if (!FEditFrame.StartedAttaching || FEditFrame.NumSelected() != 1 || AHandle.Handle < -1 ||
        AHandle.Figure >= FEditFrame.NumFigures())
        return false;
    const uint16_t Fig = FEditFrame.EditSelected.front();
    if (FEditFrame.Figures[Fig].Attachment.Attached)
        return false;
    const TFigure& Target = FEditFrame.Figures[AHandle.Figure];
    // Handle -1 means vertex 0; any other handle gives its segment's end point, taken from the
    // edit frame's copy of the target and used in every frame. The at() call throws for a handle
    // past the segment list.
    const uint16_t Vertex = AHandle.Handle < 0 ? 0 : Target.Type().Segments.at(AHandle.Handle).EndPoint;
    const int32_t TargetID = Target.ID;
    // Each frame joins its selected figure to its own copy of the target.
    const auto Join = [&](TFigures& AFrame) {
        // Each frame looks for the target by ID. A frame lacking it, or without exactly one
        // selected figure, stays unjoined.
        const int To = AFrame.FindID(TargetID, AHandle.Figure, 0, AFrame.NumFigures() - 1);
        if (To < 0 || AFrame.NumSelected() != 1)
            return false;
        AFrame.StartAttaching(AFrame.EditSelected.front());
        return AFrame.AttachFigure(AFrame.EditSelected.front(), uint16_t(To), Vertex, AMoveOrigin);
    };
    // Nothing is asked when the join cannot be made here.
    TFigures Trial;
    Trial.Assign(FEditFrame, true);
    if (Join(Trial))
        EditSelectedFigures(TPhraseType::MUndoJoin, Join);
    emit EditFrameChanged();
    return true;
}

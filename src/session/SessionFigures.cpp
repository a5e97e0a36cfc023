// The selected-figure commands of the editing session. Each works on the edit
// frame's selection; those that can also change the same figures (by ID) in
// the other selected frames ask first, and make that one frame undo step.

#include "session/SessionFigures.h"
#include "session/EditSession.h"

#include "animation/FrameListOps.h"
#include "model/core/ErrorLog.h"

#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeUnit.h"

#include <algorithm>

// One figure grows about its origin, carrying the figures joined to it.
static void ScaleOne(TFigures& AFrame, uint16_t AFig, float AScale) {
    // Scale is set outright, not multiplied. The figures joined to this one are then placed again.
    AFrame.Figures[AFig].SetScale(AScale);
    AFrame.PositionAttachedFigure(AFig);
}

// Several grow about the middle of their box together.
static void ScaleBy(TFigures& AFrame, float AFactor) {
    // A single figure multiplies its own scale: a scale of 1.5 with a factor of 2 becomes 3.
    if (AFrame.NumSelected() == 1) {
        const uint16_t Fig = AFrame.EditSelected.front();
        ScaleOne(AFrame, Fig, AFrame.Figures[Fig].Scale() * AFactor);
    } else {
        AFrame.ScaleSelected(AFactor, true);
    }
}

void TSessionFigures::AddFigure(uint16_t AFigureType, TPointF APos, bool AddingMultiple, float AScale) {
    Guarded("TSessionFigures.AddFigure", [&] {
        // The limit is checked before a new ID is taken.
        if (FState.EditFrame.NumFigures() >= 0xFFFE) {
            Asker().Inform(Phrase(TPhraseType::MNoMoreFig));
            return;
        }
        // One ID is shared by the new figure in every frame, so later commands can find its copies
        // by ID.
        const int32_t ID = FState.Project.Doc.NewFigureID();
        const auto Add = [&](TFigures& AFrame) {
            const uint16_t Index = AFrame.NumFigures();
            AFrame.SetNumFigures(Index + 1);
            TFigure& Figure = AFrame.Figures[Index];
            Figure.SetFigType(FState.Project.FigureTypes, AFigureType);
            Figure.SetScale(AScale);
            // The figure moves by the gap between its origin and APos: an origin at (10, 20) with
            // APos (100, 100) moves by (90, 80).
            Figure.Move(APos - Figure.FigVertices[0].Point);
            Figure.ID = ID;
        };
        Add(FState.EditFrame);
        FState.EditFrame.SelectFigure(FState.EditFrame.NumFigures() - 1, true);
        // Figures added together are all asked about with the first, and are one undo step.
        if (!AddingMultiple) {
            // The answer is kept in a member, so each later figure added together with this one
            // reuses it without asking.
            FSession.AssignUndo(TPhraseType::MUndoAddFig);
            FAddFigureDoMultiFrame = FSession.AskApplyToSelectedFrames(TPhraseType::MUndoAddFig);
        } else {
            // A later figure of the group is folded into the same undo step.
            FState.UndoRing.AmendUndo(FState.EditFrame);
        }
        if (FAddFigureDoMultiFrame)
            FSession.ChangeSelectedFrames(TPhraseType::MUndoAddFig, false, nullptr, [&](TFigures& AFrame) {
                // Other frames stop at 0xFFFD, so a frame at the limit is passed over and the
                // count never passes 0xFFFE.
                if (AFrame.NumFigures() <= 0xFFFD)
                    Add(AFrame);
            });
        emit FSession.EditFrameChanged();
    });
}

void TSessionFigures::DuplicateSelected(float AOffset) {
    // When nothing is duplicated, no undo step is made and no signal is sent.
    if (!FState.EditFrame.DuplicateSelected(AOffset, FState.Project.Doc.LastFigureID))
        return;
    FSession.AssignUndo(TPhraseType::BUndoDuplicate);
    emit FSession.EditFrameChanged();
}

void TSessionFigures::DeleteSelected() {
    if (FState.EditFrame.NumSelected() == 0)
        return;
    // Figures and the types they leave unused go, and come back, together.
    const TEditSession::TFrameStep Step(FSession, TPhraseType::MUndoDelete);
    // The types of the figures going, the last selected first.
    std::vector<uint16_t> Types;
    // Each type appears once. Selected types 3, 5 and 7, in that order, give the list 7, 5, 3.
    for (auto Fig = FState.EditFrame.EditSelected.rbegin(); Fig != FState.EditFrame.EditSelected.rend();
         ++Fig)
        if (const uint16_t Type = FState.EditFrame.Figures[*Fig].FigType();
            std::find(Types.begin(), Types.end(), Type) == Types.end())
            Types.push_back(Type);
    const bool Several = FState.EditFrame.NumSelected() > 1;
    // After deleting, the last figure left, if there is one, becomes the selection.
    const auto Delete = [](TFigures& AFrame) {
        AFrame.DeleteSelected();
        if (AFrame.NumFigures() > 0)
            AFrame.SelectFigure(AFrame.NumFigures() - 1, true);
    };
    const bool InFrames = FSession.AskApplyToSelectedFrames(TPhraseType::MUndoDelete);
    if (InFrames)
        FSession.ChangeSelectedFrames(TPhraseType::MUndoDelete, true, Delete, Delete);
    else {
        Delete(FState.EditFrame);
        // Letting a type go stores the frame, and that must be kept with the step.
        FSession.SetFrameEdited(true);
    }
    // The step is assigned here only when RemoveUnusedTypes returns false and the other frames
    // were left unchanged.
    if (!FSession.Registries().RemoveUnusedTypes(Types, Several
                                                            ? TSessionRegistries::TRemoval::AskEachOfSeveral
                                                            : TSessionRegistries::TRemoval::AskOne) &&
        !InFrames)
        FSession.AssignUndo(TPhraseType::MUndoDelete);
    emit FSession.EditFrameChanged();
}

void TSessionFigures::DeleteFiguresOutsideArea(const std::function<void(int)>& AProgress) {
    TDocument& Doc = FState.Project.Doc;
    const int32_t Count = Doc.NumFrames();
    if (Count == 0)
        return;
    // The edit frame is stored first, so its edits are among the frames cleaned.
    FSession.Frames().StoreEditedFrame(false, false);
    {
        const TEditSession::TFrameStep Step(FSession, TPhraseType::MUndoDelete);
        FState.History.Change(0, Count, [&] {
            for (int32_t F = 0; F < Count; ++F) {
                // Progress is reported every 20 frames, in 64 bits against overflow: frame 40 of
                // 130 reports 30.
                if (F % 20 == 0 && AProgress)
                    AProgress(int(int64_t(F) * 100 / Count));
                DeleteUnseenFigures(*Doc.Frames[F], Doc.AnimWidth, Doc.AnimHeight);
                // Each frame after the first is linked again with the one before it, once both
                // have lost their unseen figures.
                if (F > 0)
                    LinkFrames(*Doc.Frames[F - 1], *Doc.Frames[F]);
            }
        });
    }
    if (AProgress)
        AProgress(100);
    // A stored frame is shown as it now is; a new frame keeps its pose, less what no one sees.
    if (FState.EditingFrame >= 0) {
        FSession.Frames().SetEditFrame(FState.EditingFrame);
    } else {
        DeleteUnseenFigures(FState.EditFrame, Doc.AnimWidth, Doc.AnimHeight);
        FSession.InitUndo();
        emit FSession.EditFrameChanged();
    }
    FSession.SetSaved(false);
    emit FSession.FramesChanged();
}

void TSessionFigures::ResetSelectedPose() {
    FState.EditFrame.ResetSelectedPose();
    FSession.AssignUndo(TPhraseType::BUndoMove);
    emit FSession.EditFrameChanged();
}

void TSessionFigures::SelectAll(bool ASameType) {
    if (ASameType)
        FState.EditFrame.SelectSameType();
    else
        FState.EditFrame.SelectAll();
    emit FSession.EditFrameChanged();
}

void TSessionFigures::ApplyDragToSelectedFrames(bool AOriginMoved, bool ACameraMoved) {
    const TDocument& Doc = FState.Project.Doc;
    // This does nothing unless a stored frame is being edited and at least two frames are
    // selected.
    if (FState.EditingFrame < 0 || Doc.SelectedFrames.size() < 2)
        return;
    const TFigures& Stored = *Doc.Frames[FState.EditingFrame];
    if (AOriginMoved && FState.EditFrame.NumSelected() > 0) {
        const uint16_t Fig = FState.EditFrame.EditSelected.front();
        // The move is measured on the first selected figure against its stored copy. A stored
        // origin at (50, 50), now at (70, 45), gives (20, -5). With no copy, the move is zero and
        // nothing is asked.
        const int There = Stored.FindID(FState.EditFrame.Figures[Fig].ID, Fig, 0, Stored.NumFigures() - 1);
        const TPointF D = There < 0 ? TPointF{}
                                    : FState.EditFrame.Figures[Fig].FigVertices[0].Point -
                                          Stored.Figures[There].FigVertices[0].Point;
        if ((D.X != 0 || D.Y != 0) && FSession.AskApplyToSelectedFrames(TPhraseType::BUndoMove))
            FSession.ChangeSelectedFrames(TPhraseType::BUndoMove, true, nullptr, [D](TFigures& AFrame) {
                // Joined figures go with the figure they hang from.
                for (const uint16_t F : AFrame.EditSelected)
                    if (!AFrame.Figures[F].Attachment.Attached)
                        AFrame.MoveFigure(F, D, false);
            });
    }
    if (ACameraMoved) {
        // The camera change is measured against the stored frame's camera. A zero change asks
        // nothing.
        const TCamera Change =
            FState.EditFrame.Camera.Difference(FState.Project.Doc.Frames[FState.EditingFrame]->Camera);
        if (!Change.IsEqual(TCamera()) && FSession.AskApplyToSelectedFrames(TPhraseType::MUndoCamMove))
            FSession.ChangeSelectedFrames(TPhraseType::MUndoCamMove, false, nullptr,
                                          [&Change](TFigures& AFrame) { AFrame.Camera.Offset(Change); });
    }
}

void TSessionFigures::CenterSelected(std::optional<TPointF> AInView) {
    if (FState.EditFrame.NumSelected() == 0)
        return;
    const TDocument& Doc = FState.Project.Doc;
    // The default target halves the size in integers first, so a width of 641 gives 320.
    const TPointF Target = AInView.value_or(TPointF{float(Doc.AnimWidth / 2), float(Doc.AnimHeight / 2)});
    // One figure (with what is joined to it) lands with its origin on the target;
    // several land with the middle of their rectangle on it.
    int Free = -1;
    int FreeCount = 0;
    // The count stops at two free figures. Fewer than two means one free figure, or only joined
    // ones, in which case the first selected figure is used.
    for (const uint16_t Fig : FState.EditFrame.EditSelected)
        if (!FState.EditFrame.Figures[Fig].Attachment.Attached) {
            Free = Fig;
            if (++FreeCount == 2)
                break;
        }
    if (FreeCount < 2) {
        const uint16_t Fig = Free >= 0 ? uint16_t(Free) : FState.EditFrame.EditSelected.front();
        const TPointF Origin = FState.EditFrame.Figures[Fig].FigVertices[0].Point;
        // An origin at (10, 10) with a target of (320, 240) moves the figure by (310, 230).
        FState.EditFrame.MoveFigure(Fig, {Target.X - Origin.X, Target.Y - Origin.Y}, true);
    } else {
        const TRectF Box = FState.EditFrame.SelectedRectMinimal();
        FState.EditFrame.MoveSelected(
            {Target.X - (Box.Left + Box.Right) / 2, Target.Y - (Box.Top + Box.Bottom) / 2}, true);
    }
    FSession.AssignUndo(TPhraseType::MUndoCenter);
    emit FSession.EditFrameChanged();
}

void TSessionFigures::FlipSelected(bool AVertical) {
    if (FState.EditFrame.NumSelected() == 0)
        return;
    FSession.EditSelectedFigures(TPhraseType::MUndoFlip,
                                 [&](TFigures& AFrame) { AFrame.FlipSelected(AVertical); });
}

void TSessionFigures::ChangeFigOrder(bool ARaise, bool AOneStep) {
    if (FState.EditFrame.NumSelected() == 0)
        return;
    const auto Move = [&](TFigures& AFrame) {
        return ARaise ? AFrame.RaiseSelected(AOneStep) : AFrame.LowerSelected(AOneStep);
    };
    // Nothing is asked, and no step made, when the figures are already at the end.
    TFigures Trial;
    // The move is tried on a copy of the edit frame, and goes ahead only if the copy reports a
    // change.
    Trial.Assign(FState.EditFrame, true);
    if (!Move(Trial))
        return;
    FSession.EditSelectedFigures(ARaise ? TPhraseType::MUndoRaise : TPhraseType::MUndoLower, Move);
}

void TSessionFigures::ScaleSelected(float AScale) {
    // Anything not above zero is rejected, and so is NaN.
    if (FState.EditFrame.NumSelected() == 0 || !(AScale > 0))
        return;
    TFigure& First = FState.EditFrame.Figures[FState.EditFrame.EditSelected.front()];
    // Only the first selected figure is compared, so equal scales there change nothing.
    if (First.Scale() == AScale)
        return;
    if (FState.EditFrame.NumSelected() == 1) {
        // The old extent goes out with the signal, together with the figure that changed.
        const TRect Old = First.Extent();
        ScaleOne(FState.EditFrame, FState.EditFrame.EditSelected.front(), AScale);
        FSession.AssignUndo(TPhraseType::MUndoScale);
        emit FSession.OneFigureChanged(FState.EditFrame.EditSelected.front(), Old);
        return;
    }
    FState.EditFrame.ScaleSelected(AScale, false);
    FSession.AssignUndo(TPhraseType::MUndoScale);
    emit FSession.EditFrameChanged();
}

void TSessionFigures::ScaleSelectedFrames() {
    const TDocument& Doc = FState.Project.Doc;
    if (FState.EditingFrame < 0 || Doc.SelectedFrames.size() < 2 || FState.EditFrame.NumSelected() == 0)
        return;
    const TFigure& First = FState.EditFrame.Figures[FState.EditFrame.EditSelected.front()];
    const TFigures& Stored = *Doc.Frames[FState.EditingFrame];
    const int There =
        Stored.FindID(First.ID, FState.EditFrame.EditSelected.front(), 0, Stored.NumFigures() - 1);
    if (There < 0 || !FSession.AskApplyToSelectedFrames(TPhraseType::MUndoScale))
        return;
    // Each frame's figures change as much as the stored copy of this one would.
    const float Ratio = First.Scale() / std::max(Stored.Figures[There].Scale(), 0.0001f);
    FSession.ChangeSelectedFrames(TPhraseType::MUndoScale, true, nullptr,
                                  [Ratio](TFigures& AFrame) { ScaleBy(AFrame, Ratio); });
}

void TSessionFigures::SetSelectedTransparency(uint8_t ATransparency, bool AFinal) {
    if (FState.EditFrame.NumSelected() == 0)
        return;
    const auto Apply = [&](TFigures& AFrame) {
        for (const uint16_t Fig : AFrame.EditSelected)
            AFrame.Figures[Fig].SetTransparency(ATransparency);
    };
    if (!AFinal) {
        // While the bar is dragged the figures follow; what they were is kept for the step.
        if (FTransparencyBefore.empty())
            for (const uint16_t Fig : FState.EditFrame.EditSelected)
                FTransparencyBefore.push_back({Fig, FState.EditFrame.Figures[Fig].Transparency()});
        const uint16_t Fig = FState.EditFrame.EditSelected.front();
        const TRect Old = FState.EditFrame.Figures[Fig].Extent();
        Apply(FState.EditFrame);
        if (FState.EditFrame.NumSelected() == 1)
            emit FSession.OneFigureChanged(Fig, Old);
        else
            emit FSession.EditFrameChanged();
        return;
    }
    // The values from before the drag are put back, skipping indexes no longer present. The final
    // value then goes through EditSelectedFigures from that starting point.
    for (const auto& [Fig, Transparency] : FTransparencyBefore)
        if (Fig < FState.EditFrame.NumFigures())
            FState.EditFrame.Figures[Fig].SetTransparency(Transparency);
    FTransparencyBefore.clear();
    FSession.EditSelectedFigures(TPhraseType::MUndoTrans, Apply);
}

void TSessionFigures::SetSelectedColor(std::optional<TFigureColor> AColor) {
    if (FState.EditFrame.NumSelected() == 0)
        return;
    // Without a colour the figures take their type's own colours again.
    const auto Apply = [&](TFigures& AFrame) {
        for (const uint16_t Fig : AFrame.EditSelected) {
            TFigure& Figure = AFrame.Figures[Fig];
            if (AColor)
                Figure.SetFigureColor(AColor->Color | 0xFF000000, AColor->Transparency,
                                      AColor->Transparency != Figure.Transparency(), true);
            else
                Figure.SetFigureColor(0, 0, false, false);
        }
    };
    FSession.EditSelectedFigures(TPhraseType::MUndoColor, Apply);
}

bool TSessionFigures::CanJoin() const {
    // A join needs exactly one selected figure and at least one other figure to join it to.
    return FState.EditFrame.NumSelected() == 1 && FState.EditFrame.NumFigures() >= 2;
}

bool TSessionFigures::JoinShown() const {
    // The join shows as on while it is armed, or when the selected figure is already joined.
    return CanJoin() && (FState.EditFrame.StartedAttaching ||
                         FState.EditFrame.Figures[FState.EditFrame.EditSelected.front()].Attachment.Attached);
}

void TSessionFigures::ToggleJoin() {
    if (!CanJoin())
        return;
    const uint16_t Fig = FState.EditFrame.EditSelected.front();
    if (!JoinShown()) {
        // Armed: the next handle pressed on another figure takes the join.
        FState.EditFrame.StartAttaching(Fig);
        emit FSession.EditFrameChanged();
        return;
    }
    // Read before CancelJoin. An armed figure that was never joined is only disarmed.
    const bool Joined = FState.EditFrame.Figures[Fig].Attachment.Attached;
    CancelJoin();
    if (Joined)
        FSession.EditSelectedFigures(TPhraseType::MUndoUnjoin, [](TFigures& AFrame) {
            if (AFrame.NumSelected() > 0)
                AFrame.DettachFigure(AFrame.EditSelected.front());
        });
}

void TSessionFigures::CancelJoin() {
    if (!FState.EditFrame.StartedAttaching)
        return;
    FState.EditFrame.StartedAttaching = false;
    emit FSession.EditFrameChanged();
}

bool TSessionFigures::TryJoinToHandle(THandleRef AHandle, bool AMoveOrigin) {
    // A handle of -1 stands for the origin, vertex 0. Handles below that, and figure indexes past
    // the end, are refused.
    if (!FState.EditFrame.StartedAttaching || FState.EditFrame.NumSelected() != 1 || AHandle.Handle < -1 ||
        AHandle.Figure >= FState.EditFrame.NumFigures())
        return false;
    const uint16_t Fig = FState.EditFrame.EditSelected.front();
    if (FState.EditFrame.Figures[Fig].Attachment.Attached)
        return false;
    const TFigure& Target = FState.EditFrame.Figures[AHandle.Figure];
    // Segments.at throws on a handle past the type's segments.
    const uint16_t Vertex = AHandle.Handle < 0 ? 0 : Target.Type().Segments.at(AHandle.Handle).EndPoint;
    const int32_t TargetID = Target.ID;
    // Each frame joins its selected figure to its own copy of the target.
    const auto Join = [&](TFigures& AFrame) {
        // The target's copy in each frame is found by ID, with the edit frame's index given as a
        // hint.
        const int To = AFrame.FindID(TargetID, AHandle.Figure, 0, AFrame.NumFigures() - 1);
        if (To < 0 || AFrame.NumSelected() != 1)
            return false;
        AFrame.StartAttaching(AFrame.EditSelected.front());
        return AFrame.AttachFigure(AFrame.EditSelected.front(), uint16_t(To), Vertex, AMoveOrigin);
    };
    // Nothing is asked when the join cannot be made here.
    TFigures Trial;
    Trial.Assign(FState.EditFrame, true);
    if (Join(Trial))
        FSession.EditSelectedFigures(TPhraseType::MUndoJoin, Join);
    // A redraw is sent and true is returned whenever the join was armed and valid, even if the
    // join itself could not be made.
    emit FSession.EditFrameChanged();
    return true;
}

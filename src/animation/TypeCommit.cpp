/*
 * Carries every figure of one figure type over to the builder's changed version of that type. The
 * constructor runs once and works out a plan for each new segment and an inverse map from old
 * segments to new ones. UpdateFrame then applies both to each frame: MoveJoint moves the joins
 * that point at figures of the old type, Repose rebuilds those figures' segment lists in the new
 * type's order, and last the joined figures are placed back on their joints. FScratch and FOfType
 * are reused from one call to the next.
 */
#include "animation/TypeCommit.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeUnit.h"

namespace {

// Segments past the end of the correspondence list count as having no old segment.
uint16_t OldSegmentOf(const TArrayOfWord& ACor, std::size_t ASeg) {
    return ASeg < ACor.size() ? ACor[ASeg] : NoIndex;
}

// The direction a segment leaves its anchor in, from its parent's pose.
double AnchorAngle(const std::vector<TFigSegment>& ASegments, int16_t AParent) {
    if (AParent < 0)
        return 0;
    const TFigSegment& P = ASegments[std::size_t(AParent)];
    return WrapAngle(P.Angle + P.Bend);
}

} // namespace

TTypeCommit::TTypeCommit(const TTypeChange& AChange) : FChange(AChange) {
    const TFigureType& N = AChange.New;
    const TFigureType& O = AChange.Old;
    const TArrayOfWord& Cor = N.Correspondence;
    FPlan.resize(N.NumSegments());
    FInverse.assign(O.NumSegments(), NoIndex);
    // Taken marks that the previous new segment took over this one's old segment, so this one
    // starts from the builder's pose. Example: the correspondence [0, NoIndex, 1] gives the plans
    // old 0, old 1, none.
    bool Taken = false;
    for (uint16_t S = 0; S < N.NumSegments(); ++S) {
        TSegmentPlan& P = FPlan[S];
        P.Old = Taken ? NoIndex : OldSegmentOf(Cor, S);
        Taken = false;
        // A segment put in front of an old one, as a split does, takes over its pose.
        if (OldSegmentOf(Cor, S) == NoIndex && S + 1 < N.NumSegments() &&
            OldSegmentOf(Cor, S + 1) != NoIndex) {
            P.Old = OldSegmentOf(Cor, S + 1);
            Taken = true;
        }
        // Correspondence entries past the old type's segments are treated as new segments.
        if (P.Old >= O.NumSegments())
            P.Old = NoIndex;
        P.Parent = N.SegmentBelow(S);
        P.Static = N.Segments[S].Static;
        const std::vector<TFigSegment>& Model = AChange.Model.FigSegments;
        // The builder's angle for S, relative to the direction its parent ends in; new and static
        // segments are placed from it.
        P.ModelRelative = WrapAngle(AngleDifference(Model[S].Angle, AnchorAngle(Model, P.Parent)));
        if (P.Old != NoIndex) {
            P.OldParent = O.SegmentBelow(P.Old);
            P.RelativeSame = SameDouble(N.GetRelativeAngle(S), O.GetRelativeAngle(P.Old));
        }
        // The inverse follows the correspondence itself, not the takeover above, so a joint
        // follows the segment the builder matched; when two new segments name the same old one,
        // the later one wins.
        const uint16_t Direct = OldSegmentOf(Cor, S);
        if (Direct < FInverse.size())
            FInverse[Direct] = S;
    }
}

// A join onto a figure of the type moves to the same joint of the new type, or
// is undone when that joint is gone. True when the join changed.
bool TTypeCommit::MoveJoint(TFigure& F) {
    if (F.Attachment.Vertex >= FChange.Old.Vertices.size())
        return false;
    // Negative when no segment ends at the joined vertex; such a join is left as it is.
    const int16_t O = FChange.Old.Vertices[F.Attachment.Vertex].SegmentsEndPoint;
    if (O < 0)
        return false;
    const uint16_t S = FInverse[std::size_t(O)];
    if (S == NoIndex) {
        F.Attachment.Attached = false;
        F.Attachment.Vertex = 0;
    } else {
        F.Attachment.Vertex = FChange.New.Segments[S].EndPoint;
    }
    return true;
}

void TTypeCommit::Repose(TFigure& F) {
    const TFigureType& N = FChange.New;
    const TFigureType& O = FChange.Old;
    const std::vector<TFigSegment>& Model = FChange.Model.FigSegments;
    const bool WasFlipped = F.CheckFlipped();
    if (WasFlipped)
        F.Flip(false);
    const std::vector<TFigSegment>& Old = F.FigSegments;
    std::vector<TFigSegment>& New = FScratch;
    New.resize(FPlan.size());
    uint16_t VarLen = 0, VarBend = 0;
    for (std::size_t S = 0; S < FPlan.size(); ++S) {
        const TSegmentPlan& P = FPlan[S];
        // Reads the parent's entry in New, so a parent has to come before its child in segment
        // order.
        const double Anchor = AnchorAngle(New, P.Parent);
        TFigSegment& Target = New[S];
        if (P.Old == NoIndex) {
            Target = {WrapAngle(P.ModelRelative + Anchor), Model[S].Bend, Model[S].Length};
        } else {
            const TSegment& OldSeg = O.Segments[P.Old];
            const TFigSegment& Pose = Old[P.Old];
            bool RestSame = true;
            // A root segment turned away from its rest angle, or on a joined figure, counts as
            // unchanged, so even when static it keeps its own angle.
            if (P.Parent >= 0 || (SameDouble(Pose.Angle, OldSeg.Angle) && !F.Attachment.Attached))
                RestSame = P.RelativeSame;
            if (P.Static && !RestSame)
                Target.Angle = WrapAngle(P.ModelRelative + Anchor);
            else if (P.Parent >= 0 && P.OldParent >= 0)
                // An angle relative to the parent only carries over between two parents.
                Target.Angle =
                    WrapAngle(WrapAngle(AngleDifference(Pose.Angle, AnchorAngle(Old, P.OldParent))) + Anchor);
            else
                Target.Angle = Pose.Angle;
            // A length or bend still at the old type's default takes the builder's, so default
            // proportions follow the new type; a changed one is kept.
            Target.Length = SameSingle(Pose.Length, OldSeg.Len) ? Model[S].Length : Pose.Length;
            Target.Bend = SameDouble(Pose.Bend, OldSeg.Bend) ? Model[S].Bend : Pose.Bend;
        }
        VarLen += !SameSingle(Target.Length, N.Segments[S].Len);
        VarBend += !SameDouble(Target.Bend, N.Segments[S].Bend);
    }
    F.FigSegments.assign(New.begin(), New.end());
    F.FigVertices.resize(FPlan.size() + 1);
    F.NumSegVarLen = VarLen;
    F.NumSegVarBend = VarBend;
    F.Flipped = false;
    // Posed in the builder's type, which the new entry is a copy of.
    const TFigureTypeRegistry& Project = *F.Types();
    F.BindTypes(*FChange.Model.Types());
    F.MoveToTypeIndex(FChange.Model.FigType());
    F.CalcPointsFromAngles(F.FigVertices[0].Point);
    if (WasFlipped)
        F.Flip(false);
    F.ComputeExtent(false);
    F.BindTypes(Project);
    F.MoveToTypeIndex(FChange.NewIndex);
}

bool TTypeCommit::UpdateFrame(TFigures& AFrame) {
    return Guarded("TTypeCommit.UpdateFrame", false, [&] {
        const std::size_t Count = AFrame.Figures.size();
        std::vector<bool>& OfType = FOfType;
        OfType.assign(Count, false);
        bool Any = false;
        for (std::size_t I = 0; I < Count; ++I) {
            // Marked in a separate pass because the second pass moves joins onto these figures,
            // which can come before or after them.
            OfType[I] = AFrame.Figures[I].FigType() == FChange.OldIndex;
            Any = Any || OfType[I];
        }
        if (!Any)
            return false;
        bool AnyJoined = false;
        for (std::size_t I = 0; I < Count; ++I) {
            TFigure& F = AFrame.Figures[I];
            if (F.Attachment.Attached && F.Attachment.Figure < Count && OfType[F.Attachment.Figure])
                MoveJoint(F);
            // Read after MoveJoint, which may have undone the join.
            AnyJoined = AnyJoined || F.Attachment.Attached;
            if (OfType[I])
                Repose(F);
        }
        if (AnyJoined) {
            // Joined figures go to their joints, which may have moved.
            AFrame.PopulateAttachments(0);
            for (uint16_t I = 0; I < Count; ++I) {
                const TAttachment& Join = AFrame.Figures[I].Attachment;
                // Only figures joined onto a figure that is itself free are positioned here.
                if (Join.Attached && !AFrame.Figures[Join.Figure].Attachment.Attached)
                    AFrame.PositionAttachedFigure(I);
            }
        }
        return true;
    });
}

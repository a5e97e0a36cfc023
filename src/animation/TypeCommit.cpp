#include "animation/TypeCommit.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeUnit.h"

namespace {

uint16_t OldSegmentOf(const TArrayOfWord& ACor, std::size_t ASeg) {
    return ASeg < ACor.size() ? ACor[ASeg] : NoIndex;
}

// For each segment of the old type, the new segment that came from it.
std::vector<uint16_t> InverseMap(const TTypeChange& C) {
    std::vector<uint16_t> Inv(C.Old.NumSegments(), NoIndex);
    for (std::size_t S = 0; S < C.New.NumSegments(); ++S) {
        const uint16_t O = OldSegmentOf(C.New.Correspondence, S);
        if (O < Inv.size())
            Inv[O] = uint16_t(S);
    }
    return Inv;
}

// A join onto a figure of the type moves to the same joint of the new type, or
// is undone when that joint is gone. True when the join changed.
bool MoveJoint(TFigure& F, const TTypeChange& C, std::vector<uint16_t>& AInv) {
    if (F.Attachment.Vertex >= C.Old.Vertices.size())
        return false;
    const int16_t O = C.Old.Vertices[F.Attachment.Vertex].SegmentsEndPoint;
    if (O < 0)
        return false;
    if (AInv.empty())
        AInv = InverseMap(C);
    const uint16_t S = AInv[std::size_t(O)];
    if (S == NoIndex) {
        F.Attachment.Attached = false;
        F.Attachment.Vertex = 0;
    } else {
        F.Attachment.Vertex = C.New.Segments[S].EndPoint;
    }
    return true;
}

void Repose(TFigure& F, TFigure& W, const TTypeChange& C) {
    const bool WasFlipped = F.CheckFlipped();
    if (WasFlipped)
        F.Flip(false);
    W.AssignSegments(C.Model);
    W.AssignProperties(F);
    const TArrayOfWord& Cor = C.New.Correspondence;
    const uint16_t Count = C.New.NumSegments();
    bool Taken = false;
    for (uint16_t S = 0; S < Count; ++S) {
        uint16_t O = Taken ? NoIndex : OldSegmentOf(Cor, S);
        Taken = false;
        // A segment put in front of an old one, as a split does, takes over its pose.
        if (OldSegmentOf(Cor, S) == NoIndex && S + 1 < Count && OldSegmentOf(Cor, S + 1) != NoIndex) {
            O = OldSegmentOf(Cor, S + 1);
            Taken = true;
        }
        if (O >= C.Old.NumSegments()) {
            W.SetRelativeAngle(S, C.Model.GetRelativeAngle(S));
            continue;
        }
        const TSegment& NewSeg = C.New.Segments[S];
        const TSegment& OldSeg = C.Old.Segments[O];
        const TFigSegment& Pose = F.FigSegments[O];
        const bool HasParent = C.New.SegmentBelow(S) >= 0;
        bool RestSame = true;
        if (HasParent || (SameDouble(Pose.Angle, OldSeg.Angle) && !F.Attachment.Attached))
            RestSame = SameDouble(C.New.GetRelativeAngle(S), C.Old.GetRelativeAngle(O));
        if (NewSeg.Static && !RestSame) {
            W.SetRelativeAngle(S, C.Model.GetRelativeAngle(S));
        } else if (HasParent) {
            W.SetRelativeAngle(S, F.GetRelativeAngle(O));
        } else {
            W.FigSegments[S].Angle = Pose.Angle;
        }
        TFigSegment& Target = W.FigSegments[S];
        Target.Length = SameSingle(Pose.Length, OldSeg.Len) ? C.Model.FigSegments[S].Length : Pose.Length;
        Target.Bend = SameDouble(Pose.Bend, OldSeg.Bend) ? C.Model.FigSegments[S].Bend : Pose.Bend;
    }
    W.NumSegVarLen = 0;
    W.NumSegVarBend = 0;
    for (uint16_t S = 0; S < Count; ++S) {
        W.NumSegVarLen += !SameSingle(W.FigSegments[S].Length, C.New.Segments[S].Len);
        W.NumSegVarBend += !SameDouble(W.FigSegments[S].Bend, C.New.Segments[S].Bend);
    }
    W.Flipped = false;
    W.CalcPointsFromAngles(F.FigVertices[0].Point);
    if (WasFlipped)
        W.Flip(false);
    W.ComputeExtent(false);
    const int32_t Selected = F.Selected;
    F.Assign(W);
    F.Selected = Selected;
}

} // namespace

bool UpdateFrameForType(TFigures& AFrame, const TTypeChange& AChange) {
    return Guarded("UpdateFrameForType", false, [&] {
        std::vector<bool> OfType(AFrame.Figures.size());
        bool Any = false;
        for (std::size_t I = 0; I < OfType.size(); ++I) {
            OfType[I] = AFrame.Figures[I].FigType() == AChange.OldIndex;
            Any = Any || OfType[I];
        }
        if (!Any)
            return false;
        TFigure W;
        W.Assign(AChange.Model);
        std::vector<uint16_t> Inv;
        bool AnyJoined = false;
        for (std::size_t I = 0; I < OfType.size(); ++I) {
            TFigure& F = AFrame.Figures[I];
            if (F.Attachment.Attached && F.Attachment.Figure < OfType.size() && OfType[F.Attachment.Figure])
                MoveJoint(F, AChange, Inv);
            AnyJoined = AnyJoined || F.Attachment.Attached;
            if (OfType[I]) {
                Repose(F, W, AChange);
                F.MoveToTypeIndex(AChange.NewIndex);
            }
        }
        // The join lists were the old figures' own; joined figures go to their joints again.
        AFrame.PopulateAttachments(0);
        if (AnyJoined) {
            for (uint16_t I = 0; I < AFrame.NumFigures(); ++I) {
                const TAttachment& Join = AFrame.Figures[I].Attachment;
                if (Join.Attached && !AFrame.Figures[Join.Figure].Attachment.Attached)
                    AFrame.PositionAttachedFigure(I);
            }
        }
        return true;
    });
}

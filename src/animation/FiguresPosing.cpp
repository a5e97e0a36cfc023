// Posing figures: dragging segment handles, the alternate turn-and-scale drag,
// numeric segment geometry and moving single vertices.

#include "animation/FiguresUnit.h"

#include "model/app/KeyState.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
// Snap thresholds against the type's defaults: a bend within BendSnap radians, or a length within
// LengthSnap canvas units. Both are tightened by canvas zoom above 1.
constexpr double BendSnap = 0.12217304763960307; // 7 degrees
constexpr float LengthSnap = 8;

// Keeps a per-figure counter of segments that differ from their type's default:
// counted before a change when the value was the default, uncounted after it when it is again.
class TVarCounter {
public:
    // The counter rises when the value was default before the change and falls when it is default
    // after it. Default to custom nets +1, custom to default -1, and default to default or custom
    // to custom 0. It never drops below zero.
    TVarCounter(uint16_t& ACounter, bool AWasDefault) : FCounter(ACounter) {
        if (AWasDefault)
            ++FCounter;
    }
    void After(bool AIsDefault) {
        if (AIsDefault && FCounter > 0)
            --FCounter;
    }

private:
    uint16_t& FCounter;
};

// Rotates AVector by AAngle and scales it by AFactor; (1,0) turned by π/2 with factor 2 gives
// (0,2).
TPointF Rotated(TPointF AVector, double AAngle, float AFactor) {
    const double C = std::cos(AAngle), S = std::sin(AAngle);
    return {float(AFactor * (C * AVector.X - S * AVector.Y)),
            float(AFactor * (S * AVector.X + C * AVector.Y))};
}
} // namespace

bool TFigures::RotateFigureSegment(uint16_t AFig, uint16_t ASeg, TPointF APos, bool SnapLength, bool SnapBend,
                                   float ACanvasScale, TRotateKeys AKeys, TDragLatches* ALatches) {
    return Guarded("TFigures.RotateFigureSegment", false, [&] {
        // Moved flags are cleared so RotateScaleJoinedTree turns each figure at most once in this
        // drag step.
        ClearMoved();
        TFigure& Figure = Figures.at(AFig);
        if (Figure.Scale() == 0)
            return false;
        const TSegment& S = Figure.Type().Segments.at(ASeg);
        TFigSegment& F = Figure.FigSegments.at(ASeg);
        const TPointF Start = Figure.FigVertices.at(S.Anchor).Point;
        const bool Alt = AKeys & rkAlt;
        // Bending needs the bend key, a line or squareLine segment, and no Alt. Otherwise the drag
        // turns the segment.
        const bool Bending =
            (AKeys & rkBend) && (S.Kind == TSegmentKind::line || S.Kind == TSegmentKind::squareLine) && !Alt;
        const float SnapScale = ACanvasScale > 1 ? ACanvasScale : 1;
        double Turn;
        if (Bending) {
            TVarCounter Counter(Figure.NumSegVarBend, SameDouble(F.Bend, S.Bend));
            // The new bend makes the arc pass through the pointer with the segment's angle kept.
            // Near the default it snaps; at zoom 2 the snap band halves. Turn is the change of
            // bend, which the segments below follow.
            double Bend = BendThroughPoint(Start, APos, F.Angle);
            if (SnapBend && std::abs(Bend - S.Bend) * SnapScale < BendSnap)
                Bend = S.Bend;
            Turn = Bend - F.Bend;
            F.Bend = Bend;
            Counter.After(SameDouble(F.Bend, S.Bend));
        } else {
            Turn = LineAngle(Start, APos) - F.Angle;
            // A bent segment's chord points Bend/2 past its Angle, so half the bend is taken off
            // to make the chord follow the pointer.
            if (std::abs(F.Bend) > MinBend)
                Turn = WrapAngle(Turn - F.Bend * 0.5);
        }
        if ((AKeys & rkCtrl) && !Alt) {
            TVarCounter Counter(Figure.NumSegVarLen, SameSingle(F.Length, S.Len));
            // Ctrl sets the length from the pointer. The chord is divided by the figure scale, and
            // a bent segment's arc length is chord·(B/2)/sin(B/2); bend π with chord 2 gives
            // length π.
            const double Chord =
                std::hypot(double(APos.X) - Start.X, double(APos.Y) - Start.Y) / Figure.Scale();
            const double Half = F.Bend * 0.5;
            float Length = float(std::abs(WrapAngle(F.Bend)) > 0.01 ? Chord * Half / std::sin(Half) : Chord);
            if (SnapLength && std::abs(Length - S.Len) * Figure.Scale() * SnapScale < LengthSnap)
                Length = S.Len;
            F.Length = Length;
            Counter.After(SameSingle(F.Length, S.Len));
        }
        // Alt hands over to the turn-and-scale drag. Without caller latches, a fresh set lasts
        // only for this call.
        if (Alt) {
            TDragLatches ThisTick;
            return RotateFigureSegmentAlt(AFig, ASeg, APos, AKeys, ALatches ? *ALatches : ThisTick);
        }
        // The isolate key turns only the dragged segment and static segments below it; the others
        // keep their absolute angles.
        RotateSegments(AFig, ASeg, Turn, Bending, !(AKeys & rkIsolate));
        RecomputeExtent(AFig);
        return false;
    });
}

void TFigures::RotateSegments(uint16_t AFig, uint16_t ASeg, double AAngleDif, bool IsBending,
                              bool Recursive) {
    Guarded("TFigures.RotateSegments", [&] {
        TFigure& Figure = Figures.at(AFig);
        const TFigureType& Type = Figure.Type();
        // Walks the segments hanging below ASeg breadth first. Each end point is recomputed from
        // its anchor, angle, bend and scaled length in list order, so an anchor is always placed
        // before the segments hanging from it.
        std::vector<uint16_t> List{ASeg};
        std::vector<bool> Turns{true};
        for (std::size_t K = 0; K < List.size(); ++K) {
            const uint16_t A = List[K];
            const TSegment& Seg = Type.Segments.at(A);
            const bool Turning = Recursive || Turns[K];
            for (const uint16_t Below : Type.Vertices.at(Seg.EndPoint).SegmentsAnchor) {
                List.push_back(Below);
                // Without Recursive, a segment below turns only if it is static and the one it
                // hangs from turned; the rest just follow their moved anchor.
                Turns.push_back(Turning && Type.Segments[Below].Static);
            }
            TFigSegment& Pose = Figure.FigSegments.at(A);
            // When bending, the first segment's angle stays because its bend already took the
            // change.
            if (Turning && !(K == 0 && IsBending))
                Pose.Angle = WrapAngle(Pose.Angle + AAngleDif);
            Figure.FigVertices[Seg.EndPoint].Point =
                EndOfArc(Figure.FigVertices[Seg.Anchor].Point, Pose.Angle, Pose.Bend,
                         double(Pose.Length) * Figure.Scale());
            const TArrayOfWord Children = Figure.FigVertices[Seg.EndPoint].Attach;
            // Figures joined at this end are turned with their tree only if the segment turned and
            // either Recursive is set or their type has a static origin. Each is then put back
            // onto the vertex.
            for (const uint16_t Child : Children) {
                if (Turning && (Recursive || Figures.at(Child).Type().HasStaticOrigin()))
                    RotateScaleJoinedTree(Child, AAngleDif, 1);
                PositionAttachedFigure(Child);
            }
        }
    });
}

void TFigures::RotateScaleJoinedTree(uint16_t AFig, double AAngle, float AFactor) {
    // The Moved flag keeps a figure from being turned twice when several paths reach it in one
    // step; callers clear the flags first.
    if (Figures.at(AFig).Moved)
        return;
    for (const uint16_t F : JoinedTree(AFig)) {
        TFigure& Figure = Figures[F];
        if (Figure.Moved)
            continue;
        // Each figure turns and scales about its own origin. Placing children back on their
        // parents' vertices is left to the callers.
        Figure.Rotate(AAngle, false);
        if (AFactor != 1)
            Figure.SetScale(Figure.Scale() * AFactor);
        Figure.CalcPointsFromAngles(Figure.FigVertices[0].Point);
        Figure.ComputeExtent(false);
        Figure.Moved = true;
    }
}

bool TFigures::RotateFigureSegmentAlt(uint16_t AFig, uint16_t ASeg, TPointF APos, TRotateKeys AKeys,
                                      TDragLatches& Latches) {
    return Guarded("TFigures.RotateFigureSegmentAlt", false, [&] {
        ClearMoved();
        TFigure& Figure = Figures.at(AFig);
        const bool ZHeld = AKeys & rkZ;
        const bool XHeld = AKeys & rkX;
        const bool Group = NumSelected() >= 2;
        // The centre is the figure's origin when alone or with Z held, otherwise the middle of the
        // selection box.
        const TPointF Centre = !Group || ZHeld ? Figure.FigVertices[0].Point
                                               : TPointF{(SelectedRect.Left + SelectedRect.Right) / 2,
                                                         (SelectedRect.Top + SelectedRect.Bottom) / 2};
        const TPointF End = Figure.FigVertices.at(Figure.Type().Segments.at(ASeg).EndPoint).Point;
        const TPointF V1 = End - Centre;
        const TPointF V2 = APos - Centre;
        // A segment end on the centre gives no direction. A pointer within one unit of the centre
        // would give a wild factor, so both cases do nothing.
        if (V1.X == 0 && V1.Y == 0)
            return false;
        if (std::abs(V2.X) < 1 && std::abs(V2.Y) < 1)
            return false;
        // Ctrl and Shift latch scale and rotation locks that stay on for the rest of the drag when
        // the caller keeps the latches.
        if (AKeys & rkCtrl)
            Latches.ScaleLocked = true;
        if (AKeys & rkShift)
            Latches.RotationLocked = true;
        // Factor is pointer distance over end distance: end 10 from the centre and pointer 15
        // gives 1.5. A result above scale 1000 is refused.
        const float Factor =
            Latches.ScaleLocked ? 1 : float(std::hypot(V2.X, V2.Y) / std::hypot(double(V1.X), double(V1.Y)));
        if (Figure.Scale() * Factor > 1000)
            return false;
        const double Turn = Latches.RotationLocked ? 0 : LineAngle(Centre, APos) - LineAngle(Centre, End);
        if (!Group) {
            RotateScaleJoinedTree(AFig, Turn, Factor);
            PositionAttachedFigure(AFig);
            RecomputeExtent(AFig);
        } else {
            for (const uint16_t G : TArrayOfWord(EditSelected)) {
                RotateScaleJoinedTree(G, Turn, XHeld ? 1 : Factor);
                if (!ZHeld) {
                    // Unless Z is held, each origin is also rotated and scaled about the centre.
                    // An origin at (10,0) from the centre with turn π/2 and factor 2 moves to
                    // (0,20).
                    const TPointF P = Figures[G].FigVertices[0].Point - Centre;
                    MoveFigure(G, Rotated(P, Turn, Factor) - P, false);
                }
                if ((XHeld || ZHeld) && Figures[G].Attachment.Attached)
                    PositionAttachedFigure(G);
                RecomputeExtent(G);
            }
        }
        // Reports whether the figures were scaled.
        return Factor != 1;
    });
}

TPointF TFigures::RotateSingleSegmentPos(uint16_t AFig, uint16_t ASeg, TPointF APos, bool DoBend) {
    return Guarded("TFigures.RotateSingleSegmentPos", APos, [&] {
        // A trial drag on a copy of the frame's figures, so that nothing of it stays.
        std::vector<TFigure> Saved = Figures;
        const TSegment& Seg = Figures.at(AFig).Type().Segments.at(ASeg);
        struct TRestore {
            TFigures& Frame;
            std::vector<TFigure>& Figures;
            ~TRestore() { Frame.Figures = std::move(Figures); }
        } Restore{*this, Saved};
        // No snapping and zoom 1; without Ctrl the length is kept, so this yields where the
        // segment end would land.
        RotateFigureSegment(AFig, ASeg, APos, false, false, 1.0f, DoBend ? rkBend : 0);
        return Figures[AFig].FigVertices.at(Seg.EndPoint).Point;
    });
}

void TFigures::SetSegmentGeometry(uint16_t AFig, uint16_t ASeg, double AAngle, double ABend, float ALength,
                                  bool Recursive, bool IsEditMode) {
    // Out-of-range figure or segment is ignored.
    if (AFig >= NumFigures() || ASeg >= Figures[AFig].FigSegments.size())
        return;
    Guarded("TFigures.SetSegmentGeometry", [&] {
        ClearMoved();
        TFigure& Figure = Figures[AFig];
        const TSegment& S = Figure.Type().Segments[ASeg];
        TFigSegment& F = Figure.FigSegments[ASeg];
        TVarCounter Lengths(Figure.NumSegVarLen, SameSingle(F.Length, S.Len));
        TVarCounter Bends(Figure.NumSegVarBend, SameDouble(F.Bend, S.Bend));
        // Delta is the change of Angle+Bend, the direction at the segment's end. Angle 0.5 with
        // bend 0.2 set to 0.4 and 0.4 gives 0.1, which is what hangs below turns by.
        const double Delta = (AAngle + ABend) - (F.Angle + F.Bend);
        F.Angle = AAngle;
        F.Bend = ABend;
        F.Length = ALength;
        Lengths.After(SameSingle(F.Length, S.Len));
        Bends.After(SameDouble(F.Bend, S.Bend));
        const TPointF NewEnd =
            EndOfArc(Figure.FigVertices[S.Anchor].Point, AAngle, ABend, double(ALength) * Figure.Scale());
        // In edit mode the new end is moved as a vertex, and the segments meeting there are
        // refitted to it.
        if (IsEditMode) {
            MoveVertex(AFig, S.EndPoint, NewEnd, false);
        } else {
            Figure.FigVertices[S.EndPoint].Point = NewEnd;
            const TArrayOfWord Children = Figure.FigVertices[S.EndPoint].Attach;
            for (const uint16_t Child : Children)
                if (Recursive || Figures.at(Child).Type().HasStaticOrigin()) {
                    RotateScaleJoinedTree(Child, Delta, 1);
                    PositionAttachedFigure(Child);
                }
            // Recursive turns every segment below by Delta. Otherwise the whole figure is rebuilt
            // from its angles, so segments below keep their absolute angles and only follow the
            // moved end.
            if (Recursive) {
                const TArrayOfWord Below = Figure.Type().Vertices[S.EndPoint].SegmentsAnchor;
                for (const uint16_t B : Below)
                    RotateSegments(AFig, B, Delta, false, true);
            } else {
                Figure.CalcPointsFromAngles(Figure.FigVertices[0].Point);
                PositionAttachedFigure(AFig);
            }
        }
        RecomputeExtent(AFig);
    });
}

void TFigures::MoveVertex(uint16_t AFig, uint16_t AVertex, TPointF APos, bool DoBend) {
    Guarded("TFigures.MoveVertex", [&] {
        // Children are pulled by their origin in turn; a work list keeps deep join chains off the stack.
        std::vector<std::pair<uint16_t, uint16_t>> Pending{{AFig, AVertex}};
        while (!Pending.empty()) {
            const auto [F, Vertex] = Pending.back();
            Pending.pop_back();
            TFigure& Figure = Figures.at(F);
            const TFigureType& Type = Figure.Type();
            // Every queued child is pulled by its origin to APos, because that origin sits on the
            // moved vertex.
            Figure.FigVertices.at(Vertex).Point = APos;
            // Segments anchored here, and except at the origin the one ending here, are refitted
            // to the vertex's new place.
            for (const uint16_t S : Type.Vertices.at(Vertex).SegmentsAnchor)
                Figure.SetSegmentFromVertices(S, DoBend, false);
            if (Vertex != 0)
                Figure.SetSegmentFromVertices(uint16_t(Type.Vertices[Vertex].SegmentsEndPoint), DoBend, true);
            Figure.ComputeExtent(false);
            for (const uint16_t Child : Figure.FigVertices[Vertex].Attach)
                Pending.push_back({Child, 0});
        }
    });
}

bool TFigures::ReachSegment(uint16_t AFig, uint16_t ASeg, TPointF APos) {
    return Guarded("TFigures.ReachSegment", false, [&] {
        TFigure& Figure = Figures.at(AFig);
        const TFigureType& Type = Figure.Type();
        const TSegment& Seg = Type.Segments.at(ASeg);
        const int16_t Parent = Type.Vertices.at(Seg.Anchor).SegmentsEndPoint;
        // Needs a parent segment, neither segment static, the figure unjoined and without
        // children, and a nonzero scale.
        if (Parent < 0 || Seg.Static || Type.Segments.at(Parent).Static || Figure.Attachment.Attached ||
            Figure.NumSegAttach > 0 || Figure.Scale() == 0)
            return false;
        const auto At = [&Figure](uint16_t AVertex) {
            const TPointF P = Figure.FigVertices.at(AVertex).Point;
            return std::pair<double, double>(P.X, P.Y);
        };
        const auto [Hx, Hy] = At(Type.Segments[Parent].Anchor);
        const auto [Kx, Ky] = At(Seg.Anchor);
        const auto [Ex, Ey] = At(Seg.EndPoint);
        // The chords: a bent segment turns as its chord does.
        const double A = std::hypot(Kx - Hx, Ky - Hy), B = std::hypot(Ex - Kx, Ey - Ky);
        if (A == 0 || B == 0)
            return false;
        double Tx = APos.X - Hx, Ty = APos.Y - Hy;
        double D = std::hypot(Tx, Ty);
        // A pointer on H gives no direction, so the current end's direction is used instead.
        if (D == 0) {
            Tx = Ex - Hx;
            Ty = Ey - Hy;
            D = std::hypot(Tx, Ty);
            if (D == 0)
                return false;
        }
        const double Ux = Tx / D, Uy = Ty / D;
        // D is clamped to what the chain can reach. With A 3 and B 2, a pointer 10 away gives D 5,
        // fully stretched.
        D = std::clamp(D, std::abs(A - B), A + B);
        // The joint stays on the side of the line from start to end where it was.
        const double Side = (Ex - Hx) * (Ky - Hy) - (Ey - Hy) * (Kx - Hx) < 0 ? -1 : 1;
        // By the law of cosines, this is the angle at H between target and joint. A 3, B 2 and D 4
        // give cos 21/24 = 0.875.
        const double Cos = std::clamp((A * A + D * D - B * B) / (2 * A * D), -1.0, 1.0);
        const double Turn = Side * std::acos(Cos);
        const double KneeAngle = std::atan2(Uy, Ux) + Turn;
        // The parent turns first, carrying the segment with it. The segment is then turned so its
        // chord points at H+U·D.
        RotateSegments(AFig, uint16_t(Parent), WrapAngle(KneeAngle - std::atan2(Ky - Hy, Kx - Hx)), false,
                       true);
        const auto [Nx, Ny] = At(Seg.Anchor);
        const auto [Fx, Fy] = At(Seg.EndPoint);
        const double Goal = std::atan2(Hy + Uy * D - Ny, Hx + Ux * D - Nx);
        RotateSegments(AFig, ASeg, WrapAngle(Goal - std::atan2(Fy - Ny, Fx - Nx)), false, true);
        RecomputeExtent(AFig);
        return true;
    });
}

void TFigures::ResetSelectedPose() {
    for (const uint16_t F : EditSelected) {
        // Each selected figure gets its type's default pose and is put back onto its parent's
        // vertex.
        Figures.at(F).ResetFigureTypePose();
        PositionAttachedFigure(F);
    }
}

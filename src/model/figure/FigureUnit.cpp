/*
 * Poses figure types as figures. Each segment's absolute angle, bend and length live in
 * FigSegments, and vertex positions live in FigVertices, which has one more slot than there are
 * segments for the origin. A pose change flows through CalcPointsFromAngles, which fixes vertex 0
 * and places each end vertex from its anchor in segment index order, and then through
 * ComputeExtent, which unites the segment boxes. NumSegVarLen and NumSegVarBend count the segments
 * whose length or bend differ from the type. Nearly every body runs inside Guarded under its own
 * name.
 */
#include "model/figure/FigureUnit.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/core/VectorState.h"
#include "model/figure/DrawOptions.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
constexpr float Huge = 2147483648.0f; // 2^31: an extent no real box fits inside

// Left and top start above right and bottom, so the first UniteRect simply takes the other box and
// no real box is lost.
constexpr TRectF InvertedBox() {
    return {Huge, Huge, -Huge, -Huge};
}

// Widens R to cover S as well.
inline void UniteRect(TRectF& R, const TRectF& S) {
    R.Left = std::min(R.Left, S.Left);
    R.Top = std::min(R.Top, S.Top);
    R.Right = std::max(R.Right, S.Right);
    R.Bottom = std::max(R.Bottom, S.Bottom);
}

// An axis-aligned square of side 2 * AHalf centred on C.
inline TRectF SquareAround(TPointF C, float AHalf) {
    return {C.X - AHalf, C.Y - AHalf, C.X + AHalf, C.Y + AHalf};
}

// Yields -1, 0 or 1, so that two values can be compared by side alone.
int Sign(double A) {
    return (A > 0) - (A < 0);
}

// Whether the tangent direction ATarget is passed while it turns from AStart by ABend.
bool TurnPasses(double AStart, double ABend, double ATarget) {
    // A turn of a whole circle or more sweeps every direction.
    if (std::abs(ABend) >= 2 * Pi)
        return true;
    // Measures the angle from the start in the direction of the turn. For example, AStart 0, ABend
    // -Pi/2 and ATarget -Pi/4 give Delta Pi/4, which lies inside the turn.
    double Delta = ABend > 0 ? ATarget - AStart : AStart - ATarget;
    Delta = std::fmod(Delta, 2 * Pi);
    // fmod keeps the sign of its operand, so negatives are moved into [0, 2 Pi).
    if (Delta < 0)
        Delta += 2 * Pi;
    return Delta <= std::abs(ABend);
}

// The opacities (255 minus transparency) multiply. For example, 128 and 128 give 127 * 127 / 255 =
// 63 opacity, which is transparency 192.
uint8_t CombineTransparency(uint8_t AOwn, uint8_t AFigure) {
    return uint8_t(255 - ((255 - AOwn) * (255 - AFigure)) / 255);
}
} // namespace

// W is the weight of the figure colour. At 0 the segment colour is kept and at 255 the figure
// colour is taken, both without the top byte. Between these, each of the three low bytes mixes
// over 256: own 0, figure 255 and W 128 give 127.
TColor BlendColor(TColor AFigColor, TColor C, uint8_t W) {
    if (W == 0)
        return C & 0x00FFFFFFu;
    if (W == 255)
        return AFigColor & 0x00FFFFFFu;
    TColor Result = 0;
    for (int Shift = 0; Shift < 24; Shift += 8) {
        const uint32_t Own = (C >> Shift) & 0xFF;
        const uint32_t Fig = (AFigColor >> Shift) & 0xFF;
        Result |= ((Own * (256 - W) + Fig * W) >> 8) << Shift;
    }
    return Result;
}

// An arc of length L turning by B has radius L / B. The centre lies perpendicular to the start
// direction A, and the sign of R puts it on the inner side of the bend. B must be non-zero;
// SegmentExtent only calls this beyond MinBend.
TPointF ArcCentre(TPointF S, double L, double B, double A) {
    const double R = L / B;
    return {float(S.X - R * std::sin(A)), float(S.Y + R * std::cos(A))};
}

// Starts from the box of the two ends and widens it only where the arc actually reaches an extreme
// of its circle. AMargin is added to the radius so that the pen width is covered there.
TRectF ArcExtent(TPointF S, TPointF E, float AMargin, double L, double B, double A) {
    TRectF Box{std::min(S.X, E.X), std::min(S.Y, E.Y), std::max(S.X, E.X), std::max(S.Y, E.Y)};
    const TPointF C = ArcCentre(S, L, B, A);
    const float R = float(std::abs(L / B)) + AMargin;
    // Each extreme of the circle is where the tangent points one way; for a
    // clockwise (positive) bend the rightmost point has the tangent straight down.
    const double Dir = B > 0 ? 1 : -1;
    if (TurnPasses(A, B, Dir * Pi / 2))
        Box.Right = std::max(Box.Right, C.X + R);
    if (TurnPasses(A, B, B > 0 ? Pi : 0))
        Box.Bottom = std::max(Box.Bottom, C.Y + R);
    if (TurnPasses(A, B, -Dir * Pi / 2))
        Box.Left = std::min(Box.Left, C.X - R);
    if (TurnPasses(A, B, B > 0 ? 0 : Pi))
        Box.Top = std::min(Box.Top, C.Y - R);
    return Box;
}

// FTypes is only valid once SetFigType has run.
const TFigureType& TFigure::Type() const {
    return (*FTypes)[FFigureType];
}

void TFigure::SetScale(float AScale) {
    if (SameSingle(AScale, FScale))
        return;
    FScale = AScale;
    // The origin stays where it is, or sits at (0, 0) when there are no vertices, and every end
    // vertex is placed again at the new scale.
    CalcPointsFromAngles(FigVertices.empty() ? TPointF{} : FigVertices[0].Point);
    ComputeExtent(false);
}

void TFigure::SetFigType(const TFigureTypeRegistry& ATypes, uint16_t AType) {
    Guarded("TFigure.SetFigType", [&] {
        const TFigureType& Type = ATypes[AType];
        FTypes = &ATypes;
        FFigureType = AType;
        // Each segment adds its own end vertex to the origin, hence the count plus one. The origin
        // starts at a default point.
        FigVertices.assign(std::size_t(Type.NumSegments()) + 1, TFigVertex{});
        FigSegments.assign(Type.NumSegments(), TFigSegment{});
        NumSegAttach = 0;
        Attachment.Attached = false;
        // Fills the default pose, vertices and extent, which needs the sizes set just above.
        ResetFigureTypePose();
    });
}

void TFigure::Assign(const TFigure& ASource) {
    AssignPose(ASource);
    AssignProperties(ASource);
    // AssignProperties copied the selection, and the copy is left unselected.
    Selected = -1;
}

void TFigure::AssignPose(const TFigure& ASource) {
    FFigureType = ASource.FFigureType;
    FTypes = ASource.FTypes;
    FigVertices = ASource.FigVertices;
    FigSegments = ASource.FigSegments;
}

// Only the pose is copied; the vertices keep their old positions until CalcPointsFromAngles runs.
void TFigure::AssignSegments(const TFigure& ASource) {
    FigSegments = ASource.FigSegments;
}

void TFigure::AssignProperties(const TFigure& ASource) {
    NumSegAttach = ASource.NumSegAttach;
    Attachment = ASource.Attachment;
    FScale = ASource.FScale;
    FExtent = ASource.FExtent;
    FExtentF = ASource.FExtentF;
    FColor = ASource.FColor;
    Flipped = ASource.Flipped;
    FTrans = ASource.FTrans;
    NumSegVarLen = ASource.NumSegVarLen;
    NumSegVarBend = ASource.NumSegVarBend;
    ID = ASource.ID;
    Next = ASource.Next;
    Prev = ASource.Prev;
    Selected = ASource.Selected;
}

void TFigure::ResetFigureTypePose() {
    Guarded("TFigure.ResetFigureTypePose", [&] {
        const TFigureType& Type = this->Type();
        for (uint16_t I = 0; I < Type.NumSegments(); ++I) {
            const TSegment& Seg = Type.Segments[I];
            // The figure now matches its type, so both counters are reset to zero and Flipped is
            // cleared.
            FigSegments.at(I) = {Seg.Angle, Seg.Bend, Seg.Len};
        }
        NumSegVarLen = 0;
        NumSegVarBend = 0;
        Flipped = false;
        CalcPointsFromAngles(FigVertices.at(0).Point);
        ComputeExtent(false);
    });
}

void TFigure::PlaceEndVertex(const TFigureType& AType, uint16_t ASeg) {
    const TSegment& Seg = AType.Segments[ASeg];
    const TFigSegment& Pose = FigSegments[ASeg];
    // The end follows the arc from the anchor with the pose angle and bend and the scaled length.
    FigVertices[Seg.EndPoint].Point =
        EndOfArc(FigVertices[Seg.Anchor].Point, Pose.Angle, Pose.Bend, double(Pose.Length) * FScale);
}

void TFigure::CalcPointsFromAngles(TPointF AVertex0) {
    ClearUpperVectorState();
    Guarded("TFigure.CalcPointsFromAngles", [&] {
        const TFigureType& Type = this->Type();
        const uint16_t Count = Type.NumSegments();
        // Each segment needs its pose and its end vertex, plus the origin.
        if (FigSegments.size() != Count || FigVertices.size() != std::size_t(Count) + 1)
            throw std::logic_error("figure does not match its type");
        FigVertices[0].Point = AVertex0;
        // Each anchor must be the origin or an end vertex placed by an earlier index.
        for (uint16_t I = 0; I < Count; ++I)
            PlaceEndVertex(Type, I);
    });
}

// All angles are absolute, so adding AAngle to each one turns the figure about vertex 0, which
// does not move. Without DoVerticesAndExtent, the vertices and extent stay stale until the caller
// recomputes them.
void TFigure::Rotate(double AAngle, bool DoVerticesAndExtent) {
    Guarded("TFigure.Rotate", [&] {
        const TFigureType& Type = this->Type();
        for (uint16_t I = 0; I < FigSegments.size(); ++I) {
            FigSegments[I].Angle = WrapAngle(FigSegments[I].Angle + AAngle);
            if (DoVerticesAndExtent)
                PlaceEndVertex(Type, I);
        }
        if (DoVerticesAndExtent)
            ComputeExtent(false);
    });
}

// The pose is unchanged, so the vertices and the float extent shift without recalculation; only
// the outer integer rect is derived again.
void TFigure::Move(TPointF ADisp) {
    for (TFigVertex& Vertex : FigVertices)
        Vertex.Point = Vertex.Point + ADisp;
    FExtentF = {FExtentF.Left + ADisp.X, FExtentF.Top + ADisp.Y, FExtentF.Right + ADisp.X,
                FExtentF.Bottom + ADisp.Y};
    FExtent = OuterRect(FExtentF);
    Moved = true;
}

void TFigure::SetSegmentFromVertices(uint16_t ASeg, bool DoBend, bool SwapEnds) {
    Guarded("TFigure.SetSegmentFromVertices", [&] {
        const TSegment& T = Type().Segments.at(ASeg);
        TFigSegment& F = FigSegments.at(ASeg);
        const TPointF P = FigVertices.at(T.Anchor).Point;
        const TPointF E = FigVertices.at(T.EndPoint).Point;
        // The counters count differing segments. Counting this one as differing here and taking it
        // back at the end gives a net change of +1 when it leaves the default, -1 when it returns,
        // and 0 otherwise.
        if (SameSingle(F.Length, T.Len))
            ++NumSegVarLen;
        if (SameDouble(F.Bend, T.Bend))
            ++NumSegVarBend;
        // Only lines refit their bend. With SwapEnds the fit runs from the end vertex back along
        // the reversed end tangent, so the direction at the end is kept rather than at the anchor.
        if (DoBend && (T.Kind == TSegmentKind::line || T.Kind == TSegmentKind::squareLine)) {
            if (SwapEnds)
                F.Bend = -BendThroughPoint(E, P, F.Angle + F.Bend + Pi);
            else
                F.Bend = BendThroughPoint(P, E, F.Angle);
        }
        const double Distance = std::hypot(double(E.X) - P.X, double(E.Y) - P.Y);
        // Below a scale of 0.0001 the raw distance is used, so there is no division by nearly
        // zero.
        F.Length = float(std::abs(FScale) < 0.0001f ? Distance : Distance / FScale);
        F.Angle = LineAngle(P, E);
        // The chord is shorter than the arc and runs at half the bend from the start direction.
        // For bend Pi and chord 2: H is Pi/2, the length is 2 * (Pi/2) / 1 = Pi, and the angle is
        // the chord angle minus Pi/2.
        if (std::abs(WrapAngle(F.Bend)) > 0.01) {
            const double H = F.Bend / 2;
            F.Length = float(F.Length * H / std::sin(H));
            F.Angle = WrapAngle(F.Angle - H);
        }
        if (SameSingle(F.Length, T.Len) && NumSegVarLen > 0)
            --NumSegVarLen;
        if (SameDouble(F.Bend, T.Bend) && NumSegVarBend > 0)
            --NumSegVarBend;
    });
}

void TFigure::Flip(bool DoVertical) {
    Guarded("TFigure.Flip", [&] {
        const TFigureType& Type = this->Type();
        // Every bend is negated, so the differing count is rebuilt from zero; lengths do not
        // change.
        NumSegVarBend = 0;
        for (uint16_t I = 0; I < FigSegments.size(); ++I) {
            TFigSegment& F = FigSegments[I];
            F.Angle = FlipAngle(DoVertical, F.Angle);
            F.Bend = -F.Bend;
            if (!SameDouble(F.Bend, Type.Segments[I].Bend))
                ++NumSegVarBend;
        }
        Flipped = !Flipped;
        CalcPointsFromAngles(FigVertices.at(0).Point);
        ComputeExtent(false);
    });
}

// Decides whether the figure is mirrored relative to its type by voting over static segments that
// keep their default length. Nearly straight ones compare the side of their angle against the
// segment below; roots and angles near 0 or Pi are skipped as sideless. Bent ones compare the sign
// of their bend. A mismatch votes flipped, and a tie keeps the current flag.
bool TFigure::CheckFlipped() const {
    return Guarded("TFigure.CheckFlipped", Flipped, [&] {
        const TFigureType& Type = this->Type();
        int Votes = 0;
        const auto Vote = [&Votes](double ATypeValue, double AFigureValue) {
            Votes += Sign(ATypeValue) == Sign(AFigureValue) ? -1 : 1;
        };
        for (uint16_t I = 0; I < Type.NumSegments(); ++I) {
            const TSegment& T = Type.Segments[I];
            if (!T.Static || !SameSingle(FigSegments[I].Length, T.Len))
                continue;
            if (std::abs(T.Bend) < MinBend) {
                if (Type.SegmentBelow(I) < 0)
                    continue;
                const double Relative = Type.GetRelativeAngle(I);
                if (std::abs(Relative) > 0.01 && std::abs(Relative) < Pi - 0.01)
                    Vote(Relative, GetRelativeAngle(I));
            } else {
                Vote(T.Bend, FigSegments[I].Bend);
            }
        }
        return Votes > 0 ? true : Votes < 0 ? false : Flipped;
    });
}

void TFigure::ComputeExtent(bool ExcludeInvisible) {
    Guarded("TFigure.ComputeExtent", [&] {
        const TFigureType& Type = this->Type();
        if (FigSegments.size() < Type.NumSegments() || FigVertices.size() < Type.Vertices.size())
            throw std::out_of_range("figure and type differ in size");
        FExtentF = InvertedBox();
        const float Outline = Type.OutlineThickness * FScale;
        for (int I = int(Type.NumSegments()) - 1; I >= 0; --I) {
            if (ExcludeInvisible && Type.IsSegmentInvisible(uint16_t(I)))
                continue;
            TRectF R = SegmentExtent(Type, uint16_t(I));
            if (Outline > 0) {
                const TSegment& Seg = Type.Segments[I];
                // A square cap reaches out along the diagonal, so its outline grows by the square
                // root of 2.
                float Grow = Outline;
                if (Seg.Kind == TSegmentKind::squareLine)
                    Grow = Outline * 1.4142136f;
                else if (Seg.Kind == TSegmentKind::text && Seg.ImageIndex < Type.Text.size() && FScale != 0) {
                    const float Width = Type.Text[Seg.ImageIndex].Extent().Width();
                    const TPointF D = FigVertices[Seg.EndPoint].Point - FigVertices[Seg.Anchor].Point;
                    // Text stretched along its segment beyond its own width times scale grows its
                    // outline by the same factor. Width 100, chord 300 and scale 1 give three
                    // times the outline.
                    const float Stretch = Width != 0 ? std::hypot(D.X, D.Y) / Width : 0;
                    if (Width != 0 && Stretch > FScale)
                        Grow = Stretch * Outline / FScale;
                }
                R = {R.Left - Grow, R.Top - Grow, R.Right + Grow, R.Bottom + Grow};
            }
            UniteRect(FExtentF, R);
        }
        // The origin's handle square is always included.
        UniteRect(FExtentF, SquareAround(FigVertices[0].Point, ExtentHandleRadius + 1));
        // Polygons add to the extent only on this path.
        if (ExcludeInvisible)
            for (const TIdxPolygon& Polygon : Type.Polygons) {
                TPathData Path;
                Polygon.CreatePath(Path, FigVertices, FigSegments, Type, FScale, ArcSegmentsForTests);
                if (!Path.IsEmpty())
                    UniteRect(FExtentF, BoundingBox(Path));
            }
        FExtent = OuterRect(FExtentF);
    });
}

// Checks the index against both the type and the pose before using the unchecked form.
TRectF TFigure::SegmentExtent(uint16_t ASeg) const {
    const TFigureType& Type = this->Type();
    if (ASeg >= Type.NumSegments() || ASeg >= FigSegments.size())
        throw std::out_of_range("no such segment");
    return SegmentExtent(Type, ASeg);
}

// Every figure's extent is recomputed whenever its type changes, so this stays
// cheap for the common straight segment. The caller has checked the sizes.
TRectF TFigure::SegmentExtent(const TFigureType& AType, uint16_t ASeg) const {
    const TSegment& Seg = AType.Segments[ASeg];
    const TFigSegment& Pose = FigSegments[ASeg];
    if (Seg.Anchor >= FigVertices.size() || Seg.EndPoint >= FigVertices.size())
        throw std::out_of_range("segment vertex outside the figure");
    const TPointF A = FigVertices[Seg.Anchor].Point;
    const TPointF E = FigVertices[Seg.EndPoint].Point;
    // Half the scaled pen width is rounded up, plus 1. Square caps stretch to half the diagonal.
    // Thickness 10 at scale 1 gives H = 6 for a line.
    const float K = Seg.Kind == TSegmentKind::squareLine ? 0.7071068f : 0.5f;
    const float H = std::ceil(Seg.Thickness * FScale * K) + 1;
    float M = ExtentHandleRadius + 1;
    // Pictures and text have no pen, so only the handle margin applies.
    if (Seg.Kind != TSegmentKind::image && Seg.Kind != TSegmentKind::text)
        M = std::max(M, H);
    TRectF R{std::min(A.X, E.X) - M, std::min(A.Y, E.Y) - M, std::max(A.X, E.X) + M, std::max(A.Y, E.Y) + M};
    switch (Seg.Kind) {
    case TSegmentKind::circle:
    case TSegmentKind::circleFill:
    case TSegmentKind::circleClear:
        // A circle's diameter is the segment, so it is centred midway between its vertices.
        UniteRect(R, SquareAround({(A.X + E.X) / 2, (A.Y + E.Y) / 2}, Pose.Length * FScale / 2 + H));
        break;
    case TSegmentKind::line:
    case TSegmentKind::squareLine:
        if (std::abs(Pose.Bend) > MinBend)
            UniteRect(R, ArcExtent(A, E, H, double(Pose.Length) * FScale, Pose.Bend, Pose.Angle));
        break;
    case TSegmentKind::image:
        if (Seg.ImageIndex < AType.SegImages.size())
            UniteRect(R, AType.SegImages[Seg.ImageIndex].BoundingRect(Pose.Angle, 1, A, E, Seg.Backwards,
                                                                      Seg.Mirror != Flipped));
        break;
    case TSegmentKind::text:
        if (Seg.ImageIndex < AType.Text.size())
            UniteRect(R, AType.Text[Seg.ImageIndex].BoundingRect(Pose.Angle, 1, FScale, A, E, Seg.Backwards,
                                                                 Seg.Mirror != Flipped));
        break;
    }
    return R;
}

// The direction the segment below has at its end is its angle plus its bend. A root segment
// measures from 0.
double TFigure::GetAngleAtAnchor(uint16_t ASeg) const {
    return Guarded("TFigure.GetAngleAtAnchor", 0.0, [&] {
        const int16_t Parent = Type().SegmentBelow(ASeg);
        if (Parent < 0)
            return 0.0;
        const TFigSegment& P = FigSegments.at(Parent);
        return WrapAngle(P.Angle + P.Bend);
    });
}

double TFigure::GetRelativeAngle(uint16_t ASeg) const {
    return Guarded("TFigure.GetRelativeAngle", 0.0, [&] {
        return WrapAngle(AngleDifference(FigSegments.at(ASeg).Angle, GetAngleAtAnchor(ASeg)));
    });
}

void TFigure::SetRelativeAngle(uint16_t ASeg, double ARelAngle) {
    Guarded("TFigure.SetRelativeAngle",
            [&] { FigSegments.at(ASeg).Angle = WrapAngle(ARelAngle + GetAngleAtAnchor(ASeg)); });
}

// Builds a type that draws as this figure does at scale 1. The pose and scale are baked into each
// segment's angle, bend, length and thickness, and into the outline. A set colour tag replaces the
// segment and polygon colours, though not gradient colours. The figure's transparency is combined
// into each segment and polygon, and Flipped folds into each Mirror.
void TFigure::GetFigureTypeAsFigure(TFigureType& AFigTypeOut) const {
    Guarded("TFigure.GetFigureTypeAsFigure", [&] {
        AFigTypeOut.Assign(Type());
        const bool UseColor = GetColorTag(FColor) != 0;
        const TColor FigureColor = FColor & 0x00FFFFFFu;
        for (uint16_t I = 0; I < AFigTypeOut.NumSegments(); ++I) {
            TSegment& Seg = AFigTypeOut.Segments[I];
            const TFigSegment& Pose = FigSegments.at(I);
            Seg.Angle = Pose.Angle;
            Seg.Bend = Pose.Bend;
            Seg.Len = Pose.Length * FScale;
            Seg.Thickness *= FScale;
            if (UseColor)
                Seg.Color = FigureColor;
            if (FTrans != 0) {
                Seg.Transparency = CombineTransparency(Seg.Transparency, FTrans);
                if (Seg.HasGradient())
                    Seg.TransparencyGrad = CombineTransparency(Seg.TransparencyGrad, FTrans);
            }
            Seg.Mirror = Seg.Mirror != Flipped;
        }
        for (TIdxPolygon& Polygon : AFigTypeOut.Polygons) {
            if (UseColor)
                Polygon.SetColor(FigureColor);
            if (FTrans != 0)
                Polygon.SetTransparency(CombineTransparency(Polygon.Transparency(), FTrans));
        }
        if (FScale != 1 && AFigTypeOut.OutlineThickness > 0)
            AFigTypeOut.OutlineThickness *= FScale;
    });
}

void TFigure::SetFigureColor(uint32_t ACol, uint8_t ATrans, bool DoTrans, bool DoNotDefault) {
    // Without DoNotDefault only the colour tag is cleared, which keeps the stored colour and the
    // transparency. Otherwise ACol replaces FColor whole, tag byte included.
    if (!DoNotDefault) {
        FColor = SetColorTag(FColor, 0);
        return;
    }
    FColor = ACol;
    if (DoTrans)
        FTrans = ATrans;
}

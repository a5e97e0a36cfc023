// Which handle, segment or polygon of a figure lies under a point.

#include "model/figure/FigureUnit.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/DrawOptions.h"
#include "model/figure/FigureTypeUnit.h"

#include <algorithm>
#include <cmath>

namespace {

// Left and top edges are inside, right and bottom edges are not.
bool InHalfOpen(TPointF P, float ALeft, float ATop, float ARight, float ABottom) {
    return P.X >= ALeft && P.X < ARight && P.Y >= ATop && P.Y < ABottom;
}

float SquaredDistance(TPointF A, TPointF B) {
    const float Dx = A.X - B.X;
    const float Dy = A.Y - B.Y;
    return Dx * Dx + Dy * Dy;
}

// Whether P lies inside the convex quadrilateral A, B, C, D (in either winding).
bool InQuad(TPointF P, TPointF A, TPointF B, TPointF C, TPointF D) {
    const TPointF Corners[] = {A, B, C, D};
    int Sign = 0;
    // Each edge's cross product tells on which side of it P lies; a point exactly on an edge's
    // line skips that edge, and P is inside when every other side agrees.
    for (int I = 0; I < 4; ++I) {
        const TPointF U = Corners[I];
        const TPointF V = Corners[(I + 1) % 4];
        const float Cross = (V.X - U.X) * (P.Y - U.Y) - (V.Y - U.Y) * (P.X - U.X);
        const int Side = (Cross > 0) - (Cross < 0);
        if (Side == 0)
            continue;
        if (Sign == 0)
            Sign = Side;
        else if (Side != Sign)
            return false;
    }
    return true;
}
} // namespace

float LargestHandleRadius(const TDrawOptions& AOptions, float AZoom) {
    // A minimum above the maximum still draws handles that large.
    const float Most = std::max(AOptions.HandleMinRadius, AOptions.HandleMaxRadius);
    // A zoom that is not positive, NaN included, gives the largest radius unscaled.
    if (!(AZoom > 0))
        return Most;
    // The largest screen radius clamped as handles are, back in canvas units; e.g. min 2, max 5:
    // zoom 0.5 gives 2.5 / 0.5 = 5, zoom 2 gives 5 / 2 = 2.5.
    return std::min(Most, std::max(AOptions.HandleMinRadius, Most * AZoom)) / AZoom;
}

TRect TFigure::HandleExtent(float AHandleRadius) const {
    // Only the part of the radius beyond ExtentHandleRadius widens the extent, rounded up; e.g.
    // radius 7.2 grows it by 3 on every side.
    const int Grow = int(std::ceil(std::max(0.0f, AHandleRadius - ExtentHandleRadius)));
    return {FExtent.Left - Grow, FExtent.Top - Grow, FExtent.Right + Grow, FExtent.Bottom + Grow};
}

int16_t TFigure::HandleAtPosition(TPointF APoint, bool CheckStatic, bool CheckRotHandles, float AScale,
                                  const TDrawOptions& AOptions) const {
    // The result is -2 for no handle, -1 for the origin, or the index of the segment whose end
    // handle was hit.
    return Guarded("TFigure.HandleAtPosition", int16_t(-2), [&]() -> int16_t {
        // Handles drawn larger than extents allow for reach out of the extent.
        const TRect Reach = HandleExtent(LargestHandleRadius(AOptions, AScale));
        if (!InHalfOpen(APoint, float(Reach.Left), float(Reach.Top), float(Reach.Right), float(Reach.Bottom)))
            return -2;
        const TFigureType& Type = this->Type();
        // The comparisons run in screen units, so the point and the vertices are both multiplied
        // by AScale.
        const TPointF Q = APoint * AScale;
        const float MaxRadius = AOptions.HandleMaxRadius;
        const auto Hit = [&](uint16_t AVertex) {
            const TPointF V = FigVertices.at(AVertex).Point * AScale;
            // A cheap reject by the largest radius before the vertex's own radius is worked out.
            if (std::abs(Q.X - V.X) > MaxRadius || std::abs(Q.Y - V.Y) > MaxRadius)
                return false;
            float R = GetHandleRadius(AVertex, AOptions);
            // At scale 1 the radius is already clamped in GetHandleRadius; otherwise it is
            // rescaled and clamped as DrawHandleCircle does. The hit area is the open square
            // around the handle.
            if (AScale != 1)
                R = std::clamp(R * AScale, AOptions.HandleMinRadius, MaxRadius);
            return V.X - R < Q.X && Q.X < V.X + R && V.Y - R < Q.Y && Q.Y < V.Y + R;
        };
        // Reverse draw order, so the handle drawn on top wins; the filters match DrawHandles, and
        // the origin is tried last.
        for (auto Slot = Type.DrawOrder.rbegin(); Slot != Type.DrawOrder.rend(); ++Slot) {
            if (Slot->Kind != TObjectKind::segment)
                continue;
            const TSegment& Seg = Type.Segments.at(Slot->Idx);
            const bool Joined = FigVertices.at(Seg.EndPoint).NumAttach() > 0;
            if ((CheckStatic || !Seg.Static) && (CheckRotHandles || Joined) && Hit(Seg.EndPoint))
                return int16_t(Slot->Idx);
        }
        if (!Attachment.Attached && Hit(0))
            return -1;
        return -2;
    });
}

bool TFigure::SegmentAtPosition(uint16_t ASeg, TPointF APoint) const {
    const TFigureType& Type = this->Type();
    if (Type.IsSegmentInvisible(ASeg))
        return false;
    const TSegment& T = Type.Segments[ASeg];
    const TFigSegment& F = FigSegments.at(ASeg);
    const TPointF P = FigVertices.at(T.Anchor).Point;
    const TPointF E = FigVertices.at(T.EndPoint).Point;
    const float Half = FScale / 2;
    const bool Mirror = T.Mirror != Flipped;
    switch (T.Kind) {
    case TSegmentKind::line:
    case TSegmentKind::squareLine: {
        // Half the thickness at figure scale: how far a point may lie from the centre line.
        const float D = Half * T.Thickness;
        if (std::abs(F.Bend) >= MinBend) {
            const double L = double(F.Length) * FScale;
            const TPointF C = ArcCentre(P, L, F.Bend, F.Angle);
            const double R = std::abs(L / F.Bend);
            const double Distance = std::sqrt(SquaredDistance(APoint, C));
            // An arc is hit only within the ring from R − D to R + D around its centre.
            if (!(Distance > std::max(R - D, 0.0) && Distance < R + D))
                return false;
            const double Phi = LineAngle(C, APoint);
            const double EndAngle = WrapAngle(F.Angle + F.Bend);
            bool InSweep;
            // The start and end directions are both rotated by an amount set by the point's angle
            // Phi and compared after wrapping; positive and negative bends compare in opposite
            // senses.
            if (F.Bend > 0) {
                const double G = Pi / 2 - Phi;
                InSweep = WrapAngle(F.Angle + G) > WrapAngle(EndAngle + G);
            } else {
                const double G = -Pi / 2 - Phi;
                InSweep = WrapAngle(F.Angle + G) < WrapAngle(EndAngle + G);
            }
            // Within D of either end vertex also counts, as the round caps are.
            return InSweep || SquaredDistance(APoint, P) < D * D || SquaredDistance(APoint, E) < D * D;
        }
        const TPointF Along = E - P;
        const float LengthSq = Along.X * Along.X + Along.Y * Along.Y;
        if (T.Kind == TSegmentKind::line) {
            float Param = 0;
            if (LengthSq > 0)
                Param = std::clamp(((APoint.X - P.X) * Along.X + (APoint.Y - P.Y) * Along.Y) / LengthSq, 0.0f,
                                   1.0f);
            return SquaredDistance(APoint, P + Along * Param) < D * D;
        }
        const float Length = std::sqrt(LengthSq);
        // A square line is a rectangle reaching D past each end along U and D to each side; a
        // zero-length one takes the x direction.
        const TPointF U = Length > 0 ? Along * (1 / Length) : TPointF{1, 0};
        const TPointF W = U * D;
        const TPointF N{W.Y, -W.X};
        return InQuad(APoint, P - W - N, P - W + N, E + W + N, E + W - N);
    }
    case TSegmentKind::circle:
    case TSegmentKind::circleFill:
    case TSegmentKind::circleClear: {
        const TPointF M{(P.X + E.X) / 2, (P.Y + E.Y) / 2};
        // E.g. Length 10, Thickness 2, FScale 1: the outer radius is 6 and, for a clear circle,
        // the inner is 4.
        const float Outer = (F.Length + T.Thickness) * Half;
        const float DistanceSq = SquaredDistance(APoint, M);
        if (!(DistanceSq < Outer * Outer))
            return false;
        // A clear circle is hit only on its ring, unless the thickness reaches the length and
        // fills it.
        if (T.Kind != TSegmentKind::circleClear || T.Thickness >= F.Length)
            return true;
        const float Inner = (F.Length - T.Thickness) * Half;
        return DistanceSq > Inner * Inner;
    }
    case TSegmentKind::image:
        // Images and text test their own shapes; an index out of range misses.
        return T.ImageIndex < Type.SegImages.size() &&
               Type.SegImages[T.ImageIndex].AtPosition(F.Angle, 1, P, E, APoint, T.Backwards, Mirror);
    case TSegmentKind::text:
        return T.ImageIndex < Type.Text.size() &&
               Type.Text[T.ImageIndex].AtPosition(F.Angle, 1, FScale, P, E, APoint, T.Backwards, Mirror);
    }
    return false;
}

bool TFigure::AtPosition(TPointF APoint, TObjectRef& ARef) const {
    return Guarded("TFigure.AtPosition", false, [&] {
        // Outside the figure's extent nothing is tested and ARef is left as it was.
        if (!InHalfOpen(APoint, FExtentF.Left, FExtentF.Top, FExtentF.Right, FExtentF.Bottom))
            return false;
        const TFigureType& Type = this->Type();
        // Reverse draw order finds the object on top; ARef is written for each one tried, so it is
        // meaningful only when the result is true.
        for (auto Slot = Type.DrawOrder.rbegin(); Slot != Type.DrawOrder.rend(); ++Slot) {
            ARef = *Slot;
            const bool Hit =
                Slot->Kind == TObjectKind::polygon
                    ? Type.Polygons.at(Slot->Idx).AtPosition(FigVertices, FigSegments, Type, FScale, APoint)
                    : SegmentAtPosition(Slot->Idx, APoint);
            if (Hit)
                return true;
        }
        return false;
    });
}

uint16_t TFigure::PolygonAtPosition(TPointF APoint) const {
    return Guarded("TFigure.PolygonAtPosition", NoIndex, [&] {
        if (!InHalfOpen(APoint, FExtentF.Left, FExtentF.Top, FExtentF.Right, FExtentF.Bottom))
            return NoIndex;
        const TFigureType& Type = this->Type();
        // Only polygons count, the one on top first; NoIndex when none is under the point.
        for (auto Slot = Type.DrawOrder.rbegin(); Slot != Type.DrawOrder.rend(); ++Slot)
            if (Slot->Kind == TObjectKind::polygon &&
                Type.Polygons.at(Slot->Idx).AtPosition(FigVertices, FigSegments, Type, FScale, APoint))
                return Slot->Idx;
        return NoIndex;
    });
}

bool TFigure::InRect(const TRectF& ARect) const {
    const TPointF O = FigVertices.at(0).Point;
    // Only the origin vertex is tested, strictly inside the rectangle.
    return ARect.Left < O.X && O.X < ARect.Right && ARect.Top < O.Y && O.Y < ARect.Bottom;
}

/*
 * Keeps a polygon as a ring of vertex indices into a figure's pose and turns it into an outline
 * for drawing and hit testing. The editing methods change only the ring. CreatePath looks up the
 * segment joining each pair of neighbouring vertices and follows its arc when it is bent. Draw
 * uses exact cubic arcs, while AtPosition breaks each arc into straight chords, because the
 * even-odd test treats every path point, control points too, as a corner.
 */
#include "model/figure/PolygonUnit.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeUnit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

int TIdxPolygon::FindVertex(uint16_t AIdx) const {
    // Searching from the back returns the last occurrence.
    for (int I = int(VertexIdx.size()) - 1; I >= 0; --I)
        if (VertexIdx[I] == AIdx)
            return I;
    return -1;
}

bool TIdxPolygon::AddVertex(uint16_t AVertexIdx) {
    // A vertex already in the ring is refused, and the call returns false.
    if (FindVertex(AVertexIdx) >= 0)
        return false;
    VertexIdx.push_back(AVertexIdx);
    return true;
}

void TIdxPolygon::InsertVertex(uint16_t AVertexIdx, uint16_t APos) {
    // A position past the end is ignored; APos equal to the size appends.
    if (APos <= VertexIdx.size())
        VertexIdx.insert(VertexIdx.begin() + APos, AVertexIdx);
}

bool TIdxPolygon::DeleteVertex(uint16_t AVertexIdx) {
    const int Pos = FindVertex(AVertexIdx);
    if (Pos >= 0)
        VertexIdx.erase(VertexIdx.begin() + Pos);
    // Reports fewer than three vertices even when AVertexIdx was not in the ring.
    return VertexIdx.size() < 3;
}

void TIdxPolygon::AmendIndex(uint16_t AOldIdx, uint16_t ANewIdx) {
    const int Pos = FindVertex(AOldIdx);
    if (Pos >= 0)
        VertexIdx[Pos] = ANewIdx;
}

bool TIdxPolygon::VerticesEqual(const TIdxPolygon& ARef) const {
    const std::size_t N = VertexIdx.size();
    if (N != ARef.VertexIdx.size() || N == 0)
        return false;
    // Aligns the rings at ARef's first vertex, then walks both ways: [3,5,7] against [7,5,3] finds
    // 7 at position 2 and matches backwards at 5 and 3. Empty rings never match.
    const auto Found = std::find(VertexIdx.begin(), VertexIdx.end(), ARef.VertexIdx[0]);
    if (Found == VertexIdx.end())
        return false;
    const std::size_t P = std::size_t(Found - VertexIdx.begin());
    bool Forward = true;
    bool Backward = true;
    for (std::size_t I = 0; I < N; ++I) {
        Forward = Forward && ARef.VertexIdx[I] == VertexIdx[(P + I) % N];
        Backward = Backward && ARef.VertexIdx[I] == VertexIdx[(P + N - I) % N];
    }
    return Forward || Backward;
}

void TIdxPolygon::CreatePath(TPathData& APath, const TFigVertices& AVertices, const TFigSegments& ASegments,
                             const TFigureType& AFigType, float AFigScale, uint8_t ApproximateArcs) const {
    if (VertexIdx.empty())
        return;
    APath.MoveTo(AVertices.at(VertexIdx[0]).Point);
    // The index wraps, so the last edge returns to the first vertex; no close point is appended.
    for (std::size_t I = 0; I < VertexIdx.size(); ++I) {
        const uint16_t U = VertexIdx[I];
        const uint16_t V = VertexIdx[(I + 1) % VertexIdx.size()];
        const TPointF Target = AVertices.at(V).Point;
        bool Reversed = false;
        const int16_t Seg = AFigType.SegmentFrom2Vertex(U, V, Reversed);
        if (Seg < 0 || std::abs(ASegments.at(Seg).Bend) <= MinBend) {
            APath.LineTo(Target);
            continue;
        }
        const TFigSegment& Pose = ASegments[Seg];
        // Walked from its far end, the segment turns the other way and starts in its end
        // direction, its angle plus its bend plus pi.
        const double B = Reversed ? -Pose.Bend : Pose.Bend;
        const double A = Reversed ? Pose.Bend + Pose.Angle + Pi : Pose.Angle;
        // Signed radius, arc length over turning angle: length 10, scale 1 and bend pi/2 give
        // about 6.37, with the centre perpendicular to direction A on the side the sign picks.
        const double R = AFigScale * Pose.Length / B;
        // The centre comes from the path's current point, so each arc starts where the previous
        // edge ended.
        const TPointF Current = APath.LastPoint();
        const TPointF Centre{float(Current.X - R * std::sin(A)), float(Current.Y + R * std::cos(A))};
        if (ApproximateArcs > 0)
            AddArcAsLines(APath, Centre, Current, ApproximateArcs, B, Target);
        else
            AddArcPath(APath, Centre, {float(R), float(R)}, B, A - Pi / 2);
    }
}

void TIdxPolygon::Draw(QPainter& ACanvas, const TFigVertices& AVertices, const TFigSegments& ASegments,
                       const TFigureType& AFigType, float AFigScale, TColor AColor, bool UseColor,
                       float APenWidth, TColor APenColor) const {
    Guarded("TIdxPolygon.Draw", [&] {
        if (VertexIdx.size() < 3)
            return;
        TPathData Path;
        CreatePath(Path, AVertices, ASegments, AFigType, AFigScale, 0);
        const QPainterPath Painter = Path.ToPainterPath();
        if (APenWidth > 0) {
            // A positive pen width strokes the outline in the pen colour and skips the fill.
            ACanvas.strokePath(Painter, QPen(QColor::fromRgba(ColorToAlphaColor(APenColor)), APenWidth,
                                             Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            return;
        }
        QColor Fill = QColor::fromRgba(ColorToAlphaColor(UseColor ? AColor : FColor));
        // Transparency 0 gives a fully opaque fill.
        Fill.setAlpha(255 - FTransparency);
        ACanvas.fillPath(Painter, Fill);
    });
}

bool TIdxPolygon::AtPosition(const TFigVertices& AVertices, const TFigSegments& ASegments,
                             const TFigureType& AFigType, float AFigScale, TPointF APoint) const {
    return Guarded("TIdxPolygon.AtPosition", false, [&] {
        if (VertexIdx.size() <= 2)
            return false;
        TPathData Path;
        CreatePath(Path, AVertices, ASegments, AFigType, AFigScale, ArcSegmentsForTests);
        const TRectF Box = BoundingBox(Path);
        // Quick rejection against the half-open box before the crossing test.
        if (APoint.X < Box.Left || APoint.X >= Box.Right || APoint.Y < Box.Top || APoint.Y >= Box.Bottom)
            return false;
        return PointInPath(Path, APoint);
    });
}

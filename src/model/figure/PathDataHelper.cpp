/*
 * Builds, converts and stores flat path data in which each point carries its command kind, and a
 * cubic curve takes three consecutive points. The arc helpers append quarter-turn cubic pieces or
 * straight chords to an existing path, starting from its current point. The same point list feeds
 * Qt drawing, an even-odd hit test, a bounding box, SVG path text and a packed binary form. The
 * reader rebuilds the list through the same MoveTo, LineTo, CurveTo and ClosePath calls.
 */
#include "model/figure/PathDataHelper.h"

#include "model/core/BinaryStream.h"
#include "model/core/Common.h"

#include <algorithm>
#include <cmath>

namespace {

// Command nibbles of the stored form.
enum TPathNibble : uint8_t {
    // WritePathData writes these values to the stream, and ReadPathData rejects any value above
    // NibbleHorizontal.
    NibbleMove = 0,
    NibbleLine = 1,
    NibbleCurve = 2,
    NibbleClose = 3,
    NibbleVertical = 4,
    NibbleHorizontal = 5
};
} // namespace

void TPathData::MoveTo(TPointF APoint) {
    FPoints.push_back({TPathPointKind::MoveTo, APoint});
    // Remembered so that ClosePath can record where the current figure began.
    FStart = APoint;
}

void TPathData::LineTo(TPointF APoint) {
    FPoints.push_back({TPathPointKind::LineTo, APoint});
}

void TPathData::CurveTo(TPointF AControl1, TPointF AControl2, TPointF AEnd) {
    FPoints.push_back({TPathPointKind::CurveTo, AControl1});
    FPoints.push_back({TPathPointKind::CurveTo, AControl2});
    FPoints.push_back({TPathPointKind::CurveTo, AEnd});
}

void TPathData::ClosePath() {
    // The stored point is the figure's start, so LastPoint afterwards, and any vertical or
    // horizontal line that follows, continues from there.
    FPoints.push_back({TPathPointKind::Close, FStart});
}

void TPathData::Clear() {
    FPoints.clear();
    FStart = {};
}

QPainterPath TPathData::ToPainterPath() const {
    QPainterPath Path;
    const auto Q = [](TPointF P) { return QPointF(P.X, P.Y); };
    for (std::size_t I = 0; I < FPoints.size(); ++I) {
        const TPathPoint& P = FPoints[I];
        switch (P.Kind) {
        case TPathPointKind::MoveTo:
            Path.moveTo(Q(P.Point));
            break;
        case TPathPointKind::LineTo:
            Path.lineTo(Q(P.Point));
            break;
        case TPathPointKind::CurveTo:
            // The three CurveTo points form one cubic and the index skips past the last two; an
            // incomplete trailing triple adds nothing.
            if (I + 2 < FPoints.size()) {
                Path.cubicTo(Q(P.Point), Q(FPoints[I + 1].Point), Q(FPoints[I + 2].Point));
                I += 2;
            }
            break;
        case TPathPointKind::Close:
            // The stored close point is not passed on; Qt closes back to the subpath's own start.
            Path.closeSubpath();
            break;
        }
    }
    return Path;
}

void AddArcPath(TPathData& APath, TPointF C, TPointF R, double ASweep, double AStart) {
    // Only whole turns are removed, so the start keeps its sign: -7 becomes about -0.717.
    AStart -= 2 * Pi * std::trunc(AStart / (2 * Pi));
    ASweep = std::clamp(ASweep, -2 * Pi, 2 * Pi);
    // A near-zero sweep adds nothing, which also keeps AddArcPiece from dividing by the sine of
    // zero.
    if (std::abs(ASweep) < 1e-10)
        return;
    const double Step = ASweep > 0 ? Pi / 2 : -Pi / 2;
    double Remaining = ASweep;
    while (Remaining != 0) {
        double Piece = Step;
        // The 0.01 slack lets a sweep just over a quarter turn finish as one piece instead of
        // leaving a sliver. A sweep of 3.3 gives pieces of about 1.571, 1.571 and 0.158, and a
        // sweep of 1.575 gives one piece. Taking Remaining whole makes the subtraction reach
        // exactly zero, which ends the loop.
        if (std::abs(Remaining) <= std::abs(Step) + 0.01)
            Piece = Remaining;
        AddArcPiece(APath, Piece, AStart, R.Y, R.X, C.Y, C.X);
        AStart += Piece;
        Remaining -= Piece;
    }
}

void AddArcPiece(TPathData& APath, double ASweep, double AStart, double Ry, double Rx, double Cy, double Cx) {
    // Builds the piece on a unit circle, symmetric about the X axis from angle -H to H, then
    // rotates it by AStart + H and scales and shifts it onto the real circle.
    const double H = ASweep / 2;
    const double CosH = std::cos(H);
    const double SinH = std::sin(H);
    // For a quarter turn H is pi/4, K1 about 1.098 and K2 about 0.317, which puts each control
    // point about 0.552 radii along the tangent.
    const double K1 = (4 - CosH) / 3;
    const double K2 = (1 - CosH) * (3 - CosH) / (3 * SinH);
    const double Turn = AStart + H;
    const double CosT = std::cos(Turn);
    const double SinT = std::sin(Turn);
    const auto Map = [&](double X, double Y) {
        return TPointF{float(Cx + Rx * (X * CosT - Y * SinT)), float(Cy + Ry * (X * SinT + Y * CosT))};
    };
    // Only the controls and the end are appended; the start is the path's current point, which
    // must already lie at angle AStart.
    APath.CurveTo(Map(K1, -K2), Map(K1, K2), Map(CosH, SinH));
}

void AddArcAsLines(TPathData& APath, TPointF C, TPointF S, int N, double ASweep, TPointF E) {
    if (N > 1) {
        // Rotates the start's offset from C in equal steps: for N = 4 and a sweep of pi the three
        // inner points lie at a quarter, half and three quarters of the turn.
        const double Step = ASweep / N;
        const double Dx = double(S.X) - C.X;
        const double Dy = double(S.Y) - C.Y;
        for (int I = 1; I < N; ++I) {
            const double A = Step * I;
            APath.LineTo({float(C.X + Dx * std::cos(A) - Dy * std::sin(A)),
                          float(C.Y + Dx * std::sin(A) + Dy * std::cos(A))});
        }
    }
    // The last point is E itself rather than a rotated point, so rounding leaves no gap to the
    // next edge; N of 1 or less gives a single chord.
    APath.LineTo(E);
}

bool PointInPath(const TPathData& APath, TPointF P) {
    const std::vector<TPathPoint>& Points = APath.Points();
    bool Inside = false;
    // Every stored point counts as a polygon corner, control and close points included, and the
    // last wraps to the first.
    for (std::size_t I = 0; I < Points.size(); ++I) {
        const TPointF A = Points[I].Point;
        const TPointF B = Points[(I + 1) % Points.size()].Point;
        // The half-open test counts a crossing at a shared corner once and never counts a
        // horizontal edge.
        if ((A.Y <= P.Y && P.Y < B.Y) || (B.Y <= P.Y && P.Y < A.Y)) {
            float Dy = B.Y - A.Y;
            if (std::abs(Dy) < 0.0001f)
                Dy = 0.0001f;
            // Counts edges crossing the ray running right from P; an odd count means inside.
            if (P.X < A.X + (P.Y - A.Y) * (B.X - A.X) / Dy)
                Inside = !Inside;
        }
    }
    return Inside;
}

TRectF BoundingBox(const TPathData& APath, TRectF AInitial) {
    const std::vector<TPathPoint>& Points = APath.Points();
    if (Points.empty())
        return AInitial;
    // The box starts at the first point, so AInitial matters only for an empty path.
    TRectF R{Points[0].Point.X, Points[0].Point.Y, Points[0].Point.X, Points[0].Point.Y};
    for (const TPathPoint& P : Points)
        IncludePointInRect(R, P.Point);
    return R;
}

QString PointToSvgText(TPointF APoint, int ADigits) {
    return FormatNumber(ADigits, APoint.X) + ',' + FormatNumber(ADigits, APoint.Y);
}

QString PathToSvgData(const TPathData& APath) {
    const std::vector<TPathPoint>& Points = APath.Points();
    QString Data;
    for (std::size_t I = 0; I < Points.size(); ++I) {
        const TPathPoint& P = Points[I];
        switch (P.Kind) {
        case TPathPointKind::MoveTo:
            Data += 'M' + PointToSvgText(P.Point, 3);
            break;
        case TPathPointKind::LineTo:
            // A line sharing X or Y with the point before it is written as V or H with only the
            // changing coordinate, the same choice WritePathData makes.
            if (I > 0 && P.Point.X == Points[I - 1].Point.X)
                Data += 'V' + FormatNumber(3, P.Point.Y);
            else if (I > 0 && P.Point.Y == Points[I - 1].Point.Y)
                Data += 'H' + FormatNumber(3, P.Point.X);
            else
                Data += 'L' + PointToSvgText(P.Point, 3);
            break;
        case TPathPointKind::CurveTo:
            Data += 'C' + PointToSvgText(P.Point, 3);
            for (std::size_t K = 1; K <= 2 && I + 1 < Points.size(); ++K)
                Data += ',' + PointToSvgText(Points[++I].Point, 3);
            break;
        case TPathPointKind::Close:
            Data += 'Z';
            break;
        }
    }
    return Data;
}

void WritePathData(const TPathData& APath, TStreamWriter& AStream) {
    const std::vector<TPathPoint>& Points = APath.Points();
    // The count is of points, not commands: a curve counts three and a close counts one.
    AStream.WriteInt32(int32_t(Points.size()));
    std::vector<uint8_t> Nibbles;
    for (std::size_t I = 0; I < Points.size(); ++I) {
        const TPathPoint& P = Points[I];
        switch (P.Kind) {
        case TPathPointKind::MoveTo:
            Nibbles.push_back(NibbleMove);
            break;
        case TPathPointKind::CurveTo:
            Nibbles.push_back(NibbleCurve);
            I += 2;
            break;
        case TPathPointKind::Close:
            Nibbles.push_back(NibbleClose);
            break;
        case TPathPointKind::LineTo:
            if (I > 0 && P.Point.X == Points[I - 1].Point.X)
                Nibbles.push_back(NibbleVertical);
            else if (I > 0 && P.Point.Y == Points[I - 1].Point.Y)
                Nibbles.push_back(NibbleHorizontal);
            else
                Nibbles.push_back(NibbleLine);
            break;
        }
    }
    // Two nibbles go in each byte, the first in the low half, and an odd last nibble leaves the
    // high half zero. Move, horizontal line and close pack as 0x50 then 0x03, with a count of 3.
    for (std::size_t I = 0; I < Nibbles.size(); I += 2)
        AStream.WriteUInt8(uint8_t(Nibbles[I] | (I + 1 < Nibbles.size() ? Nibbles[I + 1] << 4 : 0)));
    // Coordinates follow in command order: three points for a curve, only Y for a vertical line,
    // only X for a horizontal one, and nothing for a close.
    std::size_t I = 0;
    for (const uint8_t Nibble : Nibbles) {
        const int Count = Nibble == NibbleCurve ? 3 : 1;
        for (int K = 0; K < Count && I < Points.size(); ++K, ++I) {
            const TPointF Point = Points[I].Point;
            if (Nibble == NibbleVertical)
                AStream.WriteSingle(Point.Y);
            else if (Nibble == NibbleHorizontal)
                AStream.WriteSingle(Point.X);
            else if (Nibble != NibbleClose)
                AStream.WritePointF(Point);
        }
    }
}

void ReadPathData(TPathData& APath, TStreamReader& AStream) {
    APath.Clear();
    // Every point needs at least a third of a nibble, so the count is bounded by the bytes left.
    const int32_t Count = AStream.ReadInt32();
    // A byte holds two nibbles of up to three points each, so more than six points per remaining
    // byte cannot be valid.
    if (Count < 0 || int64_t(Count) > AStream.Remaining() * 6)
        throw EStreamError("Invalid path point count in file");
    std::vector<uint8_t> Nibbles;
    // Bytes are read until the nibbles account for Count points; a curve may carry the total past
    // Count, and a high nibble left after that is ignored.
    for (int64_t Accounted = 0; Accounted < Count;) {
        const uint8_t Byte = AStream.ReadUInt8();
        for (const uint8_t Nibble : {uint8_t(Byte & 0x0F), uint8_t(Byte >> 4)}) {
            if (Accounted >= Count)
                break;
            if (Nibble > NibbleHorizontal)
                throw EStreamError("Invalid path command in file");
            Nibbles.push_back(Nibble);
            Accounted += Nibble == NibbleCurve ? 3 : 1;
        }
    }
    for (const uint8_t Nibble : Nibbles) {
        switch (Nibble) {
        case NibbleMove:
            APath.MoveTo(AStream.ReadFinitePointF());
            break;
        case NibbleLine:
            APath.LineTo(AStream.ReadFinitePointF());
            break;
        case NibbleCurve: {
            const TPointF C1 = AStream.ReadFinitePointF();
            const TPointF C2 = AStream.ReadFinitePointF();
            APath.CurveTo(C1, C2, AStream.ReadFinitePointF());
            break;
        }
        case NibbleClose:
            APath.ClosePath();
            break;
        case NibbleVertical:
            // The missing coordinate comes from the point just appended, matching the writer's
            // comparison with the point before it, including a start point that a close recorded.
            APath.LineTo({APath.LastPoint().X, AStream.ReadFiniteSingle()});
            break;
        case NibbleHorizontal:
            APath.LineTo({AStream.ReadFiniteSingle(), APath.LastPoint().Y});
            break;
        }
    }
}

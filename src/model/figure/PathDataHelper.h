#pragma once

// Our own path data: move, line, cubic curve and an explicit close, the form in
// which outlines are stored, hit-tested and written as SVG. Drawing converts it to
// a QPainterPath.

#include "model/core/GlobalTypes.h"

#include <QPainterPath>
#include <QString>

#include <vector>

class TStreamReader;
class TStreamWriter;

enum class TPathPointKind : uint8_t { MoveTo, LineTo, CurveTo, Close };

struct TPathPoint {
    TPathPointKind Kind;
    TPointF Point;
};

class TPathData {
public:
    void MoveTo(TPointF APoint);
    void LineTo(TPointF APoint);
    // A cubic curve takes three points: two control points and the end point.
    void CurveTo(TPointF AControl1, TPointF AControl2, TPointF AEnd);
    // Closes the current figure; the close point sits on the figure's start.
    void ClosePath();
    void Clear();

    const std::vector<TPathPoint>& Points() const { return FPoints; }
    bool IsEmpty() const { return FPoints.empty(); }
    // The current point: where the next piece starts.
    TPointF LastPoint() const { return FPoints.empty() ? TPointF{} : FPoints.back().Point; }

    QPainterPath ToPainterPath() const;

private:
    std::vector<TPathPoint> FPoints;
    TPointF FStart;
};

// Arcs as cubic pieces of at most a quarter turn, from the current point.
void AddArcPath(TPathData& APath, TPointF C, TPointF R, double ASweep, double AStart);
void AddArcPiece(TPathData& APath, double ASweep, double AStart, double Ry, double Rx, double Cy, double Cx);
// An arc as N straight pieces, the last ending exactly at E.
void AddArcAsLines(TPathData& APath, TPointF C, TPointF S, int N, double ASweep, TPointF E);

// Even-odd crossing test over the path's points taken as one closed polygon.
bool PointInPath(const TPathData& APath, TPointF APoint);
// The smallest rectangle holding every point (control points included); an empty
// path gives AInitial back.
TRectF BoundingBox(const TPathData& APath, TRectF AInitial = {});

QString PathToSvgData(const TPathData& APath);
QString PointToSvgText(TPointF APoint, int ADigits);

// The compact stored form: point count, command nibbles, then coordinates.
void WritePathData(const TPathData& APath, TStreamWriter& AStream);
void ReadPathData(TPathData& APath, TStreamReader& AStream);

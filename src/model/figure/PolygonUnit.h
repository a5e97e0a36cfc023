#pragma once

// A filled polygon spanned over a figure type's vertices. Where two neighbouring
// ring vertices are joined by a bent segment, the edge follows that segment's arc.

#include "model/core/GlobalTypes.h"
#include "model/figure/FigurePose.h"
#include "model/figure/PathDataHelper.h"

class QPainter;
class TFigureType;

// Straight pieces per bent edge in paths built for hit tests and bounding boxes.
inline constexpr uint8_t ArcSegmentsForTests = 4;

class TIdxPolygon {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor AColor) { FColor = AColor; }
    uint8_t Transparency() const { return FTransparency; }
    void SetTransparency(uint8_t ATransparency) { FTransparency = ATransparency; }
    uint16_t NumVertices() const { return uint16_t(VertexIdx.size()); }
    void SetNumVertices(uint16_t ACount) { VertexIdx.resize(ACount); }
    uint16_t LastVertex() const { return VertexIdx.empty() ? 0 : VertexIdx.back(); }

    void Assign(const TIdxPolygon& ASource) { *this = ASource; }
    // Ring position of the last occurrence of AIdx, or -1.
    int FindVertex(uint16_t AIdx) const;
    bool AddVertex(uint16_t AVertexIdx);
    void InsertVertex(uint16_t AVertexIdx, uint16_t APos);
    // True when fewer than three vertices remain.
    bool DeleteVertex(uint16_t AVertexIdx);
    void AmendIndex(uint16_t AOldIdx, uint16_t ANewIdx);
    // The same vertices in the same cyclic order, in either direction.
    bool VerticesEqual(const TIdxPolygon& ARef) const;

    // Appends the outline for the given pose. ApproximateArcs > 0 draws each bent
    // edge as that many straight pieces; 0 uses exact curves.
    void CreatePath(TPathData& APath, const TFigVertices& AVertices, const TFigSegments& ASegments,
                    const TFigureType& AFigType, float AFigScale, uint8_t ApproximateArcs) const;
    // Fills the polygon or, with APenWidth > 0, strokes its outline.
    void Draw(QPainter& ACanvas, const TFigVertices& AVertices, const TFigSegments& ASegments,
              const TFigureType& AFigType, float AFigScale, TColor AColor, bool UseColor, float APenWidth,
              TColor APenColor) const;
    bool AtPosition(const TFigVertices& AVertices, const TFigSegments& ASegments, const TFigureType& AFigType,
                    float AFigScale, TPointF APoint) const;

    TArrayOfWord VertexIdx;
    uint16_t DrawOrderIdx = 0;

private:
    TColor FColor = 0;
    uint8_t FTransparency = 0;
};

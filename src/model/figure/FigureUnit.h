#pragma once

// A figure: one posed instance of a figure type in one frame. The pose is an
// absolute direction, bend and length per segment; vertex positions follow from
// vertex 0 by walking the segments in index order.

#include "model/core/GlobalTypes.h"
#include "model/figure/DrawOptions.h"
#include "model/figure/FigurePose.h"

class QLineF;
class QPainter;
class QPainterPath;
class TFigureType;
class TFigureTypeRegistry;
struct TObjectRef;
struct TSegment;

// The type's colour c under a figure colour of strength w (the top byte of AFigColor).
TColor BlendColor(TColor AFigColor, TColor C, uint8_t W);

// Centre of the circle an arc of length L and bend b leaving S in direction a lies on.
TPointF ArcCentre(TPointF S, double L, double B, double A);
// The box covered by such an arc from S to E, widened by AMargin.
TRectF ArcExtent(TPointF S, TPointF E, float AMargin, double L, double B, double A);

// The largest handle radius, in canvas units, that a drawing at AZoom with these
// options shows: at most the maximum on screen, but never below the minimum on screen.
float LargestHandleRadius(const TDrawOptions& AOptions, float AZoom);

class TFigure {
public:
    TRect Extent() const { return FExtent; }
    TRectF ExtentF() const { return FExtentF; }
    // The integer extent with room for handles of AHandleRadius canvas units, where
    // that is more than the extent itself leaves.
    TRect HandleExtent(float AHandleRadius) const;
    uint32_t Color() const { return FColor; }
    uint8_t Transparency() const { return FTrans; }
    void SetTransparency(uint8_t ATrans) { FTrans = ATrans; }
    float Scale() const { return FScale; }
    void SetScale(float AScale);
    uint16_t FigType() const { return FFigureType; }
    // Gives the figure type AType of ATypes: default pose at (0, 0), every join removed.
    void SetFigType(const TFigureTypeRegistry& ATypes, uint16_t AType);
    // The same type at another index of the registry (one before it was removed): the pose stays.
    void MoveToTypeIndex(uint16_t AType) { FFigureType = AType; }
    // The registry the figure's type index points into: that of the project it is in.
    void BindTypes(const TFigureTypeRegistry& ATypes) { FTypes = &ATypes; }
    const TFigureTypeRegistry* Types() const { return FTypes; }
    const TFigureType& Type() const;

    void Assign(const TFigure& ASource);
    void AssignPose(const TFigure& ASource);
    void AssignSegments(const TFigure& ASource);
    void AssignProperties(const TFigure& ASource);

    void ResetFigureTypePose();
    // Places vertex 0 at AVertex0 and computes every other vertex. Allocates nothing.
    void CalcPointsFromAngles(TPointF AVertex0);
    void Rotate(double AAngle, bool DoVerticesAndExtent);
    void Move(TPointF ADisp);
    // Recovers one segment's pose from where its two vertices now are.
    void SetSegmentFromVertices(uint16_t ASeg, bool DoBend, bool SwapEnds);
    void Flip(bool DoVertical);
    bool CheckFlipped() const;
    void ComputeExtent(bool ExcludeInvisible);
    TRectF SegmentExtent(uint16_t ASeg) const;
    double GetAngleAtAnchor(uint16_t ASeg) const;
    double GetRelativeAngle(uint16_t ASeg) const;
    void SetRelativeAngle(uint16_t ASeg, double ARelAngle);
    // Fills AFigTypeOut with this figure's type in this figure's pose and look.
    void GetFigureTypeAsFigure(TFigureType& AFigTypeOut) const;
    void SetFigureColor(uint32_t ACol, uint8_t ATrans, bool DoTrans, bool DoNotDefault);

    // Drawing. A nonzero AGreyTrans replaces the figure's own transparency for this
    // call, and a nonzero ATint draws the whole figure in that one colour (onion skins).
    void Draw(QPainter& ACanvas, const TDrawOptions& AOptions = {}, uint8_t AGreyTrans = 0,
              TAlphaColor ATint = 0) const;
    void DrawSegment(uint16_t ASeg, QPainter& ACanvas, bool IsOutline) const;
    // The visible segments' centre lines, straight ones to ALines and arcs and
    // circles to ACurves: the thin outline that stands for the figure where a
    // full drawing would hide the pose.
    void AddSkeleton(std::vector<QLineF>& ALines, QPainterPath& ACurves) const;
    // Segment ASeg's centre line: a line, an arc of cubic curves, or a circle.
    QPainterPath SegmentPath(uint16_t ASeg) const;
    // Draws segment ASeg as described by T, which may differ from the type's own
    // (the builder's highlight draws it in another colour).
    void DrawSegmentAs(const TSegment& T, uint16_t ASeg, QPainter& ACanvas, bool IsOutline) const;
    // The figure builder's preview of a segment or branch moved to APoint, optionally
    // mirrored; invisible segments show faintly. Neither the figure nor its type changes.
    void DrawBranch(uint16_t ASeg, TPointF APoint, QPainter& ACanvas, float AScale, bool WholeBranch,
                    bool Flip) const;
    // The handles keep their size on screen whatever the canvas's scale.
    void DrawHandles(QPainter& ACanvas, const TDrawOptions& AOptions, TColor AColor, TColor AMoveColor,
                     bool DrawStatic, bool DrawRotHandles) const;
    float GetHandleRadius(uint16_t AVertex, const TDrawOptions& AOptions) const;

    // Hit testing, in canvas coordinates.
    // The segment whose end handle is under APoint; -1 for the origin; -2 for none.
    int16_t HandleAtPosition(TPointF APoint, bool CheckStatic, bool CheckRotHandles, float AScale,
                             const TDrawOptions& AOptions) const;
    bool AtPosition(TPointF APoint, TObjectRef& ARef) const;
    uint16_t PolygonAtPosition(TPointF APoint) const;
    // Vertex 0 lies strictly inside the rectangle.
    bool InRect(const TRectF& ARect) const;

    TFigVertices FigVertices;
    TFigSegments FigSegments;
    bool Flipped = false;
    uint16_t NumSegVarLen = 0;
    uint16_t NumSegVarBend = 0;
    TAttachment Attachment;
    uint16_t NumSegAttach = 0;
    bool CanAttach = false;
    uint16_t DrawOrderIdx = 0;
    int32_t Selected = -1;
    bool InSelectBox = false;
    bool Moved = false;
    int32_t ID = -1;
    uint16_t Next = NoIndex;
    uint16_t Prev = NoIndex;

private:
    void PlaceEndVertex(const TFigureType& AType, uint16_t ASeg);
    TRectF SegmentExtent(const TFigureType& AType, uint16_t ASeg) const;
    void DrawFigureBody(QPainter& ACanvas, TDrawLayers* ALayers) const;
    void DrawOutlinePass(QPainter& ACanvas) const;
    void DrawHandleCircle(QPainter& ACanvas, uint16_t AVertex, TAlphaColor AFill,
                          const TDrawOptions& AOptions, float AZoom) const;
    void DrawOriginHandle(QPainter& ACanvas, TColor AColor, const TDrawOptions& AOptions, float AZoom) const;
    bool SegmentAtPosition(uint16_t ASeg, TPointF APoint) const;

    TRect FExtent;
    TRectF FExtentF;
    uint32_t FColor = 0;
    uint8_t FTrans = 0;
    float FScale = 1.0f;
    uint16_t FFigureType = 0;
    const TFigureTypeRegistry* FTypes = nullptr;
};

#pragma once

// A figure type: the skeleton every stick figure is an instance of. A tree of
// segments hanging from the origin vertex, filled polygons over its vertices,
// segment images, at most one text object, and a drawing order.

#include "model/core/GlobalTypes.h"
#include "model/figure/PolygonUnit.h"
#include "model/objects/MovraTextUnit.h"
#include "model/objects/SpriteUnit.h"

#include <QString>

#include <vector>

template <typename T> class TOwningRegistry;

enum class TSegmentKind : uint8_t { line, circle, image, circleFill, circleClear, text, squareLine };

enum class TObjectKind : uint8_t { segment, polygon };

struct TObjectRef {
    uint16_t Idx = 0;
    TObjectKind Kind = TObjectKind::segment;
};

TObjectRef MakeObjectRef(TObjectKind AKind, uint16_t AIdx);
bool ObjectRefsEqual(TObjectRef A, TObjectRef B);

// ColorGrad value of a segment without a gradient (any value with the top bit set).
inline constexpr TColor NoGradient = 0xFFFFFFFF;

struct TSegment {
    uint16_t Anchor = 0;
    uint16_t EndPoint = 0;
    float Len = 0;
    double Angle = 0;
    double Bend = 0;
    float Thickness = 0;
    TSegmentKind Kind = TSegmentKind::line;
    bool Static = false;
    TColor Color = 0;
    TColor ColorGrad = NoGradient;
    uint8_t Transparency = 0;
    uint8_t TransparencyGrad = 0;
    uint16_t DrawOrderIdx = 0;
    uint16_t ImageIndex = 0;
    bool Backwards = false;
    bool Mirror = false;

    bool HasGradient() const { return (ColorGrad & 0x80000000u) == 0; }
    bool IsCircle() const {
        return Kind == TSegmentKind::circle || Kind == TSegmentKind::circleFill ||
               Kind == TSegmentKind::circleClear;
    }
    // Whether it shows at all: a pen of no width draws nothing, but a filled
    // circle, a picture or a text need none.
    bool Shows() const {
        return Thickness != 0 || Kind == TSegmentKind::image || Kind == TSegmentKind::circleFill ||
               Kind == TSegmentKind::text;
    }
};

struct TVertex {
    // Segments that start at this vertex, in the order they were attached.
    TArrayOfWord SegmentsAnchor;
    // The one segment ending here; -1 for the origin.
    int16_t SegmentsEndPoint = -1;

    uint16_t NumAttachments() const { return uint16_t(SegmentsAnchor.size()); }
};

// A branch of segments in breadth-first order, with flags (by index) for its
// segments and for the polygons that lie wholly on it, each empty unless asked for.
struct TSegmentQueue {
    std::vector<uint16_t> Segments;
    std::vector<bool> SegFlags;
    std::vector<bool> PolyFlags;
};

class TFigureType {
public:
    TFigureType();
    TFigureType(const TFigureType&) = delete;
    TFigureType& operator=(const TFigureType&) = delete;

    uint16_t NumSegments() const { return FNumSegments; }
    void SetNumSegments(uint16_t AValue);
    uint16_t NumPolygons() const { return FNumPolygons; }
    void SetNumPolygons(uint16_t AValue);

    // A deep copy of ASource; SingleColor and Used are left as they are.
    void Assign(const TFigureType& ASource);
    void SetNumImages(int ALen);
    // More than one text object is refused with a message.
    void SetNumText(int ALen);

    // Building and per-segment editing
    void AddSegment(uint16_t AVertex, float ALen, float AThickness, double AAngle, TSegmentKind AKind,
                    bool IsStatic, uint16_t AImageIndex, TColor AColor, uint8_t ATransparency);
    // ASeg and, with WholeBranch, every segment hanging from it, with the flags asked for.
    TSegmentQueue AddSegmentToQueue(uint16_t ASeg, bool WholeBranch, bool FlagSegs, bool FlagPolys) const;
    bool ToggleLineCap(uint16_t ASeg, bool WholeBranch);
    void ToggleSegmentStatic(uint16_t ASeg, bool WholeBranch);
    bool ToggleCircleKind(uint16_t ASeg, bool WholeBranch);
    void SetSegmentColor(uint16_t ASeg, TColor AColor, uint8_t ATransparency, bool WholeBranch, bool DoGrad,
                         bool DoTrans);
    void ChangeSegmentThickness(uint16_t ASeg, float ADif, bool WholeBranch);
    void SetSegmentThickness(uint16_t ASeg, float AThickness, bool WholeBranch);
    void FlipSegment(uint16_t ASeg, bool WholeBranch, bool Vertical);
    void SetDrawOrderIdx(int AIdx);
    void SetDrawOrder(TObjectKind AKind, int AIdx);
    void ClearUnusedImages();
    bool SortVertices();
    void AssignVertexConnections();
    void BeginCorrespondence();
    void ComputeIsSingleColor();

    // Merges another type into this one, hanging its origin on AVertex. ACor maps
    // the other type's vertices to this type's. The caller sets both types' draw
    // order slots and then rebuilds the draw order with SetDrawOrder(segment, -1).
    bool AddFigure(const TFigureType& AFigType, uint16_t AVertex, uint16_t AOrderOffset, TArrayOfWord& ACor);

    // Cuts the segment (with WholeBranch, each segment of its branch) into two
    // halves that keep its shape; polygons along it gain the middle vertex.
    void SplitSegment(uint16_t ASeg, bool WholeBranch);
    // Removes the segment (with WholeBranch, its branch; otherwise its children move
    // to its anchor) with its image and the polygons left too small. The last root
    // branch is never removed.
    void DeleteSegment(uint16_t ASeg, bool WholeBranch);
    // Copies the segment (with WholeBranch, its branch and the polygons lying on it)
    // onto AVertex, mirrored left to right with Flip. Each copy is drawn right above
    // its source.
    void DuplicateSegment(uint16_t ASeg, uint16_t AVertex, bool WholeBranch, bool Flip);
    // Rebuilds the type so that the end vertex of ASeg is the origin; the shape,
    // the looks and the drawing order stay.
    void NominateOrigin(uint16_t ASeg);
    // Removes a polygon and its drawing slot.
    void DeletePolygon(uint16_t APoly);
    // Frees the image of an image segment that no other segment shares; the last
    // image takes its index.
    void DeleteImage(uint16_t ASeg);
    // Moves the object (with WholeBranch, a segment's branch and the polygons on it)
    // one slot, or all the way, up or down the drawing order. True when anything moved.
    bool RaiseObject(TObjectRef ARef, bool WholeBranch, bool OneStep);
    bool LowerObject(TObjectRef ARef, bool WholeBranch, bool OneStep);

    // The first registry entry from 2 up to ACount - 1 named AName that draws like
    // this type, default angles and bends aside; -1 if none.
    int32_t FindIdenticalType(const TOwningRegistry<TFigureType>& ARegistry, const QString& AName,
                              uint16_t ACount) const;

    // Queries
    int16_t SegmentBelow(uint16_t ASeg) const;
    // The text segment ASeg shows; null when it has none, or one without outlines.
    const TMovraText* ShownText(uint16_t ASeg) const;
    double GetRelativeAngle(uint16_t ASeg) const;
    int16_t SegmentFrom2Vertex(uint16_t AVertex1, uint16_t AVertex2, bool& IsReversed) const;
    TArrayOfWord VertexPath(uint16_t AVS, uint16_t AVE) const;
    bool IsSegmentInvisible(uint16_t ASeg) const;
    bool HasInvisibleSegments() const;
    bool HasStaticOrigin() const;

    std::vector<TVertex> Vertices;
    std::vector<TSegment> Segments;
    std::vector<TSprite> SegImages;
    std::vector<TIdxPolygon> Polygons;
    std::vector<TMovraText> Text;
    std::vector<TObjectRef> DrawOrder;
    uint16_t Used = 0;
    bool IsSingleColor = false;
    TColor SingleColor = 0;
    float OutlineThickness = 0;
    TColor OutlineColor = 0x00808080;
    uint8_t OutlineTransparency = 0;
    // While a type is edited from an existing one: the original segment of each
    // segment, or NoIndex for a new one.
    TArrayOfWord Correspondence;

private:
    void ClearRedundantGradient(TSegment& ASegment);
    // One segment copied onto AVertex; false, with a message, at the segment limit.
    bool AddSegmentCopy(uint16_t ASeg, uint16_t AVertex, bool Flip);
    // Puts AVertex into the polygon between the two ends of ASeg, where it runs along it.
    void InsertSplitVertex(TIdxPolygon& APolygon, uint16_t ASeg, uint16_t AVertex) const;

    uint16_t FNumSegments = 0;
    uint16_t FNumPolygons = 0;
};

// Builds the built-in stick figure into an empty type.
void CreateStickmanType(TFigureType& AType);

/*
 * Keeps a figure type's segment tree, vertices, polygons and drawing order consistent, and edits
 * segment attributes. Segments form a tree hanging from vertex 0: each runs from an anchor vertex
 * to its own end vertex, and each vertex lists the segments anchored on it and the one segment
 * ending at it. DrawOrder lists every segment and polygon, while each object records its own slot
 * in DrawOrderIdx; SetDrawOrderIdx refreshes the objects from DrawOrder and SetDrawOrder does the
 * reverse. AddSegmentToQueue collects a segment's branch breadth-first and is how the attribute
 * setters reach a whole branch. Correspondence is kept in step with the segments only while it is
 * non-empty.
 */
#include "model/figure/FigureTypeUnit.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"

#include <algorithm>
#include <stdexcept>

namespace {

void CheckSegment(const TFigureType& AType, uint16_t ASeg) {
    if (ASeg >= AType.NumSegments())
        throw std::out_of_range("segment index out of range");
}

// Cycles circleFill, circleClear, circle, then back to circleFill; any other kind also gives
// circleFill.
TSegmentKind NextCircleKind(TSegmentKind AKind) {
    switch (AKind) {
    case TSegmentKind::circleFill:
        return TSegmentKind::circleClear;
    case TSegmentKind::circleClear:
        return TSegmentKind::circle;
    default:
        return TSegmentKind::circleFill;
    }
}
} // namespace

TObjectRef MakeObjectRef(TObjectKind AKind, uint16_t AIdx) {
    return {AIdx, AKind};
}

bool ObjectRefsEqual(TObjectRef A, TObjectRef B) {
    return A.Kind == B.Kind && A.Idx == B.Idx;
}

// A new type has only the origin vertex 0 and no segments.
TFigureType::TFigureType() : Vertices(1) {}

// Keeps Vertices one longer than Segments and DrawOrder as long as segments plus polygons. New
// segments take the last slots: growing from 3 to 5 segments with 2 polygons gives 7 slots, the
// new segments in 5 and 6. Shrinking only cuts each list's tail, so callers erase removed slots
// first.
void TFigureType::SetNumSegments(uint16_t AValue) {
    const uint16_t Old = FNumSegments;
    Segments.resize(AValue);
    Vertices.resize(std::size_t(AValue) + 1);
    if (!Correspondence.empty())
        Correspondence.resize(AValue, NoIndex);
    FNumSegments = AValue;
    DrawOrder.resize(std::size_t(AValue) + FNumPolygons);
    for (uint16_t I = Old; I < AValue; ++I) {
        const auto Slot = uint16_t(DrawOrder.size() - (AValue - I));
        DrawOrder[Slot] = MakeObjectRef(TObjectKind::segment, I);
        Segments[I].DrawOrderIdx = Slot;
    }
}

// Same as for segments: 4 segments and polygons growing from 1 to 2 give 6 slots, the new polygon
// in slot 5.
void TFigureType::SetNumPolygons(uint16_t AValue) {
    const uint16_t Old = FNumPolygons;
    Polygons.resize(AValue);
    FNumPolygons = AValue;
    DrawOrder.resize(std::size_t(FNumSegments) + AValue);
    for (uint16_t I = Old; I < AValue; ++I) {
        const auto Slot = uint16_t(DrawOrder.size() - (AValue - I));
        DrawOrder[Slot] = MakeObjectRef(TObjectKind::polygon, I);
        Polygons[I].DrawOrderIdx = Slot;
    }
}

void TFigureType::Assign(const TFigureType& ASource) {
    Guarded("TFigureType.Assign", [&] {
        FNumSegments = ASource.FNumSegments;
        FNumPolygons = ASource.FNumPolygons;
        Segments = ASource.Segments;
        Vertices = ASource.Vertices;
        SegImages = ASource.SegImages;
        Text = ASource.Text;
        Polygons = ASource.Polygons;
        DrawOrder = ASource.DrawOrder;
        // Refreshes each object's DrawOrderIdx from the copied DrawOrder.
        SetDrawOrderIdx(-1);
        IsSingleColor = ASource.IsSingleColor;
        OutlineThickness = ASource.OutlineThickness;
        OutlineColor = ASource.OutlineColor;
        OutlineTransparency = ASource.OutlineTransparency;
        Correspondence = ASource.Correspondence;
    });
}

void TFigureType::SetNumImages(int ALen) {
    SegImages.resize(std::size_t(std::max(ALen, 0)));
}

void TFigureType::SetNumText(int ALen) {
    // Two or more is refused with a message; a negative length gives zero.
    if (ALen >= 2) {
        ShowMessage(QStringLiteral("Can only have 1 text object per figure type"));
        return;
    }
    Text.resize(std::size_t(std::max(ALen, 0)));
}

// Appends segment S = FNumSegments, which always ends at the new vertex S+1 and takes the last
// DrawOrder slot; the angle is wrapped and bend, gradient, Backwards and Mirror start cleared.
void TFigureType::AddSegment(uint16_t AVertex, float ALen, float AThickness, double AAngle,
                             TSegmentKind AKind, bool IsStatic, uint16_t AImageIndex, TColor AColor,
                             uint8_t ATransparency) {
    Guarded("TFigureType.AddSegment", [&] {
        if (AVertex > FNumSegments)
            throw std::out_of_range("anchor vertex out of range");
        if (FNumSegments >= MaxSegments)
            throw std::length_error("too many segments");
        const uint16_t S = FNumSegments;
        const uint16_t E = S + 1;
        SetNumSegments(S + 1);
        TSegment& Seg = Segments[S];
        Seg.Anchor = AVertex;
        Seg.EndPoint = E;
        Seg.Len = ALen;
        Seg.Thickness = AThickness;
        Seg.Angle = WrapAngle(AAngle);
        Seg.Bend = 0;
        Seg.Kind = AKind;
        Seg.Static = IsStatic;
        Seg.Color = AColor;
        Seg.Transparency = ATransparency;
        Seg.ColorGrad = NoGradient;
        Seg.TransparencyGrad = 0;
        Seg.ImageIndex = AImageIndex;
        Seg.Backwards = false;
        Seg.Mirror = false;
        Vertices[E] = TVertex{{}, int16_t(S)};
        Vertices[AVertex].SegmentsAnchor.push_back(S);
        // Only AVertex 0 is possible for the first segment; the origin is marked as having no
        // segment ending at it.
        if (S == 0)
            Vertices[AVertex].SegmentsEndPoint = -1;
        if (!Correspondence.empty())
            Correspondence[S] = NoIndex;
    });
}

// Breadth-first: Queue is read while it grows, so ASeg comes first and each segment after its
// parent. Without WholeBranch only ASeg is listed; flag vectors stay empty unless asked for.
TSegmentQueue TFigureType::AddSegmentToQueue(uint16_t ASeg, bool WholeBranch, bool FlagSegs,
                                             bool FlagPolys) const {
    TSegmentQueue Result;
    std::vector<uint16_t>& Queue = Result.Segments;
    Queue.push_back(ASeg);
    if (WholeBranch)
        for (std::size_t K = 0; K < Queue.size(); ++K)
            for (const uint16_t Child : Vertices[Segments[Queue[K]].EndPoint].SegmentsAnchor)
                Queue.push_back(Child);
    if (FlagSegs) {
        Result.SegFlags.assign(FNumSegments, false);
        for (const uint16_t S : Queue)
            Result.SegFlags[S] = true;
    }
    if (FlagPolys) {
        Result.PolyFlags.assign(FNumPolygons, false);
        // A polygon is flagged when every vertex is the branch's anchor or one of its end
        // vertices: a branch anchored at 1 ending at 3 and 4 flags {1,3,4} but not {0,3,4}.
        if (WholeBranch && FNumPolygons > 0) {
            std::vector<bool> Marked(Vertices.size(), false);
            Marked[Segments[ASeg].Anchor] = true;
            for (const uint16_t S : Queue)
                Marked[Segments[S].EndPoint] = true;
            for (uint16_t P = 0; P < FNumPolygons; ++P) {
                const TArrayOfWord& Ring = Polygons[P].VertexIdx;
                Result.PolyFlags[P] = std::all_of(Ring.begin(), Ring.end(),
                                                  [&](uint16_t V) { return V < Marked.size() && Marked[V]; });
            }
        }
    }
    return Result;
}

// Line becomes squareLine and any other kind line; only branch segments of ASeg's kind change, and
// the result says whether any did. Without WholeBranch, kinds other than the two line caps are
// refused.
bool TFigureType::ToggleLineCap(uint16_t ASeg, bool WholeBranch) {
    return Guarded("TFigureType.ToggleLineCap", false, [&] {
        CheckSegment(*this, ASeg);
        const TSegmentKind OldKind = Segments[ASeg].Kind;
        if (!WholeBranch && OldKind != TSegmentKind::line && OldKind != TSegmentKind::squareLine)
            return false;
        const TSegmentKind NewKind =
            OldKind == TSegmentKind::line ? TSegmentKind::squareLine : TSegmentKind::line;
        bool Changed = false;
        for (const uint16_t S : AddSegmentToQueue(ASeg, WholeBranch, false, false).Segments) {
            TSegment& Seg = Segments[S];
            if (Seg.Kind == OldKind) {
                Seg.Kind = NewKind;
                Changed = true;
            }
        }
        return Changed;
    });
}

void TFigureType::ToggleSegmentStatic(uint16_t ASeg, bool WholeBranch) {
    Guarded("TFigureType.ToggleSegmentStatic", [&] {
        CheckSegment(*this, ASeg);
        // The branch gets the opposite of ASeg's value, not each its own opposite: a static ASeg
        // with a non-static child makes both non-static.
        const bool NewStatic = !Segments[ASeg].Static;
        const TSegmentQueue Queue = AddSegmentToQueue(ASeg, WholeBranch, false, false);
        for (const uint16_t S : Queue.Segments)
            Segments[S].Static = NewStatic;
    });
}

bool TFigureType::ToggleCircleKind(uint16_t ASeg, bool WholeBranch) {
    return Guarded("TFigureType.ToggleCircleKind", false, [&] {
        CheckSegment(*this, ASeg);
        // Refused unless ASeg is a circle; every circle on the branch then gets the kind following
        // ASeg's, other kinds stay.
        if (!Segments[ASeg].IsCircle())
            return false;
        const TSegmentKind NewKind = NextCircleKind(Segments[ASeg].Kind);
        const TSegmentQueue Queue = AddSegmentToQueue(ASeg, WholeBranch, false, false);
        for (const uint16_t S : Queue.Segments) {
            TSegment& Seg = Segments[S];
            if (Seg.IsCircle())
                Seg.Kind = NewKind;
        }
        return true;
    });
}

// A gradient whose end equals its start in colour and transparency is dropped.
void TFigureType::ClearRedundantGradient(TSegment& ASegment) {
    if (ASegment.HasGradient() && ASegment.ColorGrad == ASegment.Color &&
        ASegment.TransparencyGrad == ASegment.Transparency) {
        ASegment.ColorGrad = NoGradient;
        ASegment.TransparencyGrad = 0;
    }
}

// DoGrad writes the gradient's end colour, otherwise the start; DoTrans adds the transparency.
// Start colour with WholeBranch also paints polygons lying wholly on the branch.
void TFigureType::SetSegmentColor(uint16_t ASeg, TColor AColor, uint8_t ATransparency, bool WholeBranch,
                                  bool DoGrad, bool DoTrans) {
    Guarded("TFigureType.SetSegmentColor", [&] {
        CheckSegment(*this, ASeg);
        const TSegmentQueue Queue = AddSegmentToQueue(ASeg, WholeBranch, false, true);
        for (const uint16_t S : Queue.Segments) {
            TSegment& Seg = Segments[S];
            if (DoGrad) {
                Seg.ColorGrad = AColor;
                if (DoTrans)
                    Seg.TransparencyGrad = ATransparency;
            } else {
                Seg.Color = AColor;
                if (DoTrans)
                    Seg.Transparency = ATransparency;
            }
            ClearRedundantGradient(Seg);
        }
        if (!DoGrad && WholeBranch)
            for (uint16_t P = 0; P < FNumPolygons; ++P)
                if (Queue.PolyFlags[P]) {
                    Polygons[P].SetColor(AColor);
                    if (DoTrans)
                        Polygons[P].SetTransparency(ATransparency);
                }
    });
}

void TFigureType::ChangeSegmentThickness(uint16_t ASeg, float ADif, bool WholeBranch) {
    Guarded("TFigureType.ChangeSegmentThickness", [&] {
        CheckSegment(*this, ASeg);
        const TSegmentQueue Queue = AddSegmentToQueue(ASeg, WholeBranch, false, false);
        for (const uint16_t S : Queue.Segments) {
            float& Thickness = Segments[S].Thickness;
            // Thickness 5 with ADif -8 gives 0, not -3.
            Thickness = std::clamp(Thickness + ADif, 0.0f, 1000.0f);
        }
    });
}

void TFigureType::SetSegmentThickness(uint16_t ASeg, float AThickness, bool WholeBranch) {
    Guarded("TFigureType.SetSegmentThickness", [&] {
        CheckSegment(*this, ASeg);
        const TSegmentQueue Queue = AddSegmentToQueue(ASeg, WholeBranch, false, false);
        for (const uint16_t S : Queue.Segments)
            Segments[S].Thickness = AThickness;
    });
}

void TFigureType::FlipSegment(uint16_t ASeg, bool WholeBranch, bool Vertical) {
    Guarded("TFigureType.FlipSegment", [&] {
        CheckSegment(*this, ASeg);
        const TSegmentQueue Queue = AddSegmentToQueue(ASeg, WholeBranch, false, false);
        for (const uint16_t S : Queue.Segments) {
            TSegment& Seg = Segments[S];
            Seg.Angle = FlipAngle(Vertical, Seg.Angle);
            Seg.Bend = -Seg.Bend;
            if (Seg.Kind == TSegmentKind::image)
                Seg.Mirror = !Seg.Mirror;
        }
    });
}

// DrawOrder is the source: each object named in a slot learns that slot. AIdx >= 0 refreshes one
// slot, -1 all.
void TFigureType::SetDrawOrderIdx(int AIdx) {
    const auto SetSlot = [this](std::size_t ASlot) {
        const TObjectRef Ref = DrawOrder[ASlot];
        if (Ref.Kind == TObjectKind::segment)
            Segments.at(Ref.Idx).DrawOrderIdx = uint16_t(ASlot);
        else
            Polygons.at(Ref.Idx).DrawOrderIdx = uint16_t(ASlot);
    };
    Guarded("TFigureType.SetDrawOrderIdx", [&] {
        if (AIdx >= 0) {
            SetSlot(std::size_t(AIdx));
            return;
        }
        for (std::size_t Slot = 0; Slot < DrawOrder.size(); ++Slot)
            SetSlot(Slot);
    });
}

// Objects' DrawOrderIdx values are the source and DrawOrder is written from them; AKind matters
// only when AIdx >= 0.
void TFigureType::SetDrawOrder(TObjectKind AKind, int AIdx) {
    Guarded("TFigureType.SetDrawOrder", [&] {
        if (AIdx >= 0) {
            const uint16_t Slot = AKind == TObjectKind::segment ? Segments.at(AIdx).DrawOrderIdx
                                                                : Polygons.at(AIdx).DrawOrderIdx;
            DrawOrder.at(Slot) = MakeObjectRef(AKind, uint16_t(AIdx));
            return;
        }
        for (uint16_t I = 0; I < FNumSegments; ++I)
            DrawOrder.at(Segments[I].DrawOrderIdx) = MakeObjectRef(TObjectKind::segment, I);
        for (uint16_t I = 0; I < FNumPolygons; ++I)
            DrawOrder.at(Polygons[I].DrawOrderIdx) = MakeObjectRef(TObjectKind::polygon, I);
    });
}

void TFigureType::ClearUnusedImages() {
    const bool AnyImage = std::any_of(Segments.begin(), Segments.end(),
                                      [](const TSegment& S) { return S.Kind == TSegmentKind::image; });
    // Pictures are cleared only when no segment is an image.
    if (!SegImages.empty() && !AnyImage)
        SegImages.clear();
}

bool TFigureType::SortVertices() {
    return Guarded("TFigureType.SortVertices", false, [&] {
        TArrayOfWord Map(Vertices.size(), 0);
        bool Changed = false;
        for (uint16_t I = 0; I < FNumSegments; ++I) {
            Map.at(Segments[I].EndPoint) = I + 1;
            Changed = Changed || Segments[I].EndPoint != I + 1;
        }
        if (!Changed)
            return false;
        for (uint16_t I = 0; I < FNumSegments; ++I) {
            Segments[I].Anchor = Map.at(Segments[I].Anchor);
            Segments[I].EndPoint = I + 1;
        }
        AssignVertexConnections();
        for (TIdxPolygon& Polygon : Polygons)
            for (uint16_t& V : Polygon.VertexIdx)
                V = Map.at(V);
        return true;
    });
}

// Rebuilds each vertex's lists from the segments' Anchor and EndPoint.
void TFigureType::AssignVertexConnections() {
    Guarded("TFigureType.AssignVertexConnections", [&] {
        for (TVertex& Vertex : Vertices)
            Vertex.SegmentsAnchor.clear();
        Vertices.at(0).SegmentsEndPoint = -1;
        for (uint16_t I = 0; I < FNumSegments; ++I) {
            Vertices.at(Segments[I].Anchor).SegmentsAnchor.push_back(I);
            Vertices.at(Segments[I].EndPoint).SegmentsEndPoint = int16_t(I);
        }
    });
}

// Each segment starts out corresponding to itself; an empty type leaves Correspondence empty,
// which the other methods treat as tracking off.
void TFigureType::BeginCorrespondence() {
    if (FNumSegments == 0)
        return;
    Correspondence.resize(FNumSegments);
    for (uint16_t I = 0; I < FNumSegments; ++I)
        Correspondence[I] = I;
}

// Image and invisible segments are skipped; the first counted segment sets the reference colour,
// or the first polygon when none counts, and every polygon must match it.
void TFigureType::ComputeIsSingleColor() {
    IsSingleColor = true;
    if (FNumSegments > 0)
        SingleColor = Segments[0].Color;
    bool Counted = false;
    for (uint16_t I = 0; I < FNumSegments; ++I) {
        const TSegment& Seg = Segments[I];
        if (Seg.Kind == TSegmentKind::image || IsSegmentInvisible(I))
            continue;
        if (!Counted) {
            SingleColor = Seg.Color;
            Counted = true;
        } else if (Seg.Color != SingleColor || (Seg.HasGradient() && Seg.ColorGrad != SingleColor)) {
            IsSingleColor = false;
            return;
        }
    }
    if (FNumPolygons == 0)
        return;
    if (!Counted)
        SingleColor = Polygons[0].Color();
    IsSingleColor = std::all_of(Polygons.begin(), Polygons.end(),
                                [this](const TIdxPolygon& P) { return P.Color() == SingleColor; });
}

// Null unless a text segment with a valid index and non-zero width.
const TMovraText* TFigureType::ShownText(uint16_t ASeg) const {
    const TSegment& T = Segments.at(ASeg);
    if (T.Kind != TSegmentKind::text || T.ImageIndex >= Text.size() ||
        Text[T.ImageIndex].Extent().Width() == 0)
        return nullptr;
    return &Text[T.ImageIndex];
}

// -1 for a segment on the origin.
int16_t TFigureType::SegmentBelow(uint16_t ASeg) const {
    return Vertices.at(Segments.at(ASeg).Anchor).SegmentsEndPoint;
}

// Root segments give their absolute angle; others the difference to the direction where the parent
// ends, its angle plus bend.
double TFigureType::GetRelativeAngle(uint16_t ASeg) const {
    return Guarded("TFigureType.GetRelativeAngle", 0.0, [&] {
        const int16_t Parent = SegmentBelow(ASeg);
        if (Parent < 0)
            return Segments[ASeg].Angle;
        const TSegment& P = Segments[Parent];
        return WrapAngle(AngleDifference(Segments[ASeg].Angle, WrapAngle(P.Angle + P.Bend)));
    });
}

// Each vertex has at most one segment ending at it, so checking both ends finds the joining
// segment; IsReversed means it runs from AVertex2 to AVertex1.
int16_t TFigureType::SegmentFrom2Vertex(uint16_t AVertex1, uint16_t AVertex2, bool& IsReversed) const {
    IsReversed = false;
    if (AVertex1 >= Vertices.size() || AVertex2 >= Vertices.size())
        return -1;
    const int16_t Into2 = Vertices[AVertex2].SegmentsEndPoint;
    if (Into2 >= 0 && Segments[Into2].Anchor == AVertex1)
        return Into2;
    const int16_t Into1 = Vertices[AVertex1].SegmentsEndPoint;
    if (Into1 >= 0 && Segments[Into1].Anchor == AVertex2) {
        IsReversed = true;
        return Into1;
    }
    return -1;
}

// Climbs from the deeper vertex to equal depth, then from both until they meet. In a tree 0-1-2
// with 3 also on 1, path 2 to 3 gives Up [2,1], Down [3,1] and result [2,1,3]. Same or
// out-of-range vertices give an empty list.
TArrayOfWord TFigureType::VertexPath(uint16_t AVS, uint16_t AVE) const {
    if (AVS > FNumSegments || AVE > FNumSegments || AVS == AVE)
        return {};
    const auto Parent = [this](uint16_t V) { return Segments[Vertices[V].SegmentsEndPoint].Anchor; };
    // The guard ends the climb after FNumSegments + 1 steps should the parent links loop.
    const auto Depth = [&](uint16_t V) {
        int D = 0;
        for (; V != 0 && D <= FNumSegments; ++D)
            V = Parent(V);
        return D;
    };
    int DepthS = Depth(AVS);
    int DepthE = Depth(AVE);
    TArrayOfWord Up{AVS};
    TArrayOfWord Down{AVE};
    uint16_t S = AVS;
    uint16_t E = AVE;
    for (; DepthS > DepthE; --DepthS)
        Up.push_back(S = Parent(S));
    for (; DepthE > DepthS; --DepthE)
        Down.push_back(E = Parent(E));
    while (S != E) {
        Up.push_back(S = Parent(S));
        Down.push_back(E = Parent(E));
    }
    // The meeting vertex ends both lists; keep it once.
    Down.pop_back();
    Up.insert(Up.end(), Down.rbegin(), Down.rend());
    return Up;
}

// Only zero-thickness lines, square lines and clear circles count.
bool TFigureType::IsSegmentInvisible(uint16_t ASeg) const {
    const TSegment& Seg = Segments[ASeg];
    return Seg.Thickness == 0 && (Seg.Kind == TSegmentKind::line || Seg.Kind == TSegmentKind::circleClear ||
                                  Seg.Kind == TSegmentKind::squareLine);
}

bool TFigureType::HasInvisibleSegments() const {
    for (uint16_t I = 0; I < FNumSegments; ++I)
        if (IsSegmentInvisible(I))
            return true;
    return false;
}

// Also true when the origin has no segments.
bool TFigureType::HasStaticOrigin() const {
    return std::all_of(Vertices[0].SegmentsAnchor.begin(), Vertices[0].SegmentsAnchor.end(),
                       [this](uint16_t S) { return Segments[S].Static; });
}

// Anchors are vertex numbers, and each AddSegment ends entry i at vertex i+1, so anchor 5 hangs
// from the end of the fifth entry. Degrees become radians; colour and transparency are 0.
void CreateStickmanType(TFigureType& AType) {
    struct TStickSegment {
        uint16_t Anchor;
        TSegmentKind Kind;
        float Len;
        float Thickness;
        double Degrees;
        bool Static;
    };
    static constexpr TStickSegment Body[] = {
        {0, TSegmentKind::line, 32, 14, 270, false},   {1, TSegmentKind::line, 32, 14, 270, false},
        {2, TSegmentKind::line, 33, 14, 270, false},   {3, TSegmentKind::circle, 20, 20, 90, true},
        {2, TSegmentKind::line, 38, 14, 135, false},   {2, TSegmentKind::line, 38, 14, 45, false},
        {5, TSegmentKind::line, 40, 14, 120, false},   {6, TSegmentKind::line, 40, 14, 60, false},
        {0, TSegmentKind::line, 50, 14, 112.5, false}, {0, TSegmentKind::line, 50, 14, 67.5, false},
        {9, TSegmentKind::line, 50, 14, 112.5, false}, {10, TSegmentKind::line, 50, 14, 67.5, false},
    };
    for (const TStickSegment& S : Body)
        AType.AddSegment(S.Anchor, S.Len, S.Thickness, S.Degrees * Pi / 180, S.Kind, S.Static, 0, 0, 0);
    AType.IsSingleColor = true;
}

/*
 * TypeConsistent first compares the record counts with NumSegments and NumPolygons. If they
 * disagree it fails at once, because every later check indexes by those sizes. It then runs
 * CheckVertices and CheckDrawOrder, checks polygon vertex ranges, image and text indices, and the
 * correspondence length. Each problem is appended to one stream as a "; "-terminated phrase. The
 * result succeeds only when that stream stays empty, so a single failure message lists every
 * problem found.
 */
#include "TypeConsistency.h"

#include <algorithm>
#include <sstream>

namespace {

// Vertex 0 is the origin and ends no segment. Every other vertex must end exactly one segment and
// name it in SegmentsEndPoint. SegmentsAnchor must list exactly the segments that start at the
// vertex.
void CheckVertices(const TFigureType& AType, std::ostream& AProblems) {
    const std::size_t NumVertices = AType.Vertices.size();
    // Vertices[0] exists because the count check guarantees N + 1 vertices.
    if (AType.Vertices[0].SegmentsEndPoint != -1)
        AProblems << "the origin ends segment " << AType.Vertices[0].SegmentsEndPoint << "; ";
    std::vector<int> Ends(NumVertices, 0);
    std::vector<TArrayOfWord> Anchored(NumVertices);
    for (uint16_t I = 0; I < AType.Segments.size(); ++I) {
        const TSegment& Seg = AType.Segments[I];
        // A segment out of range, or one ending at the origin, is reported and skipped so the
        // tallies below are never indexed outside their bounds.
        if (Seg.Anchor >= NumVertices || Seg.EndPoint >= NumVertices || Seg.EndPoint == 0) {
            AProblems << "segment " << I << " runs from " << Seg.Anchor << " to " << Seg.EndPoint << "; ";
            continue;
        }
        ++Ends[Seg.EndPoint];
        // Segments are pushed in ascending order, which is why the listed segments are sorted
        // before they are compared.
        Anchored[Seg.Anchor].push_back(I);
        if (AType.Vertices[Seg.EndPoint].SegmentsEndPoint != I)
            AProblems << "vertex " << Seg.EndPoint << " names "
                      << AType.Vertices[Seg.EndPoint].SegmentsEndPoint << " as its segment, not " << I
                      << "; ";
        const int16_t Parent = AType.Vertices[Seg.Anchor].SegmentsEndPoint;
        // A segment anchored away from the origin must hang from a segment with a lower index, so
        // parents come before children. Segment 3 anchored at the vertex ended by segment 5 is
        // reported, and so is an anchor vertex naming -1.
        if (Seg.Anchor != 0 && !(Parent >= 0 && Parent < I))
            AProblems << "segment " << I << " hangs from segment " << Parent << "; ";
    }
    // The count starts at 1 because the origin ends no segment.
    for (std::size_t V = 1; V < NumVertices; ++V)
        if (Ends[V] != 1)
            AProblems << "vertex " << V << " ends " << Ends[V] << " segments; ";
    for (std::size_t V = 0; V < NumVertices; ++V) {
        TArrayOfWord Listed = AType.Vertices[V].SegmentsAnchor;
        std::sort(Listed.begin(), Listed.end());
        if (Listed != Anchored[V])
            AProblems << "vertex " << V << " lists " << Listed.size() << " segments, " << Anchored[V].size()
                      << " start there; ";
    }
}

// Each slot must name an in-range segment or polygon that has not been seen yet. That object's
// DrawOrderIdx must point back to the slot.
void CheckDrawOrder(const TFigureType& AType, std::ostream& AProblems) {
    std::vector<bool> SegSeen(AType.Segments.size(), false);
    std::vector<bool> PolySeen(AType.Polygons.size(), false);
    for (std::size_t Slot = 0; Slot < AType.DrawOrder.size(); ++Slot) {
        const TObjectRef Ref = AType.DrawOrder[Slot];
        const bool IsSegment = Ref.Kind == TObjectKind::segment;
        std::vector<bool>& Seen = IsSegment ? SegSeen : PolySeen;
        if (Ref.Idx >= Seen.size() || Seen[Ref.Idx]) {
            AProblems << "slot " << Slot << " holds " << (IsSegment ? "segment " : "polygon ") << Ref.Idx
                      << " out of range or twice; ";
            continue;
        }
        Seen[Ref.Idx] = true;
        const uint16_t Idx =
            IsSegment ? AType.Segments[Ref.Idx].DrawOrderIdx : AType.Polygons[Ref.Idx].DrawOrderIdx;
        if (Idx != Slot)
            AProblems << (IsSegment ? "segment " : "polygon ") << Ref.Idx << " in slot " << Slot
                      << " has DrawOrderIdx " << Idx << "; ";
    }
    // Any object never reached through a slot is reported as missing.
    if (std::count(SegSeen.begin(), SegSeen.end(), false) +
        std::count(PolySeen.begin(), PolySeen.end(), false))
        AProblems << "the drawing order misses objects; ";
}
} // namespace

testing::AssertionResult TypeConsistent(const TFigureType& AType) {
    std::ostringstream Problems;
    const std::size_t N = AType.NumSegments();
    if (AType.Segments.size() != N || AType.Vertices.size() != N + 1 ||
        AType.Polygons.size() != AType.NumPolygons() || AType.DrawOrder.size() != N + AType.NumPolygons())
        return testing::AssertionFailure()
               << AType.NumSegments() << " segments, " << AType.NumPolygons() << " polygons, but "
               << AType.Segments.size() << " segment records, " << AType.Vertices.size() << " vertices, "
               << AType.Polygons.size() << " polygon records, " << AType.DrawOrder.size() << " slots";
    CheckVertices(AType, Problems);
    CheckDrawOrder(AType, Problems);
    for (std::size_t P = 0; P < AType.Polygons.size(); ++P)
        for (const uint16_t V : AType.Polygons[P].VertexIdx)
            if (V > N)
                Problems << "polygon " << P << " uses vertex " << V << "; ";
    for (std::size_t I = 0; I < N; ++I) {
        const TSegment& Seg = AType.Segments[I];
        if (Seg.Kind == TSegmentKind::image && Seg.ImageIndex >= AType.SegImages.size())
            Problems << "image segment " << I << " uses image " << Seg.ImageIndex << " of "
                     << AType.SegImages.size() << "; ";
        // Text segments reuse ImageIndex as their index into Text.
        if (Seg.Kind == TSegmentKind::text && Seg.ImageIndex >= AType.Text.size())
            Problems << "text segment " << I << " uses text " << Seg.ImageIndex << "; ";
    }
    // An empty correspondence passes; otherwise it needs one entry per segment.
    if (!AType.Correspondence.empty() && AType.Correspondence.size() != N)
        Problems << "correspondence has " << AType.Correspondence.size() << " entries; ";
    const std::string Text = Problems.str();
    if (Text.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Text;
}

// Structural edits of a figure type.

#include "model/figure/FigureTypeUnit.h"

#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace {
// Index of an equal object in AList, searching from the last, or -1.
template <typename T> int FindEqual(const std::vector<T>& AList, const T& AObject) {
    // Walks backwards, so when ATarget holds several equal objects the highest index wins; an
    // empty list gives -1.
    for (int I = int(AList.size()) - 1; I >= 0; --I)
        if (AList[I].IsEqual(AObject))
            return I;
    return -1;
}

// Maps each object of ASource to an equal one in ATarget, appending copies of those without one.
template <typename T>
std::vector<uint16_t> MergeObjects(std::vector<T>& ATarget, const std::vector<T>& ASource) {
    // Map[i] is the index in ATarget for ASource[i]. Appended copies are searched as well, so
    // equal source objects share one copy: source {p, q, p} merged into an empty target gives
    // target {p, q} and Map {0, 1, 0}.
    std::vector<uint16_t> Map;
    for (const T& Object : ASource) {
        int Index = FindEqual(ATarget, Object);
        if (Index < 0) {
            ATarget.emplace_back();
            ATarget.back().Assign(Object);
            Index = int(ATarget.size()) - 1;
        }
        Map.push_back(uint16_t(Index));
    }
    return Map;
}

// Moves a segment (with WholeBranch, its branch and the polygons lying on it) or a
// polygon towards the top (ARaise) or bottom of the drawing order.
bool MoveInDrawOrder(TFigureType& AType, TObjectRef ARef, bool WholeBranch, bool OneStep, bool ARaise) {
    // One flag per segment and per polygon that moves; a polygon reference flags only that
    // polygon.
    std::vector<bool> SegFlags(AType.NumSegments(), false);
    std::vector<bool> PolyFlags(AType.NumPolygons(), false);
    if (ARef.Kind == TObjectKind::segment) {
        if (ARef.Idx >= AType.NumSegments())
            throw std::out_of_range("segment index out of range");
        // Polygons get flagged only with WholeBranch, and only those whose vertices all lie on the
        // branch.
        TSegmentQueue Queue = AType.AddSegmentToQueue(ARef.Idx, WholeBranch, true, true);
        // Everything moving together leaves nothing to move past.
        if (Queue.Segments.size() >= AType.NumSegments())
            return false;
        SegFlags = std::move(Queue.SegFlags);
        PolyFlags = std::move(Queue.PolyFlags);
    } else {
        if (ARef.Idx >= AType.NumPolygons())
            throw std::out_of_range("polygon index out of range");
        PolyFlags[ARef.Idx] = true;
    }
    // at() also checks each slot's index against the flag vectors.
    const auto Moving = [&](TObjectRef ASlot) {
        return ASlot.Kind == TObjectKind::segment ? SegFlags.at(ASlot.Idx) : PolyFlags.at(ASlot.Idx);
    };
    std::vector<TObjectRef>& Order = AType.DrawOrder;
    const int Count = int(Order.size());
    const int Step = ARaise ? 1 : -1;
    // The slot the next member packs against: the top for a raise, the bottom for a lower.
    int Limit = ARaise ? Count - 1 : 0;
    bool Moved = false;
    // Walks from the destination end inward, so members nearer the destination are placed first
    // and members keep their order among themselves.
    for (int I = 0; I < Count; ++I) {
        const int K = ARaise ? Count - 1 - I : I;
        if (!Moving(Order[K]))
            continue;
        // A member already packed against Limit stays, and the next member packs one slot further
        // in.
        if (K == Limit) {
            Limit -= Step;
            continue;
        }
        // One step swaps with the neighbour towards the destination and refreshes only those two
        // slots. Members met later sit further from the destination, so none moves twice: raising
        // members in slots 4 and 5 of 8 moves 5 to 6, then 4 to 5.
        if (OneStep) {
            std::swap(Order[K], Order[K + Step]);
            AType.SetDrawOrderIdx(K);
            AType.SetDrawOrderIdx(K + Step);
        } else {
            // Otherwise the member jumps to Limit and the entries in between shift back one slot
            // each; raising b in [a,b,c,d,e] gives [a,c,d,e,b] and Limit drops from 4 to 3.
            // Members beyond K are already packed at or past Limit, so only non-members shift.
            const TObjectRef Member = Order[K];
            for (int J = K; J != Limit; J += Step)
                Order[J] = Order[J + Step];
            Order[Limit] = Member;
            Limit -= Step;
        }
        Moved = true;
    }
    // A jump touches many slots, so every DrawOrderIdx is refreshed from DrawOrder.
    if (Moved && !OneStep)
        AType.SetDrawOrderIdx(-1);
    // False when no member could move, for instance when all already sit at the destination end.
    return Moved;
}

// Segment AIdx must exist in both types. Kind, tree links, colours, draw slot, length and
// thickness are compared; angle and bend are not. The gradient's end transparency counts only when
// the segment has a gradient.
bool SameSegment(const TFigureType& AType, const TFigureType& ARef, uint16_t AIdx) {
    const TSegment& A = AType.Segments[AIdx];
    const TSegment& B = ARef.Segments[AIdx];
    if (A.Kind != B.Kind || A.Static != B.Static || A.Anchor != B.Anchor || A.EndPoint != B.EndPoint ||
        A.Color != B.Color || A.ColorGrad != B.ColorGrad || A.Transparency != B.Transparency ||
        A.DrawOrderIdx != B.DrawOrderIdx || (A.HasGradient() && A.TransparencyGrad != B.TransparencyGrad) ||
        !SameSingle(A.Len, B.Len) || !SameSingle(A.Thickness, B.Thickness))
        return false;
    // Other kinds carry no picture data, so they are equal at this point.
    if (A.Kind != TSegmentKind::image && A.Kind != TSegmentKind::text)
        return true;
    // For pictures, ImageIndex indexes SegImages or Text.
    if (A.ImageIndex != B.ImageIndex || A.Backwards != B.Backwards || A.Mirror != B.Mirror)
        return false;
    if (A.Kind == TSegmentKind::image) {
        // An index outside its list makes the segments differ, even when both indices are out of
        // range.
        if (A.ImageIndex >= AType.SegImages.size() || B.ImageIndex >= ARef.SegImages.size())
            return false;
        // Pixels too: two pictures of one size are still different pictures.
        return AType.SegImages[A.ImageIndex].IsEqual(ARef.SegImages[B.ImageIndex]);
    }
    if (A.ImageIndex >= AType.Text.size() || B.ImageIndex >= ARef.Text.size())
        return false;
    const TTextLayout& X = AType.Text[A.ImageIndex].Layout;
    const TTextLayout& Y = ARef.Text[B.ImageIndex].Layout;
    // The text exactly, as it is shown; a family name means the same font in any case.
    return X.Text == Y.Text && X.FontStyle == Y.FontStyle && X.Alignment == Y.Alignment &&
           X.FontFamily.compare(Y.FontFamily, Qt::CaseInsensitive) == 0;
}

// Draws like ARef: the same tree, looks, polygons and drawing order; default
// angles and bends may differ.
bool SameType(const TFigureType& AType, const TFigureType& ARef) {
    // Counts and outline thickness come first, so the later loops can index both types with the
    // same numbers.
    if (AType.NumSegments() != ARef.NumSegments() ||
        !SameSingle(AType.OutlineThickness, ARef.OutlineThickness))
        return false;
    // Below this thickness the outline's colour and transparency are ignored.
    if (std::abs(AType.OutlineThickness) > 0.0001f &&
        (AType.OutlineColor != ARef.OutlineColor || AType.OutlineTransparency != ARef.OutlineTransparency))
        return false;
    for (uint16_t I = 0; I < AType.NumSegments(); ++I)
        if (!SameSegment(AType, ARef, I))
            return false;
    if (AType.NumPolygons() != ARef.NumPolygons())
        return false;
    // Polygons compare position by position, so the same polygons in another order make the types
    // differ.
    for (uint16_t P = 0; P < AType.NumPolygons(); ++P) {
        const TIdxPolygon& A = AType.Polygons[P];
        const TIdxPolygon& B = ARef.Polygons[P];
        if (!A.VerticesEqual(B) || A.Color() != B.Color() || A.Transparency() != B.Transparency() ||
            A.DrawOrderIdx != B.DrawOrderIdx)
            return false;
    }
    return true;
}
} // namespace

// Joins AFigType onto vertex AVertex: its origin lands on AVertex and its segments and polygons
// are appended. ACor receives, for each vertex of AFigType, the number of the vertex it became
// here; it stays empty when the join is refused before copying.
bool TFigureType::AddFigure(const TFigureType& AFigType, uint16_t AVertex, uint16_t AOrderOffset,
                            TArrayOfWord& ACor) {
    ACor.clear();
    return Guarded("TFigureType.AddFigure", false, [&] {
        // The combined counts must stay below MaxSegments.
        if (int(FNumSegments) + AFigType.NumSegments() > MaxSegments - 1 ||
            int(FNumPolygons) + AFigType.NumPolygons() > MaxSegments - 1) {
            ShowMessage(MultiLang().GetStr(TPhraseType::BNoMoreSeg));
            return false;
        }
        const auto StartsWithText = [](const TFigureType& AType) {
            return AType.NumSegments() > 0 && AType.Segments[0].Kind == TSegmentKind::text;
        };
        // Neither type may start with a text segment.
        if (StartsWithText(*this) || StartsWithText(AFigType)) {
            ShowMessage(MultiLang().GetStr(TPhraseType::TNoMergeText));
            return false;
        }
        // Vertex numbers run from 0 to FNumSegments, so AVertex == FNumSegments is the last
        // vertex.
        if (AVertex > FNumSegments)
            throw std::out_of_range("join vertex out of range");
        // Pictures and texts equal to ones already here are shared, not copied; the maps turn
        // AFigType's indices into this type's.
        const std::vector<uint16_t> ImageMap = MergeObjects(SegImages, AFigType.SegImages);
        const std::vector<uint16_t> TextMap = MergeObjects(Text, AFigType.Text);
        if (Text.size() > 1)
            throw std::length_error("Can only have 1 text object per figure type");

        ACor.assign(AFigType.Vertices.size(), 0);
        ACor[0] = AVertex;
        // Breadth-first from AFigType's origin: a segment's anchor vertex is dequeued before the
        // segment is copied, so ACor[Source.Anchor] is already set.
        std::deque<uint16_t> Pending{0};
        while (!Pending.empty()) {
            const uint16_t Vertex = Pending.front();
            Pending.pop_front();
            for (const uint16_t S : AFigType.Vertices[Vertex].SegmentsAnchor) {
                const TSegment& Source = AFigType.Segments[S];
                uint16_t Image = Source.ImageIndex;
                if (Source.Kind == TSegmentKind::image)
                    Image = ImageMap.at(Image);
                else if (Source.Kind == TSegmentKind::text)
                    Image = TextMap.at(Image);
                AddSegment(ACor[Source.Anchor], Source.Len, Source.Thickness, Source.Angle, Source.Kind,
                           Source.Static, Image, Source.Color, Source.Transparency);
                // AddSegment appends, so the new segment is the last one and its end vertex is a
                // fresh number.
                TSegment& Added = Segments[FNumSegments - 1];
                if (Source.Kind == TSegmentKind::image || Source.Kind == TSegmentKind::text) {
                    Added.Backwards = Source.Backwards;
                    Added.Mirror = Source.Mirror;
                }
                Added.Bend = Source.Bend;
                Added.ColorGrad = Source.ColorGrad;
                Added.TransparencyGrad = Source.TransparencyGrad;
                // Only the segment's own index is offset, e.g. offset 10 and source slot 3 give
                // 13; the DrawOrder entry keeps the slot AddSegment gave it.
                Added.DrawOrderIdx = uint16_t(AOrderOffset + Source.DrawOrderIdx);
                ACor[Source.EndPoint] = Added.EndPoint;
                Pending.push_back(Source.EndPoint);
            }
        }
        const uint16_t First = FNumPolygons;
        // SetNumPolygons appends the polygons and their slots at the end; each copy then maps its
        // vertices through ACor and offsets its slot by AOrderOffset.
        SetNumPolygons(uint16_t(FNumPolygons + AFigType.NumPolygons()));
        for (uint16_t P = 0; P < AFigType.NumPolygons(); ++P) {
            TIdxPolygon& Copy = Polygons[First + P];
            Copy.Assign(AFigType.Polygons[P]);
            for (uint16_t& V : Copy.VertexIdx)
                V = ACor.at(V);
            Copy.DrawOrderIdx = uint16_t(AOrderOffset + AFigType.Polygons[P].DrawOrderIdx);
        }
        return true;
    });
}

// Finds the first edge of APolygon, in ring order and wrapping from last vertex to first, that
// runs along ASeg in either direction, and puts AVertex between its ends. A polygon without such
// an edge is left unchanged. ASeg must still join its original two vertices when this runs.
void TFigureType::InsertSplitVertex(TIdxPolygon& APolygon, uint16_t ASeg, uint16_t AVertex) const {
    const std::size_t Count = APolygon.VertexIdx.size();
    for (std::size_t I = 0; I < Count; ++I) {
        bool IsReversed = false;
        if (SegmentFrom2Vertex(APolygon.VertexIdx[I], APolygon.VertexIdx[(I + 1) % Count], IsReversed) ==
            ASeg) {
            APolygon.InsertVertex(AVertex, uint16_t(I + 1));
            return;
        }
    }
}

// Cuts a segment, or each segment of its branch, into two halves joined at a new vertex. The
// second half takes the index right after the first, so every later segment index moves up by one.
void TFigureType::SplitSegment(uint16_t ASeg, bool WholeBranch) {
    Guarded("TFigureType.SplitSegment", [&] {
        if (ASeg >= FNumSegments)
            throw std::out_of_range("segment index out of range");
        // Breadth-first list taken before any change; the entries still to come are kept valid by
        // Shift below.
        TArrayOfWord Queue = AddSegmentToQueue(ASeg, WholeBranch, false, false).Segments;
        for (std::size_t Q = 0; Q < Queue.size(); ++Q) {
            // Stops with a message once the type is full; halves already cut stay.
            if (FNumSegments > MaxSegments - 1) {
                ShowMessage(MultiLang().GetStr(TPhraseType::BNoMoreSeg));
                return;
            }
            const uint16_t A = Queue[Q];
            const uint16_t B = A + 1;
            const uint16_t OldEnd = Segments[A].EndPoint;
            const uint16_t Slot = Segments[A].DrawOrderIdx;
            // Grows by a blank segment, the new last vertex V and a DrawOrder slot at the end,
            // which are then moved into place.
            SetNumSegments(FNumSegments + 1);
            const uint16_t V = FNumSegments;
            // Edges along A get V while A still ends at OldEnd.
            for (TIdxPolygon& Polygon : Polygons)
                InsertSplitVertex(Polygon, A, V);

            // The second half goes right after the first; later segments move up one.
            const TSegment Whole = Segments[A];
            // Drops the blank segment and puts a copy of A at B.
            Segments.pop_back();
            Segments.insert(Segments.begin() + B, Whole);
            if (!Correspondence.empty()) {
                Correspondence.pop_back();
                // The inserted NoIndex belongs to the first half; A's original entry shifts to B,
                // the second half.
                Correspondence.insert(Correspondence.begin() + A, NoIndex);
            }
            // Indices above A move up one; A itself stays. A SegmentsEndPoint of -1 also stays, as
            // the comparison is done in int.
            const auto Shift = [A](auto& AIdx) {
                if (AIdx > A)
                    ++AIdx;
            };
            for (TVertex& Vertex : Vertices) {
                Shift(Vertex.SegmentsEndPoint);
                std::for_each(Vertex.SegmentsAnchor.begin(), Vertex.SegmentsAnchor.end(), Shift);
            }
            std::for_each(Queue.begin() + std::ptrdiff_t(Q) + 1, Queue.end(), Shift);
            // V anchors only B and is the end of A; OldEnd is now reached by B.
            Vertices[V] = TVertex{{B}, int16_t(A)};
            Vertices[OldEnd].SegmentsEndPoint = int16_t(B);

            TSegment& First = Segments[A];
            TSegment& Second = Segments[B];
            First.EndPoint = V;
            // Example: length 40 and bend 0.6 give two halves of length 20 and bend 0.3; with
            // start angle 0 the second half starts at 0.3.
            First.Len /= 2;
            First.Bend /= 2;
            Second.Anchor = V;
            Second.Len = First.Len;
            Second.Bend = First.Bend;
            // The second half starts where the arc has turned half way.
            if (std::abs(Second.Bend) > MinBend)
                Second.Angle = WrapAngle(Second.Angle + Second.Bend);

            // Drops the slot appended by SetNumSegments, renumbers segment references and puts B
            // right after A's slot, so the halves are drawn together.
            DrawOrder.pop_back();
            for (TObjectRef& Ref : DrawOrder)
                if (Ref.Kind == TObjectKind::segment)
                    Shift(Ref.Idx);
            DrawOrder.insert(DrawOrder.begin() + Slot + 1, MakeObjectRef(TObjectKind::segment, B));
            SetDrawOrderIdx(-1);
        }
    });
}

// Removes a segment, or with WholeBranch its whole branch; otherwise its children are hung on its
// anchor vertex. Polygons for which DeleteVertex reports true are deleted too.
void TFigureType::DeleteSegment(uint16_t ASeg, bool WholeBranch) {
    Guarded("TFigureType.DeleteSegment", [&] {
        if (ASeg >= FNumSegments)
            throw std::out_of_range("segment index out of range");
        const uint16_t Anchor = Segments[ASeg].Anchor;
        TArrayOfWord& Children = Vertices[Segments[ASeg].EndPoint].SegmentsAnchor;
        // Refuses when the segment is the only one on the origin and nothing would stay hanging
        // there, which would leave no segment at all.
        if (Anchor == 0 && Vertices[0].SegmentsAnchor.size() == 1 && (WholeBranch || Children.empty()))
            return;
        TArrayOfWord Queue = AddSegmentToQueue(ASeg, WholeBranch, false, false).Segments;
        if (!WholeBranch) {
            // Children keep their indices; only their anchor changes. Children refers into
            // Vertices, so the clear empties the deleted end vertex's list in place.
            for (const uint16_t Child : Children) {
                Segments[Child].Anchor = Anchor;
                Vertices[Anchor].SegmentsAnchor.push_back(Child);
            }
            Children.clear();
        }
        // Deepest first, so each segment is a leaf when it goes.
        while (!Queue.empty()) {
            // The last queued goes first; its children were reattached or queued after it, so it
            // is a leaf now.
            const uint16_t D = Queue.back();
            Queue.pop_back();
            const uint16_t E = Segments[D].EndPoint;
            const uint16_t Slot = Segments[D].DrawOrderIdx;
            // Vertex numbers end at FNumSegments, so Last is the highest; giving its number to the
            // freed E keeps numbers dense. With 5 segments, deleting one ending at vertex 2
            // renames vertex 5 to 2.
            const uint16_t Last = FNumSegments;
            // The last vertex takes the freed number.
            for (TSegment& Seg : Segments) {
                if (Seg.Anchor == Last)
                    Seg.Anchor = E;
                if (Seg.EndPoint == Last)
                    Seg.EndPoint = E;
            }
            TArrayOfWord Doomed;
            // E leaves the polygons before Last is renamed to E, or the renamed vertex would be
            // removed instead. Counting down puts Doomed in descending order.
            for (int P = int(FNumPolygons) - 1; P >= 0; --P)
                if (Polygons[P].DeleteVertex(E))
                    Doomed.push_back(uint16_t(P));
            for (TIdxPolygon& Polygon : Polygons)
                Polygon.AmendIndex(Last, E);
            // Runs while D still has its index and FNumSegments is unchanged.
            DeleteImage(D);

            Segments.erase(Segments.begin() + D);
            if (!Correspondence.empty())
                Correspondence.erase(Correspondence.begin() + D);
            // Queued indices above D move down with the erased segment.
            for (uint16_t& Q : Queue)
                if (Q > D)
                    --Q;
            DrawOrder.erase(DrawOrder.begin() + Slot);
            for (TObjectRef& Ref : DrawOrder)
                if (Ref.Kind == TObjectKind::segment && Ref.Idx > D)
                    --Ref.Idx;
            // Segment, correspondence and slot are already erased, so this only drops the last
            // vertex, whose number now lives on as E.
            SetNumSegments(FNumSegments - 1);
            SetDrawOrderIdx(-1);
            // Rebuilds the vertex lists, covering the renamed vertex and any reattached children.
            AssignVertexConnections();
            // Doomed runs from the highest index down, so each index still holds.
            for (const uint16_t P : Doomed)
                DeletePolygon(P);
        }
    });
}

// Appends a copy of ASeg anchored at AVertex; false when the type is full. Flip mirrors the angle
// through FlipAngle(false, …), negates the bend and, for images, inverts Mirror.
bool TFigureType::AddSegmentCopy(uint16_t ASeg, uint16_t AVertex, bool Flip) {
    if (FNumSegments >= MaxSegments) {
        ShowMessage(MultiLang().GetStr(TPhraseType::BNoMoreSeg));
        return false;
    }
    if (AVertex > FNumSegments)
        throw std::out_of_range("vertex index out of range");
    // A copy, since AddSegment grows Segments and may move its elements.
    const TSegment Source = Segments.at(ASeg);
    AddSegment(AVertex, Source.Len, Source.Thickness, Flip ? FlipAngle(false, Source.Angle) : Source.Angle,
               Source.Kind, Source.Static, Source.ImageIndex, Source.Color, Source.Transparency);
    TSegment& Copy = Segments.back();
    Copy.Bend = Flip ? -Source.Bend : Source.Bend;
    Copy.ColorGrad = Source.ColorGrad;
    Copy.TransparencyGrad = Source.TransparencyGrad;
    if (Source.Kind == TSegmentKind::image) {
        Copy.Backwards = Source.Backwards;
        // Mirror becomes Flip xor the source's Mirror.
        Copy.Mirror = Flip != Source.Mirror;
    }
    // AddSegment put the copy in the last slot; moving it right after the source draws them
    // together. The last slot lies above the source's, so erasing it leaves Source.DrawOrderIdx
    // valid.
    DrawOrder.erase(DrawOrder.begin() + Copy.DrawOrderIdx);
    DrawOrder.insert(DrawOrder.begin() + Source.DrawOrderIdx + 1,
                     MakeObjectRef(TObjectKind::segment, uint16_t(FNumSegments - 1)));
    SetDrawOrderIdx(-1);
    return true;
}

// Copies a segment, or its branch, onto AVertex keeping its shape; with WholeBranch the polygons
// lying wholly on the branch are copied too.
void TFigureType::DuplicateSegment(uint16_t ASeg, uint16_t AVertex, bool WholeBranch, bool Flip) {
    Guarded("TFigureType.DuplicateSegment", [&] {
        if (ASeg >= FNumSegments)
            throw std::out_of_range("segment index out of range");
        // Taken before copying, so the copies are not copied again.
        const TSegmentQueue Branch = AddSegmentToQueue(ASeg, WholeBranch, false, WholeBranch);
        // Map turns an old vertex number into its copy; only old numbers have entries.
        TArrayOfWord Map(Vertices.size(), NoIndex);
        Map[Segments[ASeg].Anchor] = AVertex;
        // Branch is breadth-first, so each copy's anchor was mapped when its parent was copied.
        for (const uint16_t S : Branch.Segments) {
            if (!AddSegmentCopy(S, Map.at(Segments[S].Anchor), Flip))
                return;
            Map[Segments[S].EndPoint] = Segments.back().EndPoint;
        }
        // PolyFlags is empty without WholeBranch, so no polygon is copied then.
        const uint16_t NumOld = uint16_t(Branch.PolyFlags.size());
        for (uint16_t P = 0; P < NumOld; ++P) {
            if (!Branch.PolyFlags[P])
                continue;
            if (FNumPolygons >= MaxSegments) {
                ShowMessage(MultiLang().GetStr(TPhraseType::BNoMoreSeg));
                return;
            }
            // A copy taken before SetNumPolygons resizes Polygons.
            const TIdxPolygon Source = Polygons[P];
            SetNumPolygons(FNumPolygons + 1);
            TIdxPolygon& Copy = Polygons.back();
            Copy.Assign(Source);
            for (uint16_t& V : Copy.VertexIdx)
                V = Map.at(V);
            // As in AddSegmentCopy, the slot appended last moves to just after the source polygon.
            DrawOrder.pop_back();
            DrawOrder.insert(DrawOrder.begin() + Source.DrawOrderIdx + 1,
                             MakeObjectRef(TObjectKind::polygon, uint16_t(FNumPolygons - 1)));
            SetDrawOrderIdx(-1);
        }
    });
}

// Rebuilds the type so that ASeg's end vertex becomes the origin, then takes the rebuilt type
// over. Segments on the path from that vertex back to the old origin are reversed; the rest keep
// their direction. Pictures, texts and outline settings carry over, and Correspondence, when in
// use, restarts at NoIndex for every segment.
void TFigureType::NominateOrigin(uint16_t ASeg) {
    Guarded("TFigureType.NominateOrigin", [&] {
        if (ASeg >= FNumSegments)
            throw std::out_of_range("segment index out of range");
        TFigureType Rebuilt;
        Rebuilt.SegImages = SegImages;
        Rebuilt.Text = Text;
        Rebuilt.IsSingleColor = IsSingleColor;
        Rebuilt.OutlineThickness = OutlineThickness;
        Rebuilt.OutlineColor = OutlineColor;
        Rebuilt.OutlineTransparency = OutlineTransparency;

        // A reversed entry is walked from its end vertex back to its anchor, towards
        // the old origin; From is the segment the walk came from.
        struct TEntry {
            uint16_t Seg;
            bool Reversed;
            uint16_t NewAnchor;
            uint16_t From;
        };
        // The walk starts with ASeg reversed, hanging from the new origin 0.
        std::deque<TEntry> Queue{{ASeg, true, 0, NoIndex}};
        // Old vertex numbers to new ones, used for the polygons.
        TArrayOfWord Map(Vertices.size(), NoIndex);
        Map[Segments[ASeg].EndPoint] = 0;
        while (!Queue.empty()) {
            const TEntry Entry = Queue.front();
            Queue.pop_front();
            // More entries than segments means some vertex was reached twice.
            if (Rebuilt.NumSegments() >= FNumSegments)
                throw std::logic_error("segment tree has a cycle");
            TSegment Seg = Segments[Entry.Seg];
            // AddSegment ends segment S at vertex S+1, so C is the new segment's end vertex.
            const auto C = uint16_t(Rebuilt.NumSegments() + 1);
            // Children of the old end vertex hang from what now stands for it: NewAnchor for a
            // reversed segment, C otherwise. From keeps the segment just walked from out.
            for (const uint16_t Child : Vertices[Seg.EndPoint].SegmentsAnchor)
                if (Child != Entry.From)
                    Queue.push_back({Child, false, Entry.Reversed ? Entry.NewAnchor : C, NoIndex});
            const bool IsPicture = Seg.Kind == TSegmentKind::image || Seg.Kind == TSegmentKind::text;
            if (Entry.Reversed) {
                // The same curve walked the other way.
                Seg.Angle = WrapAngle(Seg.Angle + Seg.Bend + Pi);
                Seg.Bend = -Seg.Bend;
                if (Seg.HasGradient()) {
                    // Swapping the gradient ends keeps each colour at the same point of the curve.
                    std::swap(Seg.Color, Seg.ColorGrad);
                    std::swap(Seg.Transparency, Seg.TransparencyGrad);
                }
                if (IsPicture)
                    Seg.Backwards = !Seg.Backwards;
            }
            Rebuilt.AddSegment(Entry.NewAnchor, Seg.Len, Seg.Thickness, Seg.Angle, Seg.Kind, Seg.Static,
                               Seg.ImageIndex, Seg.Color, Seg.Transparency);
            if (Rebuilt.NumSegments() != C)
                throw std::runtime_error("segment could not be added");
            TSegment& Added = Rebuilt.Segments.back();
            Added.Bend = Seg.Bend;
            Added.ColorGrad = Seg.ColorGrad;
            Added.TransparencyGrad = Seg.TransparencyGrad;
            Added.DrawOrderIdx = Seg.DrawOrderIdx;
            if (IsPicture) {
                Added.Backwards = Seg.Backwards;
                Added.Mirror = Seg.Mirror;
            }
            // A forward segment's new end is its old end; a reversed one's is its old anchor.
            if (!Entry.Reversed) {
                Map[Seg.EndPoint] = C;
                continue;
            }
            Map[Seg.Anchor] = C;
            // At the old origin the other root segments now hang forward from C; elsewhere the
            // walk goes on to the segment ending at the old anchor, reversed, with this segment as
            // From.
            if (Seg.Anchor == 0) {
                for (const uint16_t Root : Vertices[0].SegmentsAnchor)
                    if (Root != Entry.Seg)
                        Queue.push_back({Root, false, C, NoIndex});
            } else {
                Queue.push_back({uint16_t(Vertices[Seg.Anchor].SegmentsEndPoint), true, C, Entry.Seg});
            }
        }
        // Fewer segments than before means some were unreachable.
        if (Rebuilt.NumSegments() != FNumSegments)
            throw std::logic_error("segment tree is not connected");

        Rebuilt.SetNumPolygons(FNumPolygons);
        for (uint16_t P = 0; P < FNumPolygons; ++P) {
            TIdxPolygon& Copy = Rebuilt.Polygons[P];
            Copy.Assign(Polygons[P]);
            for (uint16_t& V : Copy.VertexIdx)
                V = Map.at(V);
        }
        // Builds DrawOrder from the copied DrawOrderIdx values, so the drawing order carries over.
        Rebuilt.SetDrawOrder(TObjectKind::segment, -1);
        if (!Correspondence.empty())
            Rebuilt.Correspondence.assign(FNumSegments, NoIndex);
        Assign(Rebuilt);
    });
}

// An index out of range is ignored. Polygons and DrawOrder are already one shorter, so only the
// count is lowered.
void TFigureType::DeletePolygon(uint16_t APoly) {
    if (APoly >= FNumPolygons)
        return;
    Guarded("TFigureType.DeletePolygon", [&] {
        const uint16_t Slot = Polygons[APoly].DrawOrderIdx;
        Polygons.erase(Polygons.begin() + APoly);
        DrawOrder.erase(DrawOrder.begin() + Slot);
        for (TObjectRef& Ref : DrawOrder)
            if (Ref.Kind == TObjectKind::polygon && Ref.Idx > APoly)
                --Ref.Idx;
        --FNumPolygons;
        SetDrawOrderIdx(-1);
    });
}

// Drops the picture of image segment ASeg unless another image segment uses it, filling the hole
// with the last picture: with three pictures, removing 0 copies picture 2 into slot 0, repoints
// its users to 0 and leaves two.
void TFigureType::DeleteImage(uint16_t ASeg) {
    Guarded("TFigureType.DeleteImage", [&] {
        if (ASeg >= FNumSegments || Segments[ASeg].Kind != TSegmentKind::image)
            return;
        const uint16_t Image = Segments[ASeg].ImageIndex;
        if (Image >= SegImages.size())
            return;
        for (uint16_t I = 0; I < FNumSegments; ++I)
            if (I != ASeg && Segments[I].Kind == TSegmentKind::image && Segments[I].ImageIndex == Image)
                return;
        const auto Last = uint16_t(SegImages.size() - 1);
        if (Image != Last) {
            SegImages[Image].Assign(SegImages[Last]);
            for (TSegment& Seg : Segments)
                if (Seg.Kind == TSegmentKind::image && Seg.ImageIndex == Last)
                    Seg.ImageIndex = Image;
        }
        SegImages.pop_back();
    });
}

// Raising moves towards the end of DrawOrder, lowering towards slot 0; both return whether
// anything moved.
bool TFigureType::RaiseObject(TObjectRef ARef, bool WholeBranch, bool OneStep) {
    return Guarded("TFigureType.RaiseObject", false,
                   [&] { return MoveInDrawOrder(*this, ARef, WholeBranch, OneStep, true); });
}

bool TFigureType::LowerObject(TObjectRef ARef, bool WholeBranch, bool OneStep) {
    return Guarded("TFigureType.LowerObject", false,
                   [&] { return MoveInDrawOrder(*this, ARef, WholeBranch, OneStep, false); });
}

// Searches entries 2 up to ACount - 1, capped at the registry's size, for a type of the same name
// that SameType accepts; returns the first index or -1. Entries 0 and 1 are skipped as the
// registry's reserved slots.
int32_t TFigureType::FindIdenticalType(const TOwningRegistry<TFigureType>& Registry, const QString& AName,
                                       uint16_t ACount) const {
    return Guarded("TFigureType.FindIdenticalType", int32_t(-1), [&] {
        const uint16_t Count = std::min(ACount, Registry.Count());
        for (uint16_t I = 2; I < Count; ++I)
            if (Registry.Name(I) == AName && SameType(*this, Registry[I]))
                return int32_t(I);
        return int32_t(-1);
    });
}

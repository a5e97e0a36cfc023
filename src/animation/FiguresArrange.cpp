// Moving, flipping, scaling, duplicating, deleting and reordering the selected
// figures of a frame; merging a joined group; baking the camera into the figures.

#include "animation/FiguresUnit.h"

#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>
#include <map>

// Moves one figure by ADisp, or with DoJoinedTree the root of its joined group. Re-placing the
// target's joined tree afterwards puts every attached figure in it back onto the vertex it hangs
// from. If the target itself is attached, that includes the target, so only the root variant
// shifts a joined group.
void TFigures::MoveFigure(uint16_t AFig, TPointF ADisp, bool DoJoinedTree) {
    Guarded("TFigures.MoveFigure", [&] {
        const uint16_t Target = DoJoinedTree ? RootOf(AFig) : AFig;
        Figures.at(Target).Move(ADisp);
        PositionAttachedFigure(Target);
    });
}

// Every selected figure's Moved flag is cleared first. The second loop then skips any figure whose
// flag was set again by an earlier move in the same pass.
void TFigures::MoveSelected(TPointF ADisp, bool DoJoinedTree) {
    for (const uint16_t F : EditSelected)
        Figures.at(F).Moved = false;
    for (const uint16_t F : EditSelected)
        if (!Figures[F].Moved)
            MoveFigure(F, ADisp, DoJoinedTree);
    // The selection box is shifted by the same displacement instead of being recomputed from the
    // figures' extents.
    SelectedRect = {SelectedRect.Left + ADisp.X, SelectedRect.Top + ADisp.Y, SelectedRect.Right + ADisp.X,
                    SelectedRect.Bottom + ADisp.Y};
}

void TFigures::FlipSelected(bool DoVertical) {
    Guarded("TFigures.FlipSelected", [&] {
        // Counts unjoined selected figures, stopping at two, since only "one" versus "two or more"
        // matters below.
        int Unjoined = 0;
        for (const uint16_t F : EditSelected)
            if (!Figures.at(F).Attachment.Attached && ++Unjoined == 2)
                break;
        const TRectF Box = SelectedRectMinimal();
        const TPointF Middle{(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2};
        for (const uint16_t F : EditSelected) {
            TFigure& Figure = Figures[F];
            Figure.Flip(DoVertical);
            // With two or more free figures, each free figure's origin is mirrored across the box
            // middle as well as flipped. For example, origin X 10 with middle X 50 moves by
            // 2*(50-10)=80 to X 90. Joined figures are only put back onto their parents' vertices.
            if (Unjoined >= 2 && !Figure.Attachment.Attached) {
                const TPointF O = Figure.FigVertices[0].Point;
                MoveFigure(F,
                           DoVertical ? TPointF{0, 2 * (Middle.Y - O.Y)} : TPointF{2 * (Middle.X - O.X), 0},
                           false);
            }
            PositionAttachedFigure(F);
        }
    });
}

void TFigures::ScaleSelected(float AScale, bool IsRelativeScale) {
    if (EditSelected.empty())
        return;
    Guarded("TFigures.ScaleSelected", [&] {
        float Factor = AScale;
        // In absolute mode the factor is taken from the first selected figure, so scales 2 and 4
        // with AScale 3 give factor 1.5 and end as 3 and 6, keeping their ratio.
        if (!IsRelativeScale) {
            const float First = Figures.at(EditSelected[0]).Scale();
            // A first scale of zero cannot give a factor, so every selected figure is set straight
            // to AScale.
            if (First == 0) {
                for (const uint16_t F : EditSelected) {
                    Figures[F].SetScale(AScale);
                    PositionAttachedFigure(F);
                }
                return;
            }
            Factor = AScale / First;
        }
        const TRectF Box = SelectedRectMinimal();
        const TPointF Middle{(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2};
        for (const uint16_t F : EditSelected) {
            TFigure& Figure = Figures[F];
            Figure.SetScale(Factor * Figure.Scale());
            // The origin moves away from the box middle by (Factor-1) times its offset. An origin
            // 10 units from the middle with factor 1.5 ends 15 units away, so the group scales
            // about its middle.
            MoveFigure(F, (Figure.FigVertices[0].Point - Middle) * (Factor - 1), false);
        }
    });
}

bool TFigures::DuplicateSelected(float AOffset, int32_t& ALastFigureID) {
    if (EditSelected.empty())
        return false;
    // The figures after duplication must stay below 0xFFFE. Past that the user gets a message and
    // nothing is copied.
    if (NumFigures() + NumSelected() >= 0xFFFE) {
        ShowMessage(MultiLang().GetStr(TPhraseType::MNoMoreFig));
        return false;
    }
    return Guarded("TFigures.DuplicateSelected", false, [&] {
        std::map<uint16_t, uint16_t> CopyOf;
        TArrayOfWord Copies;
        // Walks a copy of the selection. Each copy is appended to Figures, takes the next ID from
        // the caller's counter, is shifted by AOffset on both axes and drawn just above its
        // source. DrawOrderIdx is refreshed after each insertion because the next source's index
        // must already count it.
        for (const uint16_t Source : TArrayOfWord(EditSelected)) {
            const auto Copy = uint16_t(Figures.size());
            Figures.emplace_back();
            Figures[Copy].Assign(Figures[Source]);
            Figures[Copy].ID = ++ALastFigureID;
            Figures[Copy].Move({AOffset, AOffset});
            DrawOrder.insert(DrawOrder.begin() + Figures[Source].DrawOrderIdx + 1, Copy);
            RefreshDrawOrderIdx();
            CopyOf[Source] = Copy;
            Copies.push_back(Copy);
        }
        // Second pass, once every copy exists. A copy whose parent was also copied hangs from that
        // parent's copy; otherwise it becomes unjoined. Child lists keep only copied children,
        // mapped to their copies. A vertex with three children of which one was copied keeps one,
        // and NumSegAttach drops by two.
        for (const uint16_t Copy : Copies) {
            TFigure& Figure = Figures[Copy];
            if (Figure.Attachment.Attached) {
                const auto Parent = CopyOf.find(Figure.Attachment.Figure);
                if (Parent != CopyOf.end())
                    Figure.Attachment.Figure = Parent->second;
                else
                    Figure.Attachment.Attached = false;
            }
            for (TFigVertex& Vertex : Figure.FigVertices) {
                TArrayOfWord Kept;
                for (const uint16_t Child : Vertex.Attach) {
                    const auto Copied = CopyOf.find(Child);
                    if (Copied != CopyOf.end())
                        Kept.push_back(Copied->second);
                }
                Figure.NumSegAttach -= uint16_t(Vertex.Attach.size() - Kept.size());
                Vertex.Attach = std::move(Kept);
            }
        }
        // The copies become the selection, in the order their sources were selected.
        EditSelected = Copies;
        RefreshSelectedIdx();
        SetSelectedRect();
        return true;
    });
}

void TFigures::DeleteFigure(uint16_t AFig) {
    if (Figures.empty() || AFig >= NumFigures())
        return;
    Guarded("TFigures.DeleteFigure", [&] {
        // The figure is cut from its parent and from each child before erasing. The vertices are
        // copied for the loop because DettachFigure edits the Attach lists being walked.
        DeselectFigure(AFig);
        DettachFigure(AFig);
        for (const TFigVertex& Vertex : TFigVertices(Figures[AFig].FigVertices))
            for (const uint16_t Child : Vertex.Attach)
                DettachFigure(Child);
        Figures.erase(Figures.begin() + AFig);
        // After the erase every stored index above AFig drops by one; deleting figure 3 turns a
        // reference to 5 into 4.
        const auto Shift = [AFig](uint16_t& AIndex) {
            if (AIndex > AFig)
                --AIndex;
        };
        for (TFigure& Figure : Figures) {
            if (Figure.Attachment.Attached)
                Shift(Figure.Attachment.Figure);
            for (TFigVertex& Vertex : Figure.FigVertices)
                std::for_each(Vertex.Attach.begin(), Vertex.Attach.end(), Shift);
        }
        // AFig itself is dropped from the drawing order before the others are shifted.
        std::erase(DrawOrder, AFig);
        std::for_each(DrawOrder.begin(), DrawOrder.end(), Shift);
        RefreshDrawOrderIdx();
        std::for_each(EditSelected.begin(), EditSelected.end(), Shift);
        RefreshSelectedIdx();
        // If the deleted figure was the only one selected, the last figure takes over the
        // selection.
        if (!Figures.empty() && EditSelected.empty())
            SelectFigure(int(Figures.size()) - 1, true);
    });
}

void TFigures::DeleteSelected() {
    if (Figures.empty() || EditSelected.empty())
        return;
    Guarded("TFigures.DeleteSelected", [&] {
        // Every join whose child or parent is selected is broken first, so no kept figure is left
        // pointing at a deleted one.
        for (uint16_t F = 0; F < NumFigures(); ++F) {
            const TAttachment& Join = Figures[F].Attachment;
            if (Join.Attached && (Figures[F].Selected >= 0 || Figures.at(Join.Figure).Selected >= 0))
                DettachFigure(F);
        }
        // Map gives each old index its new one, or NoIndex when deleted. With figures 0..4 and 1
        // and 3 selected, it maps 0→0, 2→1 and 4→2.
        TArrayOfWord Map(Figures.size(), NoIndex);
        std::vector<TFigure> Kept;
        for (std::size_t F = 0; F < Figures.size(); ++F)
            if (Figures[F].Selected < 0) {
                Map[F] = uint16_t(Kept.size());
                Kept.push_back(std::move(Figures[F]));
            }
        Figures = std::move(Kept);
        TArrayOfWord Order;
        // Kept figures keep their relative drawing order under their new indexes.
        for (const uint16_t F : DrawOrder)
            if (Map[F] != NoIndex)
                Order.push_back(Map[F]);
        DrawOrder = std::move(Order);
        RefreshDrawOrderIdx();
        for (TFigure& Figure : Figures) {
            if (Figure.Attachment.Attached)
                Figure.Attachment.Figure = Map.at(Figure.Attachment.Figure);
            for (TFigVertex& Vertex : Figure.FigVertices)
                for (uint16_t& Child : Vertex.Attach)
                    Child = Map.at(Child);
        }
        EditSelected.clear();
        if (Figures.empty()) {
            RefreshSelectedIdx();
            return;
        }
        // When figures remain, figure 0 becomes the sole selection.
        EditSelected = {0};
        RefreshSelectedIdx();
        SetSelectedRect();
    });
}

// Raise (ToTop) or lower the selected figures, one place or all the way; lowering
// is raising in the reversed drawing order.
bool TFigures::MoveSelectedToEnd(bool ToTop, bool OneStep) {
    // Nothing can move when none or all figures are selected.
    if (EditSelected.empty() || EditSelected.size() == Figures.size())
        return false;
    TArrayOfWord Order = DrawOrder;
    if (!ToTop)
        std::reverse(Order.begin(), Order.end());
    const auto Selected = [this](uint16_t F) { return Figures[F].Selected >= 0; };
    bool Moved = false;
    // Limit is the highest slot a selected figure may still take, walked from the top down. In
    // one-step mode a selected figure swaps with the one above; Limit only drops when the figure
    // already sits at it. For [a,B,C], nothing moves rather than B swapping with C. In full mode
    // each figure rotates up to Limit, so [a,B,c,D] becomes [a,c,B,D].
    int Limit = int(Order.size()) - 1;
    for (int I = Limit; I >= 0; --I) {
        if (!Selected(Order[I]))
            continue;
        if (I < Limit) {
            if (OneStep)
                std::swap(Order[I], Order[I + 1]);
            else
                std::rotate(Order.begin() + I, Order.begin() + I + 1, Order.begin() + Limit + 1);
            Moved = true;
        }
        if (!OneStep || I == Limit)
            --Limit;
    }
    if (!ToTop)
        std::reverse(Order.begin(), Order.end());
    DrawOrder = std::move(Order);
    RefreshDrawOrderIdx();
    return Moved;
}

bool TFigures::RaiseSelected(bool OneStep) {
    return MoveSelectedToEnd(true, OneStep);
}

bool TFigures::LowerSelected(bool OneStep) {
    return MoveSelectedToEnd(false, OneStep);
}

bool TFigures::ShiftSelectedOrder(int N) {
    if (N == 0 || EditSelected.empty() || EditSelected.size() == Figures.size())
        return false;
    TArrayOfWord Order = DrawOrder;
    if (N < 0)
        std::reverse(Order.begin(), Order.end());
    // Each selected figure rises up to Steps places but never past Limit. Limit then becomes the
    // slot below where it landed, so selected figures never overtake each other. With [B,c,D,e]
    // and N=1, D passes e and then B passes c, giving [c,B,e,D].
    const int Steps = std::abs(N);
    bool Moved = false;
    int Limit = int(Order.size()) - 1;
    for (int I = Limit; I >= 0; --I) {
        if (Figures[Order[I]].Selected < 0)
            continue;
        const int Target = std::min(I + Steps, Limit);
        if (Target > I) {
            std::rotate(Order.begin() + I, Order.begin() + I + 1, Order.begin() + Target + 1);
            Moved = true;
        }
        Limit = Target - 1;
    }
    if (N < 0)
        std::reverse(Order.begin(), Order.end());
    DrawOrder = std::move(Order);
    RefreshDrawOrderIdx();
    return Moved;
}

bool TFigures::MergeJoinedSelected(TFigureType& AFigTypeOut) {
    return Guarded("TFigures.MergeJoinedSelected", false, [&] {
        // The first selected figure that is joined either way picks the group. The group is merged
        // into AFigTypeOut, built from the root's type as a figure.
        const auto Joined = std::find_if(EditSelected.begin(), EditSelected.end(), [this](uint16_t F) {
            return Figures[F].Attachment.Attached || Figures[F].NumSegAttach > 0;
        });
        if (Joined == EditSelected.end())
            return false;
        const uint16_t Root = RootOf(*Joined);
        Figures[Root].GetFigureTypeAsFigure(AFigTypeOut);
        const std::vector<uint16_t> Tree = JoinedTree(Root);
        std::map<uint16_t, uint16_t> Offset;
        // Each tree member's offset is the count of drawable objects of members before it in the
        // frame's drawing order. Members drawn X (5 objects), root (3), Y (4) get offsets 0, 5 and
        // 8. A member that would push the sum past MaxSegments does not advance it.
        int Sum = 0;
        for (const uint16_t F : DrawOrder) {
            if (std::find(Tree.begin(), Tree.end(), F) == Tree.end())
                continue;
            Offset[F] = uint16_t(Sum);
            const int Objects = int(Figures[F].Type().DrawOrder.size());
            if (Sum + Objects <= MaxSegments)
                Sum += Objects;
        }
        // The root's own segments and polygons are shifted by its offset so they keep their place
        // among the other members' objects.
        if (const uint16_t RootOffset = Offset[Root]) {
            for (TSegment& Seg : AFigTypeOut.Segments)
                Seg.DrawOrderIdx += RootOffset;
            for (TIdxPolygon& Polygon : AFigTypeOut.Polygons)
                Polygon.DrawOrderIdx += RootOffset;
        }
        std::map<uint16_t, TArrayOfWord> Correspondence;
        // JoinedTree lists the root first and each parent before its children. A member's parent
        // is therefore the root, whose vertices are kept, or an earlier member whose
        // Correspondence list already translates its vertex numbers. A failed AddFigure abandons
        // the merge with false.
        for (std::size_t K = 1; K < Tree.size(); ++K) {
            const TFigure& Member = Figures[Tree[K]];
            TFigureType MemberType;
            Member.GetFigureTypeAsFigure(MemberType);
            const TAttachment& Join = Member.Attachment;
            const uint16_t Vertex =
                Join.Figure == Root ? Join.Vertex : Correspondence.at(Join.Figure).at(Join.Vertex);
            if (!AFigTypeOut.AddFigure(MemberType, Vertex, Offset[Tree[K]], Correspondence[Tree[K]]))
                return false;
        }
        AFigTypeOut.SetDrawOrder(TObjectKind::segment, -1);
        return true;
    });
}

bool TFigures::TransformToCam(QSizeF AArea) {
    if (Camera.IsDefault())
        return false;
    return Guarded("TFigures.TransformToCam", false, [&] {
        // Each figure's origin is mapped through the inverse camera transform, its scale is
        // divided by the camera scale, and it is turned back by the camera angle. The camera is
        // then reset, so the figures themselves carry what the camera did.
        const QTransform Inverse = Camera.Inverse(AArea);
        for (TFigure& Figure : Figures) {
            const QPointF Origin =
                Inverse.map(QPointF(Figure.FigVertices[0].Point.X, Figure.FigVertices[0].Point.Y));
            Figure.SetScale(Figure.Scale() / Camera.Scale);
            Figure.CalcPointsFromAngles({float(Origin.x()), float(Origin.y())});
            Figure.Rotate(-Camera.Angle, true);
        }
        Camera.Reset();
        return true;
    });
}

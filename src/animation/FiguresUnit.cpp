/*
 * Keeps one frame's figures together with the indexes that point into them. These are the
 * DrawOrder permutation mirrored in each figure's DrawOrderIdx, the EditSelected list mirrored in
 * each figure's Selected position (-1 when unselected), and the joins. Each join is recorded as a
 * child's Attachment to a parent vertex and as that vertex's Attach list, counted in NumSegAttach.
 * Drawing follows DrawOrder and hit tests walk it from the top down. Methods that rearrange
 * Figures remap every stored index and then rebuild the mirrored ones with the Refresh calls. Join
 * walks are bounded so damaged links cannot loop.
 */
#include "animation/FiguresUnit.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeUnit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// DrawOrderIdx is derived from DrawOrder; this must run after every change of DrawOrder.
void TFigures::RefreshDrawOrderIdx() {
    for (std::size_t K = 0; K < DrawOrder.size(); ++K)
        Figures.at(DrawOrder[K]).DrawOrderIdx = uint16_t(K);
}

// Selected is each figure's position in EditSelected; this must run after EditSelected is edited
// directly.
void TFigures::RefreshSelectedIdx() {
    for (TFigure& Figure : Figures)
        Figure.Selected = -1;
    for (std::size_t P = 0; P < EditSelected.size(); ++P)
        Figures.at(EditSelected[P]).Selected = int32_t(P);
}

void TFigures::ClearMoved() {
    for (TFigure& Figure : Figures)
        Figure.Moved = false;
}

void TFigures::RecomputeExtent(uint16_t AFig) {
    Figures.at(AFig).ComputeExtent(false);
}

void TFigures::SetNumFigures(uint16_t AValue) {
    Guarded("TFigures.SetNumFigures", [&] {
        const std::size_t Old = Figures.size();
        // Shrinking cuts figures, drawing order and out-of-range selections. Growing appends the
        // new figures on top in index order.
        if (AValue < Old) {
            Figures.resize(AValue);
            DrawOrder.resize(AValue);
            std::erase_if(EditSelected, [AValue](uint16_t F) { return F >= AValue; });
        } else {
            Figures.resize(AValue);
            for (std::size_t I = Old; I < AValue; ++I) {
                DrawOrder.push_back(uint16_t(I));
                Figures[I].DrawOrderIdx = uint16_t(DrawOrder.size() - 1);
            }
        }
        // A single figure becomes selected, zero clears the selection, and other counts keep what
        // survived.
        if (AValue == 1) {
            EditSelected = {0};
        } else if (AValue == 0) {
            EditSelected.clear();
        }
        RefreshSelectedIdx();
    });
}

void TFigures::SetDrawOrder(const TArrayOfWord& AOrder) {
    std::vector<bool> Seen(Figures.size(), false);
    // The order must name every figure exactly once: [1,0,2] is accepted, [0,0,2] throws.
    if (AOrder.size() != Figures.size())
        throw std::invalid_argument("drawing order does not match the figures");
    for (const uint16_t F : AOrder) {
        if (F >= Figures.size() || Seen[F])
            throw std::invalid_argument("drawing order is no permutation");
        Seen[F] = true;
    }
    DrawOrder = AOrder;
    RefreshDrawOrderIdx();
}

void TFigures::SetFrameTween(int64_t AValue) {
    // Clamped into 16 bits: 70000 becomes 65535 and -5 becomes 0.
    FFrameTween = uint16_t(std::clamp<int64_t>(AValue, 0, 0xFFFF));
}

void TFigures::Assign(const TFigures& ASource, bool AssignSelected) {
    Guarded("TFigures.Assign", [&] {
        FBackground = ASource.FBackground;
        FBackground2 = ASource.FBackground2;
        FBackgroundRatio = ASource.FBackgroundRatio;
        Figures.resize(ASource.Figures.size());
        for (std::size_t I = 0; I < Figures.size(); ++I)
            Figures[I].Assign(ASource.Figures[I]);
        FFrameTween = ASource.FFrameTween;
        FrameSelected = ASource.FrameSelected;
        Camera = ASource.Camera;
        DrawOrder = ASource.DrawOrder;
        RefreshDrawOrderIdx();
        // Join mode is ended. Without AssignSelected, the last figure becomes the sole selection.
        StartedAttaching = false;
        SelectedRect = ASource.SelectedRect;
        if (AssignSelected)
            EditSelected = ASource.EditSelected;
        else if (Figures.empty())
            EditSelected.clear();
        else
            EditSelected = {uint16_t(Figures.size() - 1)};
        RefreshSelectedIdx();
    });
}

void TFigures::Draw(QPainter& ACanvas, bool IsGrey, const TDrawOptions& AOptions) const {
    for (const uint16_t F : DrawOrder) {
        const TFigure& Figure = Figures[F];
        // Greyed figures are drawn lighter: transparency 0 gives 255-74=181, and 255 gives 255.
        // Non-grey drawing passes 0.
        const uint8_t Grey = IsGrey ? uint8_t(255 - (((255 - Figure.Transparency()) * 75) >> 8)) : 0;
        Figure.Draw(ACanvas, AOptions, Grey);
    }
}

void TFigures::DrawHandles(QPainter& ACanvas, const TDrawOptions& S, const std::vector<bool>* AOnly) const {
    for (const uint16_t F : DrawOrder) {
        // AOnly, indexed by figure, limits the handles drawn.
        if (AOnly && !(*AOnly)[F])
            continue;
        const TFigure& Figure = Figures[F];
        // In join mode only figures that may take a join show handles, all in white. Otherwise
        // selected and unselected figures get their own colours, and unselected ones show the last
        // flag only with ShowHandles on or when joined.
        if (StartedAttaching) {
            if (Figure.CanAttach)
                Figure.DrawHandles(ACanvas, S, 0xFFFFFF, 0xFFFFFF, true, true);
        } else if (Figure.Selected >= 0) {
            Figure.DrawHandles(ACanvas, S, S.HandleColSeg, S.HandleColOrigin, false, true);
        } else {
            Figure.DrawHandles(ACanvas, S, S.HandleColSegU, S.HandleColOriginU, false,
                               S.ShowHandles || Figure.Attachment.Attached);
        }
    }
}

THandleRef TFigures::HandleAtPosition(TPointF APoint, float AScale, const TDrawOptions& AOptions) const {
    // Topmost first. The first figure whose handle result is above -2 wins; no hit gives an empty
    // reference.
    for (auto It = DrawOrder.rbegin(); It != DrawOrder.rend(); ++It) {
        const TFigure& Figure = Figures[*It];
        if (StartedAttaching && !Figure.CanAttach)
            continue;
        const bool RotHandles =
            Figure.Selected >= 0 || AOptions.ShowHandles || StartedAttaching || Figure.Attachment.Attached;
        const int16_t Handle =
            Figure.HandleAtPosition(APoint, StartedAttaching, RotHandles, AScale, AOptions);
        if (Handle > -2)
            return {*It, Handle};
    }
    return {};
}

// Index of the topmost figure under the point, or -1.
int TFigures::FigureAtPosition(TPointF APoint) const {
    TObjectRef Ref;
    for (auto It = DrawOrder.rbegin(); It != DrawOrder.rend(); ++It)
        if (Figures[*It].AtPosition(APoint, Ref))
            return *It;
    return -1;
}

void TFigures::SelectFigure(int AFig, bool DeselectOthers) {
    if (AFig < 0 || AFig >= NumFigures())
        return;
    // Without DeselectOthers, an already selected figure is left as is, so it is never listed
    // twice.
    if (DeselectOthers) {
        SelectNone();
    } else if (Figures[AFig].Selected >= 0) {
        return;
    }
    Figures[AFig].Selected = int32_t(EditSelected.size());
    EditSelected.push_back(uint16_t(AFig));
    SetSelectedRect();
}

void TFigures::SelectNone() {
    for (TFigure& Figure : Figures)
        Figure.Selected = -1;
    EditSelected.clear();
}

void TFigures::DeselectFigure(int AFig) {
    if (AFig < 0 || AFig >= NumFigures() || Figures[AFig].Selected < 0)
        return;
    // Swap-remove: the last entry fills the freed slot and its Selected is updated. Selection
    // [4,7,9] without 4 becomes [9,7].
    const int32_t Position = Figures[AFig].Selected;
    EditSelected[Position] = EditSelected.back();
    Figures[EditSelected[Position]].Selected = Position;
    EditSelected.pop_back();
    Figures[AFig].Selected = -1;
    SetSelectedRect();
}

void TFigures::SelectAll() {
    if (Figures.empty() || EditSelected.size() == Figures.size())
        return;
    for (std::size_t I = 0; I < Figures.size(); ++I)
        if (Figures[I].Selected < 0) {
            Figures[I].Selected = int32_t(EditSelected.size());
            EditSelected.push_back(uint16_t(I));
        }
    SetSelectedRect();
}

void TFigures::SelectSameType() {
    if (Figures.empty() || EditSelected.size() == Figures.size())
        return;
    // Each type among the initially selected figures is handled once. Done is indexed by type
    // number and grows as needed.
    std::vector<bool> Done;
    const TArrayOfWord Initial = EditSelected;
    for (const uint16_t F : Initial) {
        const uint16_t Type = Figures[F].FigType();
        if (Type < Done.size() && Done[Type])
            continue;
        if (Type >= Done.size())
            Done.resize(std::size_t(Type) + 1);
        Done[Type] = true;
        for (std::size_t I = 0; I < Figures.size(); ++I)
            if (Figures[I].Selected < 0 && Figures[I].FigType() == Type) {
                Figures[I].Selected = int32_t(EditSelected.size());
                EditSelected.push_back(uint16_t(I));
            }
    }
    SetSelectedRect();
}

void TFigures::SelectAttached(int AFig, bool DeselectOthers) {
    if (AFig < 0 || AFig >= NumFigures())
        return;
    if (DeselectOthers) {
        SelectNone();
        SelectFigure(AFig, false);
    }
    // JoinedTree only descends, so this adds AFig and the figures joined below it, not its
    // parents.
    for (const uint16_t F : JoinedTree(uint16_t(AFig)))
        if (Figures[F].Selected < 0) {
            Figures[F].Selected = int32_t(EditSelected.size());
            EditSelected.push_back(F);
        }
    SetSelectedRect();
}

void TFigures::SetSelectedRect() {
    // An empty selection leaves the previous box in place.
    if (EditSelected.empty())
        return;
    TRectF R = Figures[EditSelected[0]].ExtentF();
    for (const uint16_t F : EditSelected) {
        const TRectF E = Figures[F].ExtentF();
        R = {std::min(R.Left, E.Left), std::min(R.Top, E.Top), std::max(R.Right, E.Right),
             std::max(R.Bottom, E.Bottom)};
    }
    SelectedRect = R;
}

TRectF TFigures::SelectedRectMinimal() {
    if (EditSelected.empty())
        return {};
    bool First = true;
    TRectF R;
    for (const uint16_t F : EditSelected) {
        TFigure& Figure = Figures[F];
        TRectF E = Figure.ExtentF();
        // For types with invisible segments, the extent is recomputed with the flag set, read,
        // then recomputed without it so the stored extent is restored.
        if (Figure.Type().HasInvisibleSegments()) {
            Figure.ComputeExtent(true);
            E = Figure.ExtentF();
            Figure.ComputeExtent(false);
        }
        R = First ? E
                  : TRectF{std::min(R.Left, E.Left), std::min(R.Top, E.Top), std::max(R.Right, E.Right),
                           std::max(R.Bottom, E.Bottom)};
        First = false;
    }
    return R;
}

std::vector<uint16_t> TFigures::JoinedTree(uint16_t AFig) const {
    // Breadth first, AFig first and every parent before its children. Out-of-range child indexes
    // are skipped, and an invalid AFig throws.
    std::vector<uint16_t> Queue{AFig};
    // A damaged join list cannot make the walk run forever: a figure is visited once.
    std::vector<bool> Seen(Figures.size(), false);
    Seen.at(AFig) = true;
    for (std::size_t K = 0; K < Queue.size(); ++K)
        for (const TFigVertex& Vertex : Figures[Queue[K]].FigVertices)
            for (const uint16_t Child : Vertex.Attach)
                if (Child < Figures.size() && !Seen[Child]) {
                    Seen[Child] = true;
                    Queue.push_back(Child);
                }
    return Queue;
}

uint16_t TFigures::RootOf(uint16_t AFig) const {
    uint16_t Root = AFig;
    // At most Figures.size() steps, so a join loop still ends.
    for (std::size_t Steps = 0; Figures.at(Root).Attachment.Attached && Steps < Figures.size(); ++Steps)
        Root = Figures[Root].Attachment.Figure;
    return Root;
}

void TFigures::StartAttaching(uint16_t AFig) {
    for (TFigure& Figure : Figures)
        Figure.CanAttach = true;
    // Everything outside AFig's joined tree may be joined onto.
    for (const uint16_t F : JoinedTree(AFig))
        Figures[F].CanAttach = false;
    StartedAttaching = true;
}

bool TFigures::AttachFigure(uint16_t AFig1, uint16_t AFig2, uint16_t AVertexFig2, bool MoveOrigin) {
    return Guarded("TFigures.AttachFigure", false, [&] {
        if (!StartedAttaching || AFig1 >= NumFigures() || AFig2 >= NumFigures() || AFig1 == AFig2)
            return false;
        TFigure& Child = Figures[AFig1];
        TFigure& Parent = Figures[AFig2];
        // Requires a joinable parent, a child not yet joined and a vertex that exists.
        if (!Parent.CanAttach || Child.Attachment.Attached || AVertexFig2 >= Parent.FigVertices.size())
            return false;
        // Whatever join mode was started for, a figure never joins onto its own subtree.
        const std::vector<uint16_t> Subtree = JoinedTree(AFig1);
        if (std::find(Subtree.begin(), Subtree.end(), AFig2) != Subtree.end())
            return false;
        // Both sides are recorded: the child's Attachment and the parent's list and count.
        Child.Attachment = {true, AFig2, AVertexFig2};
        Parent.FigVertices[AVertexFig2].Attach.push_back(AFig1);
        ++Parent.NumSegAttach;
        // MoveOrigin drags the child's origin onto the vertex, carrying its own children;
        // otherwise the child is only re-placed.
        if (MoveOrigin)
            MoveVertex(AFig1, 0, Parent.FigVertices[AVertexFig2].Point, false);
        else
            PositionAttachedFigure(AFig1);
        // Join mode ends only on success.
        StartedAttaching = false;
        return true;
    });
}

void TFigures::DettachFigure(uint16_t AFig) {
    if (AFig >= NumFigures() || !Figures[AFig].Attachment.Attached)
        return;
    TFigure& Child = Figures[AFig];
    // Only the flag is cleared; Figure and Vertex are still read below to find the parent's list.
    Child.Attachment.Attached = false;
    TFigure& Parent = Figures.at(Child.Attachment.Figure);
    TArrayOfWord& List = Parent.FigVertices.at(Child.Attachment.Vertex).Attach;
    const auto Found = std::find(List.begin(), List.end(), AFig);
    // Swap-remove, with the count lowered only if the child was listed.
    if (Found != List.end()) {
        *Found = List.back();
        List.pop_back();
        --Parent.NumSegAttach;
    }
}

void TFigures::PositionAttachedFigure(uint16_t AFig) {
    // Breadth-first order places each parent before its children. Moving by the difference keeps
    // each figure's shape.
    for (const uint16_t F : JoinedTree(AFig)) {
        TFigure& Figure = Figures[F];
        if (!Figure.Attachment.Attached)
            continue;
        const TPointF Target =
            Figures.at(Figure.Attachment.Figure).FigVertices.at(Figure.Attachment.Vertex).Point;
        Figure.Move(Target - Figure.FigVertices[0].Point);
    }
}

void TFigures::PopulateAttachments(uint16_t AStartFig) {
    // Rebuilds child lists and counts from the Attachment fields for figures from AStartFig on.
    for (std::size_t I = AStartFig; I < Figures.size(); ++I) {
        Figures[I].NumSegAttach = 0;
        for (TFigVertex& Vertex : Figures[I].FigVertices)
            Vertex.Attach.clear();
    }
    for (std::size_t I = AStartFig; I < Figures.size(); ++I) {
        const TAttachment& Join = Figures[I].Attachment;
        if (!Join.Attached)
            continue;
        TFigure& Parent = Figures.at(Join.Figure);
        Parent.FigVertices.at(Join.Vertex).Attach.push_back(uint16_t(I));
        ++Parent.NumSegAttach;
    }
}

double TFigures::GetAngleAtAnchor(uint16_t AFig, uint16_t ASeg) const {
    return Guarded("TFigures.GetAngleAtAnchor", 0.0, [&] {
        const TFigure* Figure = &Figures.at(AFig);
        // The result is Angle+Bend of the segment this one hangs from. If it hangs from the
        // origin, the walk climbs the joins to the segment ending at the parent vertex; an
        // unjoined origin gives 0.
        int16_t Below = Figure->Type().SegmentBelow(ASeg);
        // Follow the joins upwards while the segment hangs from an origin.
        for (std::size_t Steps = 0; Below < 0 && Steps <= Figures.size(); ++Steps) {
            if (!Figure->Attachment.Attached)
                return 0.0;
            const uint16_t Vertex = Figure->Attachment.Vertex;
            Figure = &Figures.at(Figure->Attachment.Figure);
            Below = Figure->Type().Vertices.at(Vertex).SegmentsEndPoint;
        }
        if (Below < 0)
            return 0.0;
        const TFigSegment& P = Figure->FigSegments.at(Below);
        return WrapAngle(P.Angle + P.Bend);
    });
}

int TFigures::FindID(int32_t AID, int AGuess, int ALo, int AHi) const {
    // Binary search over figures sorted by ID, with negative bounds meaning the whole list. The
    // guess is probed first: IDs [2,5,9,12], AID 9 and guess 1 go 5<9, then probe 2, found.
    int Lo = ALo < 0 ? 0 : ALo;
    int Hi = AHi < 0 ? int(Figures.size()) - 1 : std::min(AHi, int(Figures.size()) - 1);
    int Probe = AGuess >= Lo && AGuess <= Hi ? AGuess : (Lo + Hi) / 2;
    while (Lo <= Hi) {
        const int32_t ID = Figures[Probe].ID;
        if (ID == AID)
            return Probe;
        if (ID < AID)
            Lo = Probe + 1;
        else
            Hi = Probe - 1;
        Probe = (Lo + Hi) / 2;
    }
    return -1;
}

bool TFigures::SortByID() {
    return Guarded("TFigures.SortByID", false, [&] {
        std::vector<uint16_t> Order(Figures.size());
        for (std::size_t I = 0; I < Order.size(); ++I)
            Order[I] = uint16_t(I);
        // A stable sort of indexes by ID. If it is already in order, nothing changes and false is
        // returned.
        std::stable_sort(Order.begin(), Order.end(),
                         [this](uint16_t A, uint16_t B) { return Figures[A].ID < Figures[B].ID; });
        if (std::is_sorted(Order.begin(), Order.end()))
            return false;
        // NewIndex inverts Order: Order [2,0,1] gives NewIndex[2]=0, [0]=1 and [1]=2.
        TArrayOfWord NewIndex(Order.size());
        for (std::size_t I = 0; I < Order.size(); ++I)
            NewIndex[Order[I]] = uint16_t(I);
        std::vector<TFigure> Sorted;
        Sorted.reserve(Figures.size());
        for (const uint16_t Old : Order)
            Sorted.push_back(std::move(Figures[Old]));
        Figures = std::move(Sorted);
        for (TFigure& Figure : Figures)
            if (Figure.Attachment.Attached)
                Figure.Attachment.Figure = NewIndex.at(Figure.Attachment.Figure);
        for (uint16_t& F : DrawOrder)
            F = NewIndex.at(F);
        RefreshDrawOrderIdx();
        for (uint16_t& F : EditSelected)
            F = NewIndex.at(F);
        RefreshSelectedIdx();
        // Child lists are rebuilt from the remapped Attachment fields rather than remapped.
        PopulateAttachments(0);
        return true;
    });
}

/*
 * Edits a document's frame list and its frame selection, which is held twice: as each frame's
 * FrameSelected flag and as the ascending index list SelectedFrames. The functions keep both in
 * step when frames are inserted, made from in-betweens or deleted. After a change to the sequence,
 * figures are relinked to their counterparts in neighbouring frames with LinkFrames or
 * LinkAllFrames. FindOnions follows those Prev/Next links to trace one figure across frames, and
 * the onion helpers turn a distance in frames into a grey transparency or a tint.
 */
#include "animation/FrameListOps.h"

#include "animation/Document.h"
#include "animation/Player.h"
#include "model/core/Common.h"

#include <algorithm>
#include <numeric>

int FindSelectedFrameInList(const TDocument& Doc, int32_t AFrame) {
    const std::vector<int32_t>& List = Doc.SelectedFrames;
    // This is a binary search, so SelectedFrames must stay ascending; the functions here that
    // change it keep that order.
    const auto Found = std::lower_bound(List.begin(), List.end(), AFrame);
    return Found != List.end() && *Found == AFrame ? int(Found - List.begin()) : -1;
}

void ToggleSelectedFrame(TDocument& Doc, int32_t AFrame) {
    if (AFrame < 0 || AFrame >= Doc.NumFrames())
        return;
    std::vector<int32_t>& List = Doc.SelectedFrames;
    const auto Found = std::lower_bound(List.begin(), List.end(), AFrame);
    if (Found != List.end() && *Found == AFrame)
        List.erase(Found);
    else
        List.insert(Found, AFrame);
    // The flag is flipped rather than set, so it matches the list afterwards only if it matched
    // before.
    Doc.Frames[AFrame]->FrameSelected = !Doc.Frames[AFrame]->FrameSelected;
}

void ClearFrameSelection(TDocument& Doc) {
    for (const int32_t F : Doc.SelectedFrames)
        if (F >= 0 && F < Doc.NumFrames())
            Doc.Frames[F]->FrameSelected = false;
    Doc.SelectedFrames.clear();
}

void SelectFrameRange(TDocument& Doc, int32_t AFrom, int32_t ATo) {
    ClearFrameSelection(Doc);
    // Both ends are clamped to existing frames. With 4 frames, From 5 To 2 selects frames 2 and 3;
    // with no frames, High is -1 and nothing is selected.
    const int32_t Low = std::max(std::min(AFrom, ATo), 0);
    const int32_t High = std::min(std::max(AFrom, ATo), Doc.NumFrames() - 1);
    for (int32_t F = Low; F <= High; ++F) {
        Doc.SelectedFrames.push_back(F);
        Doc.Frames[F]->FrameSelected = true;
    }
}

uint16_t TweenFromBox(int ABoxValue) {
    // The box shows one less than the stored count: box 4 gives 5, and box 65535 would give 65536,
    // which the clamp holds at 65535.
    return uint16_t(std::clamp(ABoxValue + 1, 0, 0xFFFF));
}

void AppendFrame(TDocument& Doc, const TFigures& AFrame, uint16_t ATween) {
    Doc.SetNumFrames(Doc.NumFrames() + 1);
    TFigures& Stored = *Doc.Frames.back();
    Stored.Assign(AFrame, true);
    // The copy keeps its figures' selection but starts outside the frame selection, which
    // SelectedFrames does not list it in.
    Stored.FrameSelected = false;
    Stored.SetFrameTween(ATween);
    if (Doc.NumFrames() > 1)
        LinkFrames(*Doc.Frames[Doc.NumFrames() - 2], Stored);
}

void ShiftFrames(TDocument& Doc, int32_t AFramePos, int32_t AShift, bool UpdateSelected,
                 int32_t& AEditingFrame) {
    if (AShift < 1 || AFramePos < 0 || AFramePos > Doc.NumFrames())
        return;
    const int32_t Old = Doc.NumFrames();
    Doc.SetNumFrames(Old + AShift);
    // Copying from the top down reads each source before it is overwritten. With 5 frames,
    // position 2 and shift 3, frames 7, 6 and 5 take frames 4, 3 and 2.
    for (int32_t F = Doc.NumFrames() - 1; F >= AFramePos + AShift; --F)
        Doc.Frames[F]->Assign(*Doc.Frames[F - AShift], true);
    // The frames in the gap are duplicates of the ones that moved up.
    for (int32_t F = AFramePos; F < AFramePos + AShift && F < Old; ++F)
        Doc.Frames[F]->FrameSelected = false;
    // In that example a selected frame 3 becomes 6.
    if (UpdateSelected) {
        for (int32_t& S : Doc.SelectedFrames)
            if (S >= AFramePos)
                S += AShift;
        if (AEditingFrame >= AFramePos)
            AEditingFrame += AShift;
    }
    LinkAllFrames(Doc);
}

namespace {
bool HasTweensToMake(const TDocument& Doc, int32_t AFrame) {
    return AFrame >= 0 && AFrame < Doc.NumFrames() - 1 && Doc.Frames[AFrame]->FrameTween() > 1;
}
} // namespace

bool CanTweenSelectedToFrames(const TDocument& Doc) {
    return std::any_of(Doc.SelectedFrames.begin(), Doc.SelectedFrames.end(),
                       [&Doc](int32_t AFrame) { return HasTweensToMake(Doc, AFrame); });
}

bool TweenSelectedToFrames(TDocument& Doc, bool ALinear, int32_t& AEditingFrame) {
    std::vector<int32_t> Keys;
    int64_t Added = 0;
    for (const int32_t F : Doc.SelectedFrames)
        if (HasTweensToMake(Doc, F) && std::find(Keys.begin(), Keys.end(), F) == Keys.end()) {
            Keys.push_back(F);
            Added += Doc.Frames[F]->FrameTween() - 1;
        }
    if (Keys.empty() || Doc.NumFrames() + Added > MaxFrames)
        return false;
    // Every frame is made from the animation as it stands, before any is inserted.
    std::vector<std::vector<std::unique_ptr<TFigures>>> Made;
    for (const int32_t Key : Keys) {
        // Each key gets a fresh player that does not draw. It is set on the key and stepped
        // FrameTween times, and each step's frame is copied with a tween of 1.
        TPlayer Player(Doc.Frames);
        Player.DoDraw = false;
        Player.SetForceLinear(ALinear);
        Player.SetFrameNumber(Key);
        auto& Frames = Made.emplace_back();
        for (int Tick = 0; Tick < Doc.Frames[Key]->FrameTween(); ++Tick) {
            Player.NextFrame();
            Frames.push_back(std::make_unique<TFigures>());
            Frames.back()->Assign(*Player.Frame, false);
            Frames.back()->SetFrameTween(1);
        }
    }
    // From the last key frame back, so that the earlier ones keep their places.
    std::vector<std::size_t> Order(Keys.size());
    std::iota(Order.begin(), Order.end(), 0);
    std::sort(Order.begin(), Order.end(),
              [&Keys](std::size_t A, std::size_t B) { return Keys[A] > Keys[B]; });
    for (const std::size_t K : Order) {
        const int32_t Key = Keys[K];
        const auto& Frames = Made[K];
        // The shift is at least 1 because the tween is above 1. A key 2 with tween 4 opens frames
        // 3 to 5, and frames 2 to 5 take the four made frames.
        ShiftFrames(Doc, Key + 1, int32_t(Frames.size()) - 1, true, AEditingFrame);
        for (std::size_t I = 0; I < Frames.size(); ++I) {
            TFigures& Target = *Doc.Frames[Key + int32_t(I)];
            // Only the key frame, at I 0, may stay flagged, because after the shift SelectedFrames
            // lists it but none of the inserted frames.
            const bool Selected = Target.FrameSelected && I == 0;
            Target.Assign(*Frames[I], false);
            Target.FrameSelected = Selected;
        }
    }
    LinkAllFrames(Doc);
    return true;
}

void DeleteFrame(TDocument& Doc, int32_t AFrame) {
    if (AFrame < 0 || AFrame >= Doc.NumFrames())
        return;
    // Toggling first takes the index out of SelectedFrames, so the list stays in step with the
    // flags.
    if (Doc.Frames[AFrame]->FrameSelected)
        ToggleSelectedFrame(Doc, AFrame);
    Doc.Frames.erase(Doc.Frames.begin() + AFrame);
    for (int32_t& S : Doc.SelectedFrames)
        if (S > AFrame)
            --S;
    // Only the gap is relinked. Neighbours on both sides are joined. If the last frame went, the
    // new last has no Next; if the first went, the new first has no Prev.
    if (AFrame > 0 && AFrame < Doc.NumFrames())
        LinkFrames(*Doc.Frames[AFrame - 1], *Doc.Frames[AFrame]);
    else if (AFrame == Doc.NumFrames() && AFrame > 0)
        for (TFigure& Figure : Doc.Frames[AFrame - 1]->Figures)
            Figure.Next = NoIndex;
    else if (AFrame == 0 && Doc.NumFrames() > 0)
        for (TFigure& Figure : Doc.Frames[0]->Figures)
            Figure.Prev = NoIndex;
}

void DeleteSelectedFrames(TDocument& Doc) {
    // Removing by flag in one pass avoids indices going stale during the loop.
    std::erase_if(Doc.Frames, [](const std::unique_ptr<TFigures>& AFrame) { return AFrame->FrameSelected; });
    Doc.SelectedFrames.clear();
    LinkAllFrames(Doc);
}

TOnions FindOnions(const TDocument& Doc, const TFigures& AEditFrame, int32_t AEditingFrame, int ANumOnion,
                   bool AAhead) {
    TOnions Result;
    // Onions need exactly one selected figure; otherwise every entry stays -1.
    if (AEditFrame.NumSelected() != 1 || ANumOnion <= 0)
        return Result;
    ANumOnion = std::min(ANumOnion, TOnions::MaxOnions);
    const int F = AEditFrame.EditSelected[0];
    const int32_t ID = AEditFrame.Figures[F].ID;
    const auto Follow = [&](int32_t AFrame, int ANearer, bool ABackwards) {
        const TFigures& Frame = *Doc.Frames[AFrame];
        if (ANearer < 0)
            return Frame.FindID(ID, F, -1, -1);
        const TFigures& Near = *Doc.Frames[ABackwards ? AFrame + 1 : AFrame - 1];
        // Going back, the nearer frame is the one after AFrame, and its figure's Prev names the
        // counterpart; going forward it uses Next. A missing link, or one past the figure count,
        // gives -1, so the following frame falls back to the ID lookup.
        const uint16_t Link = ABackwards ? Near.Figures[ANearer].Prev : Near.Figures[ANearer].Next;
        return Link == NoIndex || Link >= Frame.NumFigures() ? -1 : int(Link);
    };
    // For the new frame, the backward onions start at the last frame.
    const int32_t Base = AEditingFrame < 0 ? Doc.NumFrames() : AEditingFrame;
    int Nearer = -1;
    for (int I = 1; I <= ANumOnion && Base - I >= 0; ++I) {
        // The nearest frame, and any frame after a miss, is searched by ID; the others follow the links.
        Nearer = Follow(Base - I, I == 1 ? -1 : Nearer, true);
        Result.Prev[I - 1] = Nearer;
    }
    // There are frames ahead only when an existing frame is being edited.
    if (AAhead && AEditingFrame >= 0) {
        Nearer = -1;
        for (int J = 1; J <= ANumOnion && AEditingFrame + J < Doc.NumFrames(); ++J) {
            Nearer = Follow(AEditingFrame + J, J == 1 ? -1 : Nearer, false);
            Result.Next[J - 1] = Nearer;
        }
    }
    return Result;
}

uint8_t OnionGreyTrans(int AK, int ANumOnion, uint8_t ATrans) {
    // Farther onions get a larger Base and so more transparency. With AK 1 of 2, Base is 185, and
    // ATrans 0 gives 255 - (70 × 255) / 256 = 186, while ATrans 255 stays 255. The max keeps
    // ANumOnion 0 from dividing by zero.
    const int Base = 150 + (70 * AK) / std::max(ANumOnion, 1);
    return uint8_t(255 - ((255 - Base) * (255 - ATrans)) / 256);
}

TAlphaColor OnionTint(TColor ATint, int AK, bool AFades) {
    // Opacity from 70 % at the nearest down to 13 % at the farthest of nine.
    const int Step = AFades ? std::clamp(AK, 1, TOnions::MaxOnions) - 1 : 0;
    const int Alpha = 178 - Step * 18;
    return (TAlphaColor(Alpha) << 24) | (ColorToAlphaColor(ATint) & 0xFFFFFFu);
}

bool FigureUnseen(const TFigure& AFigure, int AWidth, int AHeight) {
    // A figure outside the area counts as unseen even when it is joined or carries joins.
    if (!RectsIntersect(AFigure.Extent(), TRect{0, 0, AWidth, AHeight}))
        return true;
    return AFigure.Transparency() == 255 && !AFigure.Attachment.Attached && AFigure.NumSegAttach == 0;
}

int DeleteUnseenFigures(TFigures& AFrame, int AWidth, int AHeight) {
    // The selection is what marks figures for deletion, so any earlier selection is lost.
    AFrame.SelectNone();
    for (uint16_t F = 0; F < AFrame.NumFigures(); ++F)
        if (FigureUnseen(AFrame.Figures[F], AWidth, AHeight))
            AFrame.SelectFigure(F, false);
    const int Count = AFrame.NumSelected();
    if (Count > 0)
        AFrame.DeleteSelected();
    AFrame.SelectNone();
    return Count;
}

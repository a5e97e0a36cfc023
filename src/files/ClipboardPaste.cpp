/*
 * Pastes a clip into a project in two stages. First MergeFigureTypes and MergeBackgrounds fold the
 * clip's entries into the project's registries and answer a TPasteMap from the clip's numbers to
 * registry indexes. Then PasteFigureClip or PasteFrameClip rewrite each record's type, background
 * and ID through those maps and build the figures or frames. Both merges go through the template
 * Merge, which reuses an entry that was there before the paste and takes back its own additions
 * when the registry is full. The maps must come from merges into the same project the paste then
 * goes into, and RemoveAddedBackgrounds undoes a background merge when the paste stops there.
 */
#include "files/ClipboardPaste.h"

#include "animation/FrameListOps.h"
#include "animation/Project.h"
#include "files/AnimationRecordIO.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

using namespace AnimationIO;

namespace {
// The registries' last free index: their counts are 16-bit, and 0xFFFF means none.
constexpr uint16_t RegistryLimit = 0xFFFE;

// The first AFixed clip numbers map to themselves. Each further entry either maps to an equal
// entry found below Top or is moved into the registry under a free name. Example with AFixed 2, a
// clip of three types and the second found at 3: Index reads 0, 1, new, 3, new, and Added reads
// false, false, true, false, true.
template <typename T, typename FFind>
std::optional<TPasteMap> Merge(TOwningRegistry<T>& ARegistry, std::vector<std::unique_ptr<T>>& AEntries,
                               const QStringList& ANames, uint16_t AFixed, FFind&& AFind) {
    TPasteMap Map;
    for (uint16_t I = 0; I < AFixed; ++I) {
        Map.Index.push_back(I);
        Map.Added.push_back(false);
    }
    // Top is the count before this paste. The search is held below it, so entries added by this
    // same paste are never matched against each other, and the rollback deletes down to it.
    const uint16_t Top = ARegistry.Count();
    for (std::size_t I = 0; I < AEntries.size(); ++I) {
        // QStringList::value answers an empty name where the list is shorter than the entries.
        const QString Name = ANames.value(qsizetype(I));
        if (const int32_t Found = AFind(*AEntries[I], Name, Top); Found >= 0) {
            Map.Index.push_back(uint16_t(Found));
            Map.Added.push_back(false);
            continue;
        }
        // The limit is checked before each addition. On overflow the entries this call added are
        // deleted from the highest index down to Top, and the caller gets nothing.
        if (ARegistry.Count() >= RegistryLimit) {
            for (uint16_t Added = ARegistry.Count(); Added-- > Top;)
                ARegistry.Delete(Added);
            return std::nullopt;
        }
        Map.Index.push_back(ARegistry.Add(std::move(AEntries[I]), ARegistry.FreeName(Name, AFixed)));
        Map.Added.push_back(true);
    }
    return Map;
}

// The frames' figures, each by its record: their IDs follow on from the
// document's counter, in the order they had, so equal IDs stay equal.
void RenumberIDs(TDocument& Doc, std::vector<TFigureRecord*>& AFigures) {
    // Sorting and removing duplicates gives each distinct old ID one new ID, drawn in ascending
    // order of the old ones. Example: old IDs 7, 3, 7 with the counter handing out 11 then 12 map
    // 3 to 11 and 7 to 12, so the records become 12, 11, 12.
    std::vector<int32_t> IDs;
    for (const TFigureRecord* R : AFigures)
        IDs.push_back(R->ID);
    std::sort(IDs.begin(), IDs.end());
    IDs.erase(std::unique(IDs.begin(), IDs.end()), IDs.end());
    std::unordered_map<int32_t, int32_t> NewID;
    for (const int32_t ID : IDs)
        NewID[ID] = Doc.NewFigureID();
    for (TFigureRecord* R : AFigures)
        R->ID = NewID[R->ID];
}
} // namespace

bool TPasteMap::AnyAdded() const {
    return std::find(Added.begin(), Added.end(), true) != Added.end();
}

// Index 0 is skipped as the fixed entry. The bound is the smaller of ATop and the current count,
// so a registry that has fewer entries than ATop is not read past its end. Only name, format and
// size are compared, and the first match wins.
int32_t FindSameBackground(const TBackgroundRegistry& Registry, const TImageGeneral& AImage,
                           const QString& AName, uint16_t ATop) {
    for (uint16_t I = 1; I < std::min(ATop, Registry.Count()); ++I) {
        const TImageGeneral& Other = Registry[I];
        if (Registry.Name(I) == AName && Other.Format() == AImage.Format() &&
            Other.Width() == AImage.Width() && Other.Height() == AImage.Height())
            return I;
    }
    return -1;
}

std::optional<TPasteMap> MergeFigureTypes(TProject& AProject,
                                          std::vector<std::unique_ptr<TFigureType>>& ATypes,
                                          const QStringList& ANames) {
    const TFigureTypeRegistry& Registry = AProject.FigureTypes;
    // Figure types 0 and 1 are fixed, which is why the clip numbers its own types from 2; whether
    // a type is identical is left to the type itself.
    return Merge(AProject.FigureTypes, ATypes, ANames, 2,
                 [&Registry](const TFigureType& AType, const QString& AName, uint16_t ATop) {
                     return AType.FindIdenticalType(Registry, AName, ATop);
                 });
}

std::optional<TPasteMap> MergeBackgrounds(TProject& AProject,
                                          std::vector<std::unique_ptr<TImageGeneral>>& ABacks,
                                          const QStringList& ANames) {
    const TBackgroundRegistry& Registry = AProject.Backgrounds;
    // Background 0 is the only fixed entry.
    return Merge(AProject.Backgrounds, ABacks, ANames, 1,
                 [&Registry](const TImageGeneral& AImage, const QString& AName, uint16_t ATop) {
                     return FindSameBackground(Registry, AImage, AName, ATop);
                 });
}

void RemoveAddedBackgrounds(TProject& AProject, const TPasteMap& AMap) {
    std::vector<uint16_t> Added;
    for (std::size_t I = 0; I < AMap.Index.size(); ++I)
        if (AMap.Added[I])
            Added.push_back(AMap.Index[I]);
    // Deleting from the highest index down means no deletion depends on how an earlier one moved
    // what lies above it; added 4 and 6 are deleted as 6, then 4.
    std::sort(Added.rbegin(), Added.rend());
    for (const uint16_t I : Added)
        AProject.Backgrounds.Delete(I);
}

void PasteFigureClip(TProject& AProject, TFigures& AFrame, const TFigureClip& AClip, const TPasteMap& ATypes,
                     bool ACopiedFromSelf) {
    TDocument& Doc = AProject.Doc;
    const auto Old = uint16_t(AFrame.NumFigures());
    // Holds the frame's IDs plus each pasted ID as it is given out, so two clip figures with the
    // same ID cannot both keep it.
    std::unordered_set<int32_t> Taken;
    for (const TFigure& Figure : AFrame.Figures)
        Taken.insert(Figure.ID);
    std::vector<int32_t> Pasted;
    bool AllNew = true;
    AFrame.Figures.resize(Old + AClip.Figures.size());
    for (std::size_t I = 0; I < AClip.Figures.size(); ++I) {
        TFigureRecord R = AClip.Figures[I];
        // at throws when a record names a type number beyond the map.
        const bool TypeAdded = ATypes.Added.at(R.Type);
        R.Type = ATypes.Index.at(R.Type);
        // Parents are numbered within the clip, so they move up by the frame's old count: in a
        // frame of 5 figures, clip parent 1 becomes 6.
        R.ParentFigure = uint16_t(R.ParentFigure + Old);
        // An ID is kept only where it cannot be confused with another figure's.
        const bool Keep =
            ACopiedFromSelf && !TypeAdded && R.ID >= 0 && R.ID <= MaxKeptFigureID && !Taken.contains(R.ID);
        TFigure& Figure = AFrame.Figures[Old + I];
        BuildFigure(AProject.FigureTypes, Figure, R);
        // The counter is raised to at least every kept ID, so the IDs handed out later do not
        // repeat it.
        if (Keep)
            Doc.LastFigureID = std::max(Doc.LastFigureID, R.ID);
        else
            Figure.ID = Doc.NewFigureID();
        AllNew = AllNew && !Keep;
        Taken.insert(Figure.ID);
        Pasted.push_back(Figure.ID);
    }
    // The pasted figures come to the front, in the order they had.
    TArrayOfWord Order = AFrame.DrawOrder;
    for (const uint16_t D : AClip.DrawOrder)
        Order.push_back(uint16_t(Old + D));
    AFrame.SetDrawOrder(Order);
    // The pasted figures are found by ID below rather than at Old + I, because their place in the
    // frame may have changed by then.
    if (AllNew || !AFrame.SortByID())
        AFrame.PopulateAttachments(Old);
    AFrame.SelectNone();
    for (const int32_t ID : Pasted) {
        const auto Found = std::find_if(AFrame.Figures.begin(), AFrame.Figures.end(),
                                        [ID](const TFigure& AFigure) { return AFigure.ID == ID; });
        // Found is dereferenced without a check, so every pasted ID must still be in the frame.
        const auto Fig = uint16_t(Found - AFrame.Figures.begin());
        AFrame.SelectFigure(Fig, false);
        if (!Found->Attachment.Attached)
            AFrame.PositionAttachedFigure(Fig);
    }
    // Called after all the selections, so the rectangle covers every pasted figure.
    AFrame.SetSelectedRect();
}

void PasteFrameClip(TProject& AProject, TFrameClip& AClip, const TPasteMap& ATypes, const TPasteMap& ABacks,
                    int32_t AFramePos, bool ASameProject, int32_t& AEditingFrame) {
    TDocument& Doc = AProject.Doc;
    std::vector<TFrameRecord>& Frames = AClip.Animation.Frames;
    std::vector<TFigureRecord*> Renumbered;
    int32_t Lowest = 0, Highest = 0;
    for (TFrameRecord& F : Frames) {
        F.Background = ABacks.Index.at(F.Background);
        F.Background2 = ABacks.Index.at(F.Background2);
        for (TFigureRecord& R : F.Figures) {
            // Figures of another project, or of a type this paste added, are renumbered; the rest
            // keep their IDs. Added is looked up before the type number is replaced below.
            if (!ASameProject || ATypes.Added.at(R.Type))
                Renumbered.push_back(&R);
            // Both start at 0, so the range always includes 0 and only IDs below 0 or above the
            // limit move it outside.
            Lowest = std::min(Lowest, R.ID);
            Highest = std::max(Highest, R.ID);
            R.Type = ATypes.Index.at(R.Type);
        }
    }
    // Kept IDs must stay within what the counter can follow; else all are new.
    if (Lowest < 0 || Highest > MaxKeptFigureID) {
        Renumbered.clear();
        for (TFrameRecord& F : Frames)
            for (TFigureRecord& R : F.Figures)
                Renumbered.push_back(&R);
    } else {
        // Raising the counter first means the IDs RenumberIDs draws next cannot equal a kept one.
        Doc.LastFigureID = std::max(Doc.LastFigureID, Highest);
    }
    // Equal IDs stay equal, so one figure's copies across the pasted frames still match one
    // another.
    RenumberIDs(Doc, Renumbered);

    const auto Count = int32_t(Frames.size());
    // The loop below writes slots AFramePos to AFramePos + Count - 1, which must exist once
    // ShiftFrames has run.
    ShiftFrames(Doc, AFramePos, Count, true, AEditingFrame);
    for (int32_t K = 0; K < Count; ++K) {
        auto Frame = std::make_unique<TFigures>();
        BuildFrame(AProject.FigureTypes, *Frame, Frames[std::size_t(K)]);
        Frame->FrameSelected = false;
        Doc.Frames[std::size_t(AFramePos + K)] = std::move(Frame);
    }
    // Links run from the frame before the first pasted one to the frame after the last, clamped to
    // the document. Pasting 2 frames at 3 into 10 gives 12 frames and links 2-3, 3-4 and 4-5.
    for (int32_t F = std::max(AFramePos - 1, 0); F < std::min(AFramePos + Count, Doc.NumFrames() - 1); ++F)
        LinkFrames(*Doc.Frames[std::size_t(F)], *Doc.Frames[std::size_t(F + 1)]);
}

#pragma once

// Pasting what the clipboard holds into a project: its figure types and
// backgrounds join the registries, where an equal entry that was there before
// the paste is used instead, then the figures or frames go in.

#include "files/ClipboardData.h"
#include "model/objects/BackgroundRegistry.h"

#include <optional>

// Registry indexes for the numbers a clip gives its figure types or backgrounds.
struct TPasteMap {
    // By the clip's number.
    std::vector<uint16_t> Index;
    // By the clip's number: the entry was added by this paste.
    std::vector<bool> Added;
    bool AnyAdded() const;
};

// The index of a background that was there before the paste (below ATop) with
// the same name, format and size; -1 when there is none.
int32_t FindSameBackground(const TBackgroundRegistry& ARegistry, const TImageGeneral& AImage,
                           const QString& AName, uint16_t ATop);

// Add the entries the registry lacks. Nothing, with what was added taken out
// again, when the registry would overflow.
std::optional<TPasteMap> MergeFigureTypes(TProject& AProject,
                                          std::vector<std::unique_ptr<TFigureType>>& ATypes,
                                          const QStringList& ANames);
std::optional<TPasteMap> MergeBackgrounds(TProject& AProject,
                                          std::vector<std::unique_ptr<TImageGeneral>>& ABacks,
                                          const QStringList& ANames);
// Takes out again what a paste added, for a paste that cannot go on.
void RemoveAddedBackgrounds(TProject& AProject, const TPasteMap& AMap);

// Appends the clip's figures to AFrame, in front of the others, and selects
// them. Figures copied in this project keep their IDs where the frame has them
// free, so they still tween with their counterparts; others get new ones.
void PasteFigureClip(TProject& AProject, TFigures& AFrame, const TFigureClip& AClip, const TPasteMap& ATypes,
                     bool ACopiedFromSelf);

// Inserts the clip's frames before AFramePos (the frame count appends), linked
// with their neighbours; AEditingFrame moves with its frame. The frames of
// another project, or with types this paste added, get new figure IDs that keep
// their identity among themselves.
void PasteFrameClip(TProject& AProject, TFrameClip& AClip, const TPasteMap& ATypes, const TPasteMap& ABacks,
                    int32_t AFramePos, bool ASameProject, int32_t& AEditingFrame);

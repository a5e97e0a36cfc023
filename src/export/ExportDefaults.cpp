/*
 * Chooses export starting settings from the project: smoothing and dithering from its figure types
 * and backgrounds, and whether any background is transparent.
 */
#include "export/ExportDefaults.h"

#include <algorithm>

namespace {
// The figure types the user loaded (the first two are built in).
bool UserTypesHoldImages(const TProject& AProject) {
    for (uint16_t T = 2; T < AProject.FigureTypes.Count(); ++T)
        if (!AProject.FigureTypes[T].SegImages.empty())
            return true;
    return false;
}
} // namespace

TSmoothing DefaultSmoothing(const TProject& AProject) {
    const TDocument& Doc = AProject.Doc;
    // 4000 is the largest side TExportFrames draws doubled for sprites.
    return UserTypesHoldImages(AProject) && std::max(Doc.AnimWidth, Doc.AnimHeight) <= 4000
               ? TSmoothing::Sprites
               : TSmoothing::Edges;
}

bool DefaultDither(const TProject& AProject) {
    // Background 0 is left out here, but not from the transparency test below.
    for (uint16_t B = 1; B < AProject.Backgrounds.Count(); ++B)
        if (AProject.Backgrounds[B].Format() != TImageFormat::ifSolid)
            return true;
    return UserTypesHoldImages(AProject);
}

bool AnyBackgroundTransparent(const TProject& AProject) {
    for (uint16_t B = 0; B < AProject.Backgrounds.Count(); ++B)
        if (AProject.Backgrounds[B].HasTransparency)
            return true;
    return false;
}

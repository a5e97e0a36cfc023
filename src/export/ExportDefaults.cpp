#include "export/ExportDefaults.h"

#include "animation/Document.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

#include <algorithm>

namespace {
// The figure types the user loaded (the first two are built in).
bool UserTypesHoldImages() {
    for (uint16_t T = 2; T < NumFigureTypes(); ++T)
        if (!FigureTypes()[T].SegImages.empty())
            return true;
    return false;
}
} // namespace

TSmoothing DefaultSmoothing() {
    const TDocument& Doc = Document();
    return UserTypesHoldImages() && std::max(Doc.AnimWidth, Doc.AnimHeight) <= 4000 ? TSmoothing::Sprites
                                                                                    : TSmoothing::Edges;
}

bool DefaultDither() {
    for (uint16_t B = 1; B < NumBackgrounds(); ++B)
        if (Backgrounds()[B].Format() != TImageFormat::ifSolid)
            return true;
    return UserTypesHoldImages();
}

bool AnyBackgroundTransparent() {
    for (uint16_t B = 0; B < NumBackgrounds(); ++B)
        if (Backgrounds()[B].HasTransparency)
            return true;
    return false;
}

/*
 * Owns figure types in a vector that starts with, and is trimmed back to, the two fixed entries;
 * FigureTypes() gives the one process-wide registry.
 */
#include "FigureTypeRegistry.h"

#include <stdexcept>

TFigureTypeRegistry::TFigureTypeRegistry() { Reset(); }

uint16_t TFigureTypeRegistry::Add(std::unique_ptr<TFigureType> AType) {
    // Refused at NoIndex entries, so a returned index is always below NoIndex.
    if (FTypes.size() >= NoIndex)
        throw std::length_error("too many figure types");
    FTypes.push_back(std::move(AType));
    return uint16_t(FTypes.size() - 1);
}

void TFigureTypeRegistry::FreeProjectTypes() { FTypes.resize(FixedEntries); }

void TFigureTypeRegistry::Reset() {
    FTypes.clear();
    FTypes.push_back(std::make_unique<TFigureType>());
    auto Stickman = std::make_unique<TFigureType>();
    CreateStickmanType(*Stickman);
    FTypes.push_back(std::move(Stickman));
}

TFigureTypeRegistry& FigureTypes() {
    static TFigureTypeRegistry Registry;
    return Registry;
}

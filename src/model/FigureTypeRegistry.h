#pragma once

// The registry of the open animation's figure types. Entry 0 is the figure
// builder's working slot and entry 1 the built-in stick figure; the project's own
// types follow from entry 2.

#include "FigureTypeUnit.h"

#include <memory>
#include <vector>

class TFigureTypeRegistry {
public:
    static constexpr uint16_t FixedEntries = 2;

    TFigureTypeRegistry();

    uint16_t Count() const { return uint16_t(FTypes.size()); }
    TFigureType& operator[](std::size_t AIndex) { return *FTypes.at(AIndex); }
    const TFigureType& operator[](std::size_t AIndex) const { return *FTypes.at(AIndex); }

    // Appends a type and answers its index.
    uint16_t Add(std::unique_ptr<TFigureType> AType);
    // Frees the project's own types, keeping the fixed entries.
    void FreeProjectTypes();
    // Back to the two fixed entries, freshly built.
    void Reset();

private:
    std::vector<std::unique_ptr<TFigureType>> FTypes;
};

TFigureTypeRegistry& FigureTypes();
inline uint16_t NumFigureTypes() { return FigureTypes().Count(); }

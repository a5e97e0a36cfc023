#include "model/figure/FigureTypeRegistry.h"

#include "model/app/MultiLanguage.h"

TFigureTypeRegistry& FigureTypes() {
    static TFigureTypeRegistry Registry(NoIndex - 1, [](TFigureTypeRegistry& ARegistry) {
        ARegistry.Add(std::make_unique<TFigureType>());
        auto Stickman = std::make_unique<TFigureType>();
        CreateStickmanType(*Stickman);
        ARegistry.Add(std::move(Stickman), Phrase(TPhraseType::MDefaultType));
    });
    return Registry;
}

/*
 * Sets up the figure type registry; its initialiser adds an empty type, then the built-in stick
 * figure named by the default-type phrase.
 */
#include "model/figure/FigureTypeRegistry.h"

#include "model/app/MultiLanguage.h"

TFigureTypeRegistry::TFigureTypeRegistry()
    : TOwningRegistry(NoIndex - 1, [](TOwningRegistry& ARegistry) {
          ARegistry.Add(std::make_unique<TFigureType>());
          auto Stickman = std::make_unique<TFigureType>();
          CreateStickmanType(*Stickman);
          ARegistry.Add(std::move(Stickman), Phrase(TPhraseType::MDefaultType));
      }) {}

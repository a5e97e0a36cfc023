/*
 * Builds the background registry; its setup callback adds one opaque white solid-colour image,
 * named by the translated white-background phrase.
 */
#include "model/objects/BackgroundRegistry.h"

#include "model/app/MultiLanguage.h"

#include <memory>

TBackgroundRegistry::TBackgroundRegistry()
    : TOwningRegistry(0xFFFE, [](TOwningRegistry& ARegistry) {
          auto White = std::make_unique<TImageGeneral>();
          White->SetFormat(TImageFormat::ifSolid);
          White->SetColor1(0xFFFFFFFF);
          ARegistry.Add(std::move(White), Phrase(TPhraseType::MWhiteBack));
      }) {}

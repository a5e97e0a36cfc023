#include "model/objects/BackgroundRegistry.h"

#include <memory>

TBackgroundRegistry& Backgrounds() {
    static TBackgroundRegistry Registry(0xFFFE, [](TBackgroundRegistry& ARegistry) {
        auto White = std::make_unique<TImageGeneral>();
        White->SetFormat(TImageFormat::ifSolid);
        White->SetColor1(0xFFFFFFFF);
        ARegistry.Add(std::move(White), QStringLiteral("White Back"));
    });
    return Registry;
}

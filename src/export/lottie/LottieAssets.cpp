/*
 * Turns pictures into Lottie image assets, keyed by Qt's cache key, so an image that many layers
 * use is embedded only once, as a base64 PNG data URL. Json writes these pictures before any
 * precomposed assets.
 */
#include "export/lottie/LottieAssets.h"

#include <QBuffer>

#include <stdexcept>

using namespace JsonText;

QString TLottieAssets::Add(const QImage& AImage) {
    // The id comes from the map's size before insertion: the first picture is "picture 0", the
    // next "picture 1". An image already seen keeps its first id.
    const auto [Found, Added] =
        FIds.try_emplace(AImage.cacheKey(), QStringLiteral("picture %1").arg(FIds.size()));
    if (!Added)
        return Found->second;
    QByteArray Png;
    QBuffer Buffer(&Png);
    if (!Buffer.open(QIODevice::WriteOnly) || !AImage.save(&Buffer, "PNG"))
        throw std::runtime_error("a picture could not be written as PNG");
    FPictures.push_back(
        Object({{"id", String(Found->second)},
                {"w", Number(AImage.width())},
                {"h", Number(AImage.height())},
                {"u", String({})},
                {"p", String(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(Png.toBase64()))},
                {"e", "1"}}));
    return Found->second;
}

TJson TLottieAssets::Json(const std::vector<TJson>& APrecomposed) const {
    std::vector<TJson> All = FPictures;
    All.insert(All.end(), APrecomposed.begin(), APrecomposed.end());
    return Array(All);
}

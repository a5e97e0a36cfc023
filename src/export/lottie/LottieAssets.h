#pragma once

// The pictures a Lottie file carries inside it, each once, as PNG.

#include "export/lottie/JsonText.h"

#include <QImage>

#include <map>
#include <vector>

class TLottieAssets {
public:
    // The id of AImage's asset, added on first use.
    QString Add(const QImage& AImage);
    // The assets, with APrecomposed (a composition of layers) after the pictures.
    JsonText::TJson Json(const std::vector<JsonText::TJson>& APrecomposed = {}) const;

private:
    std::vector<JsonText::TJson> FPictures;
    std::map<qint64, QString> FIds;
};

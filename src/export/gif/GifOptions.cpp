/*
 * Maps the palette and dither choices to dialog names and command-line keys by position. A
 * choice's enum value is its index in each list, so the lists must keep the enumerations' order.
 */
#include "export/gif/GifOptions.h"

namespace {
// AKey is trimmed and compared, ignoring case, against each key in turn. The first match's index
// becomes the enum value, so " Stucki " gives TGifDither::Stucki.
template <typename TEnum> std::optional<TEnum> Parse(const QStringList& AKeys, const QString& AKey) {
    for (int I = 0; I < AKeys.size(); ++I)
        if (AKeys[I].compare(AKey.trimmed(), Qt::CaseInsensitive) == 0)
            return TEnum(I);
    return std::nullopt;
}
} // namespace

// Display names only; parsing goes by the keys.
QStringList GifPaletteNames() {
    return {QStringLiteral("Quantize Optimal"),      QStringLiteral("Quantize Windows"),
            QStringLiteral("Netscape (216 color)"),  QStringLiteral("Gray-scale (256 color)"),
            QStringLiteral("Windows (20 color)"),    QStringLiteral("Monochrome (2 color)"),
            QStringLiteral("Windows Gray (4 color)")};
}

QStringList GifDitherNames() {
    return {QStringLiteral("Nearest (no dithering)"),
            QStringLiteral("Floyd Steinberg"),
            QStringLiteral("Stucki"),
            QStringLiteral("Sierra"),
            QStringLiteral("Jarvis, Judice & Ninke"),
            QStringLiteral("Stevenson & Arche"),
            QStringLiteral("Burkes")};
}

QStringList GifPaletteKeys() {
    return {QStringLiteral("optimal"), QStringLiteral("windows"),   QStringLiteral("netscape"),
            QStringLiteral("gray"),    QStringLiteral("windows20"), QStringLiteral("mono"),
            QStringLiteral("gray4")};
}

QStringList GifDitherKeys() {
    return {QStringLiteral("nearest"), QStringLiteral("floyd-steinberg"), QStringLiteral("stucki"),
            QStringLiteral("sierra"),  QStringLiteral("jarvis"),          QStringLiteral("stevenson-arce"),
            QStringLiteral("burkes")};
}

QString GifPaletteKey(TGifPalette APalette) {
    // QStringList::value gives an empty string for an index outside the list.
    return GifPaletteKeys().value(int(APalette));
}

QString GifDitherKey(TGifDither ADither) {
    return GifDitherKeys().value(int(ADither));
}

// Example: "GRAY4" gives TGifPalette::Gray4, and an unknown key gives nullopt.
std::optional<TGifPalette> ParseGifPalette(const QString& AKey) {
    return Parse<TGifPalette>(GifPaletteKeys(), AKey);
}

std::optional<TGifDither> ParseGifDither(const QString& AKey) {
    return Parse<TGifDither>(GifDitherKeys(), AKey);
}

#pragma once

// What the colour dialog holds apart from its controls: the colour being
// chosen, the basic swatches, and the custom swatches with the rule that picks
// the one "Add to Custom Colors" fills.

#include "model/core/GlobalTypes.h"

#include <QString>

#include <array>

class TColorChoice {
public:
    static const std::array<TAlphaColor, 48> Basic;
    static constexpr int CustomCount = 16;

    TAlphaColor Color = 0xFF000000;
    // Custom colours are kept opaque; they start black.
    std::array<TAlphaColor, CustomCount> Custom;
    int CustomSelected = 0;
    // Add looks for a free (black) swatch from CustomSelected on.
    bool CustomSearch = true;

    TColorChoice();

    // The dialog was shown again: Add starts from the first swatch.
    void ResetSelection();
    // A swatch clicked: its colour, at the current opacity.
    void PickBasic(int AIndex);
    void PickCustom(int AIndex);
    // A right click on a custom swatch keeps the current colour there.
    void StoreCustom(int AIndex);
    // Answers the swatch the current colour went to.
    int AddToCustom();

    // Six hexadecimal digits of red, green and blue; anything else changes nothing.
    bool SetHex(const QString& AText);
    QString Hex() const;
    // Hue, saturation and luminance scaled to 0..255.
    std::array<int, 3> Hsl() const;
    void SetHsl(int AHue, int ASaturation, int ALuminance);
    int Alpha() const { return int(Color >> 24); }
    void SetAlpha(int AAlpha);

private:
    void SetRgbKeepingAlpha(TAlphaColor AColor);
};

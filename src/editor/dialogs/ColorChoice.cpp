/*
 * Keeps the colour being chosen as an ARGB value whose alpha survives every RGB change, and
 * manages the custom swatches. Basic and custom picks, hex and HSL entry all go through
 * SetRgbKeepingAlpha, so only SetAlpha changes the opacity. AddToCustom picks its slot by
 * searching for black from CustomSelected, unless a custom swatch was picked, which then becomes
 * the target; StoreCustom writes the slot opaque.
 */
#include "editor/dialogs/ColorChoice.h"

#include <QColor>

#include <algorithm>

const std::array<TAlphaColor, 48> TColorChoice::Basic = {
    0xFFFF8080, 0xFFFFFF80, 0xFF80FF80, 0xFF00FF80, 0xFF80FFFF, 0xFF0080FF, 0xFFFF80C0, 0xFFFF80FF,
    0xFFFF0000, 0xFFFFFF00, 0xFF80FF00, 0xFF00FF40, 0xFF00FFFF, 0xFF0080C0, 0xFF8080C0, 0xFFFF00FF,
    0xFF804040, 0xFFFF8040, 0xFF00FF00, 0xFF008080, 0xFF004080, 0xFF8080FF, 0xFF800040, 0xFFFF0080,
    0xFF800000, 0xFFFF8000, 0xFF008000, 0xFF008040, 0xFF0000FF, 0xFF0000A0, 0xFF800080, 0xFF8000FF,
    0xFF400000, 0xFF804000, 0xFF004000, 0xFF004040, 0xFF000080, 0xFF000040, 0xFF400040, 0xFF400080,
    0xFF000000, 0xFF808000, 0xFF808040, 0xFF808080, 0xFF408080, 0xFFC0C0C0, 0xFF400040, 0xFFFFFFFF};

namespace {
constexpr TAlphaColor OpaqueBlack = 0xFF000000;
} // namespace

TColorChoice::TColorChoice() {
    Custom.fill(OpaqueBlack);
}

void TColorChoice::ResetSelection() {
    CustomSelected = 0;
    CustomSearch = true;
}

void TColorChoice::SetRgbKeepingAlpha(TAlphaColor AColor) {
    // Top byte from Color, low three bytes from AColor: Color 0x80112233 with AColor 0xFF445566
    // gives 0x80445566.
    Color = (Color & 0xFF000000) | (AColor & 0x00FFFFFF);
}

void TColorChoice::PickBasic(int AIndex) {
    if (AIndex >= 0 && AIndex < int(Basic.size()))
        SetRgbKeepingAlpha(Basic[std::size_t(AIndex)]);
}

void TColorChoice::PickCustom(int AIndex) {
    // Out-of-range indexes change nothing, neither the colour nor Add's target.
    if (AIndex < 0 || AIndex >= CustomCount)
        return;
    SetRgbKeepingAlpha(Custom[std::size_t(AIndex)]);
    // A picked swatch becomes Add's target itself, with no search for a free one.
    CustomSelected = AIndex;
    CustomSearch = false;
}

void TColorChoice::StoreCustom(int AIndex) {
    if (AIndex >= 0 && AIndex < CustomCount)
        Custom[std::size_t(AIndex)] = Color | 0xFF000000;
}

int TColorChoice::AddToCustom() {
    int Target = CustomSelected;
    if (CustomSearch) {
        // With no black swatch from CustomSelected on, the first swatch is overwritten.
        Target = 0;
        for (int I = CustomSelected; I < CustomCount; ++I)
            if (Custom[std::size_t(I)] == OpaqueBlack) {
                Target = I;
                break;
            }
    }
    StoreCustom(Target);
    return Target;
}

bool TColorChoice::SetHex(const QString& AText) {
    // Only exactly six characters; text that toUInt cannot read in base 16 also returns false and
    // leaves Color as it was.
    if (AText.size() != 6)
        return false;
    bool Ok = false;
    const uint Value = AText.toUInt(&Ok, 16);
    if (!Ok)
        return false;
    SetRgbKeepingAlpha(Value);
    return true;
}

QString TColorChoice::Hex() const {
    return QStringLiteral("%1").arg(Color & 0x00FFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

std::array<int, 3> TColorChoice::Hsl() const {
    const QColor C = QColor::fromRgba(Color);
    // Qt gives a hue of -1 for greys; it is raised to 0 so a grey reports hue 0.
    return {int(std::max(0.0f, C.hslHueF()) * 255), int(C.hslSaturationF() * 255), int(C.lightnessF() * 255)};
}

void TColorChoice::SetHsl(int AHue, int ASaturation, int ALuminance) {
    const auto Unit = [](int AValue) { return std::clamp(AValue, 0, 255) / 255.0f; };
    // A hue of 1 is red again.
    const QColor C = QColor::fromHslF(std::min(Unit(AHue), 0.9999f), Unit(ASaturation), Unit(ALuminance));
    SetRgbKeepingAlpha(C.rgb());
}

void TColorChoice::SetAlpha(int AAlpha) {
    // Clamped to 0..255 and moved into the top byte; the RGB part is untouched.
    Color = (TAlphaColor(std::clamp(AAlpha, 0, 255)) << 24) | (Color & 0x00FFFFFF);
}

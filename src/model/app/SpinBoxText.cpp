/*
 * Cleans typed number-box text into a clamped integer, or into none.
 */
#include "model/app/SpinBoxText.h"

#include <algorithm>

std::optional<int> SanitiseSpinBoxText(const QString& AText, int ADefault, bool APositiveOnly, int AMin,
                                       int AMax) {
    QString Text = AText;
    // Separators go before parsing: "1,200" gives 1200, and "1.5" gives 15.
    Text.remove(',').remove('.');
    if (Text.isEmpty() || Text.startsWith('e', Qt::CaseInsensitive) ||
        (APositiveOnly && Text.startsWith('-')))
        return ADefault;
    bool Ok = false;
    const int Value = Text.trimmed().toInt(&Ok);
    if (!Ok)
        return std::nullopt;
    // max() stops an inverted range from reaching clamp; every value then gives AMin.
    return std::clamp(Value, AMin, std::max(AMin, AMax));
}

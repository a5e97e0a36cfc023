#pragma once

// Cleaning of the text typed into a number box: thousands separators and stray
// points are dropped, and an empty or unusable text falls back to a default.

#include <QString>

#include <optional>

// The value the box should take: ADefault for an empty text, a text beginning with
// "e", or (with APositiveOnly) one beginning with "-"; otherwise the integer the
// text holds, limited to [AMin, AMax]. No value when the text is no integer.
std::optional<int> SanitiseSpinBoxText(const QString& AText, int ADefault, bool APositiveOnly, int AMin,
                                       int AMax);

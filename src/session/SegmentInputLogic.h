#pragma once

// The arithmetic of the segment input dialog, apart from its window: reading
// and writing values, the clipboard's value lists, the boxes' steps and the
// drawing-position range.

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class TFigures;

// Pasted text longer than this is not taken for a list of values.
inline constexpr int MaxPastedValuesLength = 100;

// A number as typed or pasted, with "." as the decimal point whatever the locale.
std::optional<double> ParseValue(const QString& AText);
// A value as the boxes show it: ADecimals at most, no trailing zeros.
QString FormatValue(double AValue, int ADecimals);
// The numbers of a text such as "90:0:48:6", in order. Pieces that are not
// numbers are skipped; a text over MaxPastedValuesLength characters gives none.
std::vector<double> PastedValues(const QString& AText);
// A box's value after one step. AWraps (the angle box): past 180 the value comes
// round from -180, and the other way.
double SteppedValue(double AValue, double AStep, bool AWraps);
// An angle in radians as the angle box shows it: degrees from -180 to 180.
double AngleToDegrees(double ARadians);
double DegreesToAngle(double ADegrees);
// The drawing positions (from 1) AFig can take when the selection moves as a
// block: the selected figures below it stay below, those above stay above.
std::pair<int, int> ZOrderRange(const TFigures& AFrame, uint16_t AFig);

/*
 * Provides pure helpers for the segment input dialog: reading and formatting numbers, splitting
 * pasted value lists, stepping values, converting degrees and the range of drawing positions.
 */
#include "session/SegmentInputLogic.h"

#include "animation/FiguresUnit.h"
#include "model/core/Common.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

std::optional<double> ParseValue(const QString& AText) {
    // "1,5" is no number here rather than fifteen.
    QLocale Locale = QLocale::c();
    // The C locale makes "." the decimal point everywhere; infinite and NaN results are refused as
    // well.
    Locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool Ok = false;
    const double Value = Locale.toDouble(AText.trimmed(), &Ok);
    if (!Ok || !std::isfinite(Value))
        return std::nullopt;
    return Value;
}

QString FormatValue(double AValue, int ADecimals) {
    return FormatNumber(ADecimals, AValue);
}

std::vector<double> PastedValues(const QString& AText) {
    std::vector<double> Values;
    // The length is checked before any splitting.
    if (AText.size() > MaxPastedValuesLength)
        return Values;
    // Only ":" separates values: "90:x:48" gives 90 and 48.
    for (const QString& Piece : AText.split(':'))
        if (const std::optional<double> Value = ParseValue(Piece))
            Values.push_back(*Value);
    return Values;
}

double SteppedValue(double AValue, double AStep, bool AWraps) {
    // Wraps once only: 170 plus 20 is 190, which becomes -170.
    double Result = AValue + AStep;
    if (AWraps) {
        if (Result > 180)
            Result -= 360;
        else if (Result < -180)
            Result += 360;
    }
    return Result;
}

double AngleToDegrees(double ARadians) {
    return WrapAngle(ARadians) * 180 / Pi;
}

double DegreesToAngle(double ADegrees) {
    return ADegrees * Pi / 180;
}

std::pair<int, int> ZOrderRange(const TFigures& AFrame, uint16_t AFig) {
    const int Own = AFrame.Figures.at(AFig).DrawOrderIdx;
    int Below = 0;
    int Above = 0;
    for (const uint16_t F : AFrame.EditSelected) {
        if (F == AFig || F >= AFrame.NumFigures())
            continue;
        if (AFrame.Figures[F].DrawOrderIdx < Own)
            ++Below;
        else
            ++Above;
    }
    // With 5 figures and one selected figure below AFig and one above it, the range is 2 to 4.
    return {1 + Below, AFrame.NumFigures() - Above};
}

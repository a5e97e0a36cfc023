#pragma once

// Angle arithmetic, arc geometry, point and rectangle utilities, colour byte
// shuffles and number text: the small free functions the whole model leans on.

#include "model/core/GlobalTypes.h"

#include <QString>
#include <QTransform>

#include <numbers>

// Comparisons within the floating tolerance used throughout the model:
// relative 1e-4 (floor 1e-4) for singles, relative 1e-12 (floor 1e-12) for doubles.
bool SameSingle(float A, float B);
bool SameDouble(double A, double B);

// Angles
inline constexpr double Pi = std::numbers::pi;
inline constexpr double Degrees(double ARadians) {
    return ARadians * 180 / Pi;
}

double WrapAngle(double A);
void AlignAngles(double& A, double& B);
double AngleDifference(double A, double B);
double FlipAngle(bool Vertical, double A);

// Arc geometry
TPointF EndOfArc(TPointF S, double A, double B, double L);
double LineAngle(TPointF A, TPointF B);
double BendThroughPoint(TPointF A, TPointF B, double AAngle);

// Points and rectangles
TPointF PointToPointF(TPoint P);
TPoint RoundPoint(TPointF P);
bool RectsIntersect(const TRect& A, const TRect& B);
TRectF ScaleRectF(const TRectF& R, float F);
TRect OuterRect(const TRectF& R);
void IncludePointInRect(TRectF& R, TPointF P);
TRectF TransformRectF(const TRectF& R, const QTransform& M);
TPointF RelativePointInRect(TPointF P, const TRectF& R);
bool HorzSpanCrossesRect(const TRect& R, int X1, int X2, int Y);
bool VertSpanCrossesRect(const TRect& R, int Y1, int Y2, int X);
// Unit step for an arrow key (Qt key code); (0, 0) for any other key.
TPoint ArrowKeyDirection(int AKey);

// Colours
TAlphaColor ColorToAlphaColor(TColor C);
// The colour with the opacity of a transparency byte (0 opaque, 255 invisible).
TAlphaColor WithAlpha(TAlphaColor AColor, uint8_t ATransparency);
uint32_t SwapRedBlue(uint32_t C);
uint8_t GetColorTag(uint32_t C);
uint32_t SetColorTag(uint32_t C, uint8_t T);

// Fixed-point text with "." as the decimal separator whatever the locale;
// trailing zeros after the point and a bare trailing point are removed.
QString FormatNumber(int ADigits, double AValue);

/*
 * Small helpers for geometry, colour and number text. Angles are in radians: WrapAngle brings one
 * back by a single turn, and AlignAngles puts two within Pi of each other before they are
 * subtracted. EndOfArc and BendThroughPoint are inverse views of a circular arc with a given start
 * direction: one finds the end point from the length and total turn, the other finds the turn that
 * reaches a point. OuterRect rounds outward and clamps to the int32 range. The colour helpers move
 * bytes between 0x00BBGGRR and 0xAARRGGBB layouts.
 */
#include "model/core/Common.h"

#include <Qt>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

template <typename T> bool SameWithin(T A, T B, T Resolution) {
    // The tolerance is Resolution times the smaller magnitude, but never less than Resolution, so
    // near zero the test becomes absolute. For floats, 1000 and 1000.05 match because the
    // tolerance is 0.1.
    const T Epsilon = std::max(std::min(std::abs(A), std::abs(B)) * Resolution, Resolution);
    // The smaller value is subtracted from the larger so the difference is never negative; a NaN
    // fails both comparisons.
    return A > B ? (A - B) <= Epsilon : (B - A) <= Epsilon;
}
} // namespace

bool SameSingle(float A, float B) {
    return SameWithin<float>(A, B, 1e-4f);
}

bool SameDouble(double A, double B) {
    return SameWithin<double>(A, B, 1e-12);
}

double WrapAngle(double A) {
    // Only one turn is added or removed, so inputs in (-3Pi, 3Pi] end in [-Pi, Pi]. NaN takes the
    // first branch and stays NaN. For example, 4 becomes about -2.283.
    if (A > Pi || std::isnan(A))
        return A - 2 * Pi;
    if (A < -Pi)
        return A + 2 * Pi;
    return A;
}

void AlignAngles(double& A, double& B) {
    // When the angles are more than Pi apart, the smaller gains a turn. For A = 3 and B = -3, B
    // becomes about 3.283.
    if (A > B) {
        if (A - B > Pi)
            B += 2 * Pi;
    } else if (B - A > Pi) {
        A += 2 * Pi;
    }
}

// AngleDifference(3, -3) gives about -0.283, not 6.
double AngleDifference(double A, double B) {
    AlignAngles(A, B);
    return A - B;
}

double FlipAngle(bool Vertical, double A) {
    if (Vertical)
        return -A;
    // A mirror across the vertical axis: Pi/4 becomes 3Pi/4 and -Pi/4 becomes -3Pi/4, which keeps
    // the result within [-Pi, Pi].
    return A >= 0 ? Pi - A : -A - Pi;
}

TPointF EndOfArc(TPointF S, double A, double B, double L) {
    if (!(std::abs(B) >= MinBend)) // also catches NaN
        return {float(S.X + L * std::cos(A)), float(S.Y + L * std::sin(A))};
    // R is the signed radius. For A = 0, B = Pi/2 and L = Pi/2, R = 1 and the end is S + (1, 1).
    const double R = L / B;
    return {float(S.X + R * (std::sin(A + B) - std::sin(A))),
            float(S.Y - R * (std::cos(A + B) - std::cos(A)))};
}

double LineAngle(TPointF A, TPointF B) {
    return std::atan2(double(B.Y) - A.Y, double(B.X) - A.X);
}

double BendThroughPoint(TPointF A, TPointF B, double AAngle) {
    const TPointF C = B - A;
    // Points closer than about 0.03, or a NaN distance, give no bend.
    const float Q = C.X * C.X + C.Y * C.Y;
    if (!(Q > 0.001f))
        return 0;
    // N is the offset of B to the side of the start direction, T the offset along it.
    const double N = -C.X * std::sin(AAngle) + C.Y * std::cos(AAngle);
    const double T = C.X * std::cos(AAngle) + C.Y * std::sin(AAngle);
    // For an arc that turns by G, the chord satisfies cos G = 1 - 2N^2/|C|^2. The clamp absorbs
    // rounding just outside [-1, 1].
    const double M = std::clamp(1 - 2 * N * N / Q, -1.0, 1.0);
    double G = std::acos(M);
    // acos gives 0..Pi; a point behind the start direction needs a turn of more than half a
    // circle.
    if (T < 0)
        G = 2 * Pi - G;
    // For A = (0,0), B = (1,1) and angle 0: Q = 2, N = 1, T = 1, M = 0, and the result is Pi/2,
    // which matches the EndOfArc example.
    return N >= 0 ? G : -G;
}

TPointF PointToPointF(TPoint P) {
    return {float(P.X), float(P.Y)};
}

TPoint RoundPoint(TPointF P) {
    // Under the default rounding mode, halves go to the even neighbour, so 2.5 becomes 2.
    return {int32_t(std::nearbyint(double(P.X))), int32_t(std::nearbyint(double(P.Y)))};
}

bool RectsIntersect(const TRect& A, const TRect& B) {
    // Rectangles that only share an edge count as intersecting.
    return !(A.Right < B.Left || A.Left > B.Right || A.Bottom < B.Top || A.Top > B.Bottom);
}

TRectF ScaleRectF(const TRectF& R, float F) {
    return {R.Left * F, R.Top * F, R.Right * F, R.Bottom * F};
}

namespace {
// Pixel coordinates of figures far off the page stop at the ends of the range.
int32_t SaturatedInt(double AValue) {
    if (std::isnan(AValue))
        return 0;
    // A double holds both int32 limits exactly, so the clamped value converts without overflow.
    return int32_t(std::clamp(AValue, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}
} // namespace

TRect OuterRect(const TRectF& R) {
    // Rounding is outward: a Left of 1.2 becomes 1 and a Right of 3.1 becomes 4.
    return {SaturatedInt(std::floor(R.Left)), SaturatedInt(std::floor(R.Top)),
            SaturatedInt(std::ceil(R.Right)), SaturatedInt(std::ceil(R.Bottom))};
}

void IncludePointInRect(TRectF& R, TPointF P) {
    R.Left = std::min(R.Left, P.X);
    R.Top = std::min(R.Top, P.Y);
    R.Right = std::max(R.Right, P.X);
    R.Bottom = std::max(R.Bottom, P.Y);
}

TRectF TransformRectF(const TRectF& R, const QTransform& M) {
    const auto Map = [&M](float X, float Y) {
        const QPointF Q = M.map(QPointF(X, Y));
        return TPointF{float(Q.x()), float(Q.y())};
    };
    const TPointF A = Map(R.Left, R.Top);
    const TPointF B = Map(R.Right, R.Bottom);
    TRectF Result{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
    // Two opposite corners are enough unless m12 is nonzero; then the other two corners are added
    // to the box.
    if (M.m12() != 0) {
        IncludePointInRect(Result, Map(R.Right, R.Top));
        IncludePointInRect(Result, Map(R.Left, R.Bottom));
    }
    return Result;
}

TPointF RelativePointInRect(TPointF P, const TRectF& R) {
    TPointF Result = P;
    // A zero-width rectangle leaves that coordinate as it was; otherwise X = 5 in 0..10 becomes
    // 0.5.
    if (R.Width() != 0)
        Result.X = (P.X - R.Left) / R.Width();
    if (R.Height() != 0)
        Result.Y = (P.Y - R.Top) / R.Height();
    return Result;
}

bool HorzSpanCrossesRect(const TRect& R, int X1, int X2, int Y) {
    if (Y < R.Top || Y > R.Bottom)
        return false;
    // The span crosses if either end lies strictly inside the rectangle or it covers the whole
    // width; an end exactly on an edge counts only in the covering case.
    return (X1 > R.Left && X1 < R.Right) || (X2 > R.Left && X2 < R.Right) || (X1 <= R.Left && X2 >= R.Right);
}

bool VertSpanCrossesRect(const TRect& R, int Y1, int Y2, int X) {
    if (X < R.Left || X > R.Right)
        return false;
    return (Y1 > R.Top && Y1 < R.Bottom) || (Y2 > R.Top && Y2 < R.Bottom) || (Y1 <= R.Top && Y2 >= R.Bottom);
}

TPoint ArrowKeyDirection(int AKey) {
    switch (AKey) {
    case Qt::Key_Left:
        return {-1, 0};
    case Qt::Key_Up:
        return {0, -1};
    case Qt::Key_Right:
        return {1, 0};
    case Qt::Key_Down:
        return {0, 1};
    default:
        return {0, 0};
    }
}

TAlphaColor ColorToAlphaColor(TColor C) {
    // For example, 0x00332211 becomes 0xFF112233.
    return 0xFF000000u | ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu);
}

TAlphaColor WithAlpha(TAlphaColor AColor, uint8_t ATransparency) {
    // A transparency of 0 gives alpha 255, and 255 gives alpha 0.
    return (AColor & 0x00FFFFFFu) | (uint32_t(255 - ATransparency) << 24);
}

uint32_t SwapRedBlue(uint32_t C) {
    // Bytes 0 and 2 are swapped and the top byte is cleared.
    return ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu);
}

uint8_t GetColorTag(uint32_t C) {
    return uint8_t(C >> 24);
}

uint32_t SetColorTag(uint32_t C, uint8_t T) {
    return (uint32_t(T) << 24) | (C & 0x00FFFFFFu);
}

QString FormatNumber(int ADigits, double AValue) {
    if (std::isnan(AValue))
        return QStringLiteral("NAN");
    if (std::isinf(AValue))
        return AValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // At most 12 significant digits, as the fixed format of the file and display texts has.
    QString Text = std::abs(AValue) >= 1e12 ? QString::number(AValue, 'g', 12)
                                            : QString::number(QString::number(AValue, 'g', 12).toDouble(),
                                                              'f', std::max(ADigits, 0));
    if (Text.contains('.') && !Text.contains('e')) {
        while (Text.endsWith('0'))
            Text.chop(1);
        if (Text.endsWith('.'))
            Text.chop(1);
    }
    // A small negative such as -0.0001 with 2 digits becomes "-0.00", then "-0" after trimming,
    // and is shown as "0".
    if (Text == QLatin1String("-0"))
        Text = QStringLiteral("0");
    return Text;
}

/*
 * Exercises the shared geometry and text helpers: angle wrapping and differences, arc end points
 * and the bend that reaches a point, locale-free number text, rectangle tests and rounding, colour
 * byte layout and arrow keys. The tests are independent; only the locale test changes global
 * state, and it puts the default locale back before it ends. Expected values are worked by hand,
 * compared with EXPECT_NEAR wherever floating point rounding enters.
 */
#include "model/core/Common.h"

#include "TestSupport.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {}

TEST(Angles, WrapAngleCorrectsOnceAndKeepsTheBounds) {
    EXPECT_DOUBLE_EQ(WrapAngle(Pi), Pi);
    EXPECT_DOUBLE_EQ(WrapAngle(-Pi), -Pi);
    // Both Pi and -Pi stay as they are; 3.5 Pi loses a single 2 Pi and comes out as 1.5 Pi, still
    // outside the range, which is what correcting once means.
    EXPECT_NEAR(WrapAngle(3.5 * Pi), 1.5 * Pi, 1e-12);
    EXPECT_NEAR(WrapAngle(-1.5 * Pi), 0.5 * Pi, 1e-12);
    EXPECT_DOUBLE_EQ(WrapAngle(1.0), 1.0);
}

TEST(Angles, DifferenceTakesTheShortWayRound) {
    // The result is A minus B taken the short way: -3 - 3 = -6, plus 2 Pi gives about 0.283, and
    // swapping the arguments flips the sign.
    EXPECT_NEAR(AngleDifference(-3.0, 3.0), 2 * Pi - 6, 1e-12);
    EXPECT_NEAR(AngleDifference(3.0, -3.0), 6 - 2 * Pi, 1e-12);
    EXPECT_NEAR(AngleDifference(1.0, 0.5), 0.5, 1e-12);
    double A = -3.0, B = 3.0;
    // A is moved by 2 Pi next to B: -3 becomes about 3.283, 0.283 from B, which stays untouched.
    AlignAngles(A, B);
    EXPECT_NEAR(A, 2 * Pi - 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(B, 3.0);
}

TEST(Angles, FlipAngleMirrorsAndStaysInRange) {
    // True negates the angle; false gives Pi minus the angle, wrapped, so -Pi/4 becomes 5Pi/4 and
    // then -3Pi/4, and 0 becomes Pi.
    EXPECT_DOUBLE_EQ(FlipAngle(true, 0.5), -0.5);
    EXPECT_NEAR(FlipAngle(false, 0.25 * Pi), 0.75 * Pi, 1e-12);
    EXPECT_NEAR(FlipAngle(false, -0.25 * Pi), -0.75 * Pi, 1e-12);
    EXPECT_NEAR(FlipAngle(false, 0.0), Pi, 1e-12);
}

TEST(ArcGeometry, EndOfArcSwitchesToTheArcAtMinBend) {
    // A bend of 0.0009 is below the switch-over, so the segment is a straight line of length 10
    // along angle 0.
    const TPointF Straight = EndOfArc({0, 0}, 0, 0.0009, 10);
    EXPECT_TRUE(PointNear(Straight, 10, 0, 1e-6));
    // At exactly MinBend the arc formula is used: the end drops a little below the axis.
    const TPointF Bent = EndOfArc({0, 0}, 0, 0.001, 10);
    EXPECT_NEAR(Bent.Y, 10 * 0.001 / 2, 1e-4);
    EXPECT_GT(Bent.Y, 0);
    // A full turn of 2 Pi returns to the start point whatever the start angle or length.
    EXPECT_TRUE(PointNear(EndOfArc({3, 4}, 0.7, 2 * Pi, 25), 3, 4, 1e-4));
    // A quarter turn over length Pi/2 is a radius-1 quarter circle from (0,0) heading right,
    // ending at (1,1).
    EXPECT_TRUE(PointNear(EndOfArc({0, 0}, 0, Pi / 2, Pi / 2), 1, 1, 1e-6));
    // A bend that is not a number draws straight.
    EXPECT_TRUE(PointNear(EndOfArc({0, 0}, 0, std::nan(""), 10), 10, 0, 1e-6));
}

TEST(ArcGeometry, BendThroughPointInvertsEndOfArc) {
    EXPECT_NEAR(BendThroughPoint({0, 0}, {1, 1}, 0), Pi / 2, 1e-6);
    EXPECT_NEAR(BendThroughPoint({0, 0}, {1, -1}, 0), -Pi / 2, 1e-6);
    EXPECT_DOUBLE_EQ(BendThroughPoint({0, 0}, {5, 0}, 0), 0);
    // A target on the start point gives a bend of 0 rather than an undefined angle.
    EXPECT_DOUBLE_EQ(BendThroughPoint({2, 2}, {2, 2}, 1.0), 0);
    // Behind the start direction the arc turns more than half a circle.
    const double Bend = BendThroughPoint({0, 0}, {-1, 1}, 0);
    EXPECT_GT(Bend, Pi);
    // The chord is sqrt 2; chord over 2 sin(Bend/2) is the radius, and radius times Bend is the
    // arc length to feed back into EndOfArc.
    const double Length = std::abs(2 * std::sqrt(2.0) / 2 / std::sin(Bend / 2) * Bend / 2);
    EXPECT_TRUE(PointNear(EndOfArc({0, 0}, 0, Bend, Length), -1, 1, 1e-4));
    EXPECT_NEAR(LineAngle({0, 0}, {-1, 0}), Pi, 1e-12);
}

TEST(NumberText, FormatNumberDropsTrailingZerosOnly) {
    struct TCase {
        int Digits;
        double Value;
        const char* Text;
    };
    // Values round to Digits places and only trailing zeros go: -0.04 at one digit gives 0 with no
    // sign, 7.6 at zero digits gives 8, and large values keep every integer digit.
    const TCase Cases[] = {{3, 12.0, "12"}, {3, 0.1234, "0.123"}, {2, 100.0, "100"},
                           {3, 2.5, "2.5"}, {1, -0.04, "0"},      {4, -1.23456, "-1.2346"},
                           {0, 7.6, "8"},   {3, 1e-7, "0"},       {2, 123456789.126, "123456789.13"}};
    for (const TCase& Case : Cases)
        EXPECT_EQ(FormatNumber(Case.Digits, Case.Value), QString::fromLatin1(Case.Text))
            << Case.Digits << " " << Case.Value;
}

TEST(NumberText, FormatNumberIgnoresTheLocale) {
    // Saved holds the current default so it can be restored; a German default would use a decimal
    // comma.
    const QLocale Saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatNumber(2, 1234.5), QStringLiteral("1234.5"));
    QLocale::setDefault(Saved);
}

TEST(Rectangles, SpansAndIntersections) {
    const TRect R{10, 10, 20, 20};
    // R runs from 10 to 20 on both axes; a span on Y=10 counts, a span ending at X=10 does not,
    // nor does one at Y=21.
    EXPECT_TRUE(HorzSpanCrossesRect(R, 15, 30, 10));
    EXPECT_FALSE(HorzSpanCrossesRect(R, 5, 10, 15));
    EXPECT_TRUE(HorzSpanCrossesRect(R, 5, 25, 15));
    EXPECT_FALSE(HorzSpanCrossesRect(R, 15, 16, 21));
    EXPECT_TRUE(VertSpanCrossesRect(R, 15, 30, 10));
    EXPECT_FALSE(VertSpanCrossesRect(R, 5, 10, 15));
    // Rectangles sharing only the corner (20,20) intersect; one starting at X 21 does not.
    EXPECT_TRUE(RectsIntersect(R, {20, 20, 30, 30}));
    EXPECT_FALSE(RectsIntersect(R, {21, 0, 30, 30}));
    // Rounds outward: left and top go down, right and bottom go up, so -0.5 becomes -1 and 1.2
    // becomes 2.
    EXPECT_EQ(OuterRect({0.5f, -0.5f, 1.2f, 2.0f}), (TRect{0, -1, 2, 2}));
    // Figures far off the page, from a damaged file, stop at the ends of the range.
    const float Far = 8e10f;
    // A bottom that is not a number comes out as 0.
    EXPECT_EQ(OuterRect({-Far, -Far, Far, std::nanf("")}),
              (TRect{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max(), 0}));
    // Halfway values round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(RoundPoint({2.5f, 3.5f}), (TPoint{2, 4}));
    // X 15 in a span from 10 to 20 gives 0.5; with zero height the Y comes back as 7.
    EXPECT_TRUE(PointNear(RelativePointInRect({15, 7}, {10, 7, 20, 7}), 0.5, 7, 1e-6));
}

TEST(Rectangles, TransformRectFBoundsTurnedRectangles) {
    QTransform Scale;
    Scale.scale(-2, 1);
    // Scaling X by -2 swaps the ends, and the result is ordered so Left is below Right.
    EXPECT_EQ(TransformRectF({0, 0, 10, 5}, Scale), (TRectF{-20, 0, 0, 5}));
    QTransform Turn;
    Turn.rotate(45);
    // A 10x10 square turned 45 degrees reaches 10/sqrt 2, about 7.071, either side and 10 sqrt 2,
    // about 14.142, down.
    const TRectF Box = TransformRectF({0, 0, 10, 10}, Turn);
    EXPECT_NEAR(Box.Left, -7.0711, 1e-3);
    EXPECT_NEAR(Box.Right, 7.0711, 1e-3);
    EXPECT_NEAR(Box.Bottom, 14.1421, 1e-3);
}

TEST(Colours, LayoutConversions) {
    // Red sits in the low byte: ColorToAlphaColor swaps red and blue and sets alpha 0xFF,
    // SwapRedBlue swaps them and clears the top byte, and that top byte is the tag.
    EXPECT_EQ(ColorToAlphaColor(0x12345678u), 0xFF785634u);
    EXPECT_EQ(SwapRedBlue(0xAA112233u), 0x00332211u);
    EXPECT_EQ(GetColorTag(0x80FFFFFFu), 0x80);
    EXPECT_EQ(SetColorTag(0x80123456u, 0x11), 0x11123456u);
}

TEST(Keys, ArrowKeyDirection) {
    EXPECT_EQ(ArrowKeyDirection(Qt::Key_Left), (TPoint{-1, 0}));
    EXPECT_EQ(ArrowKeyDirection(Qt::Key_Up), (TPoint{0, -1}));
    EXPECT_EQ(ArrowKeyDirection(Qt::Key_Right), (TPoint{1, 0}));
    EXPECT_EQ(ArrowKeyDirection(Qt::Key_Down), (TPoint{0, 1}));
    // Any other key gives no movement.
    EXPECT_EQ(ArrowKeyDirection(Qt::Key_A), (TPoint{0, 0}));
}

// A property keyed from its samples: a span between key frames that follows
// one cubic becomes one eased key, anything else a held key per change.

#include "export/lottie/LottieChannel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The channel's JSON for frames 0 to AFrames - 1 of AValue, with key frames at ABreaks.
QJsonObject Keyed(const std::vector<int64_t>& ABreaks, int64_t AFrames,
                  const std::function<double(int64_t)>& AValue) {
    TChannel Channel(ABreaks, 0.01, NumbersJson);
    for (int64_t F = 0; F < AFrames; ++F)
        Channel.Set(F, {{AValue(F)}});
    return QJsonDocument::fromJson("{\"p\":" + Channel.Json(AFrames) + "}").object()["p"].toObject();
}

// The value a Lottie player shows at AFrame.
double Played(const QJsonObject& AProperty, double AFrame) {
    if (AProperty["a"].toInt() == 0)
        return AProperty["k"].toDouble();
    const QJsonArray Keys = AProperty["k"].toArray();
    int K = 0;
    while (K + 1 < Keys.size() && Keys[K + 1].toObject()["t"].toDouble() <= AFrame)
        ++K;
    const QJsonObject Key = Keys[K].toObject();
    const double A = Key["s"].toArray()[0].toDouble();
    if (Key["h"].toInt() == 1 || K + 1 == Keys.size())
        return A;
    const QJsonObject Next = Keys[K + 1].toObject();
    const double T0 = Key["t"].toDouble(), B = Next["s"].toArray()[0].toDouble();
    const double U = (AFrame - T0) / (Next["t"].toDouble() - T0), V = 1 - U;
    const double Out = Key["o"].toObject()["y"].toArray()[0].toDouble();
    const double In = Key["i"].toObject()["y"].toArray()[0].toDouble();
    return A + (B - A) * (3 * V * V * U * Out + 3 * V * U * U * In + U * U * U);
}

} // namespace

TEST(LottieChannelTest, KeysFollowTheSpansBetweenKeyFrames) {
    const auto Smooth = [](int64_t F) {
        const double T = double(F % 8) / 8;
        return 10 * (3 * T * T - 2 * T * T * T) + 10 * double(F / 8);
    };
    const struct {
        const char* Name;
        std::vector<int64_t> Breaks;
        int64_t Frames;
        std::function<double(int64_t)> Value;
        int Keys; // 0: a static value
    } Cases[] = {
        {"still", {8, 16}, 24, [](int64_t) { return 4.0; }, 0},
        {"linear, one key per key frame",
         {8, 16},
         24,
         [](int64_t F) { return F <= 8 ? 2.0 * F : 24.0 - F; },
         4},
        {"smooth", {8, 16}, 24, Smooth, 4},
        {"stepping, a key per change", {}, 6, [](int64_t F) { return double(F / 2); }, 3},
        {"a wave in one span", {}, 9, [](int64_t F) { return std::sin(double(F)); }, 9},
        {"moving, then still", {4, 8}, 12, [](int64_t F) { return double(std::min<int64_t>(F, 4)); }, 2},
        // Too long a span to keep its samples: keyed as it goes, still right.
        {"a long, still span", {}, 3000, [](int64_t) { return 1.0; }, 0},
        {"a long, moving span", {}, 3000, [](int64_t F) { return 0.25 * double(F); }, 4},
    };
    for (const auto& Case : Cases) {
        const QJsonObject Property = Keyed(Case.Breaks, Case.Frames, Case.Value);
        const int Keys = Property["a"].toInt() == 0 ? 0 : int(Property["k"].toArray().size());
        EXPECT_EQ(Keys, Case.Keys) << Case.Name;
        for (int64_t F = 0; F < Case.Frames; ++F)
            EXPECT_NEAR(Played(Property, double(F)), Case.Value(F), 0.01) << Case.Name << ", frame " << F;
    }
}

// Players draw between frames too: a figure coming, going or jumping at a key
// frame must not swing past its values on the way.
TEST(LottieChannelTest, StepsDoNotOvershootBetweenFrames) {
    const struct {
        const char* Name;
        std::vector<int64_t> Breaks;
        std::vector<double> Samples;
    } Cases[] = {{"going after one in-between", {2, 4}, {100, 100, 0, 0, 0}},
                 {"coming after one in-between", {2, 4}, {0, 0, 100, 100, 100}},
                 {"going after two in-betweens", {3, 6}, {100, 100, 100, 0, 0, 0}},
                 {"a jump", {3}, {5, 5, 5, 40, 40, 40}}};
    for (const auto& Case : Cases) {
        const auto Frames = int64_t(Case.Samples.size());
        const QJsonObject Property =
            Keyed(Case.Breaks, Frames, [&](int64_t F) { return Case.Samples[std::size_t(F)]; });
        for (int64_t F = 0; F + 1 < Frames; ++F) {
            const double Between = Played(Property, double(F) + 0.5);
            const auto [Low, High] =
                std::minmax(Case.Samples[std::size_t(F)], Case.Samples[std::size_t(F) + 1]);
            EXPECT_TRUE(Between >= Low - 0.01 && Between <= High + 0.01)
                << Case.Name << ": " << Between << " after frame " << F;
        }
    }
}

// Frames not set keep the value before them, or with a value for them (what
// is not there is hidden), take that, before the first frame set and after the last too.
TEST(LottieChannelTest, FramesNotSet) {
    for (const bool Hides : {false, true}) {
        TChannel Channel({}, 0.01, NumbersJson, Hides ? std::optional(Hidden) : std::nullopt);
        Channel.Set(2, {{1}});
        Channel.Set(5, {{3}});
        const QJsonObject Property =
            QJsonDocument::fromJson("{\"p\":" + Channel.Json(8) + "}").object()["p"].toObject();
        const std::pair<int, double> Played[] = {{0, Hides ? 0 : 1}, {2, 1}, {3, Hides ? 0 : 1},
                                                 {4, Hides ? 0 : 1}, {5, 3}, {6, Hides ? 0 : 3}};
        for (const auto& [Frame, Value] : Played)
            EXPECT_EQ(::Played(Property, Frame), Value) << Frame << (Hides ? ", hidden" : "");
    }
}

TEST(LottieChannelTest, EasingFitsEveryNumberOrNone) {
    TEasing Easing;
    // Two numbers moving in step fit one easing; moving unlike each other, none.
    std::vector<TChannelValue> Together, Apart;
    for (int F = 0; F <= 4; ++F) {
        const double T = F / 4.0, H = 3 * T * T - 2 * T * T * T;
        Together.push_back({{10 * H, -5 * H}});
        Apart.push_back({{10 * H, -5 * T}});
    }
    EXPECT_TRUE(FitEasing(Together, 0.01, Easing));
    EXPECT_NEAR(Easing.Out, 0, 1e-9);
    EXPECT_NEAR(Easing.In, 1, 1e-9);
    EXPECT_FALSE(FitEasing(Apart, 0.01, Easing));
    // A shape whose form changes has no easing.
    EXPECT_FALSE(FitEasing({{{0, 0}, 4}, {{1, 1}, 4}, {{2, 2}, 5}}, 0.01, Easing));
}

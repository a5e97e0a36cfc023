#include "export/lottie/LottieChannel.h"

#include <algorithm>
#include <cmath>

using namespace JsonText;

namespace {

// A span longer than this is closed and goes on as the next, so that a key
// frame with a huge tween count cannot fill the memory with samples.
constexpr std::size_t MaxSpan = 1024;

// The easing's height at time U in [0, 1].
double Eased(const TEasing& AEasing, double U) {
    const double V = 1 - U;
    return 3 * V * V * U * AEasing.Out + 3 * V * U * U * AEasing.In + U * U * U;
}

TJson Fixed(double AValue) {
    return Number(std::round(AValue * 1e6) / 1e6);
}

} // namespace

bool FitEasing(const std::vector<TChannelValue>& ASamples, double ATolerance, TEasing& AEasing) {
    const TChannelValue& A = ASamples.front();
    const TChannelValue& B = ASamples.back();
    const std::size_t N = ASamples.size() - 1;
    for (const TChannelValue& S : ASamples)
        if (S.Form != A.Form || S.Numbers.size() != A.Numbers.size())
            return false;
    // The number that moves furthest shows the easing; the others must follow it.
    std::size_t Lead = 0;
    for (std::size_t K = 1; K < A.Numbers.size(); ++K)
        if (std::abs(B.Numbers[K] - A.Numbers[K]) > std::abs(B.Numbers[Lead] - A.Numbers[Lead]))
            Lead = K;
    if (A.Numbers.empty() || std::abs(B.Numbers[Lead] - A.Numbers[Lead]) <= ATolerance)
        return false;
    const auto Share = [&](std::size_t AFrame) {
        return (ASamples[AFrame].Numbers[Lead] - A.Numbers[Lead]) / (B.Numbers[Lead] - A.Numbers[Lead]);
    };
    AEasing = TEasing();
    if (N == 2) {
        // One sample between: handles of equal height through it.
        AEasing.Out = AEasing.In = (Share(1) - 0.125) / 0.75;
    } else if (N > 2) {
        // Through the samples after the first and before the last.
        const double U = 1.0 / double(N), W = 1 - U;
        const double P = 3 * W * W * U, Q = 3 * W * U * U;
        const double R1 = Share(1) - U * U * U, R2 = Share(N - 1) - W * W * W;
        const double Det = P * P - Q * Q;
        AEasing.Out = (R1 * P - R2 * Q) / Det;
        AEasing.In = (R2 * P - R1 * Q) / Det;
    }
    // Movra's in-betweens never overshoot their key frames: handles beyond them
    // are a step (a figure coming or going, a jump) that the few samples of a
    // short span happen to fit.
    const auto Within = [](double AHeight) { return AHeight >= -0.01 && AHeight <= 1.01; };
    if (!Within(AEasing.Out) || !Within(AEasing.In))
        return false;
    for (std::size_t F = 1; F < N; ++F) {
        const double H = Eased(AEasing, double(F) / double(N));
        for (std::size_t K = 0; K < A.Numbers.size(); ++K)
            if (std::abs(A.Numbers[K] + (B.Numbers[K] - A.Numbers[K]) * H - ASamples[F].Numbers[K]) >
                ATolerance)
                return false;
    }
    return true;
}

TChannel::TChannel(const std::vector<int64_t>& ABreaks, double ATolerance, TFormat AFormat,
                   std::optional<TChannelValue> AUnset)
    : FBreaks(ABreaks), FTolerance(ATolerance), FFormat(AFormat), FUnset(std::move(AUnset)) {}

bool TChannel::Same(const TChannelValue& A, const TChannelValue& B) const {
    if (A.Form != B.Form || A.Numbers.size() != B.Numbers.size())
        return false;
    for (std::size_t K = 0; K < A.Numbers.size(); ++K)
        if (std::abs(A.Numbers[K] - B.Numbers[K]) > FTolerance / 2)
            return false;
    return true;
}

void TChannel::AddKey(int64_t AFrame, const TChannelValue& AValue, bool AHeld, TEasing AEasing) {
    // A held key that changes nothing after another held key is not needed.
    if (AHeld && !FKeys.empty() && FKeys.back().Held && Same(FKeys.back().Value, AValue))
        return;
    FKeys.push_back({AFrame, AValue, AHeld, AEasing});
}

// The values from the last break up to the newest, which starts the next span.
void TChannel::CloseSpan() {
    TEasing Easing;
    bool Flat = true;
    for (const TChannelValue& Value : FSpan)
        Flat = Flat && Same(Value, FSpan.front());
    if (Flat || FSpan.size() == 2) {
        AddKey(FSpanStart, FSpan.front(), true);
    } else if (FitEasing(FSpan, FTolerance, Easing)) {
        AddKey(FSpanStart, FSpan.front(), false, Easing);
    } else {
        for (std::size_t K = 0; K + 1 < FSpan.size(); ++K)
            AddKey(FSpanStart + int64_t(K), FSpan[K], true);
    }
    FSpanStart += int64_t(FSpan.size()) - 1;
    FSpan.erase(FSpan.begin(), FSpan.end() - 1);
}

void TChannel::Append(TChannelValue AValue) {
    const int64_t Frame = FEnd++;
    FSpan.push_back(std::move(AValue));
    while (FNextBreak < FBreaks.size() && FBreaks[FNextBreak] < Frame)
        ++FNextBreak;
    if (FNextBreak < FBreaks.size() && FBreaks[FNextBreak] == Frame && FSpan.size() > 1) {
        CloseSpan();
    } else if (FSpan.size() > MaxSpan) {
        // A part of a cubic is a cubic: the span goes on as a new one.
        CloseSpan();
    }
}

void TChannel::Set(int64_t AFrame, TChannelValue AValue) {
    // Without a value for frames not set, the first key is held before it.
    if (Empty())
        FSpanStart = FEnd = FUnset ? 0 : AFrame;
    while (FEnd < AFrame)
        Append(Unset());
    Append(std::move(AValue));
}

const TJson& TChannel::Json(int64_t AFrames) {
    if (Empty() || !FJson.isEmpty())
        return FJson;
    while (FEnd < AFrames)
        Append(Unset());
    if (FSpan.size() > 1)
        CloseSpan();
    AddKey(FSpanStart, FSpan.back(), true);
    if (FKeys.size() == 1)
        return FJson = Object({{"a", "0"}, {"k", FFormat(FKeys.front().Value)}});
    std::vector<TJson> Keys;
    Keys.reserve(FKeys.size());
    for (const TKey& Key : FKeys) {
        // A key's value is an array: shapes and numbers go into one.
        TJson Value = FFormat(Key.Value);
        if (!Value.startsWith('['))
            Value = Array({Value});
        TMembers Members{{"t", Number(double(Key.Frame))}, {"s", Value}};
        if (Key.Held)
            Members.push_back({"h", "1"});
        else
            Members.insert(Members.end(),
                           {{"o", Object({{"x", "[0.333333]"}, {"y", Array({Fixed(Key.Easing.Out)})}})},
                            {"i", Object({{"x", "[0.666667]"}, {"y", Array({Fixed(Key.Easing.In)})}})}});
        Keys.push_back(Object(Members));
    }
    return FJson = Object({{"a", "1"}, {"k", Array(Keys)}});
}

TJson NumbersJson(const TChannelValue& AValue) {
    std::vector<TJson> Items;
    for (const double N : AValue.Numbers)
        Items.push_back(Number(std::round(N * 100) / 100));
    return Items.size() == 1 ? Items.front() : Array(Items);
}

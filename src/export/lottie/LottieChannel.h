#pragma once

// One animated property of a Lottie file, sampled at every played frame and
// written as few keys as reproduce every sample. Between two key frames Movra
// moves each value along one cubic (a straight line when tweened linearly), and
// a Lottie key with a cubic easing draws exactly that; where the samples do not
// follow one cubic (a figure joined to another, a zoom, a colour stepping), each
// frame gets a key of its own, held until the next.

#include "export/lottie/JsonText.h"

#include <cstdint>
#include <optional>
#include <vector>

// How far a keyed value may stray from Movra's own: a hundredth of a pixel or
// of a degree, and a step of a colour or opacity, which the in-betweens take
// in whole 255ths.
inline constexpr double PixelTolerance = 0.01;
inline constexpr double DegreeTolerance = 0.01;
inline constexpr double ColourTolerance = 1.01 / 255;
inline constexpr double OpacityTolerance = 101.0 / 255;

// A value of a property: numbers, and for a shape, its form (how many vertices,
// and whether closed), as a shape keeps its form between two keys.
struct TChannelValue {
    std::vector<double> Numbers;
    int Form = 0;
};

// The easing of a key: the heights of its out and in handles, with the handles
// at a third and two thirds of the time, so that time runs evenly.
struct TEasing {
    double Out = 1.0 / 3, In = 2.0 / 3;
};

// The cubic easing that carries ASamples[0] to ASamples.back() through every
// sample between them, each number within ATolerance; false when there is none.
bool FitEasing(const std::vector<TChannelValue>& ASamples, double ATolerance, TEasing& AEasing);

class TChannel {
public:
    using TFormat = JsonText::TJson (*)(const TChannelValue&);

    // ABreaks: the played frames where a key frame starts, ascending. Values
    // within ATolerance of each other are the same. AUnset, when given, is the
    // value of every frame not set (an opacity of 0, say, where what it shows
    // is not there); otherwise a frame not set keeps the value set before it.
    TChannel(const std::vector<int64_t>& ABreaks, double ATolerance, TFormat AFormat,
             std::optional<TChannelValue> AUnset = {});

    bool Empty() const { return FEnd == 0; }
    // The value in AFrame, later than the frame set before.
    void Set(int64_t AFrame, TChannelValue AValue);
    // The property's JSON ("a" and "k"), through AFrames - 1; static when it
    // never changes. Later values are not taken after it.
    const JsonText::TJson& Json(int64_t AFrames);

private:
    struct TKey {
        int64_t Frame;
        TChannelValue Value;
        bool Held;
        TEasing Easing;
    };
    void Append(TChannelValue AValue);
    // The value of a frame not set.
    TChannelValue Unset() const { return FUnset ? *FUnset : FSpan.back(); }
    void CloseSpan();
    void AddKey(int64_t AFrame, const TChannelValue& AValue, bool AHeld, TEasing AEasing = {});
    bool Same(const TChannelValue& A, const TChannelValue& B) const;

    const std::vector<int64_t>& FBreaks;
    std::size_t FNextBreak = 0;
    double FTolerance;
    TFormat FFormat;
    std::optional<TChannelValue> FUnset;
    // The values since the last break, the first at FSpanStart; FEnd: the frame after the last.
    std::vector<TChannelValue> FSpan;
    int64_t FSpanStart = 0, FEnd = 0;
    std::vector<TKey> FKeys;
    JsonText::TJson FJson;
};

// The opacity of what is not there.
inline const TChannelValue Hidden{{0}};

// Numbers as a Lottie array, to hundredths.
JsonText::TJson NumbersJson(const TChannelValue& AValue);

#pragma once

// A project's played frames as Lottie JSON: vector shapes that web pages and
// phone apps play at any size. docs/lottie.md gives the mapping.

#include "animation/Project.h"

#include <QByteArray>

struct TLottieOptions {
    // The composition's height in pixels; 0: the animation's. The width follows.
    int Height = 0;
    // The played frames written, counted from 0; -1: to the last.
    int64_t First = 0;
    int64_t Last = -1;
};

// The composition, as compact UTF-8 JSON.
QByteArray LottieJson(const TProject& AProject, const TLottieOptions& AOptions);

// What the project's frames hold that LottieJson cannot write yet (text,
// pictures, picture or gradient backgrounds, cross-fades), named for a
// message; empty when it can write all of it.
QString LottieUnmapped(const TProject& AProject);

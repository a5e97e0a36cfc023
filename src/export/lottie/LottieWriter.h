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
    // A chat sticker: 512 by 512, the animation scaled to fit and centred on a
    // clear canvas, with no background. Height is not used.
    bool Sticker = false;
    // Lottie has no loop switch: players loop unless the page or app says
    // otherwise. Off, the file's metadata asks them to play it once.
    bool Loop = true;
};

// A sticker's side in pixels, and its limits.
inline constexpr int StickerSide = 512;
inline constexpr double StickerMaxSeconds = 3;
inline constexpr qsizetype StickerMaxBytes = 64 * 1024;

// Why AFrames frames at AFrameRate a second cannot be a chat sticker, naming
// the limit and the value; empty when they can.
QString StickerTimingProblem(int AFrameRate, int64_t AFrames);
// What AProject's figures hold that chat stickers may not (pictures, lines in
// a gradient), naming the figure type; empty when there is none.
QString StickerContentProblem(const TProject& AProject);
// The sticker file of a sticker's composition (gzipped), or why it is too
// large, in AProblem, naming the limit and the size.
QByteArray StickerFile(const QByteArray& AJson, QString& AProblem);

// The composition, as compact UTF-8 JSON, of a project with frames.
QByteArray LottieJson(const TProject& AProject, const TLottieOptions& AOptions);

#pragma once

// Walks the frames as they play: each key frame for one tick, then its
// in-betweens, one per tick, then the next key frame. It draws nothing: whoever
// drives it (the canvas on a timer, the exporters without one) draws Frame.

#include "animation/Document.h"
#include "animation/Tweener.h"

#include <vector>

// The play timer's interval for a frame rate: 1000 / rate ms, halves to even.
int PlayInterval(int AFrameRate);

// Where each stored frame's ticks begin when the frames play with their
// in-betweens, and, last, how many there are in all: frame F plays ticks
// [result[F], result[F + 1]).
std::vector<int64_t> PlayedFrameStarts(const TFrameSequence& AFrames);

// How frames follow each other: with their in-betweens, or, as the earlier
// edition plays, each held for its count of ticks, or each shown once.
enum class TPlayMode { Tweened, Held, Once };

class TPlayer {
public:
    explicit TPlayer(const TFrameSequence& AFrames) : FTweener(AFrames), FFrames(AFrames) {}

    // Produces the next frame into Frame (null when there was none); false once no frames remain.
    bool NextFrame();
    // Ticks that frames 0 to AFrame - 1 take; -1: the whole animation.
    int64_t TotalFrameCount(int AFrame) const;

    void SetFrameNumber(int AValue) {
        FFrameNum = AValue;
        FTweenNum = 0;
    }
    int FrameNumber() const { return FFrameNum; }
    // A tween count changed while playing: the key frame starts over.
    void ForceTweenRestart() { FTweenNum = 0; }
    void SetForceLinear(bool AValue) { FTweener.ForceLinear = AValue; }
    // In-betweens move only the figure of this ID and those joined with it (-1: every figure).
    void SetOnlyFigure(int32_t AID) { FTweener.OnlyFigureIDs = {AID}; }

    // The frames are drawn; off, in-betweens get their extents for being stored instead.
    bool DoDraw = true;
    TPlayMode Mode = TPlayMode::Tweened;
    // The last NextFrame gave the same held frame as the one before.
    bool Repeated = false;
    // The frame the last NextFrame produced: a stored key frame or an in-between.
    const TFigures* Frame = nullptr;

private:
    bool SkipUnshown();

    TTweener FTweener;
    const TFrameSequence& FFrames;
    int FFrameNum = 0;
    int FTweenNum = 0;
};

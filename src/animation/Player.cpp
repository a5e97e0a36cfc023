/*
 * TPlayer walks a stored frame sequence one tick per NextFrame call, keeping the current key and
 * the tick within it. In Tweened mode it prepares its tweener on a key's first tick and asks it
 * for each later in-between. The other modes repeat or show each key as it is. Frames with tween
 * count 0 are skipped. TotalFrameCount and PlayedFrameStarts work out the same tick counts without
 * playing.
 */
#include "animation/Player.h"

#include "model/core/ErrorLog.h"

#include <algorithm>
#include <cmath>

int PlayInterval(int AFrameRate) {
    // E.g. rate 12 gives 83 ms; a rate of 0 or below counts as 1 and gives 1000.
    return int(std::nearbyint(1000.0 / std::max(AFrameRate, 1)));
}

bool TPlayer::SkipUnshown() {
    const int N = int(FFrames.size());
    while (FFrameNum < N && FFrames[std::size_t(FFrameNum)]->FrameTween() == 0)
        ++FFrameNum;
    return FFrameNum < N;
}

bool TPlayer::NextFrame() {
    Frame = nullptr;
    const int N = int(FFrames.size());
    // Count-0 keys are skipped only when a key starts, never partway through its in-betweens.
    if (FFrameNum >= N || (FTweenNum == 0 && !SkipUnshown()))
        return false;
    return Guarded("TPlayer.NextFrame", false, [&] {
        const TFigures& Key = *FFrames[std::size_t(FFrameNum)];
        const int Tween = Key.FrameTween();
        bool Finished = true;
        // In Held mode every tick of a key after its first shows the same frame again.
        Repeated = Mode == TPlayMode::Held && FTweenNum > 0;
        if (Mode != TPlayMode::Tweened) {
            Frame = &Key;
            Finished = Mode == TPlayMode::Once || ++FTweenNum >= Tween;
        } else if (FFrameNum == N - 1 || Tween < 2 || FTweenNum >= Tween) {
            Frame = &Key;
        } else {
            // The first tick shows TweenFrame right after Prepare, which holds the key's pose;
            // later ticks end the key once Tween reports no more in-betweens.
            if (FTweenNum == 0) {
                FTweener.Prepare(FFrameNum);
                Finished = false;
            } else {
                Finished = !FTweener.Tween(Key, *FFrames[std::size_t(FFrameNum) + 1], !DoDraw);
            }
            Frame = &FTweener.TweenFrame;
            ++FTweenNum;
        }
        if (Finished) {
            ++FFrameNum;
            FTweenNum = 0;
            SkipUnshown();
        }
        return FFrameNum < N;
    });
}

int64_t TPlayer::TotalFrameCount(int AFrame) const {
    const int N = int(FFrames.size());
    if (N == 0)
        return 0;
    int64_t Ticks = 0;
    if (Mode != TPlayMode::Tweened) {
        for (int F = 0; F < (AFrame == -1 ? N : std::min(N, AFrame)); ++F) {
            const uint16_t Count = FFrames[std::size_t(F)]->FrameTween();
            // Once mode counts each shown frame as one tick, whatever its count.
            Ticks += Mode == TPlayMode::Once ? std::min<int>(Count, 1) : Count;
        }
        return Ticks;
    }
    // Tweened mode adds every count but the last frame's, which plays once if shown: counts 3, 2
    // and 4 give 3 + 2 + 1 = 6 ticks.
    const int Last = AFrame == -1 ? N - 2 : std::min(N - 2, AFrame - 1);
    for (int F = 0; F <= Last; ++F)
        Ticks += FFrames[std::size_t(F)]->FrameTween();
    return Ticks + (FFrames.back()->FrameTween() != 0 ? 1 : 0);
}

std::vector<int64_t> PlayedFrameStarts(const TFrameSequence& AFrames) {
    // One entry more than there are frames; the extra entry holds the total.
    std::vector<int64_t> Starts(AFrames.size() + 1, 0);
    for (std::size_t F = 0; F < AFrames.size(); ++F) {
        const uint16_t Count = AFrames[F]->FrameTween();
        // The last frame is shown once, as there is nothing to tween to.
        Starts[F + 1] = Starts[F] + (F + 1 < AFrames.size() ? Count : std::min<int>(Count, 1));
    }
    return Starts;
}

#pragma once

// Walks the frames as they play: each key frame for one tick, then its
// in-betweens, one per tick, then the next key frame. The exporters drive it
// without a timer, with drawing off or super-sampled.

#include "animation/Document.h"
#include "animation/Tweener.h"

#include <QImage>
#include <QTransform>

#include <optional>

class QPainter;

// The play timer's interval for a frame rate: 1000 / rate ms, halves to even.
int PlayInterval(int AFrameRate);

class TPlayer {
public:
    explicit TPlayer(const TFrameSequence& AFrames = Document().Frames) : FTweener(AFrames), FFrames(AFrames) {}

    // Produces the next frame into Frame and, with DoDraw, draws it onto ACanvas
    // (which may be null when not drawing); false once no frames remain.
    bool NextFrame(QImage* ACanvas);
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

    bool DoDraw = true;
    int SuperSample = 1;
    // Clip rectangle in animation coordinates, if any.
    std::optional<TRectF> ClipRect;
    QTransform Transform;
    // The frame the last NextFrame produced: a stored key frame or an in-between.
    const TFigures* Frame = nullptr;

private:
    void Draw(QImage& ACanvas);
    void Paint(QPainter& APainter, const QTransform& ATransform) const;
    bool SkipUnshown();

    TTweener FTweener;
    const TFrameSequence& FFrames;
    int FFrameNum = 0;
    int FTweenNum = 0;
    // Super-sampling surfaces, kept from frame to frame.
    QImage FBmp, FShrinkBmp;
};

#include "animation/Player.h"

#include "model/core/Bitmaps.h"
#include "model/core/ErrorLog.h"
#include "animation/FrameDraw.h"

#include <QPainter>

#include <cmath>

int PlayInterval(int AFrameRate) { return int(std::nearbyint(1000.0 / std::max(AFrameRate, 1))); }

bool TPlayer::SkipUnshown() {
    const int N = int(FFrames.size());
    while (FFrameNum < N && FFrames[std::size_t(FFrameNum)]->FrameTween() == 0)
        ++FFrameNum;
    return FFrameNum < N;
}

bool TPlayer::NextFrame(QImage* ACanvas) {
    const int N = int(FFrames.size());
    if (FFrameNum >= N || (FTweenNum == 0 && !SkipUnshown()))
        return false;
    return Guarded("TPlayer.NextFrame", false, [&] {
        const TFigures& Key = *FFrames[std::size_t(FFrameNum)];
        const int Tween = Key.FrameTween();
        bool Finished = true;
        if (FFrameNum == N - 1 || Tween < 2 || FTweenNum >= Tween) {
            Frame = &Key;
        } else {
            if (FTweenNum == 0) {
                FTweener.Prepare(FFrameNum);
                Finished = false;
            } else {
                Finished = !FTweener.Tween(Key, *FFrames[std::size_t(FFrameNum) + 1], !DoDraw);
            }
            Frame = &FTweener.TweenFrame;
            ++FTweenNum;
        }
        if (DoDraw && ACanvas)
            Draw(*ACanvas);
        if (Finished) {
            ++FFrameNum;
            FTweenNum = 0;
            SkipUnshown();
        }
        return FFrameNum < N;
    });
}

void TPlayer::Paint(QPainter& APainter, const QTransform& ATransform) const {
    APainter.setRenderHint(QPainter::Antialiasing);
    APainter.setTransform(ATransform);
    if (ClipRect)
        APainter.setClipRect(QRectF(ClipRect->Left, ClipRect->Top, ClipRect->Width(), ClipRect->Height()),
                             Qt::IntersectClip);
    DrawFrame(APainter, *Frame, true);
}

void TPlayer::Draw(QImage& ACanvas) {
    if (SuperSample < 2) {
        FBmp = QImage();
        FShrinkBmp = QImage();
        QPainter Painter(&ACanvas);
        Paint(Painter, Transform);
        return;
    }
    // Drawn larger and shrunk, for smoother edges in exported pictures.
    if (FBmp.size() != ACanvas.size() * SuperSample)
        FBmp = QImage(ACanvas.size() * SuperSample, QImage::Format_ARGB32_Premultiplied);
    if (FShrinkBmp.size() != ACanvas.size())
        FShrinkBmp = QImage(ACanvas.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter Painter(&FBmp);
        Painter.drawImage(QRect(QPoint(), FBmp.size()), ACanvas);
        Paint(Painter, Transform * QTransform::fromScale(SuperSample, SuperSample));
    }
    ResampleBitmap(FBmp, FShrinkBmp);
    QPainter(&ACanvas).drawImage(0, 0, FShrinkBmp);
}

int64_t TPlayer::TotalFrameCount(int AFrame) const {
    const int N = int(FFrames.size());
    if (N == 0)
        return 0;
    const int Last = AFrame == -1 ? N - 2 : std::min(N - 2, AFrame - 1);
    int64_t Ticks = 0;
    for (int F = 0; F <= Last; ++F)
        Ticks += FFrames[std::size_t(F)]->FrameTween();
    return Ticks + (FFrames.back()->FrameTween() != 0 ? 1 : 0);
}

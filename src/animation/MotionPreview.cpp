/*
 * ForEachInBetween copies a small window of frames around a key and puts the live pose in place of
 * the stored one. It links the copies and runs a tweener over the key's interval, calling back
 * with evenly spread in-betweens. MotionPath plays the whole document with a player limited to one
 * figure. It records one vertex per played tick through that frame's camera, marking the ticks
 * where keys begin and the gaps where the figure is missing.
 */
#include "animation/MotionPreview.h"

#include "animation/Player.h"
#include "animation/Tweener.h"

#include <algorithm>
#include <memory>

void ForEachInBetween(const TDocument& ADoc, const TFigures& AKey, int32_t AKeyIndex,
                      const std::function<void(const TFigures&)>& AEach, const std::vector<int32_t>& AOnlyIDs,
                      int AMost) {
    const int32_t N = ADoc.NumFrames();
    // Nothing for an index outside the document, for the last frame, which has nothing to tween
    // to, or for a tween count under 2, which makes no in-betweens.
    if (AKeyIndex < 0 || AKeyIndex + 1 >= N || AKey.FrameTween() < 2)
        return;
    // The key frame with the neighbours whose poses shape the curve, copied and
    // linked by ID, so that added or deleted figures pair up as they will once stored.
    const int32_t First = std::max(AKeyIndex - 1, 0);
    // For key 5 of 10 frames, frames 4 to 7 are copied; at key 0 the window starts at the key
    // itself.
    const int32_t Last = std::min(AKeyIndex + 2, N - 1);
    TFrameSequence Window;
    for (int32_t F = First; F <= Last; ++F) {
        auto Copy = std::make_unique<TFigures>();
        Copy->Assign(F == AKeyIndex ? AKey : *ADoc.Frames[F], false);
        if (!Window.empty())
            LinkFrames(*Window.back(), *Copy);
        Window.push_back(std::move(Copy));
    }
    // The key's place in Window: 1, or 0 when the key is frame 0.
    const std::size_t Key = std::size_t(AKeyIndex - First);
    TTweener Tweener(Window);
    Tweener.ForceLinear = ADoc.TweenLinear;
    Tweener.OnlyFigureIDs = AOnlyIDs;
    Tweener.Prepare(int(Key));
    const int Count = AKey.FrameTween() - 1;
    // Ceiling division, with AMost below 1 counted as 1: 9 in-betweens with AMost 4 give Step 3,
    // so in-betweens 3, 6 and 9 are made.
    const int Step = (Count + std::max(AMost, 1) - 1) / std::max(AMost, 1);
    for (int Made = Step; Made <= Count; Made += Step) {
        // Skip is called with Step - 1 before each Tween, so with Step 1 every in-between is made.
        Tweener.Skip(Step - 1);
        Tweener.Tween(*Window[Key], *Window[Key + 1], false);
        AEach(Tweener.TweenFrame);
    }
}

std::vector<TMotionPathPoint> MotionPath(const TDocument& ADoc, int32_t AFigureID, uint16_t AVertex) {
    std::vector<TMotionPathPoint> Path;
    // Starts.back() is the total of played ticks, which together with the cap bounds the
    // reservation.
    const std::vector<int64_t> Starts = PlayedFrameStarts(ADoc.Frames);
    Path.reserve(std::size_t(std::min(Starts.back(), MaxMotionPathPoints)));
    TPlayer Player(ADoc.Frames);
    Player.SetForceLinear(ADoc.TweenLinear);
    Player.SetOnlyFigure(AFigureID);
    std::size_t NextKey = 0;
    int Guess = -1;
    // False for the first recorded point and after any tick where the figure or the vertex was
    // missing.
    bool Joined = false;
    for (int64_t Tick = 0; Tick < MaxMotionPathPoints; ++Tick) {
        const bool More = Player.NextFrame();
        const TFigures* Frame = Player.Frame;
        if (!Frame)
            break;
        bool Key = false;
        // Frames with tween count 0 take no ticks, so several stored frames can start at the same
        // tick; all of them are passed over, and only a shown one sets Key.
        while (NextKey < ADoc.Frames.size() && Starts[NextKey] <= Tick) {
            Key = Key || ADoc.Frames[NextKey]->FrameTween() != 0;
            ++NextKey;
        }
        // The index found on the previous tick is passed back in as Guess.
        Guess = Frame->FindID(AFigureID, Guess, -1, -1);
        if (Guess < 0 || AVertex >= Frame->Figures[Guess].FigVertices.size()) {
            Joined = false;
        } else {
            TPointF P = Frame->Figures[Guess].FigVertices[AVertex].Point;
            // Mapped through the inverse of the camera over the document area, so the path follows
            // where the vertex appears on screen; a default camera leaves the point as stored.
            if (!Frame->Camera.IsDefault()) {
                const QPointF Seen = Frame->Camera.Inverse(ADoc.Area()).map(QPointF(P.X, P.Y));
                P = {float(Seen.x()), float(Seen.y())};
            }
            Path.push_back({P, Key, Joined});
            Joined = true;
        }
        // NextFrame still sets Frame when it returns false, so the last frame is recorded before
        // the loop stops.
        if (!More)
            break;
    }
    return Path;
}

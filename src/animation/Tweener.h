#pragma once

// The in-between frames after a key frame: every figure moves from its pose in
// the key frame towards its pose in the next one, straight or along a smooth
// curve through the neighbouring key frames that never overshoots (PCHIP,
// Fritsch-Carlson, with the end and interior slope rules of MATLAB's pchip).
// Colour, transparency and backgrounds step in integers; the camera moves too.

#include "animation/Document.h"
#include "animation/FiguresUnit.h"

#include <vector>

// One figure's (or the camera's) values in the two key frames, and the curve's
// slopes per tick at both ends.
struct TTweenChain {
    std::vector<double> A, B, DStart, DEnd; // angles in B are unwrapped towards A
    bool Linear = true;
    bool PoseChanges = false; // more than the origin differs
};

class TTweener {
public:
    explicit TTweener(const TFrameSequence& AFrames) : FFrames(AFrames) {}

    // Starts the in-betweens after key frame AFrameNum; slopes are worked out
    // here, once per key frame.
    void Prepare(int AFrameNum);
    // Builds the next in-between between the prepared key frame AFrame1 and the
    // frame after it into TweenFrame; true while more follow. DoExtent keeps
    // the figures' extents up to date.
    bool Tween(const TFigures& AFrame1, const TFigures& AFrame2, bool DoExtent);
    // Passes over the next ACount in-betweens without making them; each one
    // stands on its own, so the ones after come out the same.
    void Skip(int ACount) { FTweenNum += ACount; }

    // Straight interpolation everywhere.
    bool ForceLinear = false;
    // When not empty, only the figures of these IDs and the figures joined with
    // them are tweened; the others keep the key frame's pose. A motion path and
    // the selected figures' ghosts ask for no more.
    std::vector<int32_t> OnlyFigureIDs;
    TFigures TweenFrame;
    double TweenRatio() const { return FTweenRatio; }

private:
    double Value(const TTweenChain& AChain, std::size_t AIndex) const;
    void TweenFigure(uint16_t AIndex, const TFigure& AFrom, const TFigure& ATo, bool DoExtent);
    void TweenBackgrounds(const TFigures& A, const TFigures& B);
    int TweenInt(int A, int B) const;

    const TFrameSequence& FFrames;
    int FTweenCount = 1;
    int FTweenNum = 1;
    double FTweenRatio = 0;
    double H00 = 0, H10 = 0, H01 = 0, H11 = 0;
    std::vector<TTweenChain> FChains; // by figure of the key frame; empty: no partner
    TTweenChain FCamera;
    bool FAnyJoined = false;
    std::vector<bool> FTweened; // by figure of the key frame, under OnlyFigureIDs
};

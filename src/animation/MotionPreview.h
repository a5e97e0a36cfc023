#pragma once

// What the canvas shows of the motion around a pose: the in-betweens the
// tweener will make after a key frame, and the path one vertex takes through
// every played frame.

#include "animation/Document.h"

#include <functional>
#include <vector>

// Calls AEach with each in-between after key frame AKeyIndex of ADoc, in order,
// as if that frame held AKey (with AKey's tween count) instead of what is
// stored: the edit frame's live pose. With AOnlyIDs, only those figures (and
// the ones joined with them) move. Of more than AMost in-betweens, evenly
// spread ones are made, at most AMost. None after the last frame; ADoc is unchanged.
void ForEachInBetween(const TDocument& ADoc, const TFigures& AKey, int32_t AKeyIndex,
                      const std::function<void(const TFigures&)>& AEach,
                      const std::vector<int32_t>& AOnlyIDs = {}, int AMost = 65535);

struct TMotionPathPoint {
    TPointF Pos;
    // A key frame's own played frame.
    bool Key = false;
    // Continues the line from the point before; false after frames without the figure.
    bool Joined = false;
};

// A path goes no further than this many played frames (over two hours at 13
// frames a second), so that a file with huge tween counts cannot stall the editor.
inline constexpr int64_t MaxMotionPathPoints = 100000;

// Where vertex AVertex of the figure with ID AFigureID lies in every played
// frame of ADoc (up to MaxMotionPathPoints), as that frame's camera shows it.
// Frames without the figure leave a gap.
std::vector<TMotionPathPoint> MotionPath(const TDocument& ADoc, int32_t AFigureID, uint16_t AVertex);

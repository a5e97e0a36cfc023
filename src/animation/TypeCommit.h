#pragma once

// Re-posing the figures of a figure type that the builder changed. Each figure
// keeps as much of its pose as the new type allows: a segment that came from an
// old one takes that segment's angle, and its length and bend where they were
// changed from the old default; a new segment takes the builder's pose.

#include "animation/FiguresUnit.h"

#include <vector>

struct TTypeChange {
    // The builder's type and its figure, posed in it.
    const TFigureType& New;
    const TFigure& Model;
    // The type the figures have now, and the registry index they get.
    const TFigureType& Old;
    uint16_t OldIndex = 0;
    uint16_t NewIndex = 0;
};

class TTypeCommit {
public:
    // Works out once what every new segment takes from the old type.
    explicit TTypeCommit(const TTypeChange& AChange);

    // Re-poses every figure of the old type in AFrame. Joins onto a vertex that is
    // gone are undone; joins at the origin stay. True when the frame held the type.
    bool UpdateFrame(TFigures& AFrame);

private:
    struct TSegmentPlan {
        uint16_t Old = 0xFFFF;
        int16_t Parent = -1;
        int16_t OldParent = -1;
        // The rest angle relative to the parent is the same in both types.
        bool RelativeSame = true;
        bool Static = false;
        // The builder figure's angle relative to the parent.
        double ModelRelative = 0;
    };

    bool MoveJoint(TFigure& F);
    void Repose(TFigure& F);

    const TTypeChange& FChange;
    std::vector<TSegmentPlan> FPlan;
    std::vector<uint16_t> FInverse;
    std::vector<TFigSegment> FScratch;
    std::vector<bool> FOfType;
};

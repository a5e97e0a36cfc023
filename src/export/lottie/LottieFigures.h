#pragma once

// The figures of the played frames as Lottie layers. A figure becomes a rig:
// a null layer at its origin, scaled as the figure, and a layer per segment,
// each the child of the segment it hangs from, turned by the segment's angle,
// so that a pose is a few rotations and the in-betweens are eased keys. A
// figure that is ever see-through is drawn as one layer instead, its shapes
// keyed frame by frame, as a figure fades as a whole.

#include "animation/Project.h"
#include "export/lottie/LottieAssets.h"
#include "export/lottie/LottieChannel.h"

#include <map>
#include <memory>
#include <set>

struct TFigureLayer;

class TLottieFigures {
public:
    // ABreaks: the played frames where a key frame starts, ascending.
    TLottieFigures(const TProject& AProject, const std::vector<int64_t>& ABreaks);
    ~TLottieFigures();

    // The figures of played frame AFrame, the frames given in order.
    void Frame(const TFigures& APlayed, int64_t AFrame);
    // The layers over AFrames frames, the top one first. Layers are numbered
    // from ANextIndex on, which is left past the last; those that follow no
    // other layer follow AParent, which maps the animation to the picture.
    // Pictures go into AAssets.
    std::vector<JsonText::TJson> Layers(int64_t AFrames, int AParent, int& ANextIndex,
                                        TLottieAssets& AAssets);

private:
    // AFigure's layer; ABelow: where in FOrder the figure drawn before it in
    // this frame lies, plus one, and afterwards where AFigure lies, plus one.
    TFigureLayer& LayerOf(const TFigure& AFigure, std::size_t& ABelow);

    const TProject& FProject;
    const std::vector<int64_t>& FBreaks;
    std::set<std::pair<int32_t, uint16_t>> FSeeThrough;
    std::vector<std::unique_ptr<TFigureLayer>> FLayers;
    // The figures' drawing order over all the frames, the bottom one first.
    std::vector<std::size_t> FOrder;
    std::map<std::pair<int32_t, uint16_t>, std::size_t> FByFigure;
};

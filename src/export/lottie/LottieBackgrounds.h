#pragma once

// The backgrounds of the played frames as Lottie layers: two for each
// background shown, one under the figures and one over it for the cross-fade
// into it, each seen only in the frames that show it there.

#include "animation/Project.h"
#include "export/ExportFrames.h"
#include "export/lottie/LottieAssets.h"
#include "export/lottie/LottieChannel.h"

#include <QTransform>

#include <map>
#include <memory>

struct TBackgroundTracks;

class TLottieBackgrounds {
public:
    // AOutput maps the animation area to the picture; ABreaks: the played
    // frames where a key frame starts, ascending.
    TLottieBackgrounds(const TProject& AProject, const std::vector<int64_t>& ABreaks,
                       const QTransform& AOutput);
    ~TLottieBackgrounds();

    void Frame(const TFigures& APlayed, int64_t AFrame);
    // The layers over AFrames frames, the top one first, numbered from
    // ANextIndex on. Pictures follow ACamera, which maps the animation to the picture.
    std::vector<JsonText::TJson> Layers(int64_t AFrames, TExportSize ASize, int ACamera, int& ANextIndex,
                                        TLottieAssets& AAssets);

private:
    TBackgroundTracks& TracksOf(uint16_t ABackground);

    const TProject& FProject;
    const std::vector<int64_t>& FBreaks;
    QTransform FOutput;
    std::map<uint16_t, std::unique_ptr<TBackgroundTracks>> FTracks;
};

#pragma once

// The posing aids over the canvas: the in-betweens after the edit frame as
// faint outlines (ghosts), and the path one vertex takes through the animation.

#include "animation/MotionPreview.h"

#include <QLineF>
#include <QPainterPath>
#include <QTransform>

#include <vector>

class QPainter;

// One in-between's outline, in page coordinates.
struct TGhost {
    std::vector<QLineF> Lines;
    QPainterPath Curves;
};

// At most this many ghosts are drawn: beyond it they would fill the space between.
inline constexpr int MaxGhosts = 60;

// One outline per in-between after key frame AKeyIndex of ADoc, posed from
// AKey (evenly spread ones, up to MaxGhosts): of AKey's selected figures and
// those joined with them, as the onion skins follow the selection, or of every
// figure when none is selected.
std::vector<TGhost> InBetweenGhosts(const TDocument& ADoc, const TFigures& AKey, int32_t AKeyIndex);

// Under the painter's page transform, in hairlines that stay one pixel wide.
void DrawGhosts(QPainter& APainter, const std::vector<TGhost>& AGhosts);

// A thin line through the points, a dot on each and a larger one on key frames.
// AToDevice maps the points to the painter's device; dots keep their size on screen.
void DrawMotionPath(QPainter& APainter, const std::vector<TMotionPathPoint>& APath,
                    const QTransform& AToDevice);

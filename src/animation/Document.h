#pragma once

// An animation's frames, size, play rate and the counter that gives figures
// their identity. The figure types and backgrounds its frames index are the
// registries of the project that holds it.

#include "animation/FiguresUnit.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

using TFrameSequence = std::vector<std::unique_ptr<TFigures>>;

// The most frames an animation may hold.
inline constexpr int32_t MaxFrames = 1000000;

struct TDocument {
    TFrameSequence Frames;
    int32_t AnimWidth = 640;
    int32_t AnimHeight = 360;
    int32_t FrameRate = 13;
    // The earlier edition's play rate: milliseconds per tick.
    int32_t PlayInterval = 80;
    bool TweenLinear = false;
    int32_t LastFigureID = 0;
    double ProjectStamp = 0;
    std::vector<int32_t> SelectedFrames;

    int32_t NumFrames() const { return int32_t(Frames.size()); }
    // Grows with empty frames or frees frames from ANumFrames on.
    void SetNumFrames(int32_t ANumFrames);
    // Hands out the next figure ID.
    int32_t NewFigureID() { return ++LastFigureID; }

    // The animation's area, which every frame's camera frames.
    QSizeF Area() const { return QSizeF(AnimWidth, AnimHeight); }
};

// A new project identity: now as a day count since 1899-12-30, plus up to a second at random.
double NewProjectStamp();

// Links consecutive frames by figure ID: Next of AFrame1's figures, Prev of AFrame2's.
void LinkFrames(TFigures& AFrame1, TFigures& AFrame2);
// Links every consecutive pair of the document's frames.
void LinkAllFrames(TDocument& ADoc);
// Gives every figure of every frame a fresh ID from 1, frame by frame.
void RenumberFigureIDs(TDocument& ADoc);
// Renumbers the IDs in use to 0..n-1, keeping their order.
void CompactFigureIDs(TDocument& ADoc);
// Figure IDs above this are compacted when an animation is opened, which makes it a changed project.
inline constexpr int32_t MaxKeptFigureID = 0x3FFFFFFF;

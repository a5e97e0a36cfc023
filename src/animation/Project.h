#pragma once

// One animation with everything its frames index: the document, its figure
// types and its backgrounds. The editing session owns the open one, each
// command-line tool loads its own, and an export draws from a copy of its own.
// Figures reach their types through the registry of the project they are in,
// so a project stays where it was made; Copy makes another whole.

#include "animation/Document.h"
#include "animation/SoundTrack.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

#include <memory>

class TProject {
public:
    // An empty project with a fresh stamp.
    TProject();
    TProject(const TProject&) = delete;
    TProject& operator=(const TProject&) = delete;

    TDocument Doc;
    TFigureTypeRegistry FigureTypes;
    TBackgroundRegistry Backgrounds;
    // The sound under the frames; empty when there is none. A project holds one
    // track for now: everything that reads it takes the track, not the project,
    // so that more can follow.
    TSoundTrack Sound;

    uint16_t TypeCount() const { return FigureTypes.Count(); }
    uint16_t BackgroundCount() const { return Backgrounds.Count(); }

    // Back to an empty project: no frames, the registries at their fixed entries,
    // the ID counter at 0 and a fresh project stamp.
    void Reset();
    // Another project holding the same: frames, types and backgrounds copied,
    // its figures bound to its own types, and the same sound.
    std::unique_ptr<TProject> Copy() const;
    // Binds every figure of AFrame, or of every frame, to this project's types.
    void Bind(TFigures& AFrame) const;
    void BindAll();
};

#pragma once

// What every part of an editing session works on: the open project, the edit
// frame on the canvas and the stored frame it stands for, both undo histories,
// and whether and where the project is saved. The session owns it and hands it
// to its parts; nobody else sees it.

#include "animation/FiguresUnit.h"
#include "animation/Project.h"
#include "animation/UndoRing.h"
#include "files/Edition.h"
#include "files/SoundFiles.h"
#include "session/FrameHistory.h"

#include <QString>

struct TEditState {
    explicit TEditState(TEdition AEdition) : Edition(AEdition) {}

    TProject Project;
    TFigures EditFrame;
    // The edit frame's own steps.
    TUndoRing UndoRing;
    // The commands on stored frames and the registries.
    TFrameHistory History{Project};
    // The stored frame the edit frame stands for; -1 for the new frame after the last.
    int EditingFrame = -1;
    // The edit frame holds edits not stored yet.
    bool FrameEdited = false;
    // The frame a range selection starts from, or -1.
    int LastFrameClicked = -1;
    // The in-between box: the edit frame's tween count less one, -1 to 65535.
    int TweenBox = 0;
    bool Saved = true;
    QString MvxPath;
    // Exports running from a copy of the project.
    int Exports = 0;
    const TEdition Edition;
    // "Save As V4 MVX": Save As writes version 4.
    bool SaveAsV4 = false;
    // How the sound beside a saved animation is read and written; none in the
    // earlier edition, which keeps no sound.
    const TSoundFiles* SoundFiles = nullptr;
    // The track as last written beside KeptSoundPath, which a save need not write again.
    TSoundTrack KeptSound;
    QString KeptSoundPath;
    // A sound beside the open animation that could not be read: no save deletes it.
    QString UnreadSoundPath;
};

#pragma once

// Operations on the document's frame sequence and its frame selection that the
// frame list editing commands are made of.

#include "animation/Document.h"
#include "animation/FiguresUnit.h"

#include <array>
#include <cstdint>

// Position of AFrame in the ascending SelectedFrames, or -1.
int FindSelectedFrameInList(const TDocument& ADoc, int32_t AFrame);
// Adds a frame to the selection, or removes it; the flag and the list agree after.
void ToggleSelectedFrame(TDocument& ADoc, int32_t AFrame);
void ClearFrameSelection(TDocument& ADoc);
// Selects every frame from the lower to the higher of the two, inclusive.
void SelectFrameRange(TDocument& ADoc, int32_t AFrom, int32_t ATo);

// The tween count that an in-between box value stands for: -1 gives 0, 65535 stays 65535.
uint16_t TweenFromBox(int ABoxValue);

// Appends a copy of AFrame, linked to the frame before it by figure ID.
void AppendFrame(TDocument& ADoc, const TFigures& AFrame, uint16_t ATween);
// Opens a gap of AShift frames at AFramePos; the frames in it are duplicates of the
// ones that moved up. With UpdateSelected, selected indices and the editing index
// at or after the gap move up too.
void ShiftFrames(TDocument& ADoc, int32_t AFramePos, int32_t AShift, bool UpdateSelected,
                 int32_t& AEditingFrame);
// Whether some selected frame, not the last, has in-betweens to turn into frames.
bool CanTweenSelectedToFrames(const TDocument& ADoc);
// Turns the in-betweens of every such selected frame into frames of their own,
// each shown for one tick, so the animation plays as before (straight
// interpolation with ALinear). Refused, answering false, when the frames would
// pass the limit. The editing index moves with its frame.
bool TweenSelectedToFrames(TDocument& ADoc, bool ALinear, int32_t& AEditingFrame);
// A figure no one can see in an animation of that size: wholly outside the
// area, or fully transparent and neither joined nor carrying joined figures.
bool FigureUnseen(const TFigure& AFigure, int AWidth, int AHeight);
// Deletes such figures from AFrame, leaving nothing selected; answers how many went.
int DeleteUnseenFigures(TFigures& AFrame, int AWidth, int AHeight);
// Removes one frame and relinks its neighbours.
void DeleteFrame(TDocument& ADoc, int32_t AFrame);
// Removes every selected frame in one pass, relinking across each gap; clears the selection.
void DeleteSelectedFrames(TDocument& ADoc);

// The selected figure's counterparts in the neighbouring frames.
struct TOnions {
    static constexpr int MaxOnions = 9;
    std::array<int, MaxOnions> Prev;
    std::array<int, MaxOnions> Next;
    TOnions() {
        Prev.fill(-1);
        Next.fill(-1);
    }
};

// Follows the single selected figure of AEditFrame by ID and by the Prev/Next
// links through up to ANumOnion frames before (and, with AAhead, after) the frame
// being edited (-1 for the new frame after the last).
TOnions FindOnions(const TDocument& ADoc, const TFigures& AEditFrame, int32_t AEditingFrame, int ANumOnion,
                   bool AAhead);
// The grey transparency of the onion AK frames away out of ANumOnion, for a figure
// of transparency ATrans.
uint8_t OnionGreyTrans(int AK, int ANumOnion, uint8_t ATrans);
// The colour of a tinted onion AK frames away: ATint at 70 % opacity for the
// nearest and, when AFades, 7 % less for each frame further.
TAlphaColor OnionTint(TColor ATint, int AK, bool AFades);

/*
 * Pure helpers for the timeline: a piecewise map between slider positions and tween counts,
 * fitting thumbnail slots into a width, and scroll positions.
 */
#include "editor/timeline/TimelineLogic.h"

#include <cmath>

using namespace TimelineGeometry;

int SliderToTween(int S) {
    // Slider 0 to 16 gives 1 to 9, 17 to 34 gives 9 to 26, 35 to 49 steps by 2 from 27, and 50
    // onward steps by 3 from 57.
    if (S < 17)
        return (S + 2) / 2;
    if (S < 35)
        return S - 8;
    if (S < 50)
        return 2 * S - 43;
    return 3 * S - 93;
}

int TweenToSlider(int T) {
    if (T < 9)
        return 2 * T - 2;
    if (T < 27)
        return T + 8;
    if (T < 57)
        return (T - 27) / 2 + 35;
    return (T - 57) / 3 + 50;
}

int SlotCount(int AWidth, int AThumbWidth) {
    // Negative or zero room gives 0 slots.
    const int Count = (AWidth - 3) / (AThumbWidth + ItemGap);
    return Count > 0 ? Count : 0;
}

double SlotSpacing(int AWidth, int AThumbWidth, int ASlots) {
    return ASlots >= 2 ? double(AWidth - 6 - ASlots * AThumbWidth) / (ASlots - 1) : ItemGap;
}

std::vector<int> SlotPositions(int AWidth, int AThumbWidth, int ASlots) {
    const double Spacing = SlotSpacing(AWidth, AThumbWidth, ASlots);
    std::vector<int> Positions(ASlots);
    for (int I = 0; I < ASlots; ++I)
        Positions[I] = int(std::nearbyint(I * (AThumbWidth + Spacing))) + FirstSlotX;
    return Positions;
}

int ScrollExcess(int ANumFrames, int ASlots) {
    return ANumFrames > ASlots ? ANumFrames - ASlots : 0;
}

// -1 means no scroll is needed. With the start at 10 and 5 slots, frame 16 scrolls to 12 and frame
// 8 to 8.
int ScrollToShow(int AFrame, int AStartFrame, int ASlots) {
    if (AFrame < 0)
        return -1;
    if (AFrame >= AStartFrame + ASlots)
        return AFrame - ASlots + 1;
    if (AFrame < AStartFrame)
        return AFrame;
    return -1;
}

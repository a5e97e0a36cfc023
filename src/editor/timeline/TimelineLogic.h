#pragma once

// The arithmetic of the timeline strip: how many thumbnail slots fit and where
// they go, the scroll range, and the tween slider's two piecewise maps.

#include <vector>

namespace TimelineGeometry {
inline constexpr int ItemGap = 7;
inline constexpr int BarDragMargin = 15;
inline constexpr int Height = 81;
inline constexpr int ThumbHeight = Height - 23;
inline constexpr int SlotY = 3;
inline constexpr int FirstSlotX = 3;
inline constexpr int ScrollBarHeight = 16;
inline constexpr int BarWidth = 5;
// The sound's waveform, under the thumbnails while the project has sound.
inline constexpr int WaveHeight = 18;
} // namespace TimelineGeometry

// Slider position (pixels up from the bar's foot) to tween count, and back.
int SliderToTween(int ASlider);
int TweenToSlider(int ATween);

// How many slots of the given thumbnail width fit in the width.
int SlotCount(int AWidth, int AThumbWidth);
// The gap between adjacent slots, so that they fill the width exactly.
double SlotSpacing(int AWidth, int AThumbWidth, int ASlots);
// Left edges of the slots.
std::vector<int> SlotPositions(int AWidth, int AThumbWidth, int ASlots);
// The highest scroll value: frames beyond what the slots show.
int ScrollExcess(int ANumFrames, int ASlots);
// The scroll value that brings AFrame into view, or -1 when it is already shown.
int ScrollToShow(int AFrame, int AStartFrame, int ASlots);

#pragma once

// The light and dark themes. Qt 6.4 cannot ask the desktop for its colour
// scheme, so the dark theme is Fusion with a dark palette of our own, and the
// light one Fusion's standard palette.

#include <QPalette>

QPalette DarkPalette();
// Switches the application to the theme, and the canvas's surround with it.
// Nothing happens when the application already has it.
void UpdateTheme(bool ADark);

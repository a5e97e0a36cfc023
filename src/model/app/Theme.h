#pragma once

// Whether the desktop prefers a dark theme. Qt cannot ask the desktop directly,
// so the lightness of the application's palette stands in for its choice.
bool IsDarkTheme();

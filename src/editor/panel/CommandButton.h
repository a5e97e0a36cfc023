#pragma once

// The small square buttons of the side panels: a glyph, with a hint that
// follows the language, that never takes the keyboard focus from the canvas.

#include "model/app/PhraseType.h"

class QToolButton;
class QWidget;

QToolButton* CommandButton(const char* AGlyph, TPhraseType AHint, QWidget* AParent);

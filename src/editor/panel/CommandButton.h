#pragma once

// The small square buttons of the side panels: a glyph, with a hint that
// follows the language, that never takes the keyboard focus from the canvas.

#include "model/app/PhraseType.h"
#include "model/core/GlobalTypes.h"

#include <QIcon>
#include <QRectF>

class QToolButton;
class QWidget;

QToolButton* CommandButton(const char* AGlyph, TPhraseType AHint, QWidget* AParent);

// A button face of ASize pixels: the colour (0x00BBGGRR) filling ABox, with a
// grey edge that shows on either theme.
QIcon ColorSwatch(TColor AColor, int ASize, const QRectF& ABox);

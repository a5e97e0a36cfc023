#pragma once

// Text objects as figure types: a type of one text segment carrying the text,
// its colours and outline, and the rules the text dialog follows to name one,
// size its preview and rewrite figures when a text type changes.

#include "model/core/GlobalTypes.h"
#include "model/objects/MovraTextUnit.h"

#include <QSize>
#include <QString>

class TFigureType;
class TFigures;

// The colours and outline of a text object; alpha carries the opacity.
struct TTextStyle {
    TAlphaColor Fill = 0xFF000000;
    TAlphaColor Outline = 0xFF808080;
    TAlphaColor Gradient = 0xFF808080;
    // In text units; the dialog shows twenty times this.
    float OutlineWidth = 0;
    bool DoGradient = false;

    bool operator==(const TTextStyle&) const = default;
};

// Fills the empty type AOut with one text segment of AText; its thickness is
// ASegmentThickness (the handle size, which the segment's grip uses).
void TextToFigType(const TMovraText& AText, const TTextStyle& AStyle, float ASegmentThickness,
                   TFigureType& AOut);
// The text and style of a text type.
TTextStyle FigTypeToText(const TFigureType& AType, TMovraText& AText);
// Whether the text produced any ink: an empty text or blanks give none.
bool HasOutlines(const TMovraText& AText);
// Whether AType is a text object the text dialog can open: a text and at most one segment.
bool IsTextType(const TFigureType& AType);

// The selector name of a new text: the text itself up to 14 characters (longer
// ones cut with ".."), line breaks as blanks; "Text" for a text the Windows code
// page cannot hold.
QString TextTypeName(const QString& AText);

// The scale at which a text of extent AExtent fills a preview area of AArea,
// within a 10-pixel margin, kept between 1 and 8.
float PreviewScale(const TRectF& AExtent, QSize AArea);

// Figures of text type AType in AFrame after its text changed: a figure that kept
// the type's old length AOldLen takes the new one, ANewLen; others keep their stretch.
void RescaleTextFigures(TFigures& AFrame, uint16_t AType, float AOldLen, float ANewLen);

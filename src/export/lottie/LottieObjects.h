#pragma once

// One segment or polygon of a figure over the played frames: how it looks in
// each, sampled into channels in the coordinates of the layer it is drawn on.

#include "export/lottie/LottieShapes.h"
#include "model/figure/FigureUnit.h"

#include <QTransform>

// Where a layer sits on the layer it follows: its position, turn and, for a
// picture, its scale.
struct TPlaceTracks {
    explicit TPlaceTracks(const std::vector<int64_t>& ABreaks)
        : X(ABreaks, PixelTolerance, NumbersJson), Y(ABreaks, PixelTolerance, NumbersJson),
          Turn(ABreaks, DegreeTolerance, NumbersJson), Scale(ABreaks, PixelTolerance, NumbersJson) {}
    void Set(int64_t AFrame, QPointF APosition, double ADegrees) {
        // The turn goes on from the last one, as the in-betweens turn the shorter way.
        ADegrees += 360 * std::round((LastTurn - ADegrees) / 360);
        LastTurn = ADegrees;
        X.Set(AFrame, {{APosition.x()}});
        Y.Set(AFrame, {{APosition.y()}});
        Turn.Set(AFrame, {{ADegrees}});
    }
    TChannel X, Y, Turn, Scale;
    double LastTurn = 0;
};

// One character of a text: its outlines, and where its gradient runs, from its
// foot to its top.
struct TGlyphTracks {
    explicit TGlyphTracks(const std::vector<int64_t>& ABreaks)
        : Start(ABreaks, PixelTolerance, NumbersJson), End(ABreaks, PixelTolerance, NumbersJson) {}
    std::vector<TChannel> Outlines;
    TChannel Start, End;
};

// One segment or polygon over the frames, in the coordinates of the layer it
// is drawn on; the width of its outline too, where the type has one.
struct TObjectTracks {
    explicit TObjectTracks(const std::vector<int64_t>& ABreaks)
        : Breaks(ABreaks), Shape(ABreaks, PixelTolerance, ShapeJson),
          Colour(ABreaks, ColourTolerance, NumbersJson), Width(ABreaks, PixelTolerance, NumbersJson),
          Opacity(ABreaks, OpacityTolerance, NumbersJson), OutlineWidth(ABreaks, PixelTolerance, NumbersJson),
          Stops(ABreaks, ColourTolerance, NumbersJson), Start(ABreaks, PixelTolerance, NumbersJson),
          End(ABreaks, PixelTolerance, NumbersJson), Picture(ABreaks),
          PictureOpacity(ABreaks, OpacityTolerance, NumbersJson, Hidden) {}
    const std::vector<int64_t>& Breaks;
    TChannel Shape, Colour, Width, Opacity, OutlineWidth;
    // A text's characters, filled in its colour; Shape is not used.
    std::vector<TGlyphTracks> Glyphs;
    // A segment's gradient: its two stops, with their opacities, from the
    // anchor to the end vertex.
    TChannel Stops, Start, End;
    // A picture segment's layer: where its picture's anchor lies, and how
    // see-through it is; hidden where its figure is not.
    TPlaceTracks Picture;
    TChannel PictureOpacity;
};

// A point as seen from a segment's anchor, along its angle, in the figure's own size.
QTransform SegmentSpace(QPointF AAnchor, double AAngle, double AScale);
QPointF At(const TFigure& AFigure, uint16_t AVertex);
// A figure whose pose does not fit its type (which a file may hold) is not drawn.
bool FitsItsType(const TFigure& AFigure);
// Whether the segment draws a shape of its own (pictures are layers of their own).
bool Drawn(const TSegment& T);

// A segment's look in one played frame, mapped by AToLayer; APen: how wide its
// layer draws a pen of one unit of the figure type; AOpacity: the figure's, in percent.
void RecordSegment(TObjectTracks& ATracks, const TFigure& AFigure, uint16_t ASeg, int64_t AFrame,
                   const QTransform& AToLayer, double APen, double AOpacity);
// A polygon in one played frame, in the animation's coordinates.
void RecordPolygon(TObjectTracks& ATracks, const TFigure& AFigure, uint16_t APolygon, int64_t AFrame);

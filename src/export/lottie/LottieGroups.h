#pragma once

// The JSON of a figure's objects: their groups of shapes, and the layers
// that carry them.

#include "export/lottie/LottieAssets.h"
#include "export/lottie/LottieObjects.h"
#include "model/figure/FigureTypeUnit.h"

#include <QString>

// A segment's group; empty when it draws nothing of its own.
std::vector<JsonText::TJson> SegmentGroup(const TSegment& T, uint16_t ASeg, TObjectTracks& ATracks,
                                          int64_t AFrames);
std::vector<JsonText::TJson> PolygonGroup(const TIdxPolygon& APolygon, uint16_t AIndex,
                                          TObjectTracks& ATracks, int64_t AFrames);
// An object's outline, under the whole figure as the canvas draws it.
std::vector<JsonText::TJson> OutlineGroup(const TFigureType& AType, TObjectRef AObject,
                                          TObjectTracks& ATracks, int64_t AFrames);
// A position split into x and y, each keyed on its own.
JsonText::TJson SplitPosition(TChannel& AX, TChannel& AY, int64_t AFrames);

// A layer's transform: AOpacity and, where given, its position, turn and scale.
JsonText::TJson LayerTransform(const JsonText::TJson& AOpacity, const JsonText::TJson& APosition = {},
                               const JsonText::TJson& ARotation = {}, const JsonText::TJson& AScale = {},
                               const JsonText::TJson& AAnchor = {});
struct TLayer {
    TLayer(int AIndex, int AParent, QString AName, JsonText::TJson ATransform,
           std::vector<JsonText::TJson> AShapes = {}, QString APicture = {})
        : Index(AIndex), Parent(AParent), Name(std::move(AName)), Transform(std::move(ATransform)),
          Shapes(std::move(AShapes)), Picture(std::move(APicture)) {}
    int Index, Parent;
    QString Name;
    JsonText::TJson Transform;
    // A layer with no shapes and no picture draws nothing: a null, moving
    // those that follow it.
    std::vector<JsonText::TJson> Shapes;
    // The id of the picture asset it shows.
    QString Picture;
};
JsonText::TJson LayerJson(const TLayer& ALayer, int64_t AFrames);

// A picture segment's layer, following AParent; none when it never showed.
// Its picture goes into AAssets.
std::vector<JsonText::TJson> PictureLayer(const TFigureType& AType, uint16_t ASeg, TObjectTracks& ATracks,
                                          int AIndex, int AParent, const QString& AName,
                                          TLottieAssets& AAssets, int64_t AFrames);

#pragma once

// The JSON of a figure's objects: their groups of shapes, and the layers
// that carry them. Each gives empty JSON for what draws nothing.

#include "export/lottie/LottieAssets.h"
#include "export/lottie/LottieObjects.h"
#include "model/figure/FigureTypeUnit.h"

#include <QString>

JsonText::TJson SegmentGroup(const TSegment& T, uint16_t ASeg, TObjectTracks& ATracks, int64_t AFrames);
JsonText::TJson PolygonGroup(const TIdxPolygon& APolygon, uint16_t AIndex, TObjectTracks& ATracks,
                             int64_t AFrames);
// An object's outline, under the whole figure as the canvas draws it.
JsonText::TJson OutlineGroup(const TFigureType& AType, TObjectRef AObject, TObjectTracks& ATracks,
                             int64_t AFrames);
// A position split into x and y, each keyed on its own.
JsonText::TJson SplitPosition(TChannel& AX, TChannel& AY, int64_t AFrames);

// A layer's transform: AOpacity and, where given, its position, turn and scale.
JsonText::TJson LayerTransform(const JsonText::TJson& AOpacity, const JsonText::TJson& APosition = {},
                               const JsonText::TJson& ARotation = {}, const JsonText::TJson& AScale = {},
                               const JsonText::TJson& AAnchor = {});
struct TLayer {
    TLayer(int AIndex, int AParent, QString AName, JsonText::TJson ATransform,
           std::vector<JsonText::TJson> AShapes = {})
        : Index(AIndex), Parent(AParent), Name(std::move(AName)), Transform(std::move(ATransform)),
          Shapes(std::move(AShapes)) {}
    int Index, Parent;
    QString Name;
    JsonText::TJson Transform;
    // A layer with no shapes and no asset draws nothing: a null, moving those
    // that follow it.
    std::vector<JsonText::TJson> Shapes;
    // The id of the asset it shows: a picture, or with a size, a composition
    // of layers, of which it shows only that much.
    QString Asset;
    int Width = 0, Height = 0;
};
JsonText::TJson LayerJson(const TLayer& ALayer, int64_t AFrames);

// A picture segment's layer, following AParent; its picture goes into AAssets.
JsonText::TJson PictureLayer(const TFigureType& AType, uint16_t ASeg, TObjectTracks& ATracks, int AIndex,
                             int AParent, const QString& AName, TLottieAssets& AAssets, int64_t AFrames);

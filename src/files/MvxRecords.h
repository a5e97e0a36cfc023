#pragma once

// The records of the animation file, version 5: figure types with their sprites,
// text objects and polygons, backgrounds, and cameras. Every reader checks what it
// reads against the bytes left and the model's limits, and throws EStreamError on
// damage; nothing it reads can leave an object inconsistent.

#include "animation/CameraUnit.h"
#include "model/core/BinaryStream.h"
#include "model/figure/FigureTypeUnit.h"
#include "model/objects/ImageGeneral.h"

void SaveToStream(const TFigureType& AType, TStreamWriter& AStream);
// Reads into a fresh type; a record with no segments is a failure.
void LoadFromStream(TFigureType& AType, TStreamReader& AStream);

void SaveToStream(const TSprite& ASprite, TStreamWriter& AStream);
void LoadFromStream(TSprite& ASprite, TStreamReader& AStream);

void SaveToStream(const TMovraText& AText, TStreamWriter& AStream);
void LoadFromStream(TMovraText& AText, TStreamReader& AStream);

void SaveToStream(const TIdxPolygon& APolygon, TStreamWriter& AStream);
void LoadFromStream(TIdxPolygon& APolygon, TStreamReader& AStream);

void SaveToStream(const TImageGeneral& AImage, TStreamWriter& AStream);
// Solid and gradient backgrounds take the animation's size.
void LoadFromStream(TImageGeneral& AImage, TStreamReader& AStream, int32_t AAnimWidth, int32_t AAnimHeight);

// Throws unless the segments form a tree hanging from vertex 0, each anchored at the
// origin or at the end of an earlier segment, and every vertex is ended by one segment.
void CheckSegmentTree(const TFigureType& AType);

void WriteCamera(const TCamera& ACamera, TStreamWriter& AStream);
TCamera ReadCamera(TStreamReader& AStream);

// The figure type record's flag bits.
enum TTypeFlag : uint8_t {
    tfAllLines = 0x01,
    tfNoStatic = 0x02,
    tfNoColor = 0x04,
    tfNoTransparency = 0x08,
    tfDefaultOrder = 0x10,
    tfSequentialEnds = 0x20,
    tfOutline = 0x40,
    tfNoGradient = 0x80,
};
uint8_t FigureTypeFlags(const TFigureType& AType);

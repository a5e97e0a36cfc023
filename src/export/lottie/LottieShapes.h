#pragma once

// The pieces of Lottie that figures are drawn with: paths, colours, groups.

#include "export/lottie/LottieChannel.h"
#include "model/core/Common.h"

#include <QPainterPath>

// One subpath of a painter path: its vertices with their in and out tangents,
// closed when it ends where it began.
TChannelValue ShapeValue(const QPainterPath& APath);
// Each subpath of a painter path, as ShapeValue gives the first.
std::vector<TChannelValue> ShapeValues(const QPainterPath& APath);
JsonText::TJson ShapeJson(const TChannelValue& AShape);

// A colour as Lottie's four numbers from 0 to 1.
TChannelValue ColourValue(TAlphaColor AColour);
// A transparency from 0 (opaque) to 255 as an opacity in percent.
TChannelValue OpacityValue(uint8_t ATransparency);
// A gradient's stops from AFrom (at 0, and at ASolid too when given) to ATo,
// colours and then opacities, as Lottie lists them; six numbers a stop.
TChannelValue GradientStops(TAlphaColor AFrom, TAlphaColor ATo, double ASolid = -1);
TChannelValue PointValue(QPointF APoint);

// A property that never changes.
JsonText::TJson Static(const JsonText::TJson& AValue);
// A group of shape items, named AKind AIndex, under no transform of its own.
JsonText::TJson Group(int AIndex, const QString& AKind, std::vector<JsonText::TJson> AItems);

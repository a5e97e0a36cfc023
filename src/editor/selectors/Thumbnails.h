#pragma once

// The pictures and hint lines of the selectors' entries: a figure type in its
// default pose, a background over its whole area. Pictures are drawn at
// twice the cell's size on their longer side; the selector reduces them.

#include <QImage>
#include <QString>

#include <cstdint>

class TProject;

QImage FigureTypeThumbnail(const TProject& AProject, uint16_t AType);
// "<objects> objects"
QString FigureTypeInfo(const TProject& AProject, uint16_t AType);

QImage BackgroundThumbnail(const TProject& AProject, uint16_t ABack);
// The format, and the size of a picture: "JPEG (640x360)".
QString BackgroundInfo(const TProject& AProject, uint16_t ABack);

#pragma once

// One picture as a GIF file, with a palette made for it.

#include <QImage>
#include <QString>

// Writes APicture to APath safely (the old file stays until the new one is
// whole); throws std::runtime_error when it cannot.
void WriteGifStill(const QImage& APicture, const QString& APath);

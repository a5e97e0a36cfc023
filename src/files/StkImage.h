#pragma once

// The preview of a figure type file, drawn without any window: the figure in its
// default pose, fitted and centred, with its file version in the corner, or a
// message when the file cannot be shown.

#include <QImage>
#include <QString>

#include <optional>

// Draws the preview of APath at AWidth x AHeight.
QImage StkPreview(const QString& APath, int AWidth, int AHeight);

// The figure alone, on transparent, fitted into ASide x ASide pixels; nothing
// when the file cannot be shown.
std::optional<QImage> StkPicture(const QString& APath, int ASide);

// Writes the preview as "preview.png" in AFolder; answers whether it was written.
bool WriteStkPreview(const QString& APath, int AWidth, int AHeight, const QString& AFolder);

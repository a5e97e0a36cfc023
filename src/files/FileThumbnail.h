#pragma once

// The picture a file manager shows for an animation or a figure type file: the
// first frame of an .mvx, or the figure of an .stk, fitted into a square.

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

// A thumbnail reads no more than this much of an animation's payload.
inline constexpr int64_t ThumbnailInflateLimit = int64_t(64) << 20;
inline constexpr int MaxThumbnailSize = 2048;

// The picture of APath, its longer side ASize pixels; nothing, with the reason in
// AProblem, when the file cannot be shown.
std::optional<QImage> FileThumbnail(const QString& APath, int ASize, QString* AProblem);

#pragma once

// Reading a picture the user chose for a background or a sprite: every way it
// can fail is told apart, so that each gets its own message.

#include <QByteArray>
#include <QImage>
#include <QString>

enum class TPictureLoad { Ok, Missing, Unreadable, WrongSize };

// The sides a loaded background or sprite picture may have.
inline constexpr int MinPictureSide = 2;
inline constexpr int MaxPictureSide = 8000;

// Decodes APath into AImage. A picture whose header claims a side outside the
// limits is refused before its pixels are read. ABytes, when given, receives
// the file's bytes (a JPEG background keeps them).
TPictureLoad LoadPictureFile(const QString& APath, QImage& AImage, QByteArray* ABytes = nullptr);
// The same for a picture's bytes.
TPictureLoad DecodePicture(const QByteArray& ABytes, QImage& AImage);

/*
 * Turns a picture file, or bytes already read, into an image and sorts every failure into one
 * TPictureLoad value. LoadPictureFile checks that the path is a file of acceptable size, reads it
 * whole and hands the bytes to DecodePicture, which decodes within the side limits and maps the
 * decoder's exceptions to results.
 */
#include "model/objects/PictureFile.h"

#include "model/core/ImageIO.h"

#include <QFile>
#include <QFileInfo>

namespace {
// No picture of 8000 by 8000 pixels needs more, however it is compressed.
constexpr qint64 MaxPictureBytes = 512LL * 1024 * 1024;
} // namespace

TPictureLoad DecodePicture(const QByteArray& ABytes, QImage& AImage) {
    try {
        QImage Image = DecodeImage(ABytes, MaxPictureSide, MaxPictureSide);
        // A decoded picture narrower or shorter than MinPictureSide is refused here; the upper
        // limit is enforced by DecodeImage itself through EImageTooLarge.
        if (Image.width() < MinPictureSide || Image.height() < MinPictureSide)
            return TPictureLoad::WrongSize;
        AImage = std::move(Image);
        return TPictureLoad::Ok;
    } catch (const EImageTooLarge&) {
        return TPictureLoad::WrongSize;
    } catch (const EImageError&) {
        return TPictureLoad::Unreadable;
    }
}

TPictureLoad LoadPictureFile(const QString& APath, QImage& AImage, QByteArray* ABytes) {
    if (!QFileInfo(APath).isFile())
        return TPictureLoad::Missing;
    QFile File(APath);
    // A file over the byte limit is reported as Unreadable rather than WrongSize, and none of it
    // is read.
    if (!File.open(QIODevice::ReadOnly) || File.size() > MaxPictureBytes)
        return TPictureLoad::Unreadable;
    const QByteArray Bytes = File.readAll();
    const TPictureLoad Loaded = DecodePicture(Bytes, AImage);
    // ABytes is filled only on success, so a failed load leaves the caller's bytes untouched.
    if (Loaded == TPictureLoad::Ok && ABytes)
        *ABytes = Bytes;
    return Loaded;
}

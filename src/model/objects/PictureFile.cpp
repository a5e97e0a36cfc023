#include "model/objects/PictureFile.h"

#include "model/core/ImageIO.h"

#include <QFile>
#include <QFileInfo>

namespace {
// No picture of 8000 by 8000 pixels needs more, however it is compressed.
constexpr qint64 MaxPictureBytes = 512LL * 1024 * 1024;
} // namespace

TPictureLoad LoadPictureFile(const QString& APath, QImage& AImage, QByteArray* ABytes) {
    const QFileInfo Info(APath);
    if (!Info.isFile())
        return TPictureLoad::Missing;
    try {
        QFile File(APath);
        if (!File.open(QIODevice::ReadOnly) || File.size() > MaxPictureBytes)
            return TPictureLoad::Unreadable;
        const QByteArray Bytes = File.readAll();
        QImage Image = DecodeImage(Bytes, MaxPictureSide, MaxPictureSide);
        if (Image.width() < MinPictureSide || Image.height() < MinPictureSide)
            return TPictureLoad::WrongSize;
        AImage = std::move(Image);
        if (ABytes)
            *ABytes = Bytes;
        return TPictureLoad::Ok;
    } catch (const EImageTooLarge&) {
        return TPictureLoad::WrongSize;
    } catch (const EImageError&) {
        return TPictureLoad::Unreadable;
    }
}

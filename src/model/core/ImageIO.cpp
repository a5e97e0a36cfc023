/*
 * Decodes image bytes from a file or an in-memory copy through one routine that checks the
 * header's claimed size against the caller's limits before any pixels are read. It checks the
 * decoded size again and converts the result to premultiplied ARGB32. Failures throw
 * EImageTooLarge or EImageError.
 */
#include "model/core/ImageIO.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace {
QImage Decode(QIODevice& ADevice, int AMaxWidth, int AMaxHeight) {
    QImageReader Reader(&ADevice);
    // Pixels are kept as stored; orientation metadata is not applied.
    Reader.setAutoTransform(false);
    // The reader's own limit (128 MB) would refuse pictures the limits allow;
    // the claimed size is checked against those limits below, before any pixels.
    const qint64 Largest = qint64(AMaxWidth) * AMaxHeight * 4 / (1024 * 1024) + 1;
    Reader.setAllocationLimit(int(std::clamp<qint64>(Largest, 128, 1024)));
    const QSize Claimed = Reader.size();
    // A format that cannot tell its size without decoding gives an invalid size and skips this
    // check; the decoded size is checked below.
    if (Claimed.isValid() && (Claimed.width() > AMaxWidth || Claimed.height() > AMaxHeight))
        throw EImageTooLarge("Image is too large (" + std::to_string(Claimed.width()) + " x " +
                             std::to_string(Claimed.height()) + " pixels)");
    QImage Image = Reader.read();
    if (Image.isNull())
        throw EImageError("Could not read the image: " + Reader.errorString().toStdString());
    if (Image.width() > AMaxWidth || Image.height() > AMaxHeight)
        throw EImageTooLarge("Image is too large");
    return Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

QImage DecodeImage(const QByteArray& AData, int AMaxWidth, int AMaxHeight) {
    // QBuffer takes a pointer to a modifiable array, so the const argument is wrapped through a
    // local copy.
    QByteArray Data = AData;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    return Decode(Buffer, AMaxWidth, AMaxHeight);
}

QImage LoadImageFile(const QString& APath, int AMaxWidth, int AMaxHeight) {
    QFile File(APath);
    if (!File.open(QIODevice::ReadOnly))
        throw EImageError("Could not open " + APath.toStdString() + ": " + File.errorString().toStdString());
    return Decode(File, AMaxWidth, AMaxHeight);
}

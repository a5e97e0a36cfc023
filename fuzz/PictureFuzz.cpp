// Pictures chosen for backgrounds and sprites: any bytes must give a picture
// within the size limits or a refusal, never a crash, a hang or a huge allocation.

#include "model/core/ErrorLog.h"
#include "model/objects/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    ErrorLog().MessagesEnabled = false;
    const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    QImage Picture;
    if (DecodePicture(Bytes, Picture) == TPictureLoad::Ok &&
        (Picture.width() > MaxPictureSide || Picture.height() > MaxPictureSide))
        __builtin_trap();
    return 0;
}

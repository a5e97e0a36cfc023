// Stored path records: reading arbitrary bytes must throw or succeed, never crash.

#include "model/core/BinaryStream.h"
#include "model/figure/PathDataHelper.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TStreamReader Reader(Buffer);
    TPathData Path;
    try {
        ReadPathData(Path, Reader);
        PathToSvgData(Path);
    } catch (const EStreamError&) {
    }
    return 0;
}

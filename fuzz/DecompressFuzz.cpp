// Inflating arbitrary bytes must answer true or false within the cap, never crash.

#include "model/core/Compression.h"
#include "model/core/ErrorLog.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    ErrorLog().MessagesEnabled = false;
    QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    QBuffer In(&Bytes);
    In.open(QIODevice::ReadOnly);
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    DecompressStream(In, Out, 16 * 1024 * 1024);
    return 0;
}

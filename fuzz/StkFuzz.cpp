// Figure type files of every version: reading arbitrary bytes must answer a type
// or a refusal, never crash, hang or exhaust memory.

#include "files/StkFile.h"
#include "model/core/ErrorLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    ErrorLog().MessagesEnabled = false;
    const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    TFigureType Type;
    ReadFigureTypeData(Bytes, Type);
    return 0;
}

// SVG drawings from anywhere: the import must build a figure type or refuse,
// never crash, hang or exhaust memory.

#include "files/SvgImport.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeUnit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    ErrorLog().MessagesEnabled = false;
    const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    TFigureType Type;
    QString Error;
    ImportSvg(Bytes, Type, Error);
    return 0;
}

// Figure type files of every version: reading arbitrary bytes must answer a type
// or a refusal, never crash, hang or exhaust memory.

#include "ErrorLog.h"
#include "StkFile.h"

#include <QFile>
#include <QTemporaryFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    ErrorLog().MessagesEnabled = false;
    static QTemporaryFile File;
    if (!File.isOpen() && !File.open())
        return 0;
    File.resize(0);
    File.seek(0);
    File.write(reinterpret_cast<const char*>(AData), qint64(ASize));
    File.flush();
    TFigureType Type;
    QString Error;
    LoadFigureTypeFile(File.fileName(), Type, Error);
    return 0;
}

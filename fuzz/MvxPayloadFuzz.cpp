// Animation payloads, after inflation: reading arbitrary bytes must answer a
// document or a refusal, never crash, hang or exhaust memory. A version byte
// with its high bit set is read as the earlier edition reads it.

#include "files/AnimationFile.h"
#include "model/core/BinaryStream.h"
#include "model/core/ErrorLog.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    ErrorLog().MessagesEnabled = false;
    QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TStreamReader Reader(Buffer);
    try {
        const int Version = Reader.ReadUInt8();
        ReadAnimationPayload(Reader, Version & 0x7F, Version & 0x80 ? TEdition::Legacy : TEdition::Current);
    } catch (const EStreamError&) {
    }
    return 0;
}

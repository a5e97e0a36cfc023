// The pictures file managers ask for: any animation payload that reads is put
// in the document and its first frame drawn small, as movra --thumbnail does.
// It must draw or refuse, never crash, hang or exhaust memory.

#include "FuzzProject.h"
#include "animation/FramePicture.h"
#include "files/AnimationFile.h"
#include "model/core/BinaryStream.h"
#include "model/core/ErrorLog.h"

#include <QBuffer>
#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    // Drawing text needs the application, as in the program.
    static int Argc = 1;
    static char Name[] = "fuzz_thumbnail";
    static char* Argv[] = {Name, nullptr};
    static const QGuiApplication* App = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(Argc, Argv);
    }();
    (void)App;
    ErrorLog().MessagesEnabled = false;
    QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TStreamReader Reader(Buffer);
    try {
        ApplyLoadedAnimation(FuzzProject(), ReadAnimationPayload(Reader, Reader.ReadUInt8()));
    } catch (const EStreamError&) {
        return 0;
    }
    if (FuzzProject().Doc.NumFrames() > 0)
        FramePicture(FuzzProject(), *FuzzProject().Doc.Frames[0], 64);
    return 0;
}

#include "editor/playback/SoundSink.h"

#include "model/core/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>

namespace {
struct TLoaded {
    TSoundSinkEntry Entry = nullptr;
    QString Error;
};

// Installed, the module sits in the library folder beside the program's; a
// program run from its build finds it where the build put it.
TLoaded Load() {
    const QStringList Places{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(MOVRA_AUDIO_MODULE_INSTALLED)),
        QStringLiteral(MOVRA_AUDIO_MODULE_BUILT)};
    TLoaded Loaded;
    Loaded.Entry =
        reinterpret_cast<TSoundSinkEntry>(LoadProgramModule(Places, SoundSinkEntryName, Loaded.Error));
    return Loaded;
}
} // namespace

std::unique_ptr<TSoundSink> NewDeviceSoundSink(QString& AError) {
    static const TLoaded Loaded = Load();
    TSoundSink* Sink = Loaded.Entry ? Loaded.Entry(SoundSinkInterface) : nullptr;
    if (!Sink)
        AError = Loaded.Entry ? QStringLiteral("the sound module is from another build") : Loaded.Error;
    return std::unique_ptr<TSoundSink>(Sink);
}

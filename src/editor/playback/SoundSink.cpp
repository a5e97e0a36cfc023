#include "editor/playback/SoundSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {
struct TLoaded {
    TSoundSinkEntry Entry = nullptr;
    QString Error;
};

// Installed, the module sits in the library folder beside the program's; a
// program run from its build finds it where the build put it.
TLoaded Load() {
    QString Problem = QStringLiteral("the sound module is not installed");
    const QStringList Places{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(MOVRA_AUDIO_MODULE_INSTALLED)),
        QStringLiteral(MOVRA_AUDIO_MODULE_BUILT)};
    for (const QString& Place : Places) {
        if (!QFileInfo::exists(Place))
            continue;
        // Never unloaded: the sinks it makes may live until the program ends.
        QLibrary Module(Place);
        if (!Module.load()) {
            Problem = Module.errorString();
            continue;
        }
        if (const auto Entry = reinterpret_cast<TSoundSinkEntry>(Module.resolve(SoundSinkEntryName)))
            return {Entry, {}};
        Problem = QStringLiteral("%1 is not a sound module").arg(Place);
    }
    return {nullptr, Problem};
}
} // namespace

std::unique_ptr<TSoundSink> NewDeviceSoundSink(QString& AError) {
    static const TLoaded Loaded = Load();
    TSoundSink* Sink = Loaded.Entry ? Loaded.Entry(SoundSinkInterface) : nullptr;
    if (!Sink)
        AError = Loaded.Entry ? QStringLiteral("the sound module is from another build") : Loaded.Error;
    return std::unique_ptr<TSoundSink>(Sink);
}

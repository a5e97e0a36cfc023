#include "export/video/VideoLayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <atomic>

namespace {
std::atomic<bool> Loaded{false};

struct TLoadResult {
    const TVideoLayer* Layer = nullptr;
    QString Error;
};

// Installed, the module sits in the library folder beside the program's; a
// program run from its build finds it where the build put it.
QStringList ModulePlaces() {
    QStringList Places;
    if (QCoreApplication::instance())
        Places << QDir(QCoreApplication::applicationDirPath())
                      .filePath(QStringLiteral(MOVRA_VIDEO_MODULE_INSTALLED));
    Places << QStringLiteral(MOVRA_VIDEO_MODULE_BUILT);
    return Places;
}

TLoadResult Load() {
    QString Problem = QStringLiteral("the module is not installed");
    for (const QString& Place : ModulePlaces()) {
        if (!QFileInfo::exists(Place))
            continue;
        // Never unloaded: the layer and what it hands out live until the program ends.
        QLibrary Module(Place);
        if (!Module.load()) {
            Problem = Module.errorString();
            continue;
        }
        const auto Entry = reinterpret_cast<TVideoLayerEntry>(Module.resolve(VideoLayerEntryName));
        if (const TVideoLayer* Layer = Entry ? Entry(VideoLayerInterface) : nullptr) {
            Loaded = true;
            return {Layer, {}};
        }
        Problem = QStringLiteral("%1 is from another build").arg(Place);
    }
    return {nullptr, QStringLiteral("The video libraries could not be loaded: %1").arg(Problem)};
}
} // namespace

const TVideoLayer* VideoLayer(QString* AError) {
    static const TLoadResult Result = Load();
    if (!Result.Layer && AError)
        *AError = Result.Error;
    return Result.Layer;
}

bool VideoLayerLoaded() {
    return Loaded;
}

/*
 * Finds and loads the video module once per process and keeps the result, either the layer or an
 * error, in a function-local static whose initialisation runs once even across threads. Loaded is
 * set only on success, so VideoLayerLoaded answers without ever loading.
 */
#include "export/video/VideoLayer.h"

#include "model/core/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>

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
    QString Problem;
    const auto Entry =
        reinterpret_cast<TVideoLayerEntry>(LoadProgramModule(ModulePlaces(), VideoLayerEntryName, Problem));
    // The entry is given the interface number. A null result from an existing entry is told apart
    // from a missing module, so the message can name a mismatched build.
    if (const TVideoLayer* Layer = Entry ? Entry(VideoLayerInterface) : nullptr) {
        Loaded = true;
        return {Layer, {}};
    }
    if (Entry)
        Problem = QStringLiteral("the module is from another build");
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

/*
 * Joins a version line, a blank line, the Qt and FFmpeg versions and a system line into one text.
 * The FFmpeg version shows as a dash when VideoLayer() gives null.
 */
#include "editor/dialogs/AboutText.h"

#include "export/video/VideoLayer.h"
#include "model/app/MultiLanguage.h"

#include <QCoreApplication>
#include <QSysInfo>

QString AboutText() {
    const TVideoLayer* Video = VideoLayer();
    return Phrase(TPhraseType::AVersion) + ' ' + QCoreApplication::applicationVersion() + "\n\n" +
           QStringLiteral("Qt %1\nFFmpeg %2\n")
               .arg(QString::fromLatin1(qVersion()), Video ? Video->Version() : QStringLiteral("-")) +
           Phrase(TPhraseType::ASystemInfo) + ' ' + QSysInfo::prettyProductName() + " (" +
           QSysInfo::kernelType() + ' ' + QSysInfo::kernelVersion() + ", " +
           QSysInfo::currentCpuArchitecture() + ')';
}

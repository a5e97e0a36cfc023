#include "editor/dialogs/AboutText.h"

#include "model/app/MultiLanguage.h"

#include <QCoreApplication>
#include <QSysInfo>

extern "C" {
#include <libavutil/avutil.h>
}

QString AboutText() {
    return Phrase(TPhraseType::AVersion) + ' ' + QCoreApplication::applicationVersion() + "\n\n" +
           QStringLiteral("Qt %1\nFFmpeg %2\n")
               .arg(QString::fromLatin1(qVersion()), QString::fromLatin1(av_version_info())) +
           Phrase(TPhraseType::ASystemInfo) + ' ' + QSysInfo::prettyProductName() + " (" +
           QSysInfo::kernelType() + ' ' + QSysInfo::kernelVersion() + ", " +
           QSysInfo::currentCpuArchitecture() + ')';
}

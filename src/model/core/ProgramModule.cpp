/*
 * Tries each existing place in order and returns the first entry point it resolves; AProblem keeps
 * the reason of the last failure, or the not-installed message when no place exists.
 */
#include "model/core/ProgramModule.h"

#include <QFileInfo>
#include <QLibrary>

QFunctionPointer LoadProgramModule(const QStringList& APlaces, const char* AEntry, QString& AProblem) {
    AProblem = QStringLiteral("the module is not installed");
    for (const QString& Place : APlaces) {
        if (!QFileInfo::exists(Place))
            continue;
        QLibrary Module(Place);
        if (!Module.load()) {
            AProblem = Module.errorString();
            continue;
        }
        if (const QFunctionPointer Entry = Module.resolve(AEntry))
            return Entry;
        AProblem = QStringLiteral("%1 is not a module of this program").arg(Place);
    }
    return nullptr;
}

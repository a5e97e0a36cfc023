/*
 * Asks the user for a figure type file to save to or to open, and settles the layout version a
 * save writes. A save path with no suffix gets ".stk", its version comes from the name, and the
 * edition decides when that is the current one. An open path must end in stk, and only then does
 * it become the remembered figure folder.
 */
#include "session/FigureTypeFiles.h"

#include "files/StkFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QFileInfo>

int DefaultStkVersion(TEdition AEdition) {
    return AEdition == TEdition::Legacy ? StkV4Version : StkCurrentVersion;
}

QString AskFigureTypeSavePath(int& AVersion, TEdition AEdition) {
    const QString Stk = Phrase(TPhraseType::MStkFile);
    const QString V2 = QStringLiteral(";;Movra V2 ") + Stk + QStringLiteral(" (*.stk2)");
    const QString V4 = QStringLiteral(";;Movra V4 ") + Stk + QStringLiteral(" (*.stk4)");
    QString Path =
        Asker().SaveFileName(Settings().StkDir, Stk + QStringLiteral(" (*.stk)") + V2 +
                                                    (AEdition == TEdition::Legacy ? QString() : V4));
    // An empty path here means the dialog was cancelled.
    if (Path.isEmpty())
        return {};
    if (QFileInfo(Path).suffix().isEmpty())
        Path += QStringLiteral(".stk");
    AVersion = StkVersionForName(Path);
    // When the name asks for the current layout, the edition chooses instead: the earlier edition
    // writes version 4.
    if (AVersion == StkCurrentVersion)
        AVersion = DefaultStkVersion(AEdition);
    // Refusing to replace an existing file gives an empty path, as a cancel does, although
    // AVersion has already been set.
    if (QFileInfo::exists(Path) && !Confirm(Phrase(TPhraseType::ReplaceFile)))
        return {};
    return Path;
}

QString AskFigureTypeOpenPath() {
    const QString Path =
        Asker().OpenFileName(Settings().StkDir, Phrase(TPhraseType::MStkFile) + QStringLiteral(" (*.stk)"));
    if (Path.isEmpty())
        return {};
    // The suffix is compared in lower case, so "X.STK" is accepted.
    if (QFileInfo(Path).suffix().toLower() != QLatin1String("stk")) {
        Asker().Inform(Phrase(TPhraseType::MFileTypeWrong));
        return {};
    }
    // Only an opened file moves the remembered folder; the save dialog leaves it unchanged.
    Settings().StkDir = QFileInfo(Path).absolutePath();
    return Path;
}

#include "session/FigureTypeFiles.h"

#include "files/StkFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QFileInfo>

QString AskFigureTypeSavePath(int& AVersion) {
    const QString Stk = Phrase(TPhraseType::MStkFile);
    QString Path = Asker().SaveFileName(Settings().StkDir, Stk + QStringLiteral(" (*.stk);;Movra V2 ") + Stk +
                                                               QStringLiteral(" (*.stk2);;Movra V4 ") + Stk +
                                                               QStringLiteral(" (*.stk4)"));
    if (Path.isEmpty())
        return {};
    if (QFileInfo(Path).suffix().isEmpty())
        Path += QStringLiteral(".stk");
    AVersion = StkVersionForName(Path);
    if (QFileInfo::exists(Path) && !Confirm(Phrase(TPhraseType::ReplaceFile)))
        return {};
    return Path;
}

QString AskFigureTypeOpenPath() {
    const QString Path =
        Asker().OpenFileName(Settings().StkDir, Phrase(TPhraseType::MStkFile) + QStringLiteral(" (*.stk)"));
    if (Path.isEmpty())
        return {};
    if (QFileInfo(Path).suffix().toLower() != QLatin1String("stk")) {
        Asker().Inform(Phrase(TPhraseType::MFileTypeWrong));
        return {};
    }
    Settings().StkDir = QFileInfo(Path).absolutePath();
    return Path;
}

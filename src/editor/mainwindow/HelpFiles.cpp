/*
 * Finds files the program ships by trying the program's folder, a share folder beside it and the
 * source tree fixed at build time, in that order, and returns the first match as an absolute path.
 * Built on that, it makes the program icon, fills a new user's figure folder with examples, opens
 * help pages and web addresses through an opener passed in, with a warning when that fails, and
 * sets the folders searched for languages.
 */
#include "editor/mainwindow/HelpFiles.h"

#include "files/SettingsFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QUrl>

QString FindHelpFile(const QString& ARelative) {
    const QDir Program(QCoreApplication::applicationDirPath());
    // The places are tried in this order; an empty string comes back when none holds the file.
    const QStringList Places{Program.path(), Program.filePath(QStringLiteral("../share/doc/movra")),
                             QStringLiteral(MOVRA_SOURCE_DIR), QStringLiteral(MOVRA_SOURCE_DIR "/docs")};
    for (const QString& Place : Places)
        if (const QFileInfo File(QDir(Place).filePath(ARelative)); File.isFile())
            return File.absoluteFilePath();
    return {};
}

QString FindDataFolder(const QString& AName) {
    const QDir Program(QCoreApplication::applicationDirPath());
    const QStringList Places{Program.path(), Program.filePath(QStringLiteral("../share/movra")),
                             QStringLiteral(MOVRA_SOURCE_DIR), QStringLiteral(MOVRA_SOURCE_DIR "/data")};
    for (const QString& Place : Places)
        if (const QFileInfo Folder(QDir(Place).filePath(AName)); Folder.isDir())
            return Folder.absoluteFilePath();
    return {};
}

QIcon ProgramIcon(const QString& AName) {
    const QDir Program(QCoreApplication::applicationDirPath());
    const QStringList Roots{Program.filePath(QStringLiteral("../share/icons/hicolor")),
                            QStringLiteral(MOVRA_BINARY_DIR "/icons/hicolor")};
    for (const QString& Root : Roots) {
        QIcon Icon;
        // Every size found under a root is added to one icon; the first root with any file wins,
        // and with none the desktop theme's icon is used.
        for (const int Size : {16, 22, 24, 32, 48, 64, 128, 256})
            if (const QString File = QStringLiteral("%1/%2x%2/apps/%3.png").arg(Root).arg(Size).arg(AName);
                QFileInfo::exists(File))
                Icon.addFile(File, QSize(Size, Size));
        if (!Icon.isNull())
            return Icon;
    }
    return QIcon::fromTheme(AName);
}

void MakeUserFolders(const TSettings& ASettings) {
    // Checked before MakeFolders, which may create the folder, so examples are copied only into a
    // figure folder that was not there before.
    const bool NewFigures = !QFileInfo::exists(ASettings.StkDir);
    ASettings.MakeFolders();
    const QString Examples = FindDataFolder(QStringLiteral("figures"));
    if (!NewFigures || Examples.isEmpty())
        return;
    // QFile::copy never writes over a file that is there.
    for (const QFileInfo& Example : QDir(Examples).entryInfoList({QStringLiteral("*.stk")}, QDir::Files))
        QFile::copy(Example.filePath(), QDir(ASettings.StkDir).filePath(Example.fileName()));
}

void OpenHelpFile(const QString& AName, const std::function<bool(const QUrl&)>& AOpenUrl) {
    // For "guide.html#keys" the file looked for is guide.html and the URL gets the fragment
    // "keys"; a name with no '#' gets no fragment.
    const QString Path = FindHelpFile(AName.section('#', 0, 0));
    QUrl Url = QUrl::fromLocalFile(Path);
    if (AName.contains('#'))
        Url.setFragment(AName.section('#', 1));
    if (Path.isEmpty())
        Asker().Inform(Phrase(TPhraseType::MNoReadMe), TTone::Warning);
    // The document is there, but the desktop has nothing to show it with.
    else if (!AOpenUrl(Url))
        Asker().Inform(Phrase(TPhraseType::MNoViewer).arg(Path), TTone::Warning);
}

void OpenWebPage(const QString& AAddress, const std::function<bool(const QUrl&)>& AOpenUrl) {
    if (!AOpenUrl(QUrl(AAddress)))
        Asker().Inform(Phrase(TPhraseType::MNoBrowser).arg(AAddress), TTone::Warning);
}

void FindLanguages() {
    TMultiLang& Lang = MultiLang();
    const QString Own = QDir(Settings().AppDataDir).filePath(QStringLiteral("languages"));
    // The user's own language folder comes first, then the shipped one when found; English.ini is
    // written only when it is missing and the folder could be made.
    Lang.LangPaths = QStringList{Own};
    if (const QString Shipped = FindDataFolder(QStringLiteral("languages")); !Shipped.isEmpty())
        Lang.LangPaths << Shipped;
    const QString English = QDir(Own).filePath(QStringLiteral("English.ini"));
    if (!QFileInfo::exists(English) && QDir().mkpath(Own))
        SaveIniFile(Lang.DefaultLanguageFile(), English);
}

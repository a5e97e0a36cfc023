#pragma once

// Where the documents and data that come with the program are: beside it, where
// an installation puts them, or in the source tree of a build.

#include <QString>

#include <functional>

class QIcon;
class QUrl;
struct TSettings;

// The full path of ARelative (such as "README.md" or "guide/index.html"), or
// empty when it is nowhere.
QString FindHelpFile(const QString& ARelative);
// The folder of data shipped with the program (such as "languages"), or empty.
QString FindDataFolder(const QString& AName);
// The program's icon ANAME (such as "org.movra.Movra") in every size drawn for
// it: installed beside the program, in the build, or else from the icon theme.
QIcon ProgramIcon(const QString& AName);
// Makes the user's folders. A figures folder that was missing gets a copy of
// the example figures that came with the program; nothing already there is
// replaced.
void MakeUserFolders(const TSettings& ASettings);
// Opens a shipped document through AOpenUrl, or says that it is missing or
// that nothing can show it.
void OpenHelpFile(const QString& AName, const std::function<bool(const QUrl&)>& AOpenUrl);
// Opens a web page in the browser through AOpenUrl, or says that none could be started.
void OpenWebPage(const QString& AAddress, const std::function<bool(const QUrl&)>& AOpenUrl);
// Points the language list at the user's folder, then the shipped one; the
// user's folder always gets the English file to translate from.
void FindLanguages();

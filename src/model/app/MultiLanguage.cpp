/*
 * Builds the English texts from the phrase table once. A language is swapped in by reading its
 * file from the first folder that has it, with English filling any phrase the file lacks. GetLangs
 * lists the files across all folders, and the locale functions map a language name to a QLocale.
 */
#include "model/app/MultiLanguage.h"

#include "model/app/PhraseTable.h"
#include "model/core/ErrorLog.h"
#include "model/core/IniText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

TMultiLang::TMultiLang() {
    Def.reserve(PhraseCount);
    for (const TPhraseEntry& Entry : PhraseTable)
        Def.append(QString::fromUtf8(Entry.English.data(), qsizetype(Entry.English.size())));
    // Phrases start as a copy of the English defaults, so GetStr works before any language is set.
    Phrases = Def;
}

QString TMultiLang::GetStr(TPhraseType APhrase) const {
    // value() answers an empty string for a phrase number outside the list.
    return Phrases.value(static_cast<int>(APhrase));
}

QString TMultiLang::KeyOf(TPhraseType APhrase) {
    const std::string_view Key = PhraseTable.at(static_cast<std::size_t>(APhrase)).Key;
    return QString::fromLatin1(Key.data(), qsizetype(Key.size()));
}

namespace {
const QString Section = QStringLiteral("Language");
}

bool TMultiLang::SetLang(const QString& ALang) {
    if (ALang == Lang)
        return false;
    if (ALang == QLatin1String("English")) {
        Phrases = Def;
        Lang = ALang;
        Locale = QLocale(QLocale::English);
        return true;
    }
    // Only a listed name: a name is never a path.
    if (!GetLangs().contains(ALang))
        return false;
    return Guarded("TMultiLang.SetLang", false, [&] {
        for (const QString& Folder : LangPaths) {
            const QString Path = QDir(Folder).filePath(ALang + QStringLiteral(".ini"));
            if (!QFileInfo(Path).isFile())
                continue;
            QString Error;
            const TIniText File = TIniText::FromFile(Path, &Error);
            // A read error is thrown before anything is assigned, so the phrases and the language
            // stay as they were.
            if (!Error.isEmpty())
                throw std::runtime_error(Error.toStdString());
            QStringList Loaded;
            for (int I = 0; I < Def.size(); ++I) {
                QString Text = File.Value(Section, KeyOf(TPhraseType(I)), Def[I]);
                Text.remove(QLatin1Char('&'));
                // An entry that is empty after dropping "&", such as "&&", shows English; others
                // are cut to MaxPhraseLength characters.
                Loaded << (Text.isEmpty() ? Def[I] : Text.left(MaxPhraseLength));
            }
            Phrases = Loaded;
            Lang = ALang;
            Locale = LocaleOfLanguage(ALang);
            return true;
        }
        return false;
    });
}

QStringList TMultiLang::GetLangs() const {
    QStringList Langs{QStringLiteral("English")};
    for (const QString& Folder : LangPaths)
        for (const QFileInfo& File : QDir(Folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files))
            if (!Langs.contains(File.completeBaseName()))
                Langs << File.completeBaseName();
    // English stays first; the file names after it are sorted ignoring case, and a name found in
    // several folders is listed once.
    std::sort(Langs.begin() + 1, Langs.end(),
              [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    return Langs;
}

TIniText TMultiLang::DefaultLanguageFile() const {
    TIniText File;
    for (int I = 0; I < Def.size(); ++I)
        File.SetValue(Section, KeyOf(TPhraseType(I)), Def[I]);
    return File;
}

TMultiLang& MultiLang() {
    static TMultiLang Table;
    return Table;
}

QLocale LocaleOfLanguage(const QString& AName) {
    // Scans every locale Qt knows; the first whose native or English language name matches,
    // ignoring case, gives a locale built from its language alone.
    for (const QLocale& Locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
        if (Locale.language() != QLocale::C &&
            (AName.compare(Locale.nativeLanguageName(), Qt::CaseInsensitive) == 0 ||
             AName.compare(QLocale::languageToString(Locale.language()), Qt::CaseInsensitive) == 0))
            return QLocale(Locale.language());
    return QLocale::c();
}

int SystemLanguage(const QStringList& ALangs, const QLocale& ASystem) {
    for (int I = 0; I < ALangs.size(); ++I)
        if (LocaleOfLanguage(ALangs[I]).language() == ASystem.language())
            return I;
    return 0;
}

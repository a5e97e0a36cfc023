#pragma once

// The phrase table: every user-visible text by its phrase number, in English or
// in the language the user picked. A language is a file "<name>.ini" with one
// section "Language" whose keys are the phrases' member names; missing keys
// show English, and "&" is dropped.

#include "model/app/PhraseType.h"

#include <QLocale>
#include <QString>
#include <QStringList>

class TIniText;

class TMultiLang {
public:
    // A longer phrase in a language file is cut to this.
    static constexpr int MaxPhraseLength = 1000;

    TMultiLang();

    QString GetStr(TPhraseType APhrase) const;
    // The language-file key of a phrase, its member name.
    static QString KeyOf(TPhraseType APhrase);

    // Takes the phrases of ALang; false, changing nothing, when it is the
    // language in use or no folder has its file.
    bool SetLang(const QString& ALang);
    // The languages that can be chosen: English and every language file found.
    QStringList GetLangs() const;
    // The English language file's content, every phrase in order.
    TIniText DefaultLanguageFile() const;

    QStringList Def;     // the English defaults, in phrase order
    QStringList Phrases; // the texts in use
    // The folders with language files, the first one first: the user's own
    // before those that came with the program.
    QStringList LangPaths;
    QString Lang = QStringLiteral("English");
    // The locale Lang stands for (LocaleOfLanguage), C for a name no locale has.
    QLocale Locale = QLocale(QLocale::English);

    void Reset() { *this = TMultiLang(); }
};

TMultiLang& MultiLang();

// The locale whose language a language file is named for, by the language's own
// name ("Deutsch") or its English one ("German"); C when none is.
QLocale LocaleOfLanguage(const QString& AName);
// The index in ALangs of the language ASystem speaks, or 0 (English).
int SystemLanguage(const QStringList& ALangs, const QLocale& ASystem = QLocale::system());

// The text of a phrase in the current language.
inline QString Phrase(TPhraseType APhrase) {
    return MultiLang().GetStr(APhrase);
}

#pragma once

// The phrase table: every user-visible text by its phrase number, in English or
// in the language the user picked.

#include "model/app/PhraseType.h"

#include <QString>
#include <QStringList>

class TMultiLang {
public:
    TMultiLang();

    QString GetStr(TPhraseType APhrase) const;
    // The language-file key of a phrase, its member name.
    static QString KeyOf(TPhraseType APhrase);

    QStringList Def;     // the English defaults, in phrase order
    QStringList Phrases; // the texts in use
    QString LangPath;
    QString Lang = QStringLiteral("English");

    void Reset() { *this = TMultiLang(); }
};

TMultiLang& MultiLang();

// The text of a phrase in the current language.
inline QString Phrase(TPhraseType APhrase) {
    return MultiLang().GetStr(APhrase);
}

#include "model/app/MultiLanguage.h"

#include "model/app/PhraseTable.h"

TMultiLang::TMultiLang() {
    Def.reserve(PhraseCount);
    for (const TPhraseEntry& Entry : PhraseTable)
        Def.append(QString::fromUtf8(Entry.English.data(), qsizetype(Entry.English.size())));
    Phrases = Def;
}

QString TMultiLang::GetStr(TPhraseType APhrase) const {
    return Phrases.value(static_cast<int>(APhrase));
}

QString TMultiLang::KeyOf(TPhraseType APhrase) {
    const std::string_view Key = PhraseTable.at(static_cast<std::size_t>(APhrase)).Key;
    return QString::fromLatin1(Key.data(), qsizetype(Key.size()));
}

TMultiLang& MultiLang() {
    static TMultiLang Table;
    return Table;
}

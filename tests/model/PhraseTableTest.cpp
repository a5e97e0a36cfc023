/*
 * Checks the phrase table and how TMultiLang reads it. Each entry needs a unique key and English
 * text, and there must be PhraseCount entries. Some known phrases must keep their enum number, key
 * and English text. A fresh TMultiLang starts in English with its phrases equal to the defaults.
 */
#include "model/app/PhraseTable.h"
#include "model/app/MultiLanguage.h"

#include "TestSupport.h"

#include <set>

TEST(PhraseTable, EveryMemberHasAKeyAndAnEnglishText) {
    std::set<std::string_view> Keys;
    for (const TPhraseEntry& Entry : PhraseTable) {
        EXPECT_FALSE(Entry.English.empty()) << Entry.Key;
        // set::insert reports false for a key already present, which catches duplicates.
        EXPECT_TRUE(Keys.insert(Entry.Key).second) << "duplicate key " << Entry.Key;
    }
    EXPECT_EQ(Keys.size(), std::size_t(PhraseCount));
}

TEST(PhraseTable, NumbersAndTextsOfKnownPhrases) {
    const TMultiLang Lang;
    struct TCase {
        TPhraseType Phrase;
        int Number;
        const char* Key;
        const char* English;
    };
    const TCase Cases[] = {
        {TPhraseType::MFormCap, 0, "MFormCap", "Movra Animator"},
        {TPhraseType::MTLMultiSel, 61, "MTLMultiSel", "Mutli Select"},
        {TPhraseType::CorruptedFile, 103, "CorruptedFile",
         "Corrupted data detected in file, or out of memory. Try closing other programs"},
        {TPhraseType::MUnstoredFrame, 138, "MUnstoredFrame",
         "Are you sure you want to lose changes to the current frame?"},
        {TPhraseType::Undo, 172, "Undo", "Undo"},
        {TPhraseType::Redo, 195, "Redo", "Redo"},
        {TPhraseType::ASystemInfo, 265, "ASystemInfo", "System Info:"},
        {TPhraseType::CancelCap, 347, "CancelCap", "Cancel"},
    };
    // Each case ties the enum value to its number, to the key from KeyOf and to the text GetStr
    // gives in the default language.
    for (const TCase& Case : Cases) {
        EXPECT_EQ(static_cast<int>(Case.Phrase), Case.Number);
        EXPECT_EQ(TMultiLang::KeyOf(Case.Phrase), QString::fromLatin1(Case.Key));
        EXPECT_EQ(Lang.GetStr(Case.Phrase), QString::fromUtf8(Case.English));
    }
    // A new TMultiLang holds one default text per phrase, and its current phrases equal those
    // defaults.
    EXPECT_EQ(Lang.Def.size(), PhraseCount);
    EXPECT_EQ(Lang.Phrases, Lang.Def);
    EXPECT_EQ(Lang.Lang, QStringLiteral("English"));
}

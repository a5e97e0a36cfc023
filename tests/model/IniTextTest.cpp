// Sectioned key=value text, and the language files read through it.

#include "model/core/IniText.h"

#include "TestSupport.h"
#include "model/app/MultiLanguage.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Read like a private profile file. A leading byte-order mark is skipped, and keys before the
// first section are ignored. Sections and keys match in any case, and spaces around keys and
// values are trimmed. The first of two equal keys wins, and a section given twice reads as one.
// Lines starting with ';', lines without '=' and lines with an empty key are dropped. A value
// keeps everything after the first '='.
TEST(IniText, ReadsAsPrivateProfilesDo) {
    const TIniText Ini(QByteArray("\xEF\xBB\xBF"
                                  "Orphan=before any section\r\n"
                                  "[Movra.Settings]\r\n"
                                  "  DimX = 800  \r\n"
                                  "dimx=900\n"
                                  "; a comment=no\n"
                                  "no equals sign\n"
                                  "=no key\n"
                                  "Path=C:\\a=b\\\"c\"\n"
                                  "[other]\n"
                                  "Empty=\n"
                                  "[MOVRA.settings]\n"
                                  "DimY=100\n"));
    const struct {
        const char* Section;
        const char* Key;
        // A null Expected means the key must be absent.
        const char* Expected; // nullptr: missing
    } Cases[] = {
        {"movra.settings", "DIMX", "800"},            // any case; the first of two keys
        {"Movra.Settings", "Path", "C:\\a=b\\\"c\""}, // as it stands
        {"Movra.Settings", "DimY", "100"},            // a section given twice is one
        {"Other", "Empty", ""},
        {"Movra.Settings", "Orphan", nullptr},
        {"Movra.Settings", "no equals sign", nullptr},
        {"Movra.Settings", "; a comment", nullptr},
        {"Nowhere", "DimX", nullptr},
    };
    for (const auto& Case : Cases) {
        const std::optional<QString> Value = Ini.Value(Case.Section, Case.Key);
        if (Case.Expected)
            EXPECT_EQ(Value, QString::fromUtf8(Case.Expected)) << Case.Key;
        else
            EXPECT_FALSE(Value.has_value()) << Case.Key;
    }
}

// Setting "ONE" in section "a" replaces the value of "One" in "A" but keeps the first spelling. CR
// and LF each become a space, so "line\r\nbreak" is written with two spaces. Sections are
// separated by a blank line.
TEST(IniText, WritesWhatItReadsBack) {
    TIniText Ini;
    Ini.SetValue("A", "One", "1");
    Ini.SetValue("B", "Two", "zwei = two");
    Ini.SetValue("a", "ONE", "uno"); // replaces, whatever the case
    Ini.SetValue("A", "Broken", "line\r\nbreak");
    EXPECT_EQ(Ini.ToBytes(), QByteArray("[A]\nOne=uno\nBroken=line  break\n\n[B]\nTwo=zwei = two\n"));
    const TIniText Back(Ini.ToBytes());
    EXPECT_EQ(Back.Value("b", "two"), QStringLiteral("zwei = two"));
}

// A file over MaxFileBytes reads as empty and sets Error. Arbitrary bytes must only not crash the
// reader. Invalid UTF-8 bytes each become U+FFFD, and a missing file reads as empty.
TEST(IniText, HostileFilesReadAsLittleOrNothing) {
    QTemporaryDir Dir;
    const auto Read = [&](const QByteArray& ABytes, QString* AError = nullptr) {
        return TIniText::FromFile(WriteWholeFile(Dir.filePath("x.ini"), ABytes), AError);
    };
    QString Error;
    EXPECT_FALSE(Read(QByteArray(TIniText::MaxFileBytes + 1, 'x'), &Error).HasSection("x"));
    EXPECT_FALSE(Error.isEmpty()) << "a file too large is said to be so";
    QByteArray Garbage(5000, '\0');
    for (int I = 0; I < Garbage.size(); ++I)
        Garbage[I] = char((I * 131) % 256);
    Read(Garbage); // reads without a crash, whatever it makes of it
    EXPECT_EQ(Read("[S]\nK=\xFF\xFEok\n").Value("S", "K"), QStringLiteral("\uFFFD\uFFFDok"));
    EXPECT_FALSE(TIniText::FromFile(Dir.filePath("missing.ini"), &Error).HasSection("S"));
}

namespace {
class LanguageTest : public TModelTest {
protected:
    // LangPaths lists the user's directory before the shipped one. Both directories are created so
    // that the tests write into existing folders.
    void SetUp() override {
        TModelTest::SetUp();
        MultiLang().LangPaths = {Dir.filePath("own"), Dir.filePath("shipped")};
        QDir().mkpath(Dir.filePath("own"));
        QDir().mkpath(Dir.filePath("shipped"));
    }
    QTemporaryDir Dir;
};
} // namespace

// GetLangs puts English first, then each name once, in alphabetical order, even when both
// directories hold a Deutsch file. A stored "&Datei" reads as "Datei". An empty or missing phrase
// falls back to English, and the 100000-character help text in the Dansk file is cut to
// MaxPhraseLength. Setting the language already in use returns false.
TEST_F(LanguageTest, ALanguageFileReplacesThePhrasesItHas) {
    WriteWholeFile(Dir.filePath("shipped/Deutsch.ini"),
                   "[Language]\nMFile=&Datei\nMHelp=" + QByteArray(100000, 'h') + "\nMView=\n");
    // The user's own file of the same name comes first.
    WriteWholeFile(Dir.filePath("own/Deutsch.ini"), "[Language]\nMFile=&Datei\nMHelp=Hilfe\n");
    WriteWholeFile(Dir.filePath("shipped/Dansk.ini"),
                   "[Language]\nMFile=Fil\nMHelp=" + QByteArray(100000, 'h') + "\n");
    EXPECT_EQ(MultiLang().GetLangs(), (QStringList{"English", "Dansk", "Deutsch"}));

    EXPECT_FALSE(MultiLang().SetLang("English")) << "already in use";
    ASSERT_TRUE(MultiLang().SetLang("Deutsch"));
    EXPECT_EQ(Phrase(TPhraseType::MFile), QStringLiteral("Datei"));
    EXPECT_EQ(Phrase(TPhraseType::MHelp), QStringLiteral("Hilfe"));
    EXPECT_EQ(Phrase(TPhraseType::MView), QStringLiteral("View")) << "missing or empty: English";
    ASSERT_TRUE(MultiLang().SetLang("Dansk"));
    EXPECT_EQ(Phrase(TPhraseType::MHelp).size(), TMultiLang::MaxPhraseLength);
    ASSERT_TRUE(MultiLang().SetLang("English"));
    EXPECT_EQ(Phrase(TPhraseType::MFile), QStringLiteral("File"));

    // Only a listed name is a language; a path never is.
    WriteWholeFile(Dir.filePath("Outside.ini"), "[Language]\nMFile=Out\n");
    // A relative path, an unknown name and the empty name are all refused, and the English phrases
    // stay in place.
    for (const char* Name : {"../Outside", "Nowhere", ""})
        EXPECT_FALSE(MultiLang().SetLang(Name)) << Name;
    EXPECT_EQ(Phrase(TPhraseType::MFile), QStringLiteral("File"));
}

// The built-in English file must hold a non-empty value under every phrase key.
TEST_F(LanguageTest, TheEnglishFileHasEveryPhrase) {
    const TIniText English = MultiLang().DefaultLanguageFile();
    for (int I = 0; I < PhraseCount; ++I) {
        const std::optional<QString> Text = English.Value("Language", TMultiLang::KeyOf(TPhraseType(I)));
        ASSERT_TRUE(Text.has_value()) << I;
        EXPECT_FALSE(Text->isEmpty()) << I;
    }
}

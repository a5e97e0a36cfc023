// The settings file: every preference with its range, the custom colours, the
// recent files and the windows' places.

#include "files/SettingsFile.h"

#include "TestSupport.h"
#include "model/core/ErrorLog.h"

#include <QTemporaryDir>

namespace {
class SettingsFileTest : public TModelTest {
protected:
    // Parses AText as INI text into a default-constructed TSettings, so a key the text leaves out
    // or that ReadSettings turns down keeps its default value; the cases below are checked against
    // those defaults.
    TSettings Read(const QByteArray& AText) {
        TSettings Result;
        ReadSettings(TIniText(AText), Result);
        return Result;
    }
};
} // namespace

// Each case reads a single line under the section header, and Get picks the field it should have
// set. The bounds are inclusive: DimX 10 and 8000 are kept, while 9, 9000 and the non-number
// "12abc" all leave the default of 640. Out-of-range values of other keys give 13, 0, 1, 100, 4,
// 10 or 30 in the table.
TEST_F(SettingsFileTest, EachValueInRangeOrItsDefault) {
    const struct {
        const char* Line;
        // Get returns int for every field, so the colour and radius cases cast; HandleMinRadius is
        // scaled by ten and truncated, so 30 means a radius of 3.
        std::function<int(const TSettings&)> Get;
        int Expected;
    } Cases[] = {
        {"DimX=800", [](const TSettings& S) { return S.DimX; }, 800},
        {"DimX=10", [](const TSettings& S) { return S.DimX; }, 10},
        {"DimX=8000", [](const TSettings& S) { return S.DimX; }, 8000},
        {"DimX=9000", [](const TSettings& S) { return S.DimX; }, 640},
        {"DimX=9", [](const TSettings& S) { return S.DimX; }, 640},
        {"DimX=12abc", [](const TSettings& S) { return S.DimX; }, 640},
        {"FrameRate=5", [](const TSettings& S) { return S.FrameRate; }, 13},
        {"FrameRate=33", [](const TSettings& S) { return S.FrameRate; }, 33},
        {"NumOnion=12", [](const TSettings& S) { return S.NumOnion; }, 0},
        {"NumOnion=-1", [](const TSettings& S) { return S.NumOnion; }, 0},
        {"NumOnion=9", [](const TSettings& S) { return S.NumOnion; }, 9},
        {"DragIntervalMs=0", [](const TSettings& S) { return S.DragIntervalMs; }, 1},
        {"DragIntervalMs=200", [](const TSettings& S) { return S.DragIntervalMs; }, 100},
        {"InfoBarPrecision=9", [](const TSettings& S) { return S.InfoBarPrecision; }, 4},
        {"InfoBarPrecision=0", [](const TSettings& S) { return S.InfoBarPrecision; }, 1},
        {"HandleMaxSize=31", [](const TSettings& S) { return S.HandleMaxSize; }, 10},
        {"HandleMinSize=6", [](const TSettings& S) { return int(S.HandleMinRadius * 10); }, 30},
        {"AlignToolbarM=7", [](const TSettings& S) { return S.AlignToolbarM; }, 1},
        {"Autosave=0", [](const TSettings& S) { return S.Autosave; }, 0},
        {"AutosaveInterval=120", [](const TSettings& S) { return S.AutosaveInterval; }, 120},
        {"AutosaveInterval=2", [](const TSettings& S) { return S.AutosaveInterval; }, 30},
        {"AutosaveInterval=99999", [](const TSettings& S) { return S.AutosaveInterval; }, 30},
        {"ShowHandles=0", [](const TSettings& S) { return S.ShowHandles; }, 0},
        {"ShowCamera=-5", [](const TSettings& S) { return S.ShowCamera; }, 1},
        {"ShowCamera=yes", [](const TSettings& S) { return S.ShowCamera; }, 0},
        {"HandleColSeg=0x00FF00", [](const TSettings& S) { return int(S.HandleColSeg); }, 0x00FF00},
        {"DarkMode=1", [](const TSettings& S) { return int(S.BuilderColor); }, 0x999998},
    };
    // This header's case differs from the "Movra.Settings" that the round trip below reads back,
    // so every case also checks that section names are matched without regard to case. The
    // streamed Line names the failing case.
    for (const auto& Case : Cases)
        EXPECT_EQ(Case.Get(Read(QByteArray("[movra.SETTINGS]\n") + Case.Line)), Case.Expected) << Case.Line;
}

// The figures page is a web page or the default: a settings file cannot make
// Help open a local file or run a program through another scheme.
TEST_F(SettingsFileTest, TheFiguresPageIsAlwaysAWebPage) {
    // Taken from a fresh TSettings, so the expected fallback follows whatever default the type
    // carries.
    const QString Default = TSettings().FiguresUrl;
    const struct {
        const char* Line;
        QString Expected;
    } Cases[] = {
        {"FiguresUrl=https://example.org/stk/", "https://example.org/stk/"},
        {"FiguresUrl=http://example.org/", "http://example.org/"},
        {"FiguresUrl=file:///etc/passwd", Default},
        {"FiguresUrl=/usr/bin/xterm", Default},
        {"FiguresUrl=javascript:alert(1)", Default},
        {"FiguresUrl=https://", Default},
        {"FiguresUrl=", Default},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Read(QByteArray("[movra.SETTINGS]\n") + Case.Line).FiguresUrl, Case.Expected) << Case.Line;
}

TEST_F(SettingsFileTest, AColourThatIsNoNumberEndsTheSection) {
    // Reading stops at the first colour that is no number. DimX and HandleColOriginU, which come
    // before it, are kept. HandleColSegU keeps its default, and FrameRate, after it, stays at 13
    // although the line says 20.
    const TSettings S =
        Read("[Movra.Settings]\nDimX=800\nHandleColOriginU=0x123456\nHandleColSegU=blue\nFrameRate=20\n"
             "[Movra.RecentMvxs]\n");
    EXPECT_EQ(S.DimX, 800);
    EXPECT_EQ(S.HandleColOriginU, 0x123456u);
    EXPECT_EQ(S.HandleColSegU, 0xFF0000u);
    EXPECT_EQ(S.FrameRate, 13) << "read no further";
    // Exactly one message is collected by the fixture, and it names the offending key.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("HandleColSegU")) << Messages[0].toStdString();
}

// Non-default settings, one custom colour and two recent files (only one of them created on disk)
// are written into the same INI text as another window's key and the main form's place. The text
// is saved to a file, then read back both as raw keys and through ReadSettings.
TEST_F(SettingsFileTest, RoundTripWithColoursRecentFilesAndPlaces) {
    QTemporaryDir Dir;
    TSettings S;
    S.DimX = 1024;
    S.Language = QStringLiteral("Deutsch");
    S.HandleColSeg = 0x0A0B0C;
    // The check below expects this under "ColorB", so the key carries index 11 as a hexadecimal
    // digit.
    S.CustomColors[11] = 0xABCDEF;
    const QString Kept = WriteWholeFile(Dir.filePath("kept.mvx"), "x");
    S.RecentFiles = {Kept, Dir.filePath("gone.mvx")};
    TIniText Ini;
    // Set before WriteSettings, so the test shows that writing the settings leaves other sections
    // in the text alone.
    Ini.SetValue("FigureSelectorForm", "Width", "333"); // other windows' places stay
    WriteSettings(S, Ini);
    WritePlacement(Ini, "MainForm", {QRect(10, 20, 800, 600), true});
    const QString Path = Dir.filePath("Movra.ini");
    ASSERT_TRUE(SaveIniFile(Ini, Path));

    const TIniText Back = TIniText::FromFile(Path);
    // Colours are written as "0x" followed by six uppercase hexadecimal digits.
    EXPECT_EQ(Back.Value("Movra.Settings", "HandleColSeg"), QStringLiteral("0x0A0B0C"));
    EXPECT_EQ(Back.Value("Movra.CustomColors", "ColorB"), QStringLiteral("0xABCDEF"));
    // A recent-file key past the two written files reads back empty.
    EXPECT_EQ(Back.Value("Movra.RecentMvxs", "Recent9"), QString());
    EXPECT_EQ(Back.Value("FigureSelectorForm", "Width"), QStringLiteral("333"));
    TSettings R;
    ReadSettings(Back, R);
    EXPECT_EQ(R.DimX, 1024);
    EXPECT_EQ(R.Language, QStringLiteral("Deutsch"));
    EXPECT_EQ(R.HandleColSeg, 0x0A0B0Cu);
    EXPECT_EQ(R.CustomColors[11], 0xABCDEFu);
    // gone.mvx was never created, so ReadSettings leaves it out of RecentFiles.
    EXPECT_EQ(R.RecentFiles, QStringList{Kept}) << "a file that is gone is passed over";
    // The lower-case section name still finds the "MainForm" placement; the empty third argument
    // is only the fallback.
    const TWindowPlacement Place = ReadPlacement(Back, "mainform", {});
    EXPECT_EQ(Place.Bounds, QRect(10, 20, 800, 600));
    EXPECT_TRUE(Place.Maximised);
    // Nothing in the round trip logs a message.
    EXPECT_TRUE(Messages.isEmpty());
}

TEST(SettingsPlacement, AWindowOffEveryScreenComesBackCentred) {
    // Centring on this screen gives ((1920-800)/2, (1080-600)/2) = (560, 240). At x 1819 and y
    // 979, 1920-1819 = 101 columns and 1080-979 = 101 rows still show, so the window stays. At x
    // 1820 only 100 columns show, so it is centred.
    const QRect Screen(0, 0, 1920, 1080);
    const QRect Previous(100, 100, 800, 600);
    // On a second monitor that is no longer there.
    EXPECT_EQ(PlaceOnScreens({2500, 100, 800, 600}, Previous, {Screen}, Screen), QRect(560, 240, 800, 600));
    // Showing 101 by 101 pixels is enough; 100 is not.
    EXPECT_EQ(PlaceOnScreens({1819, 979, 800, 600}, Previous, {Screen}, Screen), QRect(1819, 979, 800, 600));
    EXPECT_EQ(PlaceOnScreens({1820, 100, 800, 600}, Previous, {Screen}, Screen).topLeft(), QPoint(560, 240));
}

// The earlier edition's FrameRate is milliseconds per tick: its file lives in
// a folder of its own, with its own ranges.
TEST_F(SettingsFileTest, TheEarlierEditionKeepsItsOwnFileAndRanges) {
    // UseLegacyFolders changes both the settings file's path and MvxDir away from the current
    // edition's.
    TSettings Legacy;
    Legacy.UseLegacyFolders();
    EXPECT_NE(SettingsFilePath(Legacy), SettingsFilePath(TSettings()));
    EXPECT_NE(Legacy.MvxDir, TSettings().MvxDir);

    // Each case gives the interval ReadLegacySettings returns and DimX afterwards. An interval of
    // 100 to 150 is kept, while 13 and 151 give 80. DimX is kept up to 10000, and 10001 gives 500;
    // these ranges and defaults differ from the current edition's 8000 and 640.
    const struct {
        const char* Line;
        int Interval;
        int DimX;
    } Cases[] = {
        {"FrameRate=100", 100, 500}, {"FrameRate=13", 80, 500}, {"FrameRate=150", 150, 500},
        {"FrameRate=151", 80, 500},  {"DimX=10000", 80, 10000}, {"DimX=10001", 80, 500},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Line);
        TSettings S;
        S.UseLegacyFolders();
        // The interval is the return value rather than a field of S.
        EXPECT_EQ(ReadLegacySettings(TIniText(QByteArray("[Movra.Settings]\n") + C.Line), S), C.Interval);
        EXPECT_EQ(S.DimX, C.DimX);
    }

    Legacy.CustomColors[3] = 0x123456;
    Legacy.NumOnion = 4;
    TIniText Ini;
    // The interval is passed separately, and the read below returns it again. Back is a plain
    // TSettings, so the legacy reader does not need UseLegacyFolders to have been called.
    WriteLegacySettings(Legacy, 120, Ini);
    TSettings Back;
    EXPECT_EQ(ReadLegacySettings(TIniText(Ini.ToBytes()), Back), 120);
    EXPECT_EQ(Back.CustomColors[3], TColor(0x123456));
    EXPECT_EQ(Back.NumOnion, 4);
    // The legacy writer leaves out this current-edition key.
    EXPECT_FALSE(Ini.Value(QStringLiteral("Movra.Settings"), QStringLiteral("TweenLinear")).has_value())
        << "only the earlier edition's keys";
}

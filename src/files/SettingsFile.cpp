/*
 * Reads and writes the program's settings as sections of an INI text: the preferences, the custom
 * colours, the recent files, the earlier edition's smaller set of preferences, and window places.
 * A TReader pulls typed values out of one section with a default and a range, a TWriter puts
 * values back as text, and the keys both editions keep go through ReadSharedKeys and
 * WriteSharedKeys. Each read runs its section inside its own Guarded call, so a colour that will
 * not parse stops only the rest of that one section. Saving turns the whole text into bytes and
 * hands them to SafeWriteFile.
 */
#include "files/SettingsFile.h"

#include "files/SafeFile.h"
#include "model/core/ErrorLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>

#include <stdexcept>

namespace {
// Section names inside the INI text; ReadPlacement and WritePlacement take theirs from the caller
// instead.
const QString Main = QStringLiteral("Movra.Settings");
const QString Colours = QStringLiteral("Movra.CustomColors");
const QString Recent = QStringLiteral("Movra.RecentMvxs");

// A whole number, decimal or "0x" hexadecimal; nothing for any other text.
std::optional<qlonglong> ParseInteger(const QString& AText) {
    bool Ok = false;
    // The "0x" prefix is matched without regard to case, so "0X1f" and "0x1F" both give 31, and a
    // leading minus works only in the decimal branch. "0x" alone leaves nothing for toLongLong, so
    // Ok stays false.
    const qlonglong Value = AText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                                ? AText.mid(2).toLongLong(&Ok, 16)
                                : AText.toLongLong(&Ok, 10);
    return Ok ? std::optional(Value) : std::nullopt;
}

// Six upper-case hex digits after a lower-case "0x", zero-padded and with the top byte dropped:
// 255 becomes "0x0000FF". ParseInteger reads this back because its prefix test ignores case.
QString ColourText(TColor AColor) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(AColor & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// Reads the keys of one section; a value that is not there keeps its default.
class TReader {
public:
    // Keeps a reference to AIni, so the reader must not outlive the text it was built on.
    TReader(const TIniText& AIni, const QString& ASection) : FIni(AIni), FSection(ASection) {}

    // Out of [AMin, AMax], or no number: ADefault.
    int Integer(const QString& AKey, int ADefault, int AMin, int AMax) const {
        // The range check happens on the 64-bit value before narrowing to int, so "5000000000"
        // against [10, 8000] falls back to ADefault instead of wrapping. Example: "12" for
        // NumOnion in [0, 9] gives the default.
        const std::optional<QString> Text = FIni.Value(FSection, AKey);
        if (!Text)
            return ADefault;
        const std::optional<qlonglong> Value = ParseInteger(*Text);
        return Value && *Value >= AMin && *Value <= AMax ? int(*Value) : ADefault;
    }
    bool Boolean(const QString& AKey, bool ADefault) const {
        const std::optional<QString> Text = FIni.Value(FSection, AKey);
        // Any nonzero integer counts as true ("2" is true, "0" is false). Text that is no number,
        // such as "yes", keeps ADefault.
        const std::optional<qlonglong> Value = Text ? ParseInteger(*Text) : std::nullopt;
        return Value ? *Value != 0 : ADefault;
    }
    // A colour that is no number is a damaged file: it ends the section.
    TColor Colour(const QString& AKey, TColor ADefault) const {
        const std::optional<QString> Text = FIni.Value(FSection, AKey);
        if (!Text)
            return ADefault;
        const std::optional<qlonglong> Value = ParseInteger(*Text);
        // Throwing here ends the section, so every key read after a damaged colour keeps whatever
        // value the settings held before.
        if (!Value)
            throw std::runtime_error(
                QStringLiteral("%1: \"%2\" is not a colour").arg(AKey, *Text).toStdString());
        // Only the low 24 bits are kept: "0x12345678" gives 0x345678.
        return TColor(*Value) & 0xFFFFFF;
    }
    QString Text(const QString& AKey, const QString& ADefault) const {
        return FIni.Value(FSection, AKey, ADefault);
    }

private:
    const TIniText& FIni;
    QString FSection;
};

// The keys both editions keep alike: onion skins, language and the handles.
void ReadSharedKeys(const TReader& R, TSettings& S) {
    // A default-constructed TSettings supplies each fallback, so a missing key gets the built-in
    // default and not the value the caller passed in.
    const TSettings Def;
    S.NumOnion = uint8_t(R.Integer("NumOnion", Def.NumOnion, 0, 9));
    S.OnionAhead = R.Boolean("OnionAhead", Def.OnionAhead);
    S.Language = R.Text("Language", Def.Language);
    S.ShowHandles = R.Boolean("ShowHandles", Def.ShowHandles);
    S.ShrinkHandlesClose = R.Boolean("ShrinkHandlesClose", Def.ShrinkHandlesClose);
    S.OutlineHandles = R.Boolean("OutlineHandles", Def.OutlineHandles);
    // Both sizes are read first and handed over together, each limited on its own to [2, 30].
    S.SetHandleSizes(uint8_t(R.Integer("HandleMinSize", Def.HandleMinSize, 2, 30)),
                     uint8_t(R.Integer("HandleMaxSize", Def.HandleMaxSize, 2, 30)));
    // The four colours come last, so a colour that fails to parse cannot stop the integer and
    // boolean keys above it.
    S.HandleColOrigin = R.Colour("HandleColOrigin", Def.HandleColOrigin);
    S.HandleColSeg = R.Colour("HandleColSeg", Def.HandleColSeg);
    S.HandleColOriginU = R.Colour("HandleColOriginU", Def.HandleColOriginU);
    S.HandleColSegU = R.Colour("HandleColSegU", Def.HandleColSegU);
}

// Writes the keys of one section.
class TWriter {
public:
    // Holds a reference to AIni, like TReader; every value is stored as text.
    TWriter(TIniText& AIni, const QString& ASection) : FIni(AIni), FSection(ASection) {}
    void Integer(const char* AKey, int AValue) const {
        FIni.SetValue(FSection, AKey, QString::number(AValue));
    }
    void Colour(const char* AKey, TColor AValue) const { FIni.SetValue(FSection, AKey, ColourText(AValue)); }
    void Text(const char* AKey, const QString& AValue) const { FIni.SetValue(FSection, AKey, AValue); }

private:
    TIniText& FIni;
    QString FSection;
};

void WriteSharedKeys(const TWriter& W, const TSettings& S) {
    W.Integer("NumOnion", S.NumOnion);
    // The booleans go out through Integer, so they are stored as 0 or 1, which Boolean reads back.
    W.Integer("OnionAhead", S.OnionAhead);
    W.Text("Language", S.Language);
    W.Integer("ShowHandles", S.ShowHandles);
    W.Integer("ShrinkHandlesClose", S.ShrinkHandlesClose);
    W.Integer("OutlineHandles", S.OutlineHandles);
    W.Integer("HandleMinSize", S.HandleMinSize);
    W.Integer("HandleMaxSize", S.HandleMaxSize);
    W.Colour("HandleColOrigin", S.HandleColOrigin);
    W.Colour("HandleColSeg", S.HandleColSeg);
    W.Colour("HandleColOriginU", S.HandleColOriginU);
    W.Colour("HandleColSegU", S.HandleColSegU);
}

void ReadPreferences(const TIniText& AIni, TSettings& S) {
    const TReader R(AIni, Main);
    const TSettings Def;
    // DimX and DimY fall back to their defaults anywhere outside [10, 8000].
    S.DimX = R.Integer("DimX", Def.DimX, 10, 8000);
    S.DimY = R.Integer("DimY", Def.DimY, 10, 8000);
    S.ShowCamera = R.Boolean("ShowCamera", Def.ShowCamera);
    ReadSharedKeys(R, S);
    S.FrameRate = R.Integer("FrameRate", Def.FrameRate, 6, 33);
    S.LoopPlay = R.Boolean("LoopPlay", Def.LoopPlay);
    S.TweenLinear = R.Boolean("TweenLinear", Def.TweenLinear);
    // The folders fall back to the value already in S and not to Def, so a path the caller set up
    // beforehand survives a missing key.
    S.MvxDir = R.Text("MvxDir", S.MvxDir);
    S.StkDir = R.Text("StkDir", S.StkDir);
    S.SpriteDir = R.Text("SpriteDir", S.SpriteDir);
    S.BackDir = R.Text("BackDir", S.BackDir);
    S.BuildWinTrans = uint8_t(R.Integer("BuildWinTrans", Def.BuildWinTrans, 0, 255));
    S.BuildMatchZoom = R.Boolean("BuildMatchZoom", Def.BuildMatchZoom);
    S.BuildHighlight = R.Boolean("BuildHighlight", Def.BuildHighlight);
    S.ShowIDs = R.Boolean("ShowIDs", Def.ShowIDs);
    S.ShowFigBoxes = R.Boolean("ShowFigBoxes", Def.ShowFigBoxes);
    S.PlayFitZoom = R.Boolean("PlayFitZoom", Def.PlayFitZoom);
    S.MouseWheelZoom = R.Boolean("MouseWheelZoom", Def.MouseWheelZoom);
    // These two are brought into range rather than reset.
    S.InfoBarPrecision =
        uint8_t(std::clamp(R.Integer("InfoBarPrecision", Def.InfoBarPrecision, 0, 255), 1, 4));
    S.DragIntervalMs = uint8_t(std::clamp(R.Integer("DragIntervalMs", Def.DragIntervalMs, 0, 255), 1, 100));
    S.ShowToolbarM = R.Boolean("ShowToolbarM", Def.ShowToolbarM);
    S.ShowToolbarB = R.Boolean("ShowToolbarB", Def.ShowToolbarB);
    S.AlignToolbarM = uint8_t(R.Integer("AlignToolbarM", Def.AlignToolbarM, 0, 2));
    S.AlignToolbarB = uint8_t(R.Integer("AlignToolbarB", Def.AlignToolbarB, 0, 2));
    S.SelectedFrameColor = R.Colour("SelectedFrameColor", Def.SelectedFrameColor);
    S.OnionTinted = R.Boolean("OnionTinted", Def.OnionTinted);
    S.OnionColourBefore = R.Colour("OnionColourBefore", Def.OnionColourBefore);
    S.OnionColourAfter = R.Colour("OnionColourAfter", Def.OnionColourAfter);
    S.OnionFades = R.Boolean("OnionFades", Def.OnionFades);
    // Without a choice of its own, the theme is what the caller found the system uses.
    S.DarkMode = R.Boolean("DarkMode", S.DarkMode);
    S.BuilderColor = R.Colour("BuilderColor", S.DarkMode ? 0x999998 : 0xFFFFFE);
    S.Autosave = R.Boolean("Autosave", Def.Autosave);
    S.AutosaveInterval = R.Integer("AutosaveInterval", Def.AutosaveInterval, TSettings::MinAutosaveInterval,
                                   TSettings::MaxAutosaveInterval);
    // Only a web page: another scheme would have the desktop run something else.
    const QUrl Figures(R.Text("FiguresUrl", Def.FiguresUrl), QUrl::StrictMode);
    const bool Web =
        Figures.isValid() && !Figures.host().isEmpty() &&
        (Figures.scheme() == QLatin1String("https") || Figures.scheme() == QLatin1String("http"));
    // A valid URL is written back in QUrl's normalised form, which is not always the text that was
    // stored.
    S.FiguresUrl = Web ? Figures.toString() : Def.FiguresUrl;
}

void ReadCustomColours(const TIniText& AIni, TSettings& S) {
    const TReader R(AIni, Colours);
    // Keys run from Color0 to ColorF: I = 10 gives "ColorA". A missing key is black.
    for (int I = 0; I < 16; ++I)
        S.CustomColors[I] = R.Colour(QStringLiteral("Color%1").arg(I, 0, 16).toUpper(), 0);
}

void ReadRecentFiles(const TIniText& AIni, TSettings& S) {
    // Cleared first, so only what is read here remains.
    S.RecentFiles.clear();
    for (int I = 0; I < TSettings::MaxRecentFiles; ++I) {
        const QString Path = AIni.Value(Recent, QStringLiteral("Recent%1").arg(I), QString());
        // Missing, vanished or repeated entries are skipped without leaving a gap: if Recent0 is
        // empty and Recent1 names an existing file, that file becomes the first entry.
        if (!Path.isEmpty() && QFileInfo(Path).isFile() && !S.RecentFiles.contains(Path))
            S.RecentFiles << Path;
    }
}

// The earlier edition's keys: fewer, other ranges, and FrameRate in milliseconds.
int ReadLegacyPreferences(const TIniText& AIni, TSettings& S) {
    const TReader R(AIni, Main);
    S.DimX = R.Integer("DimX", LegacyDimX, 10, 10000);
    S.DimY = R.Integer("DimY", LegacyDimY, 10, 10000);
    // The play interval goes back to the caller and is never stored in S.FrameRate, since the two
    // mean different things.
    const int Interval = R.Integer("FrameRate", LegacyPlayInterval, MinPlayInterval, MaxPlayInterval);
    // Defaults here are written out directly rather than taken from TSettings.
    S.BuildWinTrans = uint8_t(R.Integer("BuildWinTrans", 0, 0, 255));
    S.MvxDir = R.Text("MvxDir", S.MvxDir);
    S.StkDir = R.Text("StkDir", S.StkDir);
    S.ShowIDs = R.Boolean("ShowIDs", false);
    // The colours last: one that is no number ends the section.
    ReadSharedKeys(R, S);
    return Interval;
}

// Uses the same Color0 to ColorF keys that ReadCustomColours reads.
void WriteCustomColours(const TSettings& S, TIniText& AIni) {
    for (int I = 0; I < 16; ++I)
        AIni.SetValue(Colours, QStringLiteral("Color%1").arg(I, 0, 16).toUpper(),
                      ColourText(S.CustomColors[I]));
}
} // namespace

QString SettingsFilePath(const TSettings& ASettings) {
    return QDir(ASettings.AppDataDir).filePath(QStringLiteral("Movra.ini"));
}

void ReadSettings(const TIniText& AIni, TSettings& ASettings) {
    Guarded("ReadSettings", [&] { ReadPreferences(AIni, ASettings); });
    Guarded("ReadSettings.CustomColors", [&] { ReadCustomColours(AIni, ASettings); });
    Guarded("ReadSettings.RecentMvxs", [&] { ReadRecentFiles(AIni, ASettings); });
}

// Only the keys named here are set; other sections in AIni are left as they are.
void WriteSettings(const TSettings& S, TIniText& AIni) {
    // This section is written for information only; nothing in this file reads it back.
    const QString Info = QStringLiteral("System Info");
    AIni.SetValue(Info, "OSVersion", QSysInfo::prettyProductName());
    AIni.SetValue(Info, "CanvasClass", QStringLiteral("QPainter"));
    const TWriter W(AIni, Main);
    // Shorthands for the writer on the main section.
    const auto Int = [&](const char* AKey, int AValue) { W.Integer(AKey, AValue); };
    const auto Colour = [&](const char* AKey, TColor AValue) { W.Colour(AKey, AValue); };
    const auto Text = [&](const char* AKey, const QString& AValue) { W.Text(AKey, AValue); };
    Int("DimX", S.DimX);
    Int("DimY", S.DimY);
    WriteSharedKeys(W, S);
    Int("ShowCamera", S.ShowCamera);
    Int("FrameRate", S.FrameRate);
    Int("LoopPlay", S.LoopPlay);
    Int("TweenLinear", S.TweenLinear);
    Text("MvxDir", S.MvxDir);
    Text("StkDir", S.StkDir);
    Text("SpriteDir", S.SpriteDir);
    Text("BackDir", S.BackDir);
    Int("BuildWinTrans", S.BuildWinTrans);
    Int("BuildMatchZoom", S.BuildMatchZoom);
    Int("BuildHighlight", S.BuildHighlight);
    Int("ShowIDs", S.ShowIDs);
    Int("ShowFigBoxes", S.ShowFigBoxes);
    Int("PlayFitZoom", S.PlayFitZoom);
    Int("MouseWheelZoom", S.MouseWheelZoom);
    Int("InfoBarPrecision", S.InfoBarPrecision);
    Int("DragIntervalMs", S.DragIntervalMs);
    Int("ShowToolbarM", S.ShowToolbarM);
    Int("ShowToolbarB", S.ShowToolbarB);
    Int("AlignToolbarM", S.AlignToolbarM);
    Int("AlignToolbarB", S.AlignToolbarB);
    Colour("SelectedFrameColor", S.SelectedFrameColor);
    Int("OnionTinted", S.OnionTinted);
    Colour("OnionColourBefore", S.OnionColourBefore);
    Colour("OnionColourAfter", S.OnionColourAfter);
    Int("OnionFades", S.OnionFades);
    Int("DarkMode", S.DarkMode);
    Colour("BuilderColor", S.BuilderColor);
    Int("Autosave", S.Autosave);
    Int("AutosaveInterval", S.AutosaveInterval);
    Text("FiguresUrl", S.FiguresUrl);
    // applicationFilePath needs an application object, so without one the ExePath key keeps its
    // earlier value.
    if (QCoreApplication::instance())
        AIni.SetValue(Main, "ExePath", QCoreApplication::applicationFilePath());
    WriteCustomColours(S, AIni);
    // All slots are written: value(I) gives an empty string past the end of the list, so a list of
    // three clears Recent3 and the slots after it.
    for (int I = 0; I < TSettings::MaxRecentFiles; ++I)
        AIni.SetValue(Recent, QStringLiteral("Recent%1").arg(I), S.RecentFiles.value(I));
}

int ReadLegacySettings(const TIniText& AIni, TSettings& ASettings) {
    // Starts at the default, so if the preferences section stops on a bad colour, the assignment
    // below never runs and the default interval is returned, even when the file's FrameRate was
    // fine.
    int Interval = LegacyPlayInterval;
    Guarded("ReadLegacySettings", [&] { Interval = ReadLegacyPreferences(AIni, ASettings); });
    Guarded("ReadLegacySettings.CustomColors", [&] { ReadCustomColours(AIni, ASettings); });
    return Interval;
}

// Writes no recent files and no system info; APlayInterval goes under the FrameRate key in place
// of S.FrameRate.
void WriteLegacySettings(const TSettings& S, int APlayInterval, TIniText& AIni) {
    const TWriter W(AIni, Main);
    W.Integer("DimX", S.DimX);
    W.Integer("DimY", S.DimY);
    WriteSharedKeys(W, S);
    W.Integer("FrameRate", APlayInterval);
    W.Integer("BuildWinTrans", S.BuildWinTrans);
    W.Text("MvxDir", S.MvxDir);
    W.Text("StkDir", S.StkDir);
    W.Integer("ShowIDs", S.ShowIDs);
    WriteCustomColours(S, AIni);
}

TWindowPlacement ReadPlacement(const TIniText& AIni, const QString& AName, const TWindowPlacement& ACurrent) {
    const TReader R(AIni, AName);
    TWindowPlacement Placement;
    // Each field falls back to ACurrent on its own, so a file holding only Left and Top keeps the
    // current size.
    Placement.Maximised = R.Boolean("InitMax", ACurrent.Maximised);
    const QRect& C = ACurrent.Bounds;
    const int Left = R.Integer("Left", C.left(), -100000, 100000);
    const int Top = R.Integer("Top", C.top(), -100000, 100000);
    // Width and Height must be at least 1; anything at 0 or below takes the current size.
    const int Width = R.Integer("Width", C.width(), 1, 100000);
    const int Height = R.Integer("Height", C.height(), 1, 100000);
    Placement.Bounds = QRect(Left, Top, Width, Height);
    return Placement;
}

void WritePlacement(TIniText& AIni, const QString& AName, const TWindowPlacement& APlacement) {
    const QRect& B = APlacement.Bounds;
    AIni.SetValue(AName, "Top", QString::number(B.top()));
    AIni.SetValue(AName, "Left", QString::number(B.left()));
    AIni.SetValue(AName, "Width", QString::number(B.width()));
    AIni.SetValue(AName, "Height", QString::number(B.height()));
    // The bool is written as the number 1 or 0.
    AIni.SetValue(AName, "InitMax", QString::number(APlacement.Maximised));
}

QRect PlaceOnScreens(const QRect& ABounds, const QRect& APrevious, const QList<QRect>& AScreens,
                     const QRect& APrimary) {
    for (const QRect& Screen : AScreens) {
        // Both sides of the overlap must be strictly greater than 100: a window showing 101 by 100
        // pixels on its best screen is still moved.
        const QRect Shown = ABounds.intersected(Screen);
        if (Shown.width() > 100 && Shown.height() > 100)
            return ABounds;
    }
    // Example: with bounds (5000, 5000, 800, 600) and a single 1920 by 1080 screen there is no
    // overlap, so APrevious's size is centred on the primary screen.
    QRect Centred(QPoint(), APrevious.size());
    Centred.moveCenter(APrimary.center());
    return Centred;
}

bool SaveIniFile(const TIniText& AIni, const QString& APath) {
    // Any exception inside ends in the false fallback, which is what a failed save returns.
    return Guarded("SaveIniFile", false, [&] {
        // Creates the parent folder first, so a first save into a new data folder works.
        QDir().mkpath(QFileInfo(APath).absolutePath());
        const QByteArray Bytes = AIni.ToBytes();
        SafeWriteFile(APath, false, [&](QIODevice& AFile) {
            // A short write counts as a failure, so the temporary file is dropped and the old file
            // stays.
            if (AFile.write(Bytes) != Bytes.size())
                throw std::runtime_error(AFile.errorString().toStdString());
        });
        return true;
    });
}

#pragma once

// The user's preferences, process-wide and named like their keys in the settings
// file. Reading and writing the file is the files library's job; this holds the
// values and their defaults.

#include "model/core/GlobalTypes.h"

#include <QString>
#include <QStringList>

#include <array>

// The earlier edition's defaults: its animation size, and its play interval in
// milliseconds per tick with the range of its control.
inline constexpr int LegacyDimX = 500, LegacyDimY = 400;
inline constexpr int LegacyPlayInterval = 80, MinPlayInterval = 30, MaxPlayInterval = 150;

struct TSettings {
    TSettings();

    int DimX = 640;
    int DimY = 360;
    uint8_t NumOnion = 0;
    bool OnionAhead = false;
    // Onion skins tinted, those before the edit frame in one colour and those
    // after it in another, rather than grey; and fainter with distance.
    bool OnionTinted = true;
    TColor OnionColourBefore = 0x0000E0; // red
    TColor OnionColourAfter = 0x00A000;  // green
    bool OnionFades = true;
    QString Language = QStringLiteral("English");
    bool ShowHandles = true;
    bool ShowCamera = false;
    bool ShrinkHandlesClose = true;
    bool OutlineHandles = true;
    uint8_t HandleMinSize = 4;
    uint8_t HandleMaxSize = 10;
    TColor HandleColOrigin = 0x0088FF;
    TColor HandleColSeg = 0x0000FF;
    TColor HandleColOriginU = 0xFF8000;
    TColor HandleColSegU = 0xFF0000;
    int FrameRate = 13;
    bool LoopPlay = true;
    bool TweenLinear = false;
    // The per-user data folder, ending in a separator.
    QString AppDataDir;
    QString MvxDir;
    QString StkDir;
    QString SpriteDir;
    QString BackDir;
    uint8_t BuildWinTrans = 0;
    bool BuildMatchZoom = false;
    bool BuildHighlight = false;
    bool ShowIDs = false;
    bool ShowFigBoxes = false;
    bool PlayFitZoom = false;
    bool MouseWheelZoom = true;
    uint8_t InfoBarPrecision = 1;
    uint8_t DragIntervalMs = 20;
    bool ShowToolbarM = false;
    bool ShowToolbarB = false;
    uint8_t AlignToolbarM = 1;
    uint8_t AlignToolbarB = 1;
    TColor SelectedFrameColor = 0xFF0000;
    bool DarkMode = false;
    TColor BuilderColor = 0xFFFFFE;
    // Around the animation area on the canvas; follows the theme.
    TAlphaColor OutsideColor = 0xFFE8E8E8;
    // A recovery copy of unsaved work, at most once an interval (in seconds).
    bool Autosave = true;
    int AutosaveInterval = 30;
    // The page of figures to download, which Help opens in the web browser.
    QString FiguresUrl = QStringLiteral("https://movra.org/figures/");
    static constexpr int MinAutosaveInterval = 5, MaxAutosaveInterval = 3600;

    std::array<TColor, 16> CustomColors{};
    // Newest first, at most MaxRecentFiles.
    QStringList RecentFiles;
    static constexpr int MaxRecentFiles = 10;

    // Half the handle sizes, for drawing; kept in step by SetHandleSizes.
    float HandleMinRadius = 2;
    float HandleMaxRadius = 5;
    void SetHandleSizes(uint8_t AMinSize, uint8_t AMaxSize);

    // The earlier edition's folders: a data folder of its own, and its
    // animations and figures under the documents folder's "Movra Animator".
    void UseLegacyFolders();
    // The data folder and the animation and figure folders, made where missing.
    void MakeFolders() const;

    void Reset() { *this = TSettings(); }
};

TSettings& Settings();

#pragma once

// The choices of the animated GIF export of the version 4 edition: how colours
// are reduced to a palette, how pictures are mapped onto it, and which ways of
// making the file smaller are used. Each choice has a name for the export
// dialog and a short one for the command line.

#include <QString>
#include <QStringList>

#include <optional>

// In the order of the dialog's list.
enum class TGifPalette { Optimal, Windows, Netscape, Gray, Windows20, Mono, Gray4 };
enum class TGifDither { Nearest, FloydSteinberg, Stucki, Sierra, Jarvis, StevensonArce, Burkes };

struct TGifOptions {
    TGifPalette Palette = TGifPalette::Optimal;
    TGifDither Dither = TGifDither::Nearest;
    // Consecutive frames that come out the same become one frame, shown for their summed time.
    bool MergeFrames = true;
    // The colour table holds only the colours the frames use.
    bool ColourPalette = false;
    // Frames after the first hold only the rectangle that changed.
    bool Crop = true;
};

// The dialog's lists, in the enumerations' order.
QStringList GifPaletteNames();
QStringList GifDitherNames();
// The command line's names, in the same order.
QStringList GifPaletteKeys();
QStringList GifDitherKeys();

QString GifPaletteKey(TGifPalette APalette);
QString GifDitherKey(TGifDither ADither);
// A command line name, ignoring case; nothing when it names no choice.
std::optional<TGifPalette> ParseGifPalette(const QString& AKey);
std::optional<TGifDither> ParseGifDither(const QString& AKey);

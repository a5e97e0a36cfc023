#pragma once

// What each video export writes: the option strings handed to the encoder, the
// file extension, and the encoder that must exist for it.

#include "export/ExportFrames.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

enum class TExportFormat { efInvalid, efGif, efPng, efVideo };

// The entries of the video format list, in its order. H.264 comes after the
// classic entries so that a remembered index keeps meaning the same format.
enum class TVideoChoice { Wmv, WebM, Mpeg4, Ffv1, WindowsAvi, H264 };
inline constexpr int VideoChoiceCount = 6;

struct TVideoOptions {
    TExportFormat Format = TExportFormat::efVideo;
    TVideoChoice Choice = TVideoChoice::Wmv;
    bool Loop = true;
    bool Dither = true;
    int BitRate = 1024; // kbit/s, for the formats that take one
    // H.264 keeps a constant quality (the encoder's CRF, lower is better)
    // rather than a bit rate.
    bool ConstantQuality = true;
    int Quality = 23;
    // Windows AVI: the compressing encoder, or empty for uncompressed frames.
    QString AviCodec;
};

QStringList VideoChoiceNames();
// The output options of the file's only (or second, for GIF) encoder pass, always
// beginning with "-an". Windows AVI lays its frames out for the frame size ASize.
QString FormatOptions(const TVideoOptions& AOptions, TExportSize ASize = {});
// The first pass of an animated GIF, which builds its palette.
QString GifPaletteOptions();
// ".gif", ".png", ".wmv" and so on.
QString FormatExtension(const TVideoOptions& AOptions);
bool ChoiceTakesBitRate(TVideoChoice AChoice);
// The video choice that a file extension (ASuffix, without the dot) names:
// ACurrent when it writes that extension, else the first offered one that does.
std::optional<TVideoChoice> ChoiceOfExtension(const QString& ASuffix, TVideoChoice ACurrent,
                                              const std::function<bool(TVideoChoice)>& AOffered);
// APath with AExtension (".mp4", or nothing) in place of an extension that
// names an export format; a name without one keeps all of itself.
QString WithExtension(const QString& APath, const QString& AExtension);
// The FFmpeg encoder the format needs, by name.
QString RequiredEncoder(const TVideoOptions& AOptions);
// Loads the video layer; false as well when it cannot be loaded.
bool EncoderAvailable(const QString& AName);
// The encoders that can compress a Windows AVI, of those present.
QStringList AviCompressors();
// Encoders whose frames need even widths and heights (4:2:0 chroma).
bool NeedsEvenSize(const TVideoOptions& AOptions);

/*
 * Turns a TVideoOptions into the option text the encoder reads, the file extension it writes and
 * the encoder name it needs. It also maps a file suffix back to a video choice. FormatOptions
 * builds the options for the only pass, or the second pass of a GIF; GifPaletteOptions builds the
 * first GIF pass. RequiredEncoder and EncoderAvailable are checked before an export starts, and
 * EncoderAvailable loads the video layer on its first call. ChoiceOfExtension and WithExtension
 * test suffixes through FormatExtension, so a choice is found by extension only when
 * FormatExtension has a case for it.
 */
#include "export/video/VideoFormats.h"

#include "export/ImageSeries.h"
#include "export/video/VideoLayer.h"

#include <QFileInfo>

// The names follow the order of TVideoChoice, so an index into this list is the enum's value.
QStringList VideoChoiceNames() {
    return {QStringLiteral("Windows Media Video (.wmv)"),
            QStringLiteral("WebM (.webm)"),
            QStringLiteral("MPEG-4 (.mp4)"),
            QStringLiteral("Lossless FFV1 (.avi)"),
            QStringLiteral("Windows AVI"),
            QStringLiteral("MPEG-4 H.264 (.mp4)")};
}

// These are the choices that get " -b:v" in FormatOptions, and H.264 gets it only when
// ConstantQuality is off.
bool ChoiceTakesBitRate(TVideoChoice AChoice) {
    return AChoice == TVideoChoice::Wmv || AChoice == TVideoChoice::WebM || AChoice == TVideoChoice::Mpeg4 ||
           AChoice == TVideoChoice::H264;
}

// The encoder's last frame after this pass is the palette; the second GIF pass takes it as its
// extra input.
QString GifPaletteOptions() {
    return QStringLiteral("-an -vf palettegen=stats_mode=full");
}

namespace {
// Windows AVI frames have widths and heights in multiples of 4: the picture sits
// centred on black. Uncompressed rows are stored bottom-up, as bitmaps are.
QString AviOptions(const TVideoOptions& AOptions, TExportSize ASize) {
    // Rounds up to the next multiple of 4. A width of 301 gives 304, and the x offset (304-301)/2
    // is 1, leaving 2 padded pixels on the right.
    const int W4 = (ASize.Width + 3) / 4 * 4;
    const int H4 = (ASize.Height + 3) / 4 * 4;
    QString Filter = QStringLiteral("pad=%1:%2:%3:%4:black")
                         .arg(W4)
                         .arg(H4)
                         .arg((W4 - ASize.Width) / 2)
                         .arg((H4 - ASize.Height) / 2);
    // Motion JPEG takes full-range colour only.
    if (AOptions.AviCodec == QLatin1String("mjpeg"))
        return QStringLiteral("-f avi -c:v mjpeg -pix_fmt yuvj420p -vf %1").arg(Filter);
    // Any other named codec gets the pad filter with no pixel format given.
    if (!AOptions.AviCodec.isEmpty())
        return QStringLiteral("-f avi -c:v %1 -vf %2").arg(AOptions.AviCodec, Filter);
    // The filters run in order: the picture is padded first and then turned upside down.
    return QStringLiteral("-f avi -c:v rawvideo -pix_fmt bgr24 -vf %1,vflip -flipped_raw_rgb 1").arg(Filter);
}
} // namespace

// Options is built without "-an", which is added in front at the end for every valid format.
// efInvalid returns empty, which Start reports as an invalid extension. For example, a GIF with
// Dither and Loop off gives "-an -f gif -lavfi paletteuse=diff_mode=rectangle:dither=none -loop
// -1".
QString FormatOptions(const TVideoOptions& AOptions, TExportSize ASize) {
    QString Options;
    switch (AOptions.Format) {
    case TExportFormat::efGif:
        Options = QStringLiteral("-f gif -lavfi paletteuse=diff_mode=rectangle");
        // This extends the paletteuse filter's own option list, so it follows the filter with no
        // space.
        if (!AOptions.Dither)
            Options += QStringLiteral(":dither=none");
        // In FFmpeg's GIF muxer, a loop of -1 plays the animation once.
        if (!AOptions.Loop)
            Options += QStringLiteral(" -loop -1");
        break;
    case TExportFormat::efPng:
        // "-plays 0" makes the APNG repeat without end.
        Options = AOptions.Loop ? QStringLiteral("-f apng -plays 0") : QStringLiteral("-f apng");
        break;
    case TExportFormat::efVideo:
        switch (AOptions.Choice) {
        case TVideoChoice::Wmv:
            Options = QStringLiteral("-c:v wmv2");
            break;
        case TVideoChoice::WebM:
            Options = QStringLiteral("-f webm -c:v libvpx -auto-alt-ref 0");
            break;
        case TVideoChoice::Mpeg4:
            Options = QStringLiteral("-c:v mpeg4");
            break;
        case TVideoChoice::Ffv1:
            Options = QStringLiteral("-c:v ffv1 -level 3");
            break;
        case TVideoChoice::WindowsAvi:
            Options = AviOptions(AOptions, ASize);
            break;
        case TVideoChoice::H264:
            Options = QStringLiteral("-f mp4 -c:v libx264 -pix_fmt yuv420p -movflags +faststart");
            break;
        }
        // H.264 with ConstantQuality and a Quality of 23 ends with " -crf 23". With
        // ConstantQuality off it falls to the bit-rate branch, giving " -b:v 1024k" by default.
        // Ffv1 and WindowsAvi get neither.
        if (AOptions.Choice == TVideoChoice::H264 && AOptions.ConstantQuality)
            Options += QStringLiteral(" -crf %1").arg(AOptions.Quality);
        else if (ChoiceTakesBitRate(AOptions.Choice))
            Options += QStringLiteral(" -b:v %1k").arg(AOptions.BitRate);
        break;
    // This is the only case without "-an", and callers test for the empty result.
    case TExportFormat::efInvalid:
        return {};
    }
    return QStringLiteral("-an ") + Options;
}

// GIF and PNG keep their still-image extensions. The last return covers a Choice outside the
// enum's cases.
QString FormatExtension(const TVideoOptions& AOptions) {
    switch (AOptions.Format) {
    case TExportFormat::efGif:
        return QStringLiteral(".gif");
    case TExportFormat::efPng:
        return QStringLiteral(".png");
    case TExportFormat::efVideo:
        break;
    case TExportFormat::efInvalid:
        return {};
    }
    switch (AOptions.Choice) {
    case TVideoChoice::Wmv:
        return QStringLiteral(".wmv");
    case TVideoChoice::WebM:
        return QStringLiteral(".webm");
    case TVideoChoice::Mpeg4:
    // Two pairs of choices share an extension; ChoiceOfExtension decides between them.
    case TVideoChoice::H264:
        return QStringLiteral(".mp4");
    case TVideoChoice::Ffv1:
    case TVideoChoice::WindowsAvi:
        return QStringLiteral(".avi");
    }
    return {};
}

QString RequiredEncoder(const TVideoOptions& AOptions) {
    switch (AOptions.Format) {
    case TExportFormat::efGif:
        return QStringLiteral("gif");
    case TExportFormat::efPng:
        return QStringLiteral("apng");
    case TExportFormat::efInvalid:
        return {};
    case TExportFormat::efVideo:
        break;
    }
    if (AOptions.Choice == TVideoChoice::WindowsAvi && !AOptions.AviCodec.isEmpty())
        return AOptions.AviCodec;
    // The table follows TVideoChoice's order, so a new enum value needs its entry at the same
    // position. WindowsAvi without a codec needs rawvideo.
    static const char* const Encoders[] = {"wmv2", "libvpx", "mpeg4", "ffv1", "rawvideo", "libx264"};
    return QLatin1String(Encoders[int(AOptions.Choice)]);
}

// A layer that cannot load reads as every encoder missing.
bool EncoderAvailable(const QString& AName) {
    const TVideoLayer* Layer = VideoLayer();
    return Layer && Layer->EncoderAvailable(AName);
}

// Tested in this order, so mjpeg comes first when both are present.
QStringList AviCompressors() {
    QStringList Present;
    for (const char* Name : {"mjpeg", "ffv1"})
        if (EncoderAvailable(QLatin1String(Name)))
            Present << QLatin1String(Name);
    return Present;
}

// When this is true, Start rounds the size down to even numbers, keeping at least 2. GIF, APNG,
// FFV1 and Windows AVI keep odd sizes.
bool NeedsEvenSize(const TVideoOptions& AOptions) {
    if (AOptions.Format != TExportFormat::efVideo)
        return false;
    return AOptions.Choice == TVideoChoice::Wmv || AOptions.Choice == TVideoChoice::WebM ||
           AOptions.Choice == TVideoChoice::Mpeg4 || AOptions.Choice == TVideoChoice::H264;
}

// Compares ".suffix" in lower case with FormatExtension for each choice. For example, "MP4" with
// ACurrent Wmv fails on Wmv, then returns H264 before Mpeg4 if AOffered accepts it.
std::optional<TVideoChoice> ChoiceOfExtension(const QString& ASuffix, TVideoChoice ACurrent,
                                              const std::function<bool(TVideoChoice)>& AOffered) {
    const QString Extension = '.' + ASuffix.toLower();
    const auto Writes = [&Extension](TVideoChoice AChoice) {
        // The options default to efVideo, so only Choice decides the extension.
        TVideoOptions Options;
        Options.Choice = AChoice;
        return FormatExtension(Options) == Extension;
    };
    if (Writes(ACurrent))
        return ACurrent;
    // Where two write the same extension, the better-known one first.
    for (const TVideoChoice Choice : {TVideoChoice::Wmv, TVideoChoice::WebM, TVideoChoice::H264,
                                      TVideoChoice::Mpeg4, TVideoChoice::WindowsAvi, TVideoChoice::Ffv1})
        if (Writes(Choice) && AOffered(Choice))
            return Choice;
    // Also returned for a suffix that only an animated GIF or PNG writes, since only video choices
    // are tested.
    return std::nullopt;
}

QString WithExtension(const QString& APath, const QString& AExtension) {
    // A suffix counts as known when a still format or any video choice writes it. Every choice is
    // offered here, so ACurrent does not change the answer. For example, "clip.webm" with ".mp4"
    // becomes "clip.mp4".
    const QString Suffix = QFileInfo(APath).suffix();
    // The animated GIF and PNG write what an image series writes.
    const bool Known = StillFormatOfExtension(Suffix) ||
                       ChoiceOfExtension(Suffix, TVideoChoice::Wmv, [](TVideoChoice) { return true; });
    // The "- 1" also removes the dot. "a.webm" has size 6 and suffix 4, leaving "a" before
    // AExtension is added.
    return (Known ? APath.left(APath.size() - Suffix.size() - 1) : APath) + AExtension;
}

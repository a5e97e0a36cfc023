#include "export/ExportTool.h"

#include "animation/Document.h"
#include "export/ExportDefaults.h"
#include "export/ImageSeries.h"
#include "export/LegacyGif.h"
#include "export/video/VideoExport.h"
#include "files/AnimationFile.h"
#include "files/SafeFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
const char* const Usage = "usage: movra --export IN.mvx OUT [options]\n"
                          "  OUT.gif            animated GIF\n"
                          "  OUT.png, OUT.apng  animated PNG\n"
                          "  OUT.mp4            H.264 video; --codec mpeg4 for MPEG-4\n"
                          "  OUT.webm           WebM video\n"
                          "  OUT.wmv            Windows Media Video\n"
                          "  OUT.avi            lossless FFV1; --codec rawvideo for uncompressed frames,\n"
                          "                     --codec mjpeg for Motion JPEG\n"
                          "  walk_%04d.png      numbered images, .png, .jpg, .gif or .svg; a folder gets\n"
                          "                     IN's name with _0000.png and on\n"
                          "options:\n"
                          "  --height N         the output height in pixels (default: the animation's)\n"
                          "  --smooth none|edges|sprites\n"
                          "  --no-loop          animated GIF and PNG play once\n"
                          "  --no-dither        animated GIF without dithering\n"
                          "  --bitrate K        kbit/s for mp4, webm and wmv, 100 to 5000 (default 1024)\n"
                          "  --codec NAME       the encoder, where OUT's type has a choice (see above)\n"
                          "  --frames A-B       only the played frames A to B, counted from 0\n";

const char* const LegacyUsage =
    "usage: movra4 --export IN.mvx OUT [options]\n"
    "  OUT.gif            animated GIF\n"
    "  OUT.avi            Windows AVI, uncompressed; --codec mjpeg compresses\n"
    "  walk_%04d.png      numbered images, .png, .jpg, .gif or .svg; a folder gets\n"
    "                     IN's name with _0000.png and on\n"
    "options:\n"
    "  --resize P         the output size in percent, 1 to 1000 (default 100)\n"
    "  --super-sample N   draw N times larger and shrink, 1 to 4 (default 2)\n"
    "  --no-repeat        numbered images: each frame once, not once a tick\n"
    "  --palette NAME     animated GIF colours: optimal (default), windows,\n"
    "                     netscape, gray, windows20, mono or gray4\n"
    "  --dither NAME      animated GIF dithering: nearest (default),\n"
    "                     floyd-steinberg, stucki, sierra, jarvis,\n"
    "                     stevenson-arce or burkes\n"
    "  --no-merge         keep equal neighbouring frames apart\n"
    "  --colour-palette   only the colours in use in the colour table\n"
    "  --no-crop          write every frame whole\n"
    "  --codec NAME       AVI: rawvideo (default) or mjpeg\n";

struct TExportArguments {
    QString In;
    QString Out;
    // Options that only one of the two programs takes.
    bool CurrentOnly = false;
    bool LegacyOnly = false;
    int Resize = 100;
    int SuperSample = 2;
    bool RepeatFrames = true;
    TGifOptions Gif;
    int Height = 0; // 0: the animation's
    std::optional<TSmoothing> Smoothing;
    int64_t First = 0;
    int64_t Last = -1;
    bool Loop = true;
    std::optional<bool> Dither;
    int BitRate = 1024;
    QString Codec;
};

// Reads the arguments after --export; false on anything it does not know.
bool ReadArguments(const QStringList& A, TExportArguments& AResult) {
    QStringList Files;
    static const QStringList CurrentOptions{"--height",    "--smooth",  "--no-loop",
                                            "--no-dither", "--bitrate", "--frames"};
    const auto Number = [](const QString& AText, int AMin, int AMax, int& AValue) {
        bool Ok = false;
        AValue = AText.toInt(&Ok);
        return Ok && AValue >= AMin && AValue <= AMax;
    };
    for (qsizetype I = 1; I < A.size(); ++I) {
        const QString& Arg = A[I];
        const QString Value = I + 1 < A.size() ? A[I + 1] : QString();
        AResult.CurrentOnly = AResult.CurrentOnly || CurrentOptions.contains(Arg);
        if (Arg == QLatin1String("--resize") || Arg == QLatin1String("--super-sample")) {
            const bool Resize = Arg == QLatin1String("--resize");
            if (!Number(Value, 1, Resize ? 1000 : 4, Resize ? AResult.Resize : AResult.SuperSample))
                return false;
            AResult.LegacyOnly = true;
            ++I;
        } else if (Arg == QLatin1String("--palette") || Arg == QLatin1String("--dither")) {
            if (Arg == QLatin1String("--palette")) {
                const std::optional<TGifPalette> Palette = ParseGifPalette(Value);
                if (!Palette)
                    return false;
                AResult.Gif.Palette = *Palette;
            } else {
                const std::optional<TGifDither> Dither = ParseGifDither(Value);
                if (!Dither)
                    return false;
                AResult.Gif.Dither = *Dither;
            }
            AResult.LegacyOnly = true;
            ++I;
        } else if (Arg == QLatin1String("--no-merge")) {
            AResult.Gif.MergeFrames = false;
            AResult.LegacyOnly = true;
        } else if (Arg == QLatin1String("--colour-palette")) {
            AResult.Gif.ColourPalette = true;
            AResult.LegacyOnly = true;
        } else if (Arg == QLatin1String("--no-crop")) {
            AResult.Gif.Crop = false;
            AResult.LegacyOnly = true;
        } else if (Arg == QLatin1String("--no-repeat")) {
            AResult.RepeatFrames = false;
            AResult.LegacyOnly = true;
        } else if (Arg == QLatin1String("--height")) {
            bool Ok = false;
            AResult.Height = Value.toInt(&Ok);
            if (!Ok || AResult.Height < 16 || AResult.Height > 8000)
                return false;
            ++I;
        } else if (Arg == QLatin1String("--smooth")) {
            static const QStringList Names{"none", "edges", "sprites"};
            if (!Names.contains(Value))
                return false;
            AResult.Smoothing = TSmoothing(Names.indexOf(Value));
            ++I;
        } else if (Arg == QLatin1String("--no-loop")) {
            AResult.Loop = false;
        } else if (Arg == QLatin1String("--no-dither")) {
            AResult.Dither = false;
        } else if (Arg == QLatin1String("--bitrate")) {
            bool Ok = false;
            AResult.BitRate = Value.toInt(&Ok);
            if (!Ok || AResult.BitRate < 100 || AResult.BitRate > 5000)
                return false;
            ++I;
        } else if (Arg == QLatin1String("--codec")) {
            if (Value.isEmpty())
                return false;
            AResult.Codec = Value;
            ++I;
        } else if (Arg == QLatin1String("--frames")) {
            const QRegularExpressionMatch Range =
                QRegularExpression(QStringLiteral("^(\\d+)-(\\d+)$")).match(Value);
            if (!Range.hasMatch() || Range.captured(1).toLongLong() > Range.captured(2).toLongLong())
                return false;
            AResult.First = Range.captured(1).toLongLong();
            AResult.Last = Range.captured(2).toLongLong();
            ++I;
        } else if (Arg.startsWith(QLatin1String("--"))) {
            return false;
        } else {
            Files << Arg;
        }
    }
    if (Files.size() != 2 || !Files[0].endsWith(QLatin1String(".mvx"), Qt::CaseInsensitive))
        return false;
    AResult.In = Files[0];
    AResult.Out = Files[1];
    return true;
}
// The video export that OUT's type and --codec ask for; nullopt when the
// two do not go together.
std::optional<TVideoOptions> VideoOptionsFor(const QString& ASuffix, const TExportArguments& AArgs) {
    TVideoOptions Options;
    Options.Loop = AArgs.Loop;
    Options.BitRate = AArgs.BitRate;
    const QString& Codec = AArgs.Codec;
    const auto Choose = [&](TVideoChoice AChoice, QStringList ACodecs) -> std::optional<TVideoOptions> {
        if (!Codec.isEmpty() && !ACodecs.contains(Codec))
            return std::nullopt;
        Options.Choice = AChoice;
        return Options;
    };
    if (ASuffix == QLatin1String("gif") || ASuffix == QLatin1String("png") ||
        ASuffix == QLatin1String("apng")) {
        if (!Codec.isEmpty())
            return std::nullopt;
        Options.Format = ASuffix == QLatin1String("gif") ? TExportFormat::efGif : TExportFormat::efPng;
        return Options;
    }
    if (ASuffix == QLatin1String("mp4"))
        return Codec == QLatin1String("mpeg4") ? Choose(TVideoChoice::Mpeg4, {"mpeg4"})
                                               : Choose(TVideoChoice::H264, {"libx264", "h264"});
    if (ASuffix == QLatin1String("webm"))
        return Choose(TVideoChoice::WebM, {"libvpx", "vp8"});
    if (ASuffix == QLatin1String("wmv"))
        return Choose(TVideoChoice::Wmv, {"wmv2"});
    if (ASuffix == QLatin1String("avi")) {
        if (Codec == QLatin1String("rawvideo") || Codec == QLatin1String("mjpeg")) {
            Options.Choice = TVideoChoice::WindowsAvi;
            Options.AviCodec = Codec == QLatin1String("mjpeg") ? Codec : QString();
            return Options;
        }
        return Choose(TVideoChoice::Ffv1, {"ffv1"});
    }
    return std::nullopt;
}

// Prints a line for every tenth of the way.
class TProgressLines {
public:
    TProgressLines(QTextStream& AErr, const QString& AProgram) : FErr(AErr), FProgram(AProgram) {}
    void operator()(int APercent) {
        for (; FReported + 10 <= APercent; FReported += 10)
            FErr << FProgram << ": exported " << FReported + 10 << "%\n";
        FErr.flush();
    }

private:
    QTextStream& FErr;
    QString FProgram;
    int FReported = 0;
};

int ReportOutcome(const TExportOutcome& AOutcome, QTextStream& AErr, const QString& AProgram) {
    if (AOutcome.Completed)
        return 0;
    AErr << AProgram << ": export incomplete after " << AOutcome.Written << " frames"
         << (AOutcome.Problem.isEmpty() ? QString() : ": " + AOutcome.Problem) << '\n';
    return 1;
}

// Loads IN; false, having said why, when there is nothing to export.
bool LoadForExport(const QString& AIn, QTextStream& AErr, TEdition AEdition, const QString& AProgram) {
    TAnimationLoad Load = LoadAnimationFile(AIn, DefaultInflateLimit, AEdition);
    if (!Load.Animation) {
        AErr << AProgram << ": " << AIn << ": " << Load.Status.Text() << '\n';
        return false;
    }
    ApplyLoadedAnimation(std::move(*Load.Animation));
    if (Document().NumFrames() == 0) {
        AErr << AProgram << ": " << AIn << ": there are no frames to export\n";
        return false;
    }
    return true;
}

int ExportVideo(const TExportArguments& AArgs, TVideoOptions AOptions, QTextStream& AErr, TEdition AEdition,
                const QString& AProgram) {
    if (!LoadForExport(AArgs.In, AErr, AEdition, AProgram))
        return 1;
    AOptions.Dither = AArgs.Dither.value_or(DefaultDither());
    TVideoJob Job;
    Job.Path = AArgs.Out;
    Job.Options = AOptions;
    Job.Height = AArgs.Height > 0 ? AArgs.Height : Document().AnimHeight;
    Job.Smoothing = AArgs.Smoothing.value_or(DefaultSmoothing());
    Job.First = AArgs.First;
    Job.Last = AArgs.Last;
    if (AEdition == TEdition::Legacy) {
        Job.Height = std::max(1, int(std::lround(Document().AnimHeight * AArgs.Resize / 100.0)));
        Job.Legacy = {true, true, AArgs.SuperSample};
    }
    TVideoExport Export(Job);
    TProgressLines Lines(AErr, AProgram);
    QEventLoop Loop;
    TExportOutcome Outcome;
    QObject::connect(&Export, &TVideoExport::Progress, [&](int APercent) { Lines(APercent); });
    QObject::connect(&Export, &TVideoExport::Finished, [&](const TExportOutcome& AOutcome) {
        Outcome = AOutcome;
        Loop.quit();
    });
    if (const QString Problem = Export.Start(); !Problem.isEmpty()) {
        AErr << AProgram << ": " << AArgs.Out << ": " << Problem << '\n';
        return 1;
    }
    Loop.exec();
    return ReportOutcome(Outcome, AErr, AProgram);
}

int ExportGif(const TExportArguments& AArgs, QTextStream& AErr) {
    const QString Program = QStringLiteral("movra4");
    if (!LoadForExport(AArgs.In, AErr, TEdition::Legacy, Program))
        return 1;
    TProgressLines Lines(AErr, Program);
    QString Problem;
    if (!ExportLegacyGif({AArgs.Out, AArgs.Resize, AArgs.SuperSample, AArgs.Gif}, Problem,
                         [&](int APercent) { Lines(APercent); })) {
        AErr << Program << ": " << AArgs.Out << ": " << Problem << '\n';
        return 1;
    }
    return 0;
}
} // namespace

int RunExportTool(const QStringList& A, QTextStream& AErr, TEdition AEdition) {
    if (A.isEmpty() || A[0] != QLatin1String("--export"))
        return -1;
    const bool Legacy = AEdition == TEdition::Legacy;
    const QString Program = Legacy ? QStringLiteral("movra4") : QStringLiteral("movra");
    const char* const Help = Legacy ? LegacyUsage : Usage;
    if (A.contains(QLatin1String("--help"))) {
        AErr << Help;
        return 0;
    }
    RemoveTemporaryFilesOnSignals();
    TExportArguments Args;
    if (!ReadArguments(A, Args) || (Legacy ? Args.CurrentOnly : Args.LegacyOnly)) {
        AErr << Help;
        return 2;
    }
    // The names of the frames: from a printf-style pattern, or in a folder.
    static const QRegularExpression Number(QStringLiteral("%(0([1-9]))?d"));
    const QRegularExpressionMatch Pattern = Number.match(Args.Out);
    const QString Suffix = QFileInfo(Args.Out).suffix().toLower();
    const bool IsFolder = !Pattern.hasMatch() && (QFileInfo(Args.Out).isDir() || Suffix.isEmpty());
    if (!IsFolder && !Pattern.hasMatch()) {
        if (Legacy && Suffix == QLatin1String("gif") && Args.Codec.isEmpty())
            return ExportGif(Args, AErr);
        std::optional<TVideoOptions> Video = VideoOptionsFor(Suffix, Args);
        // The earlier edition writes Windows AVI only, uncompressed unless asked.
        static const QStringList AviCodecs{"", "rawvideo", "mjpeg"};
        if (Legacy && Video && Suffix == QLatin1String("avi") && AviCodecs.contains(Args.Codec)) {
            Video->Choice = TVideoChoice::WindowsAvi;
            Video->AviCodec = Args.Codec == QLatin1String("mjpeg") ? Args.Codec : QString();
        } else if (Legacy) {
            Video.reset();
        }
        if (!Video) {
            AErr << Help;
            return 2;
        }
        return ExportVideo(Args, *Video, AErr, AEdition, Program);
    }
    TImageSeriesOptions Options;
    static const QStringList StillSuffixes{"png", "jpg", "jpeg", "gif", "svg"};
    if (!IsFolder && !StillSuffixes.contains(Suffix)) {
        AErr << Program << ": " << Args.Out << ": numbered images can be .png, .jpg, .gif or .svg\n";
        return 2;
    }
    if (!IsFolder && Suffix != QLatin1String("png"))
        Options.Format = Suffix == QLatin1String("gif")   ? TStillFormat::Gif
                         : Suffix == QLatin1String("svg") ? TStillFormat::Svg
                                                          : TStillFormat::Jpeg;
    const QString Folder = IsFolder ? Args.Out : QFileInfo(Args.Out).absolutePath();
    if (IsFolder)
        QDir().mkpath(Folder);
    const QFileInfo FolderInfo(Folder);
    if (!FolderInfo.isDir() || !FolderInfo.isWritable()) {
        AErr << Program << ": " << Folder << ": not a folder that can be written to\n";
        return 1;
    }
    if (!LoadForExport(Args.In, AErr, AEdition, Program))
        return 1;
    Options.Height = Args.Height > 0 ? Args.Height : Document().AnimHeight;
    if (Legacy) {
        Options.Height = std::max(1, int(std::lround(Document().AnimHeight * Args.Resize / 100.0)));
        Options.Legacy = {true, Args.RepeatFrames, Args.SuperSample};
    }
    Options.Smoothing = Args.Smoothing.value_or(DefaultSmoothing());
    Options.First = Args.First;
    Options.Last = Args.Last;
    const QString Base = QDir(Folder).filePath(QFileInfo(Args.In).completeBaseName());
    const auto NameOf = [&](int64_t AIndex, int64_t ACount) {
        if (IsFolder)
            return SeriesFileName(Base, AIndex, ACount, QStringLiteral(".png"));
        const int Width = Pattern.captured(2).isEmpty() ? 0 : Pattern.captured(2).toInt();
        QString Name = Args.Out;
        return Name.replace(Pattern.capturedStart(), Pattern.capturedLength(),
                            QStringLiteral("%1").arg(AIndex, Width, 10, QLatin1Char('0')));
    };
    TProgressLines Lines(AErr, Program);
    TExportHooks Hooks;
    Hooks.Progress = [&](int APercent) { Lines(APercent); };
    return ReportOutcome(ExportImageSeries(Options, NameOf, Hooks), AErr, Program);
}

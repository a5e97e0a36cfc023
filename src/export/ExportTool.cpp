#include "export/ExportTool.h"

#include "animation/Document.h"
#include "export/ExportDefaults.h"
#include "export/ImageSeries.h"
#include "export/video/VideoExport.h"
#include "files/AnimationFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>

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

struct TExportArguments {
    QString In;
    QString Out;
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
    for (qsizetype I = 1; I < A.size(); ++I) {
        const QString& Arg = A[I];
        const QString Value = I + 1 < A.size() ? A[I + 1] : QString();
        if (Arg == QLatin1String("--height")) {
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
    explicit TProgressLines(QTextStream& AErr) : FErr(AErr) {}
    void operator()(int APercent) {
        for (; FReported + 10 <= APercent; FReported += 10)
            FErr << "movra: exported " << FReported + 10 << "%\n";
        FErr.flush();
    }

private:
    QTextStream& FErr;
    int FReported = 0;
};

int ReportOutcome(const TExportOutcome& AOutcome, QTextStream& AErr) {
    if (AOutcome.Completed)
        return 0;
    AErr << "movra: export incomplete after " << AOutcome.Written << " frames"
         << (AOutcome.Problem.isEmpty() ? QString() : ": " + AOutcome.Problem) << '\n';
    return 1;
}

// Loads IN; false, having said why, when there is nothing to export.
bool LoadForExport(const QString& AIn, QTextStream& AErr) {
    TAnimationLoad Load = LoadAnimationFile(AIn);
    if (!Load.Animation) {
        AErr << "movra: " << AIn << ": " << Load.Status.Text() << '\n';
        return false;
    }
    ApplyLoadedAnimation(std::move(*Load.Animation));
    if (Document().NumFrames() == 0) {
        AErr << "movra: " << AIn << ": there are no frames to export\n";
        return false;
    }
    return true;
}

int ExportVideo(const TExportArguments& AArgs, TVideoOptions AOptions, QTextStream& AErr) {
    if (!LoadForExport(AArgs.In, AErr))
        return 1;
    AOptions.Dither = AArgs.Dither.value_or(DefaultDither());
    TVideoJob Job;
    Job.Path = AArgs.Out;
    Job.Options = AOptions;
    Job.Height = AArgs.Height > 0 ? AArgs.Height : Document().AnimHeight;
    Job.Smoothing = AArgs.Smoothing.value_or(DefaultSmoothing());
    Job.First = AArgs.First;
    Job.Last = AArgs.Last;
    TVideoExport Export(Job);
    TProgressLines Lines(AErr);
    QEventLoop Loop;
    TExportOutcome Outcome;
    QObject::connect(&Export, &TVideoExport::Progress, [&](int APercent) { Lines(APercent); });
    QObject::connect(&Export, &TVideoExport::Finished, [&](const TExportOutcome& AOutcome) {
        Outcome = AOutcome;
        Loop.quit();
    });
    if (const QString Problem = Export.Start(); !Problem.isEmpty()) {
        AErr << "movra: " << AArgs.Out << ": " << Problem << '\n';
        return 1;
    }
    Loop.exec();
    return ReportOutcome(Outcome, AErr);
}
} // namespace

int RunExportTool(const QStringList& A, QTextStream& AErr) {
    if (A.isEmpty() || A[0] != QLatin1String("--export"))
        return -1;
    if (A.contains(QLatin1String("--help"))) {
        AErr << Usage;
        return 0;
    }
    TExportArguments Args;
    if (!ReadArguments(A, Args)) {
        AErr << Usage;
        return 2;
    }
    // The names of the frames: from a printf-style pattern, or in a folder.
    static const QRegularExpression Number(QStringLiteral("%(0([1-9]))?d"));
    const QRegularExpressionMatch Pattern = Number.match(Args.Out);
    const QString Suffix = QFileInfo(Args.Out).suffix().toLower();
    const bool IsFolder = !Pattern.hasMatch() && (QFileInfo(Args.Out).isDir() || Suffix.isEmpty());
    if (!IsFolder && !Pattern.hasMatch()) {
        const std::optional<TVideoOptions> Video = VideoOptionsFor(Suffix, Args);
        if (!Video) {
            AErr << Usage;
            return 2;
        }
        return ExportVideo(Args, *Video, AErr);
    }
    TImageSeriesOptions Options;
    static const QStringList StillSuffixes{"png", "jpg", "jpeg", "gif", "svg"};
    if (!IsFolder && !StillSuffixes.contains(Suffix)) {
        AErr << "movra: " << Args.Out << ": numbered images can be .png, .jpg, .gif or .svg\n";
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
        AErr << "movra: " << Folder << ": not a folder that can be written to\n";
        return 1;
    }
    if (!LoadForExport(Args.In, AErr))
        return 1;
    Options.Height = Args.Height > 0 ? Args.Height : Document().AnimHeight;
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
    TProgressLines Lines(AErr);
    TExportHooks Hooks;
    Hooks.Progress = [&](int APercent) { Lines(APercent); };
    return ReportOutcome(ExportImageSeries(Options, NameOf, Hooks), AErr);
}

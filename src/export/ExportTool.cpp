/*
 * Runs the command-line export: RunExportTool reads the arguments after --export, refuses the
 * other edition's options, and picks a path from OUT's name: the earlier edition's GIF writer,
 * Lottie JSON or a sticker, video or animated image through TVideoExport, or a numbered image
 * series. Each path loads the project, counts the played frames to write, reports progress through
 * TProgressReport and writes problems to AErr. It returns 0 on success, 1 when loading or writing
 * fails, 2 for a usage error, and -1 when the arguments are not an export.
 */
#include "export/ExportTool.h"

#include "animation/Player.h"
#include "animation/Project.h"
#include "export/ExportDefaults.h"
#include "export/ImageSeries.h"
#include "export/LegacyGif.h"
#include "export/lottie/LottieExport.h"
#include "export/video/ExportSound.h"
#include "export/video/SoundFile.h"
#include "export/video/SoundImport.h"
#include "export/video/VideoExport.h"
#include "files/AnimationFile.h"
#include "files/SafeFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
                          "  OUT.json           Lottie vector animation, for web pages and apps; takes\n"
                          "                     --height, --frames and --no-loop\n"
                          "  OUT.tgs            the same as a chat sticker: 512x512, at most 3 seconds at\n"
                          "                     30 or 60 fps and 64 KB, no pictures or lines in a\n"
                          "                     gradient; takes --frames\n"
                          "  walk_%04d.png      numbered images, .png, .jpg, .gif or .svg; a folder gets\n"
                          "                     IN's name with _0000.png and on\n"
                          "options:\n"
                          "  --height N         the output height in pixels (default: the animation's)\n"
                          "  --smooth none|edges|sprites\n"
                          "  --no-loop          animated GIF and PNG play once; a Lottie file asks its\n"
                          "                     player to (stickers always loop)\n"
                          "  --no-dither        animated GIF without dithering\n"
                          "  --crf N            H.264 quality, 0 (best) to 51: 18 good, 23 (default),\n"
                          "                     28 small\n"
                          "  --bitrate K        kbit/s for mp4, webm and wmv, 100 to 5000 (default 1024);\n"
                          "                     with H.264 in place of --crf\n"
                          "  --codec NAME       the encoder, where OUT's type has a choice (see above)\n"
                          "  --frames A-B       only the played frames A to B, counted from 0\n"
                          "  --sound FILE       the sound under the frames, in place of the animation's\n"
                          "  --sound-start N    the played frame at which the sound starts\n"
                          "  --no-sound         leave the animation's sound out\n"
                          "  --quiet            print nothing but errors\n"
                          "Video and AVI carry the animation's sound, kept beside it as IN.mvx.sound.flac.\n";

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
    "  --codec NAME       AVI: rawvideo (default) or mjpeg\n"
    "  --quiet            print nothing but errors\n";

// The furthest from the first played frame that --sound-start places a sound.
constexpr int64_t FarthestSoundStart = 10'000'000;

// Optional fields stay empty when their option was not given, so later code can tell a default
// from a choice.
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
    // -1 stands for the last played frame, whatever the animation's length.
    int64_t Last = -1;
    bool Loop = true;
    std::optional<bool> Dither;
    std::optional<int> BitRate;
    std::optional<int> Quality; // H.264's constant quality
    QString Codec;
    bool Quiet = false;
    bool NoSound = false;
    QString SoundFile;
    std::optional<int64_t> SoundStart;
};

// Reads the arguments after --export; what is wrong, naming the argument, or
// empty when they can be used.
QString ReadArguments(const QStringList& A, TExportArguments& AResult) {
    QStringList Files;
    // Any of these marks the arguments as the current edition's; RunExportTool refuses them in the
    // earlier edition.
    static const QStringList CurrentOptions{"--height",      "--smooth",  "--no-loop", "--no-dither",
                                            "--bitrate",     "--frames",  "--crf",     "--sound",
                                            "--sound-start", "--no-sound"};
    // These take the next argument as their value; one at the very end is an error.
    static const QStringList ValueOptions{"--resize", "--super-sample", "--palette", "--dither",
                                          "--height", "--smooth",       "--bitrate", "--codec",
                                          "--frames", "--crf",          "--sound",   "--sound-start"};
    // toInt fails on text that is not a whole number, and the range test also rejects it.
    const auto Number = [](const QString& AText, int AMin, int AMax, int& AValue) {
        bool Ok = false;
        AValue = AText.toInt(&Ok);
        return Ok && AValue >= AMin && AValue <= AMax;
    };
    // A[0] is --export itself, checked by RunExportTool.
    for (qsizetype I = 1; I < A.size(); ++I) {
        const QString& Arg = A[I];
        if (ValueOptions.contains(Arg) && I + 1 >= A.size())
            return Arg + QStringLiteral(": a value was expected after it");
        // The value is consumed here, so it is never taken for a file name.
        const QString Value = ValueOptions.contains(Arg) ? A[++I] : QString();
        // "--height 40000: ..." names the argument as the user typed it.
        const QString Named = Arg + ' ' + Value;
        AResult.CurrentOnly = AResult.CurrentOnly || CurrentOptions.contains(Arg);
        if (Arg == QLatin1String("--resize")) {
            if (!Number(Value, 1, 1000, AResult.Resize))
                return Named + QStringLiteral(": a size in percent from 1 to 1000 was expected");
            AResult.LegacyOnly = true;
        } else if (Arg == QLatin1String("--super-sample")) {
            if (!Number(Value, 1, 4, AResult.SuperSample))
                return Named + QStringLiteral(": 1, 2, 3 or 4 was expected");
            AResult.LegacyOnly = true;
        } else if (Arg == QLatin1String("--palette")) {
            const std::optional<TGifPalette> Palette = ParseGifPalette(Value);
            if (!Palette)
                return Named + QStringLiteral(": not a palette (movra4 --export --help lists them)");
            AResult.Gif.Palette = *Palette;
            AResult.LegacyOnly = true;
        } else if (Arg == QLatin1String("--dither")) {
            const std::optional<TGifDither> Dither = ParseGifDither(Value);
            if (!Dither)
                return Named + QStringLiteral(": not a dithering (movra4 --export --help lists them)");
            AResult.Gif.Dither = *Dither;
            AResult.LegacyOnly = true;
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
            if (!Number(Value, 16, 8000, AResult.Height))
                return Named + QStringLiteral(": a height in pixels from 16 to 8000 was expected");
        } else if (Arg == QLatin1String("--smooth")) {
            static const QStringList Names{"none", "edges", "sprites"};
            if (!Names.contains(Value))
                return Named + QStringLiteral(": none, edges or sprites was expected");
            // The index in Names is the enum value: none, edges and sprites are 0, 1 and 2, in
            // TSmoothing's order.
            AResult.Smoothing = TSmoothing(Names.indexOf(Value));
        } else if (Arg == QLatin1String("--no-loop")) {
            AResult.Loop = false;
        } else if (Arg == QLatin1String("--no-dither")) {
            AResult.Dither = false;
        } else if (Arg == QLatin1String("--quiet")) {
            AResult.Quiet = true;
        } else if (Arg == QLatin1String("--bitrate")) {
            int Rate = 0;
            if (!Number(Value, 100, 5000, Rate))
                return Named + QStringLiteral(": a bit rate in kbit/s from 100 to 5000 was expected");
            AResult.BitRate = Rate;
        } else if (Arg == QLatin1String("--crf")) {
            int Quality = 0;
            if (!Number(Value, 0, 51, Quality))
                return Named + QStringLiteral(": a quality from 0 (best) to 51 was expected");
            AResult.Quality = Quality;
        } else if (Arg == QLatin1String("--codec")) {
            if (Value.isEmpty())
                return Arg + QStringLiteral(": the name of an encoder was expected");
            AResult.Codec = Value;
        } else if (Arg == QLatin1String("--frames")) {
            // Up to 15 digits each, which fits in int64_t; 10-40 gives First 10 and Last 40.
            const QRegularExpressionMatch Range =
                QRegularExpression(QStringLiteral("^(\\d{1,15})-(\\d{1,15})$")).match(Value);
            if (!Range.hasMatch())
                return Named + QStringLiteral(": a range of played frames such as 10-40 was expected");
            AResult.First = Range.captured(1).toLongLong();
            AResult.Last = Range.captured(2).toLongLong();
            if (AResult.First > AResult.Last)
                return Named + QStringLiteral(": the first frame is after the last");
        } else if (Arg == QLatin1String("--no-sound")) {
            AResult.NoSound = true;
        } else if (Arg == QLatin1String("--sound")) {
            if (Value.isEmpty())
                return Arg + QStringLiteral(": a sound file was expected");
            AResult.SoundFile = Value;
        } else if (Arg == QLatin1String("--sound-start")) {
            bool Ok = false;
            // Negative values pass too, down to minus FarthestSoundStart.
            AResult.SoundStart = Value.toLongLong(&Ok);
            if (!Ok || std::abs(*AResult.SoundStart) > FarthestSoundStart)
                return Named +
                       QStringLiteral(": a played frame from -%1 to %1 was expected").arg(FarthestSoundStart);
        } else if (Arg.startsWith(QLatin1String("--"))) {
            // Any other word with two dashes is an unknown option; everything else is a file name.
            return Arg + QStringLiteral(": not an option of --export");
        } else {
            Files << Arg;
        }
    }
    // The file checks run after all options, in this order; movra --export walk.mvx alone reports
    // walk.mvx: the file to write was expected after it.
    if (Files.isEmpty())
        return QStringLiteral("the animation to export and the file to write were expected");
    if (!Files[0].endsWith(QLatin1String(".mvx"), Qt::CaseInsensitive))
        return Files[0] + QStringLiteral(": the animation to export must be an .mvx file");
    if (Files.size() == 1)
        return Files[0] + QStringLiteral(": the file to write was expected after it");
    if (Files.size() > 2)
        return Files[2] + QStringLiteral(": one animation and one file to write were expected");
    // Conflicts are checked once every option is read, since either may come first.
    if (AResult.Quality && AResult.BitRate)
        return QStringLiteral("--crf and --bitrate: the one or the other was expected");
    if (AResult.NoSound && (!AResult.SoundFile.isEmpty() || AResult.SoundStart))
        return QStringLiteral("--no-sound: no other sound option goes with it");
    AResult.In = Files[0];
    AResult.Out = Files[1];
    return {};
}
// The video export that OUT's type and the options ask for; nullopt, with
// what does not go together, when they do not.
std::optional<TVideoOptions> VideoOptionsFor(const QString& ASuffix, const TExportArguments& AArgs,
                                             QString& AProblem) {
    TVideoOptions Options;
    Options.Loop = AArgs.Loop;
    Options.BitRate = AArgs.BitRate.value_or(Options.BitRate);
    const QString& Codec = AArgs.Codec;
    // Accepts no --codec or one from the suffix's list and sets the encoder choice; the codec name
    // itself is only checked, not passed on.
    const auto Choose = [&](TVideoChoice AChoice, QStringList ACodecs) -> std::optional<TVideoOptions> {
        if (!Codec.isEmpty() && !ACodecs.contains(Codec)) {
            AProblem = QStringLiteral("--codec %1: .%2 is written with %3")
                           .arg(Codec, ASuffix, ACodecs.join(" or "));
            return std::nullopt;
        }
        Options.Choice = AChoice;
        return Options;
    };
    std::optional<TVideoOptions> Result;
    if (ASuffix == QLatin1String("gif") || ASuffix == QLatin1String("png") ||
        ASuffix == QLatin1String("apng")) {
        // GIF and animated PNG have a fixed encoder, so any --codec is refused; the format, not
        // the choice, tells them apart.
        if (!Codec.isEmpty()) {
            AProblem = QStringLiteral("--codec %1: .%2 has no choice of encoder").arg(Codec, ASuffix);
            return std::nullopt;
        }
        Options.Format = ASuffix == QLatin1String("gif") ? TExportFormat::efGif : TExportFormat::efPng;
        Result = Options;
    } else if (ASuffix == QLatin1String("mp4")) {
        // mpeg4 selects MPEG-4; no codec, libx264 or h264 selects H.264.
        Result = Codec == QLatin1String("mpeg4") ? Choose(TVideoChoice::Mpeg4, {"mpeg4"})
                                                 : Choose(TVideoChoice::H264, {"libx264", "h264", "mpeg4"});
    } else if (ASuffix == QLatin1String("webm")) {
        Result = Choose(TVideoChoice::WebM, {"libvpx", "vp8"});
    } else if (ASuffix == QLatin1String("wmv")) {
        Result = Choose(TVideoChoice::Wmv, {"wmv2"});
    } else if (ASuffix == QLatin1String("avi")) {
        // rawvideo or mjpeg in an .avi means the Windows AVI writer, with mjpeg passed on by name;
        // no codec or ffv1 means FFV1.
        if (Codec == QLatin1String("rawvideo") || Codec == QLatin1String("mjpeg")) {
            Options.Choice = TVideoChoice::WindowsAvi;
            Options.AviCodec = Codec == QLatin1String("mjpeg") ? Codec : QString();
            Result = Options;
        } else {
            Result = Choose(TVideoChoice::Ffv1, {"ffv1", "rawvideo", "mjpeg"});
        }
    } else {
        AProblem = QStringLiteral("%1: .%2 is not a format --export writes").arg(AArgs.Out, ASuffix);
        return std::nullopt;
    }
    if (!Result)
        return std::nullopt;
    // GIF and PNG fail the format test, so only the H.264 choice takes --crf.
    const bool H264 = Result->Format == TExportFormat::efVideo && Result->Choice == TVideoChoice::H264;
    if (AArgs.Quality && !H264) {
        AProblem = QStringLiteral("--crf %1: only H.264 video (.mp4) takes a quality").arg(*AArgs.Quality);
        return std::nullopt;
    }
    // H.264 keeps a constant quality, unless a bit rate is asked for.
    Result->ConstantQuality = H264 && !AArgs.BitRate;
    // Without --crf the options' own quality stays.
    Result->Quality = AArgs.Quality.value_or(Result->Quality);
    return Result;
}

// What --export says while it runs: on a terminal one line that keeps being
// rewritten, with the frames done, the total, the time spent and the time
// left; elsewhere a line for every tenth of the way; with --quiet nothing.
class TProgressReport {
public:
    // Times count from the report's creation, before the first frame is written.
    TProgressReport(QTextStream& AErr, const QString& AProgram, int64_t ATotal, bool ATerminal, bool AQuiet)
        : FErr(AErr), FProgram(AProgram), FTotal(ATotal), FTerminal(ATerminal), FQuiet(AQuiet) {
        FClock.start();
    }
    // A terminal line left open by carriage-return updates is ended, so what follows starts on a
    // fresh line.
    ~TProgressReport() {
        if (FLineOpen)
            FErr << '\n';
        FErr.flush();
    }
    void operator()(int APercent) {
        if (FQuiet)
            return;
        if (!FTerminal) {
            // One line for each tenth passed, catching up on several at once: from 0, a report of
            // 35 prints 10, 20 and 30 and leaves FReported at 30.
            for (; FReported + 10 <= APercent; FReported += 10)
                FErr << FProgram << ": exported " << FReported + 10 << "%\n";
            FErr.flush();
            return;
        }
        const qint64 Spent = FClock.elapsed();
        // Frames done are estimated from the percent: 250 frames at 40 give 100.
        const int64_t Done = FTotal * APercent / 100;
        QString Line = QStringLiteral("%1: %2 of %3 frames, %4 spent")
                           .arg(FProgram)
                           .arg(Done)
                           .arg(FTotal)
                           .arg(Clock(Spent));
        // The time left scales what was spent by the part still to go: 30 seconds at 25 percent
        // gives 90 seconds, shown as 1:30.
        if (APercent > 0 && APercent < 100)
            Line += QStringLiteral(", %1 left").arg(Clock(Spent * (100 - APercent) / APercent));
        // Spaces over what a longer line before left.
        FErr << '\r' << Line.leftJustified(FWidth) << Qt::flush;
        // The widest line so far sets the padding of the next.
        FWidth = std::max(FWidth, int(Line.size()));
        FLineOpen = true;
    }

private:
    static QString Clock(qint64 AMilliseconds) {
        const qint64 Seconds = AMilliseconds / 1000;
        // Minutes are not wrapped into hours: 3725 seconds shows as 62:05.
        return QStringLiteral("%1:%2").arg(Seconds / 60).arg(Seconds % 60, 2, 10, QLatin1Char('0'));
    }
    QTextStream& FErr;
    QString FProgram;
    int64_t FTotal;
    bool FTerminal;
    bool FQuiet;
    QElapsedTimer FClock;
    int FReported = 0;
    int FWidth = 0;
    bool FLineOpen = false;
};

// 0 for a finished export; otherwise 1, after naming the frames written and the problem when there
// is one.
int ReportOutcome(const TExportOutcome& AOutcome, QTextStream& AErr, const QString& AProgram) {
    if (AOutcome.Completed)
        return 0;
    AErr << AProgram << ": export incomplete after " << AOutcome.Written << " frames"
         << (AOutcome.Problem.isEmpty() ? QString() : ": " + AOutcome.Problem) << '\n';
    return 1;
}

// Loads IN; false, having said why, when there is nothing to export.
bool LoadForExport(TProject& AProject, const QString& AIn, QTextStream& AErr, TEdition AEdition,
                   const QString& AProgram) {
    TAnimationLoad Load = LoadAnimationFile(AIn, DefaultInflateLimit, AEdition);
    if (!Load.Animation) {
        AErr << AProgram << ": " << AIn << ": " << Load.Status.Text() << '\n';
        return false;
    }
    ApplyLoadedAnimation(AProject, std::move(*Load.Animation));
    // An animation with no frames is refused here, so every caller goes on with at least one.
    if (AProject.Doc.NumFrames() == 0) {
        AErr << AProgram << ": " << AIn << ": there are no frames to export\n";
        return false;
    }
    return true;
}

// One line that names what is wrong, and where to read more.
int UsageError(QTextStream& AErr, const QString& AProgram, const QString& AProblem) {
    // 2 is the usage-error exit value RunExportTool passes on.
    AErr << AProgram << ": " << AProblem << '\n' << "Try '" << AProgram << " --export --help' for more.\n";
    return 2;
}

// The played frames --frames asks for, in the loaded animation: how many will
// be written, or -1 when the range starts past its end. An end past it is
// brought back, with a warning.
int64_t FramesToWrite(const TProject& AProject, TExportArguments& AArgs, QTextStream& AErr,
                      const QString& AProgram) {
    // With 100 played frames: --frames 120-130 fails; 90-150 becomes 90-99 with a warning and
    // gives 10; without --frames Last is -1, counted as 99, giving 100.
    const int64_t Count = TPlayer(AProject.Doc.Frames).TotalFrameCount(-1);
    // Spelt as typed, before Last is cut back.
    const QString Range = QStringLiteral("--frames %1-%2").arg(AArgs.First).arg(AArgs.Last);
    if (AArgs.First >= Count) {
        // UsageError's exit value is dropped here; callers turn -1 into 2 themselves.
        UsageError(AErr, AProgram,
                   QStringLiteral("%1: %2 has %3 played frames, 0 to %4")
                       .arg(Range, AArgs.In)
                       .arg(Count)
                       .arg(Count - 1));
        return -1;
    }
    if (AArgs.Last >= Count) {
        AArgs.Last = Count - 1;
        if (!AArgs.Quiet)
            AErr << AProgram << ": " << Range << ": " << AArgs.In << " ends at played frame " << Count - 1
                 << "; writing " << Count - AArgs.First
                 << (Count - AArgs.First == 1 ? " frame\n" : " frames\n");
    }
    return (AArgs.Last < 0 ? Count - 1 : AArgs.Last) - AArgs.First + 1;
}

// Puts the sound the options ask for under the frames: the file of --sound, or
// the one kept beside the animation. False, having said why, when --sound's
// file cannot be used; a kept sound that cannot be read is only warned about.
bool LoadSoundForExport(TProject& AProject, const TExportArguments& AArgs, QTextStream& AErr,
                        const QString& AProgram) {
    // ReadArguments has already refused --sound and --sound-start beside --no-sound.
    if (AArgs.NoSound)
        return true;
    QString Error;
    if (!AArgs.SoundFile.isEmpty()) {
        if (!ImportSound(AArgs.SoundFile, AProject.Sound, Error)) {
            AErr << AProgram << ": --sound " << AArgs.SoundFile << ": " << Error << '\n';
            return false;
        }
    } else if (const QString Kept = SoundPathBeside(AArgs.In); QFileInfo::exists(Kept)) {
        if (!ReadSoundFile(Kept, AProject.Sound, Error))
            AErr << AProgram << ": " << Kept << ": " << Error << " Exporting without sound.\n";
    }
    // --sound-start applies to either source, after it is read.
    if (AArgs.SoundStart)
        AProject.Sound.StartFrame = *AArgs.SoundStart;
    return true;
}

int ExportVideo(TExportArguments& AArgs, TVideoOptions AOptions, QTextStream& AErr, TEdition AEdition,
                const QString& AProgram, bool ATerminal) {
    TProject Project;
    if (!LoadForExport(Project, AArgs.In, AErr, AEdition, AProgram))
        return 1;
    // Sound options are read only for the current edition.
    if (AEdition == TEdition::Current && !LoadSoundForExport(Project, AArgs, AErr, AProgram))
        return 1;
    const bool Legacy = AEdition == TEdition::Legacy;
    // The earlier edition takes no --frames, so it writes every played frame.
    const int64_t Total = Legacy ? TPlayer(Project.Doc.Frames).TotalFrameCount(-1)
                                 : FramesToWrite(Project, AArgs, AErr, AProgram);
    if (Total < 0)
        return 2;
    // --no-dither wins; otherwise DefaultDither decides from backgrounds and figure types.
    AOptions.Dither = AArgs.Dither.value_or(DefaultDither(Project));
    TVideoJob Job;
    Job.Path = AArgs.Out;
    Job.Options = AOptions;
    Job.Height = AArgs.Height > 0 ? AArgs.Height : Project.Doc.AnimHeight;
    Job.Smoothing = AArgs.Smoothing.value_or(DefaultSmoothing(Project));
    Job.First = AArgs.First;
    Job.Last = AArgs.Last;
    Job.Sound = !AArgs.NoSound;
    if (Legacy) {
        // --resize scales the animation's own height by a percent, 480 at 150 giving 720, and
        // never below 1 pixel.
        Job.Height = std::max(1, int(std::lround(Project.Doc.AnimHeight * AArgs.Resize / 100.0)));
        // Frames are held for their counts and drawn at --super-sample times the size.
        Job.Legacy = {true, true, AArgs.SuperSample};
    }
    TVideoExport Export(Project, Job);
    TProgressReport Report(AErr, AProgram, Total, ATerminal, AArgs.Quiet);
    QEventLoop Loop;
    TExportOutcome Outcome;
    // Both handlers are connected before Start, so no report and no end is missed; Finished stops
    // the local loop, and 100 percent is shown only for a finished export.
    QObject::connect(&Export, &TVideoExport::Progress, [&](int APercent) { Report(APercent); });
    QObject::connect(&Export, &TVideoExport::Finished, [&](const TExportOutcome& AOutcome) {
        Outcome = AOutcome;
        if (AOutcome.Completed)
            Report(100);
        Loop.quit();
    });
    // A problem from Start means nothing ran, so the loop is never entered.
    if (const QString Problem = Export.Start(); !Problem.isEmpty()) {
        AErr << AProgram << ": " << AArgs.Out << ": " << Problem << '\n';
        return 1;
    }
    Loop.exec();
    return ReportOutcome(Outcome, AErr, AProgram);
}

// OUT.json: the played frames as Lottie, written whole through the safe save;
// OUT.tgs: a chat sticker, within a sticker's limits, which always loops.
int ExportLottie(TExportArguments& AArgs, QTextStream& AErr, const QString& AProgram, bool ASticker) {
    // Options .json and .tgs cannot use are refused before anything is loaded; a sticker also
    // refuses --height and --no-loop.
    if (AArgs.Smoothing || AArgs.Dither || AArgs.BitRate || AArgs.Quality || !AArgs.Codec.isEmpty() ||
        !AArgs.SoundFile.isEmpty() || AArgs.SoundStart || (ASticker && (AArgs.Height > 0 || !AArgs.Loop)))
        return UsageError(
            AErr, AProgram,
            ASticker
                ? QStringLiteral("%1: .tgs takes --frames only").arg(AArgs.Out)
                : QStringLiteral("%1: .json takes --height, --frames and --no-loop only").arg(AArgs.Out));
    TProject Project;
    if (!LoadForExport(Project, AArgs.In, AErr, TEdition::Current, AProgram))
        return 1;
    // FramesToWrite may cut Last back, and the Lottie options below take that value.
    if (FramesToWrite(Project, AArgs, AErr, AProgram) < 0)
        return 2;
    const TLottieOptions Options{AArgs.Height, AArgs.First, AArgs.Last, ASticker, AArgs.Loop};
    if (const QString Problem = WriteLottieFile(Project, AArgs.Out, Options); !Problem.isEmpty()) {
        AErr << AProgram << ": " << AArgs.Out << ": " << Problem << "; nothing was written\n";
        return 1;
    }
    return 0;
}

int ExportGif(const TExportArguments& AArgs, QTextStream& AErr, bool ATerminal) {
    // Only the earlier edition reaches this path, so the program name is fixed.
    const QString Program = QStringLiteral("movra4");
    TProject Project;
    if (!LoadForExport(Project, AArgs.In, AErr, TEdition::Legacy, Program))
        return 1;
    // The count is every played frame, since the earlier edition writes them all.
    TProgressReport Report(AErr, Program, TPlayer(Project.Doc.Frames).TotalFrameCount(-1), ATerminal,
                           AArgs.Quiet);
    QString Problem;
    if (!ExportLegacyGif(Project, {AArgs.Out, AArgs.Resize, AArgs.SuperSample, AArgs.Gif}, Problem,
                         [&](int APercent) { Report(APercent); })) {
        AErr << Program << ": " << AArgs.Out << ": " << Problem << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int RunExportTool(const QStringList& A, QTextStream& AOut, QTextStream& AErr, TEdition AEdition,
                  bool ATerminal) {
    // -1 tells the caller these arguments are not an export, so it can go on with its own
    // handling.
    if (A.isEmpty() || A[0] != QLatin1String("--export"))
        return -1;
    const bool Legacy = AEdition == TEdition::Legacy;
    const QString Program = Legacy ? QStringLiteral("movra4") : QStringLiteral("movra");
    const char* const Help = Legacy ? LegacyUsage : Usage;
    // --help anywhere after --export prints the help and ignores every other argument.
    if (A.contains(QLatin1String("--help"))) {
        AOut << Help;
        return 0;
    }
    // Called before any output is started.
    RemoveTemporaryFilesOnSignals();
    TExportArguments Args;
    if (const QString Problem = ReadArguments(A, Args); !Problem.isEmpty())
        return UsageError(AErr, Program, Problem);
    // Each edition refuses the other's options, such as --height under movra4 or --resize under
    // movra.
    if (Legacy ? Args.CurrentOnly : Args.LegacyOnly)
        return UsageError(AErr, Program,
                          Legacy ? QStringLiteral("an option of movra --export, which movra4 does not take")
                                 : QStringLiteral("an option of movra4 --export, which movra does not take"));
    // The names of the frames: from a printf-style pattern, or in a folder.
    static const QRegularExpression Number(QStringLiteral("%(0([1-9]))?d"));
    // Matches %d or %0Nd with N from 1 to 9; capture 2 is N.
    const QRegularExpressionMatch Pattern = Number.match(Args.Out);
    const QString Suffix = QFileInfo(Args.Out).suffix().toLower();
    // With no pattern, an existing folder or a name with no suffix means a folder of images, made
    // below when missing.
    const bool IsFolder = !Pattern.hasMatch() && (QFileInfo(Args.Out).isDir() || Suffix.isEmpty());
    if (!IsFolder && !Pattern.hasMatch()) {
        // The earlier edition's GIF has its own writer unless --codec is given, which
        // VideoOptionsFor then refuses for .gif.
        if (Legacy && Suffix == QLatin1String("gif") && Args.Codec.isEmpty())
            return ExportGif(Args, AErr, ATerminal);
        if (!Legacy && (Suffix == QLatin1String("json") || Suffix == QLatin1String("tgs")))
            return ExportLottie(Args, AErr, Program, Suffix == QLatin1String("tgs"));
        QString Problem;
        std::optional<TVideoOptions> Video = VideoOptionsFor(Suffix, Args, Problem);
        // The earlier edition writes Windows AVI only, uncompressed unless asked.
        static const QStringList AviCodecs{"", "rawvideo", "mjpeg"};
        // In the earlier edition only an .avi with no codec, rawvideo or mjpeg goes ahead, as the
        // Windows AVI; every other format VideoOptionsFor accepted is turned down here.
        if (Legacy && Video && Suffix == QLatin1String("avi") && AviCodecs.contains(Args.Codec)) {
            Video->Choice = TVideoChoice::WindowsAvi;
            Video->AviCodec = Args.Codec == QLatin1String("mjpeg") ? Args.Codec : QString();
        } else if (Legacy && Video) {
            Video.reset();
            Problem = QStringLiteral("%1: movra4 writes .gif, .avi (rawvideo or mjpeg) and numbered images")
                          .arg(Args.Out);
        }
        // Sound options on a format that carries no sound are refused; --no-sound is accepted
        // anywhere.
        if (Video && !CarriesSound(*Video) && (!Args.SoundFile.isEmpty() || Args.SoundStart))
            return UsageError(AErr, Program, QStringLiteral("--sound: .%1 carries no sound").arg(Suffix));
        if (!Video)
            return UsageError(AErr, Program, Problem);
        return ExportVideo(Args, *Video, AErr, AEdition, Program, ATerminal);
    }
    // --no-sound passes, since it asks for nothing to be added.
    if (!Args.SoundFile.isEmpty() || Args.SoundStart)
        return UsageError(AErr, Program, QStringLiteral("--sound: numbered images carry no sound"));
    TImageSeriesOptions Options;
    const std::optional<TStillFormat> Still = StillFormatOfExtension(Suffix);
    // A folder gets PNG files; a pattern needs a known image extension.
    if (!IsFolder && !Still) {
        return UsageError(AErr, Program,
                          Args.Out + QStringLiteral(": numbered images can be .png, .jpg, .gif or .svg"));
    }
    if (!IsFolder)
        Options.Format = *Still;
    const QString Folder = IsFolder ? Args.Out : QFileInfo(Args.Out).absolutePath();
    // A failed mkpath shows up in the folder check below.
    if (IsFolder)
        QDir().mkpath(Folder);
    const QFileInfo FolderInfo(Folder);
    // Checked before the animation is loaded, so a bad folder costs no loading.
    if (!FolderInfo.isDir() || !FolderInfo.isWritable()) {
        AErr << Program << ": " << Folder << ": not a folder that can be written to\n";
        return 1;
    }
    TProject Project;
    if (!LoadForExport(Project, Args.In, AErr, AEdition, Program))
        return 1;
    const int64_t Total = Legacy ? TPlayer(Project.Doc.Frames).TotalFrameCount(-1)
                                 : FramesToWrite(Project, Args, AErr, Program);
    if (Total < 0)
        return 2;
    Options.Height = Args.Height > 0 ? Args.Height : Project.Doc.AnimHeight;
    if (Legacy) {
        // In the earlier edition --resize sets the height, in place of the value above.
        Options.Height = std::max(1, int(std::lround(Project.Doc.AnimHeight * Args.Resize / 100.0)));
        Options.Legacy = {true, Args.RepeatFrames, Args.SuperSample};
    }
    Options.Smoothing = Args.Smoothing.value_or(DefaultSmoothing(Project));
    Options.First = Args.First;
    Options.Last = Args.Last;
    // IN's name without its last suffix, inside the output folder: walk.mvx gives walk.
    const QString Base = QDir(Folder).filePath(QFileInfo(Args.In).completeBaseName());
    // With walk_%04d.png, index 7 gives walk_0007.png; a plain %d adds no zeros.
    const auto NameOf = [&](int64_t AIndex, int64_t ACount) {
        if (IsFolder)
            return SeriesFileName(Base, AIndex, ACount, QStringLiteral(".png"));
        const int Width = Pattern.captured(2).isEmpty() ? 0 : Pattern.captured(2).toInt();
        QString Name = Args.Out;
        return Name.replace(Pattern.capturedStart(), Pattern.capturedLength(),
                            QStringLiteral("%1").arg(AIndex, Width, 10, QLatin1Char('0')));
    };
    TProgressReport Report(AErr, Program, Total, ATerminal, Args.Quiet);
    TExportHooks Hooks;
    Hooks.Progress = [&](int APercent) { Report(APercent); };
    // The series writer reports progress through Hooks and returns an outcome read the same way as
    // video's.
    return ReportOutcome(ExportImageSeries(Project, Options, NameOf, Hooks), AErr, Program);
}

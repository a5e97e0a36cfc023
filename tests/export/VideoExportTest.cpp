// Animated GIF and PNG, video and AVI exports, read back as a player reads them.

#include "export/video/VideoExport.h"

#include "ExportProcess.h"
#include "StickFrames.h"
#include "TestSupport.h"
#include "VideoReadBack.h"
#include "animation/Document.h"
#include "files/AnimationFile.h"
#include "model/objects/BackgroundRegistry.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>

namespace {
// A distinct background colour, looked for in decoded frames and told apart from black padding.
constexpr QRgb Backdrop = qRgb(200, 40, 60);

class VideoExportTest : public TModelTest {
protected:
    // Sets the background to Backdrop with full alpha and fills three linked frames with the
    // figure at x = 300, 310 and 320. Every export then has three frames to write.
    void SetUp() override {
        TModelTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        Backgrounds()[0].SetColor1(0xFF000000 | Backdrop);
        Document().SetNumFrames(3);
        for (int F = 0; F < 3; ++F)
            FillStickFrame(FigureTypes(), *Document().Frames[F], 1, [F](int) {
                return TPointF{float(300 + 10 * F), 180};
            });
        LinkAllFrames(Document());
    }

    // Runs the export to its end; AOnProgress may cancel it.
    TExportOutcome Run(TVideoJob AJob, const std::function<void(TVideoExport&)>& AOnProgress = {}) {
        // The export object lives in this call, so the loop must run until Finished before
        // returning.
        TVideoExport Export(Project(), std::move(AJob));
        QEventLoop Loop;
        TExportOutcome Outcome;
        // Both connections are made before Start, so no Progress or Finished signal sent after it
        // is missed.
        QObject::connect(&Export, &TVideoExport::Progress, [&] {
            if (AOnProgress)
                AOnProgress(Export);
        });
        QObject::connect(&Export, &TVideoExport::Finished, [&](const TExportOutcome& AOutcome) {
            Outcome = AOutcome;
            Loop.quit();
        });
        // A non-empty string from Start means the export was refused before it began. Its text
        // becomes the outcome's Problem and the loop is never entered.
        const QString Problem = Export.Start();
        if (!Problem.isEmpty()) {
            Outcome.Problem = Problem;
            return Outcome;
        }
        Loop.exec();
        return Outcome;
    }

    TVideoJob Job(const QString& AName, TExportFormat AFormat, TVideoChoice AChoice = TVideoChoice::Wmv) {
        TVideoJob Result;
        Result.Path = Dir.filePath(AName);
        Result.Options.Format = AFormat;
        Result.Options.Choice = AChoice;
        // A height of 32 pixels keeps every encode small; the width follows from the animation's
        // aspect, 57 for 640 by 360.
        Result.Height = 32;
        return Result;
    }

    QStringList Leftovers() const {
        // Hidden files are listed too, so a hidden temporary file also counts as a leftover.
        return QDir(Dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir Dir;
};

// Compares red, green and blue each within ATolerance and ignores alpha, for lossy encoders.
bool Near(QRgb A, QRgb B, int ATolerance) {
    return std::abs(qRed(A) - qRed(B)) <= ATolerance && std::abs(qGreen(A) - qGreen(B)) <= ATolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= ATolerance;
}

QByteArray Contents(const QString& APath) {
    QFile File(APath);
    // A missing or unreadable file reads as empty, which fails any content check.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}
} // namespace

TEST(VideoFormats, OptionStrings) {
    using enum TExportFormat;
    using enum TVideoChoice;
    const struct {
        TExportFormat Format;
        TVideoChoice Choice;
        bool Loop;
        bool Dither;
        const char* Options;
        const char* Extension;
    } Cases[] = {
        {efGif, Wmv, true, true, "-an -f gif -lavfi paletteuse=diff_mode=rectangle", ".gif"},
        {efGif, Wmv, false, true, "-an -f gif -lavfi paletteuse=diff_mode=rectangle -loop -1", ".gif"},
        {efGif, Wmv, true, false, "-an -f gif -lavfi paletteuse=diff_mode=rectangle:dither=none", ".gif"},
        {efGif, Wmv, false, false, "-an -f gif -lavfi paletteuse=diff_mode=rectangle:dither=none -loop -1",
         ".gif"},
        {efPng, Wmv, true, true, "-an -f apng -plays 0", ".png"},
        {efPng, Wmv, false, false, "-an -f apng", ".png"},
        {efVideo, Wmv, false, false, "-an -c:v wmv2 -b:v 1024k", ".wmv"},
        {efVideo, WebM, true, true, "-an -f webm -c:v libvpx -auto-alt-ref 0 -b:v 1024k", ".webm"},
        {efVideo, Mpeg4, true, true, "-an -c:v mpeg4 -b:v 1024k", ".mp4"},
        {efVideo, Ffv1, true, true, "-an -c:v ffv1 -level 3", ".avi"},
        {efVideo, H264, true, true, "-an -f mp4 -c:v libx264 -pix_fmt yuv420p -movflags +faststart -crf 23",
         ".mp4"},
        {efInvalid, Wmv, true, true, "", ""},
    };
    // The table shows the pattern. GIF adds -loop -1 only when not looping and :dither=none only
    // without dither. APNG adds -plays 0 only when looping. efInvalid gives empty options and
    // extension.
    for (const auto& Case : Cases) {
        TVideoOptions Options;
        Options.Format = Case.Format;
        Options.Choice = Case.Choice;
        Options.Loop = Case.Loop;
        Options.Dither = Case.Dither;
        SCOPED_TRACE(Case.Options);
        EXPECT_EQ(FormatOptions(Options), QLatin1String(Case.Options));
        EXPECT_EQ(FormatExtension(Options), QLatin1String(Case.Extension));
    }
    // The palette pass ahead of a GIF gathers the colours of the whole clip (stats_mode=full) and
    // takes no sound.
    EXPECT_EQ(GifPaletteOptions(), QLatin1String("-an -vf palettegen=stats_mode=full"));
    // H.264 at a bit rate, when one is asked for.
    TVideoOptions Rate;
    Rate.Choice = H264;
    // With ConstantQuality off, H.264 takes -b:v from BitRate in kbit/s in place of the -crf 23
    // seen above.
    Rate.ConstantQuality = false;
    Rate.BitRate = 900;
    EXPECT_TRUE(FormatOptions(Rate).endsWith(QLatin1String(" -b:v 900k")));

    TVideoOptions Avi;
    Avi.Choice = TVideoChoice::WindowsAvi;
    // 445 by 250 is padded to multiples of 4, 448 by 252, with (448 - 445) / 2 = 1 column and (252
    // - 250) / 2 = 1 row before the picture. Raw frames are also flipped vertically and marked as
    // flipped.
    EXPECT_EQ(FormatOptions(Avi, {445, 250}),
              QLatin1String("-an -f avi -c:v rawvideo -pix_fmt bgr24 -vf pad=448:252:1:1:black,vflip "
                            "-flipped_raw_rgb 1"));
    Avi.AviCodec = QStringLiteral("mjpeg");
    // 640 by 360 already divides by 4, so the pad adds nothing, and an mjpeg AVI gets no flip.
    EXPECT_EQ(FormatOptions(Avi, {640, 360}),
              QLatin1String("-an -f avi -c:v mjpeg -pix_fmt yuvj420p -vf pad=640:360:0:0:black"));
}

TEST(EncoderOptions, ReadLikeTheFfmpegTool) {
    TEncoderSettings Settings;
    QString Error;
    // Options are read as flag and value pairs. -f, -c:v, -b:v and -lavfi fill their own fields,
    // and -an stands alone. Every other pair lands in Options in order, without its dash.
    ASSERT_TRUE(ReadEncoderOptions(
        QStringLiteral("-an -f webm -c:v libvpx -auto-alt-ref 0 -b:v 1024k -lavfi paletteuse -loop -1"),
        Settings, Error));
    EXPECT_EQ(Settings.Muxer, QLatin1String("webm"));
    EXPECT_EQ(Settings.Codec, QLatin1String("libvpx"));
    // 1024k is read as 1024 * 1000 = 1024000 bits per second.
    EXPECT_EQ(Settings.BitRate, 1024000);
    EXPECT_EQ(Settings.Filter, QLatin1String("paletteuse"));
    const QList<QPair<QString, QString>> Others{{"auto-alt-ref", "0"}, {"loop", "-1"}};
    EXPECT_EQ(Settings.Options, Others);

    // Each of these fails: a flag with no value, a rate that is not a number, a bare word, and a
    // trailing -b:v with nothing after it.
    for (const char* Bad : {"-f", "-b:v fast", "webm", "-c:v libvpx -b:v"}) {
        TEncoderSettings Ignored;
        EXPECT_FALSE(ReadEncoderOptions(QLatin1String(Bad), Ignored, Error)) << Bad;
        EXPECT_FALSE(Error.isEmpty());
    }
}

TEST_F(VideoExportTest, EveryFormatReadsBack) {
    using enum TExportFormat;
    using enum TVideoChoice;
    const struct {
        const char* Name;
        TExportFormat Format;
        TVideoChoice Choice;
        bool Loop;
        const char* AviCodec;
        const char* Codec;
        QSize Size;
        int Tolerance;
    } Cases[] = {
        // 640 by 360 at height 32: 57 pixels wide, 56 where sizes must be even.
        {"loop.gif", efGif, Wmv, true, "", "gif", {57, 32}, 24},
        {"once.gif", efGif, Wmv, false, "", "gif", {57, 32}, 24},
        {"loop.png", efPng, Wmv, true, "", "apng", {57, 32}, 0},
        {"once.png", efPng, Wmv, false, "", "apng", {57, 32}, 0},
        {"a.wmv", efVideo, Wmv, true, "", "wmv2", {56, 32}, 24},
        {"a.webm", efVideo, WebM, true, "", "vp8", {56, 32}, 24},
        {"a.mp4", efVideo, Mpeg4, true, "", "mpeg4", {56, 32}, 24},
        {"ffv1.avi", efVideo, Ffv1, true, "", "ffv1", {57, 32}, 0},
        {"h264.mp4", efVideo, H264, true, "", "h264", {56, 32}, 24},
        // The Windows AVI writer cuts the width to 56, a multiple of 4.
        {"raw.avi", efVideo, WindowsAvi, true, "", "rawvideo", {56, 32}, 0},
        {"mjpeg.avi", efVideo, WindowsAvi, true, "mjpeg", "mjpeg", {56, 32}, 24},
    };
    // Lossless formats (APNG, FFV1, raw AVI) must give back the backdrop exactly; the others may
    // stray by 24 per channel.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TVideoJob Export = Job(QLatin1String(Case.Name), Case.Format, Case.Choice);
        Export.Options.Loop = Case.Loop;
        Export.Options.AviCodec = QLatin1String(Case.AviCodec);
        const TExportOutcome Outcome = Run(Export);
        ASSERT_TRUE(Outcome.Completed) << Outcome.Problem.toStdString();
        EXPECT_EQ(Outcome.Written, 3);
        const TReadBack Back = ReadBackVideo(Export.Path);
        ASSERT_TRUE(Back.Opened);
        EXPECT_EQ(Back.Codec, QLatin1String(Case.Codec));
        EXPECT_EQ(Back.Size, Case.Size);
        EXPECT_EQ(Back.Frames, 3);
        // (2, 2) is background near the corner, away from the figure at x = 300 of 640.
        EXPECT_TRUE(Near(Back.First.pixel(2, 2), Backdrop, Case.Tolerance))
            << std::hex << Back.First.pixel(2, 2);
        const QByteArray File = Contents(Export.Path);
        if (Case.Format == efGif) {
            // NETSCAPE2.0 names the application extension that makes GIF players repeat; it must
            // appear exactly when Loop is set.
            EXPECT_EQ(File.contains("NETSCAPE2.0"), Case.Loop);
        }
        if (Case.Format == efPng) {
            // acTL: the number of frames, then of plays (0 for ever).
            const qsizetype Control = File.indexOf("acTL");
            ASSERT_GE(Control, 0);
            // Control + 4 skips the four chunk type bytes to reach the frame count; the play count
            // follows at Control + 8.
            EXPECT_EQ(qFromBigEndian<quint32>(File.constData() + Control + 4), 3u);
            EXPECT_EQ(qFromBigEndian<quint32>(File.constData() + Control + 8), Case.Loop ? 0u : 1u);
        }
    }
    // Every run above must have replaced or removed its temporary file.
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

TEST_F(VideoExportTest, AviFramesLieCentredOnBlack) {
    // Each call rewrites pad.avi at the given height from the current document and returns the
    // first decoded frame.
    const auto Frame = [this](int AHeight) {
        TVideoJob Export = Job(QStringLiteral("pad.avi"), TExportFormat::efVideo, TVideoChoice::WindowsAvi);
        Export.Height = AHeight;
        EXPECT_TRUE(Run(Export).Completed);
        return ReadBackVideo(Export.Path).First;
    };
    // 640 by 360 at height 250: 444 by 250 in a 444 by 252 frame.
    QImage Tall = Frame(250);
    ASSERT_EQ(Tall.size(), QSize(444, 252));
    // Rows 0 and 251 are the padding above and below. Rows 1 and 250 are the first and last of the
    // 250 picture rows, read at x = 5, clear of the figure.
    for (const auto& [Row, Colour] :
         {std::pair{0, qRgb(0, 0, 0)}, {1, Backdrop}, {250, Backdrop}, {251, qRgb(0, 0, 0)}})
        EXPECT_EQ(Tall.pixel(5, Row), Colour) << "row " << Row;
    // 445 wide: one black column on the left, two on the right.
    Document().AnimWidth = 445;
    // At the document's own height of 360 no scaling happens, so the picture keeps exactly 445
    // columns and only the width is padded.
    QImage Wide = Frame(360);
    ASSERT_EQ(Wide.size(), QSize(448, 360));
    for (const auto& [Column, Colour] : {std::pair{0, qRgb(0, 0, 0)},
                                         {1, Backdrop},
                                         {445, Backdrop},
                                         {446, qRgb(0, 0, 0)},
                                         {447, qRgb(0, 0, 0)}})
        EXPECT_EQ(Wide.pixel(Column, 5), Colour) << "column " << Column;
}

TEST_F(VideoExportTest, GifOverTransparencyKeepsOnePixelClear) {
    // A background with transparency must give the GIF a transparent colour, expected in the
    // bottom-right pixel while (2, 2) stays opaque.
    Backgrounds()[0].HasTransparency = true;
    TVideoJob Export = Job(QStringLiteral("clear.gif"), TExportFormat::efGif);
    ASSERT_TRUE(Run(Export).Completed);
    const QImage First = ReadBackVideo(Export.Path).First;
    EXPECT_EQ(qAlpha(First.pixel(First.width() - 1, First.height() - 1)), 0);
    EXPECT_EQ(qAlpha(First.pixel(2, 2)), 255);
}

// A cancelled animated picture leaves the old file; a cancelled video keeps the
// frames written so far, in a file that players open.
TEST_F(VideoExportTest, CancelKeepsTheOldPictureOrTheVideoSoFar) {
    // A tween of 200 on the first frame stretches the clip well beyond three frames, so cancelling
    // on the first progress report stops it before the end.
    Document().Frames[0]->SetFrameTween(200);
    LinkAllFrames(Document());
    const struct {
        const char* Name;
        TExportFormat Format;
        TVideoChoice Choice;
        bool KeepsOld;
    } Cases[] = {
        {"keep.gif", TExportFormat::efGif, TVideoChoice::Wmv, true},
        {"keep.png", TExportFormat::efPng, TVideoChoice::Wmv, true},
        {"part.wmv", TExportFormat::efVideo, TVideoChoice::Wmv, false},
        {"part.avi", TExportFormat::efVideo, TVideoChoice::WindowsAvi, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TVideoJob Export = Job(QLatin1String(Case.Name), Case.Format, Case.Choice);
        // Each case first puts a three-byte file where the export will write, to tell an untouched
        // old file from a replaced one.
        QFile Old(Export.Path);
        ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
        Old.write("old");
        Old.close();
        // Cancel runs from each Progress signal, so the export stops at its first report.
        const TExportOutcome Outcome = Run(Export, [](TVideoExport& AExport) { AExport.Cancel(); });
        EXPECT_FALSE(Outcome.Completed);
        if (Case.KeepsOld) {
            EXPECT_EQ(Contents(Export.Path), QByteArray("old"));
            continue;
        }
        const TReadBack Back = ReadBackVideo(Export.Path);
        ASSERT_TRUE(Back.Opened);
        // A cancelled video replaces the old file with a readable one that holds at least one
        // frame but not the whole clip.
        EXPECT_GT(Back.Frames, 0);
        EXPECT_LT(Back.Frames, 200);
    }
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

TEST_F(VideoExportTest, RefusedBeforeAnyFrame) {
    TVideoJob Missing = Job(QStringLiteral("no/such/folder/a.wmv"), TExportFormat::efVideo);
    TVideoJob Huge = Job(QStringLiteral("huge.wmv"), TExportFormat::efVideo);
    // 8001 is one past 8000, the largest height the command line accepts.
    Huge.Height = 8001;
    TVideoJob Unknown = Job(QStringLiteral("odd.avi"), TExportFormat::efVideo, TVideoChoice::WindowsAvi);
    Unknown.Options.AviCodec = QStringLiteral("nosuchcodec");
    TVideoJob Invalid = Job(QStringLiteral("x.avi"), TExportFormat::efInvalid);
    for (const TVideoJob& Export : {Missing, Huge, Unknown, Invalid}) {
        SCOPED_TRACE(Export.Path.toStdString());
        const TExportOutcome Outcome = Run(Export);
        EXPECT_FALSE(Outcome.Completed);
        EXPECT_FALSE(Outcome.Problem.isEmpty());
    }
    // Run builds a new export each time, so the exact messages come from fresh runs of the same
    // jobs.
    EXPECT_EQ(Run(Huge).Problem, QLatin1String("Image Height is too large"));
    EXPECT_EQ(Run(Invalid).Problem, QLatin1String("Invalid file extension"));
    // The folder must hold nothing at all, hidden files included, so a refusal wrote no temporary
    // file either.
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(VideoExportTest, ExportFromTheCommandLine) {
    // The command-line cases export walk.mvx, the three-frame document of SetUp, into the out
    // folder.
    WriteAnimationFile(Dir.filePath("walk.mvx"), Project());
    QDir(Dir.path()).mkdir("out");
    const struct {
        QStringList Arguments;
        int Exit;
        const char* Codec; // of the file written
        int Frames;
    } Cases[] = {
        {{"out/h.mp4", "--height", "32"}, 0, "h264", 3},
        {{"out/m.mp4", "--codec", "mpeg4", "--bitrate", "500"}, 0, "mpeg4", 3},
        {{"out/g.gif", "--no-loop", "--no-dither", "--height", "32"}, 0, "gif", 3},
        {{"out/a.png", "--height", "32"}, 0, "apng", 3},
        {{"out/v.webm", "--height", "32", "--smooth", "none"}, 0, "vp8", 3},
        {{"out/w.wmv", "--height", "32"}, 0, "wmv2", 3},
        {{"out/f.avi", "--height", "32"}, 0, "ffv1", 3},
        {{"out/r.avi", "--codec", "rawvideo", "--frames", "1-2"}, 0, "rawvideo", 2},
        {{"out/j.avi", "--codec", "mjpeg", "--frames", "2-9"}, 0, "mjpeg", 1},
        {{"out/q.mp4", "--height", "32", "--crf", "28"}, 0, "h264", 3},
        {{"out/none.webm", "--frames", "5-9"}, 2, nullptr, 0},
        {{"no/such/folder/x.mp4"}, 1, nullptr, 0},
        {{"out/c.webm", "--codec", "mpeg4"}, 2, nullptr, 0},
        {{"out/b.wmv", "--bitrate", "50"}, 2, nullptr, 0},
        {{"out/x.xyz"}, 2, nullptr, 0},
    };
    // A null Codec marks a case that must fail. Exit 2 is for wrong arguments: a range past the
    // end, a codec that does not fit the container, a refused bit rate, an unknown extension. Exit
    // 1 is for a file that cannot be written.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.join(' ').toStdString());
        QString Error;
        ASSERT_EQ(RunMovra(Dir.path(), QStringList{"--export", "walk.mvx"} + Case.Arguments, &Error),
                  Case.Exit)
            << Error.toStdString();
        if (!Case.Codec)
            continue;
        const TReadBack Back = ReadBackVideo(Dir.filePath(Case.Arguments[0]));
        EXPECT_EQ(Back.Codec, QLatin1String(Case.Codec));
        // --frames 1-2 gives 2 frames, while 2-9 is cut back to frame 2 alone, so one frame.
        EXPECT_EQ(Back.Frames, Case.Frames);
    }
    // --no-loop must leave out the repeat block.
    EXPECT_FALSE(Contents(Dir.filePath("out/g.gif")).contains("NETSCAPE2.0"));

    // A full disk: the export is incomplete and the old file stays.
    QFile Old(Dir.filePath("out/full.avi"));
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    Old.write("old");
    Old.close();
    // Under a file limit of 64 the raw AVI cannot be written completely, so the program exits 1.
    EXPECT_EQ(RunMovraWithFileLimit(Dir.path(), 64,
                                    {"--export", "walk.mvx", "out/full.avi", "--codec", "rawvideo"}),
              1);
    // The three old bytes survive, so the failed export did not replace the target; out also holds
    // no .tmp file.
    EXPECT_EQ(Contents(Old.fileName()), QByteArray("old"));
    EXPECT_TRUE(QDir(Dir.filePath("out")).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Stopped by a signal, movra --export removes its temporary file, keeps the old
// one and ends with 128 + the signal, as shells expect.
TEST_F(VideoExportTest, ASignalStopsTheCommandLineExportWithoutLeftovers) {
    // A tween of 30000 makes the export long enough to still be running when the signal arrives.
    Document().Frames[0]->SetFrameTween(30000);
    LinkAllFrames(Document());
    WriteAnimationFile(Dir.filePath("long.mvx"), Project());
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(Signal);
        // The old file is written again for each signal, since each run must leave it as it was.
        QFile Old(Dir.filePath("long.avi"));
        ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
        Old.write("old");
        Old.close();
        QProcess Movra;
        Movra.setWorkingDirectory(Dir.path());
        // Progress goes to standard error, so waiting on that channel is how the test sees the
        // export under way.
        Movra.setReadChannel(QProcess::StandardError);
        Movra.start(QStringLiteral(MOVRA_EXECUTABLE),
                    {"--export", "long.mvx", "long.avi", "--height", "32", "--codec", "rawvideo"});
        // The first progress line comes once frames are being written.
        ASSERT_TRUE(Movra.waitForReadyRead(60000));
        // A temporary file exists during the export; the signal handling must remove it.
        ASSERT_FALSE(Leftovers().isEmpty());
        ::kill(pid_t(Movra.processId()), Signal);
        ASSERT_TRUE(Movra.waitForFinished(60000));
        // A normal exit with code 128 + signal shows the program caught the signal and ended
        // itself rather than being killed by it.
        EXPECT_EQ(Movra.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Movra.exitCode(), 128 + Signal);
        EXPECT_EQ(Contents(Old.fileName()), QByteArray("old"));
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
    }
}

// movra4 --export: version 4 files only, each frame held for its repeat count,
// its own GIF colours and dithering, Windows AVI, and its own options only.
TEST_F(VideoExportTest, ExportFromTheEarlierEditionsCommandLine) {
    // Frame 0 is held for 3 ticks of 80 ms, and frames 1 and 2 add a tick each, 5 in all. So a
    // video holds 5 frames and the GIF's first image lasts 3 * 80 = 240 ms.
    Document().Frames[0]->SetFrameTween(3);
    Document().PlayInterval = 80;
    // walk.mvx is written in the legacy edition that movra4 reads. walk5.mvx is in the current
    // one, which movra4 refuses with exit 1.
    WriteAnimationFile(Dir.filePath("walk.mvx"), Project(), false, DefaultInflateLimit, TEdition::Legacy);
    WriteAnimationFile(Dir.filePath("walk5.mvx"), Project());
    QDir(Dir.path()).mkdir("out");
    const struct {
        QStringList Arguments;
        int Exit;
        const char* Codec; // of a video written
        int Frames;
    } Cases[] = {
        {{"walk.mvx", "out/r.avi", "--resize", "20"}, 0, "rawvideo", 5},
        {{"walk.mvx", "out/j.avi", "--codec", "mjpeg", "--super-sample", "1"}, 0, "mjpeg", 5},
        {{"walk.mvx", "out/g.gif", "--resize", "25"}, 0, nullptr, 0},
        {{"walk5.mvx", "out/five.gif"}, 1, nullptr, 0},
        {{"walk.mvx", "out/x.gif", "--palette", "sepia"}, 2, nullptr, 0},
        {{"walk.mvx", "out/x.gif", "--dither", "atkinson"}, 2, nullptr, 0},
        {{"walk.mvx", "out/x.gif", "--height", "32"}, 2, nullptr, 0},
        {{"walk.mvx", "out/x.mp4"}, 2, nullptr, 0},
        {{"walk.mvx", "out/x.avi", "--codec", "ffv1"}, 2, nullptr, 0},
        {{"walk.mvx", "out/x.gif", "--resize", "0"}, 2, nullptr, 0},
    };
    // The exit 2 cases: an unknown palette or dither, --height, .mp4 and ffv1, which movra4 does
    // not offer, and a resize of 0.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.join(' ').toStdString());
        QString Error;
        ASSERT_EQ(RunMovra4(Dir.path(), QStringList{"--export"} + Case.Arguments, &Error), Case.Exit)
            << Error.toStdString();
        if (!Case.Codec)
            continue;
        // Here the output path is the second argument, after the animation.
        const TReadBack Back = ReadBackVideo(Dir.filePath(Case.Arguments[1]));
        EXPECT_EQ(Back.Codec, QLatin1String(Case.Codec));
        EXPECT_EQ(Back.Frames, Case.Frames);
    }
    // The editor does not take the earlier edition's options.
    EXPECT_EQ(RunMovra(Dir.path(), {"--export", "walk5.mvx", "out/y.gif", "--palette", "mono"}), 2);

    // One GIF frame a stored frame, shown for its repeat count of intervals.
    QImageReader Gif(Dir.filePath("out/g.gif"));
    ASSERT_EQ(Gif.imageCount(), 3);
    // --resize 25 gives 25% of 640 by 360: 160 by 90.
    EXPECT_EQ(Gif.read().size(), QSize(160, 90));
    EXPECT_EQ(Gif.nextImageDelay(), 240);

    // Each palette keeps to its colours, read back from the file.
    for (const auto& [Palette, Colours] :
         std::initializer_list<std::pair<const char*, int>>{{"mono", 2}, {"gray4", 4}, {"windows20", 20}}) {
        SCOPED_TRACE(Palette);
        const QString Out = QStringLiteral("out/%1.gif").arg(Palette);
        ASSERT_EQ(RunMovra4(Dir.path(), {"--export", "walk.mvx", Out, "--palette", Palette, "--dither",
                                         "floyd-steinberg", "--resize", "25"}),
                  0);
        QImageReader Reader(Dir.filePath(Out));
        QSet<QRgb> Seen;
        for (int F = 0; F < Reader.imageCount(); ++F) {
            const QImage Frame = Reader.read().convertToFormat(QImage::Format_RGB32);
            for (int Y = 0; Y < Frame.height(); ++Y)
                for (int X = 0; X < Frame.width(); ++X)
                    Seen.insert(Frame.pixel(X, Y));
        }
        EXPECT_LE(Seen.size(), Colours);
    }

    // Numbered images: once a tick, or with --no-repeat once a frame.
    ASSERT_EQ(RunMovra4(Dir.path(), {"--export", "walk.mvx", "out/t_%02d.png", "--resize", "10"}), 0);
    ASSERT_EQ(RunMovra4(Dir.path(), {"--export", "walk.mvx", "out/o_%02d.png", "--no-repeat"}), 0);
    // Five ticks give five numbered images and three stored frames give three; --resize 10 makes
    // them 64 by 36.
    EXPECT_EQ(QDir(Dir.filePath("out")).entryList({"t_*.png"}).size(), 5);
    EXPECT_EQ(QDir(Dir.filePath("out")).entryList({"o_*.png"}).size(), 3);
    EXPECT_EQ(QImage(Dir.filePath("out/t_00.png")).size(), QSize(64, 36));
}

// Wrong arguments get one line that names the argument and says what was
// expected, a pointer to --help, and exit 2; nothing is written.
TEST_F(VideoExportTest, CommandLineErrorsNameTheArgument) {
    WriteAnimationFile(Dir.filePath("walk.mvx"), Project());
    const struct {
        QStringList Arguments;
        const char* Line;
    } Cases[] = {
        {{"walk.mvx", "out.txt"}, "out.txt: .txt is not a format --export writes"},
        {{"walk.mvx", "o.gif", "--frames", "40-10"}, "--frames 40-10: the first frame is after the last"},
        {{"walk.mvx", "o.gif", "--frames", "abc"},
         "--frames abc: a range of played frames such as 10-40 was expected"},
        {{"walk.mvx", "o.gif", "--frames", "5"},
         "--frames 5: a range of played frames such as 10-40 was expected"},
        {{"walk.mvx", "o.gif", "--frames"}, "--frames: a value was expected after it"},
        {{"walk.mvx"}, "walk.mvx: the file to write was expected after it"},
        {{"o.gif", "walk.mvx"}, "o.gif: the animation to export must be an .mvx file"},
        {{"walk.mvx", "o.gif", "--bogus"}, "--bogus: not an option of --export"},
        {{"walk.mvx", "o.gif", "--height", "9"},
         "--height 9: a height in pixels from 16 to 8000 was expected"},
        {{"walk.mvx", "o.mp4", "--crf", "20", "--bitrate", "900"},
         "--crf and --bitrate: the one or the other was expected"},
        {{"walk.mvx", "o.webm", "--crf", "20"}, "--crf 20: only H.264 video (.mp4) takes a quality"},
        {{"walk.mvx", "o.gif", "--frames", "5-9"}, "--frames 5-9: walk.mvx has 3 played frames, 0 to 2"},
        {{"walk.mvx", "o.gif", "--resize", "50"}, "an option of movra4 --export, which movra does not take"},
    };
    // Each table line is the whole first line of standard error after the program name.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.join(' ').toStdString());
        QString Error, Output;
        EXPECT_EQ(RunMovra(Dir.path(), QStringList{"--export"} + Case.Arguments, &Error, &Output), 2);
        EXPECT_EQ(Error, QStringLiteral("movra: %1\nTry 'movra --export --help' for more.\n")
                             .arg(QString::fromUtf8(Case.Line)));
        EXPECT_TRUE(Output.isEmpty());
        // Only the animation itself may be in the folder, hidden files included, so not even a
        // temporary file was made.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"walk.mvx"});
    }
}

// Help goes to the output with exit 0; an end past the last frame is brought
// back with a warning; --quiet says nothing but errors; on a terminal the
// progress is one line that keeps being rewritten.
TEST_F(VideoExportTest, CommandLineHelpWarningsAndProgress) {
    WriteAnimationFile(Dir.filePath("walk.mvx"), Project());
    // Both editions print usage to standard output, nothing to standard error, and exit 0.
    for (const bool Legacy : {false, true}) {
        QString Error, Output;
        const QStringList Help{"--export", "--help"};
        EXPECT_EQ(Legacy ? RunMovra4(Dir.path(), Help, &Error, &Output)
                         : RunMovra(Dir.path(), Help, &Error, &Output),
                  0);
        EXPECT_TRUE(Output.startsWith(Legacy ? "usage: movra4 --export" : "usage: movra --export"));
        EXPECT_TRUE(Error.isEmpty());
    }
    QString Error;
    // walk.mvx plays frames 0 to 2, so 1-9999 is cut back to 1-2. A warning comes first, then
    // progress in steps of 10% on standard error.
    EXPECT_EQ(RunMovra(Dir.path(), {"--export", "walk.mvx", "a.gif", "--frames", "1-9999"}, &Error), 0);
    EXPECT_EQ(Error,
              QStringLiteral("movra: --frames 1-9999: walk.mvx ends at played frame 2; writing 2 frames\n"
                             "movra: exported 10%\nmovra: exported 20%\nmovra: exported 30%\n"
                             "movra: exported 40%\nmovra: exported 50%\nmovra: exported 60%\n"
                             "movra: exported 70%\nmovra: exported 80%\nmovra: exported 90%\n"
                             "movra: exported 100%\n"));
    EXPECT_EQ(ReadBackVideo(Dir.filePath("a.gif")).Frames, 2);
    // --quiet drops the warning and the progress lines as well, since neither is an error.
    EXPECT_EQ(
        RunMovra(Dir.path(), {"--export", "walk.mvx", "b.gif", "--frames", "1-9999", "--quiet"}, &Error), 0);
    EXPECT_TRUE(Error.isEmpty()) << Error.toStdString();

    QString Shown;
    // Numbered images start at 0, so three frames end in c_2.png. On a terminal the count line
    // starts with a carriage return so it overwrites itself.
    ASSERT_EQ(RunMovraOnTerminal(Dir.path(), {"--export", "walk.mvx", "c_%d.png"}, &Shown), 0);
    EXPECT_TRUE(Shown.contains(QLatin1String("\rmovra: 3 of 3 frames, 0:00 spent"))) << Shown.toStdString();
    EXPECT_FALSE(Shown.contains(QLatin1String("exported 10%")));
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath("c_2.png")));
}

// Numbered images of the played frames, from the library and from movra --export.

#include "export/ImageSeries.h"

#include "ExportProcess.h"
#include "StickFrames.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "files/AnimationFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {
class ImageSeriesTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        // Without a usable temporary folder every file the tests write would have nowhere to go,
        // so each test stops here rather than failing later in confusing ways.
        ASSERT_TRUE(Dir.isValid());
        // Three key frames, the first with two in-betweens: five played frames.
        Document().SetNumFrames(3);
        // Each key frame's figure stands 10 further to the right: x 300, 310 and 320, all at y
        // 180, so consecutive played frames differ.
        for (int F = 0; F < 3; ++F)
            FillStickFrame(FigureTypes(), *Document().Frames[F], 1, [F](int) {
                return TPointF{float(300 + 10 * F), 180};
            });
        // A tween of 3 gives the first key frame three played frames (itself and two in-betweens);
        // with the other two key frames that makes 3 + 1 + 1 = 5.
        Document().Frames[0]->SetFrameTween(3);
        // Linking runs only once every key frame is filled and its tween set, so the in-betweens
        // are computed from the final poses.
        LinkAllFrames(Document());
    }
    // Returns a namer for the export calls: it takes the frame index and the frame count and gives
    // a path under the temporary folder with the base "walk", padded as SeriesFileName pads; each
    // format passes its own extension.
    std::function<QString(int64_t, int64_t)> Names(const QString& AExtension = QStringLiteral(".png")) {
        return [this, AExtension](int64_t AIndex, int64_t ACount) {
            return SeriesFileName(Dir.filePath("walk"), AIndex, ACount, AExtension);
        };
    }
    // Only files, sorted by name, so the result can be compared with ordered lists of expected
    // names.
    QStringList Written() const { return QDir(Dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir Dir;
};
} // namespace

TEST(ImageSeries, NumbersAndSizes) {
    // The index is padded to at least four digits, and the count of 1 or 30 leaves it at four.
    EXPECT_EQ(SeriesFileName("/a/walk", 0, 1, ".png"), QStringLiteral("/a/walk_0000.png"));
    EXPECT_EQ(SeriesFileName("walk", 29, 30, ".png"), QStringLiteral("walk_0029.png"));
    // With a count of 12000 the last index, 11999, has five digits, so every index in that series
    // pads to five, 7 giving 00007.
    EXPECT_EQ(SeriesFileName("walk", 11999, 12000, ".jpg"), QStringLiteral("walk_11999.jpg"));
    EXPECT_EQ(SeriesFileName("walk", 7, 12000, ".jpg"), QStringLiteral("walk_00007.jpg"));

    // Each box text is read with a fallback of 360 and a range of 16 to 8000.
    const struct {
        const char* Text;
        int Value;
    } Boxes[] = {{"1,080", 1080}, {"1.080", 1080}, {"", 360},   {" 500 ", 500},
                 {"99999", 8000}, {"3", 16},       {"abc", 360}};
    // Both "," and "." are dropped as separators, so "1,080" and "1.080" read 1080. Surrounding
    // spaces are ignored. Empty or non-numeric text gives the fallback 360. Values out of range
    // are clamped: 99999 to 8000 and 3 to 16.
    for (const auto& Box : Boxes)
        EXPECT_EQ(ReadNumberBox(QString::fromUtf8(Box.Text), 360, 16, 8000), Box.Value) << Box.Text;

    // The limit depends on the smoothing: 7111 by 4000 passes with Edges but not with Sprites,
    // which of these sizes accepts only 4000 by 2250.
    EXPECT_EQ(ExportSizeProblem({14222, 8000}, TSmoothing::Edges),
              QStringLiteral("Image Height is too large"));
    EXPECT_TRUE(ExportSizeProblem({7111, 4000}, TSmoothing::Edges).isEmpty());
    EXPECT_EQ(ExportSizeProblem({7111, 4000}, TSmoothing::Sprites),
              QStringLiteral("Image Height is too large"));
    EXPECT_TRUE(ExportSizeProblem({4000, 2250}, TSmoothing::Sprites).isEmpty());
}

TEST_F(ImageSeriesTest, EveryPlayedFrameBecomesAFile) {
    TImageSeriesOptions Options;
    Options.Height = 180; // half the animation's
    std::vector<int> Progress;
    TExportHooks Hooks;
    // Every percentage reported is kept, so the test can check that the last one reaches 100.
    Hooks.Progress = [&](int APercent) { Progress.push_back(APercent); };
    const TExportOutcome Outcome = ExportImageSeries(Project(), Options, Names(), Hooks);
    EXPECT_TRUE(Outcome.Completed) << Outcome.Problem.toStdString();
    EXPECT_EQ(Written(), (QStringList{"walk_0000.png", "walk_0001.png", "walk_0002.png", "walk_0003.png",
                                      "walk_0004.png"}));
    EXPECT_EQ(Progress.back(), 100);
    const QImage First(Dir.filePath("walk_0000.png"));
    // The 640 by 360 animation at height 180 keeps its shape: the width is halved with the height
    // to 320.
    EXPECT_EQ(First.size(), QSize(320, 180));
    EXPECT_EQ(First.pixel(2, 2), qRgb(255, 255, 255)); // the white background
    // The figure stands at x 300 of 640, so its spine runs down x 150 here.
    EXPECT_LT(qGray(First.pixel(150, 75)), 60);
    EXPECT_NE(QImage(Dir.filePath("walk_0001.png")), First) << "an in-between differs from its key frame";

    // JPEG, and a range of the played frames.
    Options.Format = TStillFormat::Jpeg;
    // First and Last count played frames and both ends are included: frames 1 and 2 are written, 0
    // and 3 are not.
    Options.First = 1;
    Options.Last = 2;
    EXPECT_TRUE(ExportImageSeries(Project(), Options, Names(".jpg")).Completed);
    EXPECT_TRUE(Written().contains("walk_0001.jpg") && Written().contains("walk_0002.jpg"));
    EXPECT_FALSE(Written().contains("walk_0000.jpg") || Written().contains("walk_0003.jpg"));

    // GIF, each picture with its own palette.
    Options.Format = TStillFormat::Gif;
    // A range of one played frame, so only walk_0000.gif is made.
    Options.First = Options.Last = 0;
    EXPECT_TRUE(ExportImageSeries(Project(), Options, Names(".gif")).Completed);
    const QImage Gif(Dir.filePath("walk_0000.gif"));
    EXPECT_EQ(Gif.size(), QSize(320, 180));
    EXPECT_EQ(Gif.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_LT(qGray(Gif.pixel(150, 75)), 60);
}

// Exports at height 120, then draws the same frames again and requires each file to hold exactly
// its own frame.
TEST_F(ImageSeriesTest, FilesMatchTheirFramesWhateverThreadWroteThem) {
    TImageSeriesOptions Options;
    Options.Height = 120;
    ASSERT_TRUE(ExportImageSeries(Project(), Options, Names()).Completed);
    // The same height and smoothing as the export, so the frames drawn here have the file sizes.
    TExportFrames Frames(Project(), Options.Height, Options.Smoothing);
    QImage Drawn;
    // Next fills Drawn until the played frames run out. The count of 5 given to the namer pads the
    // names as the export padded them.
    for (int64_t K = 0; Frames.Next(Drawn, qRgba(0, 0, 0, 0)); ++K)
        EXPECT_EQ(QImage(Names()(K, 5)).convertToFormat(QImage::Format_ARGB32),
                  Drawn.convertToFormat(QImage::Format_ARGB32))
            << "frame " << K;

    // A file that cannot be written stops the series: the frames before it are
    // there, and the problem names the first that failed.
    QDir(Dir.path()).removeRecursively();
    // A folder made at the third file's path makes that one write fail, while the first two can
    // still be written.
    QDir().mkpath(Names()(2, 5));
    const TExportOutcome Outcome = ExportImageSeries(Project(), Options, Names());
    EXPECT_FALSE(Outcome.Completed);
    EXPECT_TRUE(Outcome.Problem.startsWith(Names()(2, 5))) << Outcome.Problem.toStdString();
    // Only a lower bound is asserted on how many files were counted as written.
    EXPECT_GE(Outcome.Written, 2);
    EXPECT_TRUE(QFileInfo(Names()(0, 5)).isFile() && QFileInfo(Names()(1, 5)).isFile());
}

TEST_F(ImageSeriesTest, CancelAndRefusalsStopWithoutLosingFiles) {
    TImageSeriesOptions Options;
    Options.Height = 90;
    int Asked = 0;
    TExportHooks Hooks;
    // Answers "cancel" from its third call on. The export is expected to end with two files
    // written, and those files are kept.
    Hooks.Cancelled = [&] { return ++Asked > 2; };
    TExportOutcome Outcome = ExportImageSeries(Project(), Options, Names(), Hooks);
    EXPECT_FALSE(Outcome.Completed);
    EXPECT_EQ(Outcome.Written, 2);
    EXPECT_EQ(Written().size(), 2) << "the images written stay";

    // Replacing the first file is asked; No writes nothing.
    const QByteArray Before = ReadWholeFile(Dir.filePath("walk_0000.png"));
    // The hooks are reset so the old cancel hook cannot stop this run. Only ConfirmReplace is set,
    // and it refuses.
    Hooks = {};
    Hooks.ConfirmReplace = [](const QString&) { return false; };
    Outcome = ExportImageSeries(Project(), Options, Names(), Hooks);
    EXPECT_FALSE(Outcome.Completed);
    // Refusing to replace the first file ends the export before anything is written. The byte
    // comparison shows the old file was left as it was.
    EXPECT_EQ(Outcome.Written, 0);
    EXPECT_EQ(ReadWholeFile(Dir.filePath("walk_0000.png")), Before);

    // Too large, and a folder that is not there, end with a reason.
    Options.Height = 8000;
    // At height 8000 the width is 14222, the size ExportSizeProblem rejects in NumbersAndSizes.
    EXPECT_EQ(ExportImageSeries(Project(), Options, Names()).Problem,
              QStringLiteral("Image Height is too large"));
    Options.Height = 90;
    // This namer points into a subfolder that is never created, so the first write cannot succeed.
    Outcome = ExportImageSeries(Project(), Options, [this](int64_t AIndex, int64_t ACount) {
        return SeriesFileName(Dir.filePath("missing/walk"), AIndex, ACount, ".png");
    });
    EXPECT_FALSE(Outcome.Completed);
    EXPECT_FALSE(Outcome.Problem.isEmpty());
}

TEST_F(ImageSeriesTest, ExportFromTheCommandLine) {
    // The document is saved as a file first, because the command line reads its input from disk.
    // Each Run prefixes --export and runs in the temporary folder.
    WriteAnimationFile(Dir.filePath("walk.mvx"), Project());
    QDir(Dir.path()).mkdir("out");
    const auto Run = [this](const QStringList& AArguments, QString* AError = nullptr) {
        return RunMovra(Dir.path(), QStringList{"--export"} + AArguments, AError);
    };
    // Exit codes as the cases expect them. 0 means the files were written. 1 means the export
    // failed: a missing input or a missing output folder. 2 means the arguments were refused: an
    // unknown bmp format, height 5, the reversed range 3-1, or no output at all.
    const struct {
        QStringList Arguments;
        int Exit;
    } Cases[] = {
        {{"walk.mvx", "out/a_%04d.png", "--height", "90"}, 0},
        {{"walk.mvx", "out/b_%d.jpg", "--frames", "1-2"}, 0},
        {{"walk.mvx", "folder"}, 0},
        {{"missing.mvx", "out/c_%d.png"}, 1},
        {{"walk.mvx", "nowhere/d_%d.png"}, 1},
        {{"walk.mvx", "out/e_%d.gif", "--frames", "0-0"}, 0},
        {{"walk.mvx", "out/s_%02d.svg", "--frames", "4-4", "--height", "180"}, 0},
        {{"walk.mvx", "out/e_%d.bmp"}, 2},
        {{"walk.mvx", "out/f_%d.png", "--height", "5"}, 2},
        {{"walk.mvx", "out/g_%d.png", "--frames", "3-1"}, 2},
        {{"walk.mvx"}, 2},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.join(' ').toStdString());
        EXPECT_EQ(Run(Case.Arguments), Case.Exit);
    }
    // Listed before the h_ run, so it holds only the files from the table of cases.
    const QStringList Out = QDir(Dir.filePath("out")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(Out, (QStringList{"a_0000.png", "a_0001.png", "a_0002.png", "a_0003.png", "a_0004.png",
                                "b_1.jpg", "b_2.jpg", "e_0.gif", "s_04.svg"}));
    // Height 90 gives 160 by 90. Without --height, the gif at 640 by 360 shows the animation's own
    // size.
    EXPECT_EQ(QImage(Dir.filePath("out/a_0000.png")).size(), QSize(160, 90));
    EXPECT_EQ(QImage(Dir.filePath("out/e_0.gif")).size(), QSize(640, 360));
    QFile Svg(Dir.filePath("out/s_04.svg"));
    ASSERT_TRUE(Svg.open(QIODevice::ReadOnly));
    const QByteArray Document = Svg.readAll();
    // Played frame 4 at height 180 gives a 320 by 180 picture, drawn at scale 0.5 of the 360-high
    // animation.
    EXPECT_TRUE(Document.contains("width=\"320\" height=\"180\"")) << Document.left(300).toStdString();
    EXPECT_TRUE(Document.contains("<g transform=\"scale(0.5)\">"));
    EXPECT_TRUE(Document.endsWith("</svg>\r\n"));
    // An output with no number pattern is taken as a folder, and all five played frames land in
    // it.
    EXPECT_EQ(QDir(Dir.filePath("folder")).entryList(QDir::Files).size(), 5);
    // No temporary files, hidden or not, may be left in the working folder after the runs.
    EXPECT_TRUE(QDir(Dir.path()).entryList({"*.tmp", ".*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());

    QString Progress;
    EXPECT_EQ(Run({"walk.mvx", "out/h_%d.png"}, &Progress), 0);
    // For five played frames the test expects the text "movra: exported " ten times in the
    // captured output.
    EXPECT_EQ(Progress.count("movra: exported "), 10) << Progress.toStdString();
}

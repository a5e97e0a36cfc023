/*
 * Tests that saving never leaves a damaged animation file. BuildWalk fills the project with linked
 * frames of walking stick figures, and TFileSizeLimit lowers this process's file size limit for
 * its scope. One test saves under that limit and expects the save to throw while the file and its
 * .bak backup stay byte for byte as they were. The other kills a converting child process at
 * varied moments and expects the output file to match a complete conversion each time.
 */
#include "files/AnimationFile.h"

#include "StickFrames.h"
#include "TestSupport.h"
#include "animation/Document.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// AFrames frames of a few walking stick figures.
void BuildWalk(TProject& AProject, int AFrames, float AShift) {
    TDocument& Doc = AProject.Doc;
    AProject.Reset();
    Doc.SetNumFrames(AFrames);
    for (int F = 0; F < AFrames; ++F)
        FillStickFrame(
            AProject.FigureTypes, *Doc.Frames[F], 20,
            [&](int I) {
                // Figures stand 20 apart from AShift, and their height cycles every 40 frames, so
                // walks built with different shifts differ in every frame.
                return TPointF{AShift + float(20 * I), float(100 + F % 40)};
            },
            [&](TFigure& AFigure, int I) { AFigure.FigSegments[4].Angle = 2.3 + 0.01 * ((F + I) % 50); });
    LinkAllFrames(Doc);
}

// Lowers the largest file this process may write, for the life of the guard.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t ABytes) {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        // With SIGXFSZ ignored, going over the limit makes the write fail instead of ending the
        // test process.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = FSaved;
        Limit.rlim_cur = ABytes;
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    // Restores the saved limit and the earlier handler, so later tests write without the limit.
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FSaved{};
    void (*FOldHandler)(int);
};

class SafeSaveTest : public TModelTest {
protected:
    QTemporaryDir Dir;
};
} // namespace

TEST_F(SafeSaveTest, AFullDiskFailsTheSaveAndKeepsFileAndBackup) {
    const QString Path = Dir.filePath("walk.mvx");
    BuildWalk(Project(), 10, 0);
    WriteAnimationFile(Path, Project());
    BuildWalk(Project(), 20, 5);
    // The second save leaves the first file as walk.mvx.bak.
    WriteAnimationFile(Path, Project());
    const QByteArray File = ReadWholeFile(Path), Backup = ReadWholeFile(Path + ".bak");
    ASSERT_FALSE(File.isEmpty());
    ASSERT_FALSE(Backup.isEmpty());

    BuildWalk(Project(), 400, 9);
    {
        // The limit is the size of the 20-frame file, which the 400-frame walk must exceed for the
        // save to fail.
        const TFileSizeLimit Full(rlim_t(File.size()));
        EXPECT_THROW(WriteAnimationFile(Path, Project()), std::runtime_error);
    }
    EXPECT_EQ(ReadWholeFile(Path), File);
    EXPECT_EQ(ReadWholeFile(Path + ".bak"), Backup);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left behind
}

TEST_F(SafeSaveTest, KillingASaveNeverDamagesTheFile) {
    const QString In = Dir.filePath("long.mvx"), Out = Dir.filePath("out.mvx");
    BuildWalk(Project(), 3000, 0);
    WriteAnimationFile(In, Project());
    const auto Convert = [&] {
        auto Process = std::make_unique<QProcess>();
        Process->start(QStringLiteral(MOVRA_EXECUTABLE), {"--convert", In, Out});
        EXPECT_TRUE(Process->waitForStarted());
        return Process;
    };
    auto First = Convert();
    ASSERT_TRUE(First->waitForFinished(60000));
    ASSERT_EQ(First->exitCode(), 0);
    const QByteArray Converted = ReadWholeFile(Out);

    // Kills land at different points of the read, the write and the replacement.
    for (int Delay = 10; Delay <= 600; Delay += 40) {
        auto Process = Convert();
        // A process that has not finished within Delay ms is killed. Either way, Out must still
        // hold exactly the first conversion's bytes.
        if (!Process->waitForFinished(Delay)) {
            Process->kill();
            Process->waitForFinished();
        }
        ASSERT_EQ(ReadWholeFile(Out), Converted) << "killed after " << Delay << " ms";
    }
    EXPECT_TRUE(LoadAnimationFile(Out).Animation.has_value());
}

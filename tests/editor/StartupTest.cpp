// The programs started on a file, under a virtual X server: the window comes up
// over the file named, or over a new project when the file fails.

#include "TestSupport.h"
#include "animation/Document.h"
#include "files/AnimationFile.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
class StartupTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        if (QStandardPaths::findExecutable("xvfb-run").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "needs xvfb-run and xdotool";
        ASSERT_TRUE(Dir.isValid());
    }

    // Starts AProgram on AFile and answers whether a window titled ATitle came up.
    bool WindowComesUp(const char* AProgram, const QString& AFile, const QString& ATitle) {
        QProcess Run;
        Run.setWorkingDirectory(Dir.path());
        Run.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert("QT_QPA_PLATFORM", "xcb"); // a real window, on the virtual server
        Run.setProcessEnvironment(Environment);
        Run.start("xvfb-run", {"-a", "-s", "-screen 0 1280x800x24", MOVRA_WAIT_FOR_WINDOW, ATitle,
                               QString::fromUtf8(AProgram), AFile});
        if (!Run.waitForFinished(60000))
            return false;
        Output = QString::fromLocal8Bit(Run.readAll());
        return Run.exitStatus() == QProcess::NormalExit && Run.exitCode() == 0;
    }

    QTemporaryDir Dir;
    QString Output;
};
} // namespace

TEST_F(StartupTest, ProgramsOpenTheFileNamed) {
    Document().SetNumFrames(2);
    for (const auto& Frame : Document().Frames) {
        Frame->SetNumFigures(1);
        Frame->Figures[0].SetFigType(1);
    }
    WriteAnimationFile(Dir.filePath("walk.mvx"));
    WriteWholeFile(Dir.filePath("broken.mvx"), "not an animation");
    const struct {
        const char* Program;
        const char* File;
        const char* Title;
    } Cases[] = {
        {MOVRA_EXECUTABLE, "walk.mvx", "walk - Movra Animator"}, // relative to the current folder
        {MOVRA_EXECUTABLE, "broken.mvx", "Untitled - Movra Animator"},
        {MOVRA4_EXECUTABLE, "walk.mvx", "walk - Movra Animator 4"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.File);
        EXPECT_TRUE(WindowComesUp(Case.Program, QString::fromUtf8(Case.File), QString::fromUtf8(Case.Title)))
            << Output.toStdString();
    }
}

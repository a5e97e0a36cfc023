// The programs started on a file, under a virtual X server: the window comes up
// over the file named, or over a new project when the file fails, without the
// video libraries, which wait until something is exported.

#include "TestSupport.h"
#include "animation/Document.h"
#include "files/AnimationFile.h"
#include "files/StkFile.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QCoreApplication>
#include <QDir>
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
        // Not the first run, which would ask for a language first. The programs
        // keep their data where the environment says, not in the tests' own place.
        const QDir Data(qEnvironmentVariable("XDG_DATA_HOME") + "/Movra Animator");
        Data.mkpath(".");
        WriteWholeFile(Data.filePath("Movra.ini"), "[Movra.Settings]\n");
    }

    // Starts each program on its file in turn, on one virtual server; answers
    // whether every window came up with its title.
    bool WindowsComeUp(const QStringList& ATitlesProgramsAndFiles) {
        QProcess Run;
        Run.setWorkingDirectory(Dir.path());
        Run.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert("QT_QPA_PLATFORM", "xcb"); // real windows, on the virtual server
        Run.setProcessEnvironment(Environment);
        // Tests running side by side look for a free display from different numbers,
        // so that two servers never race for the same one. A server that failed to
        // start anyway is tried once more. The server must not reset when one program
        // ends and the next has not yet connected, or that one finds no display.
        const QString FirstDisplay = QString::number(100 + QCoreApplication::applicationPid() % 800);
        for (int Attempt = 0; Attempt < 2; ++Attempt) {
            Run.start("xvfb-run", QStringList{"-a", "-n", FirstDisplay, "-s",
                                              "-screen 0 1280x800x24 -noreset", MOVRA_WAIT_FOR_WINDOW} +
                                      ATitlesProgramsAndFiles);
            if (!Run.waitForFinished(120000))
                return false;
            Output += QString::fromLocal8Bit(Run.readAll());
            if (Output.contains(ATitlesProgramsAndFiles[2] + ':'))
                break;
        }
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
        Frame->Figures[0].SetFigType(FigureTypes(), 1);
    }
    WriteAnimationFile(Dir.filePath("walk.mvx"), Project());
    // The earlier edition opens version 4 only.
    WriteAnimationFile(Dir.filePath("walk4.mvx"), Project(), true);
    WriteWholeFile(Dir.filePath("broken.mvx"), "not an animation");
    // A figure type opens in the builder, whose title counts its parts.
    TFigureType Hat;
    Hat.AddSegment(0, 20, 4, 0, TSegmentKind::line, false, 0, 0, 0);
    Hat.AddSegment(1, 20, 4, 1, TSegmentKind::circle, false, 0, 0, 0);
    SaveFigureTypeFile(Dir.filePath("hat.stk"), Hat);
    // Names are taken from the current folder; a damaged file leaves the new project.
    EXPECT_TRUE(WindowsComeUp({"walk - Movra Animator", MOVRA_EXECUTABLE, "walk.mvx",       //
                               "Untitled - Movra Animator", MOVRA_EXECUTABLE, "broken.mvx", //
                               "Figure Builder   2 objects", MOVRA_EXECUTABLE, "hat.stk",   //
                               "walk4 - Movra Animator 4", MOVRA4_EXECUTABLE, "walk4.mvx"}))
        << Output.toStdString();
    EXPECT_FALSE(Output.contains("maps the video libraries")) << Output.toStdString();
    EXPECT_FALSE(Output.contains("maps the sound libraries")) << Output.toStdString();
}

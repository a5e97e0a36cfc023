// Autosave and recovery without a window: when copies are written, what they
// hold, who may take them, and what becomes of them.

#include "session/Autosave.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "model/app/Settings.h"
#include "session/EditSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {
// Stores ACount frames, the figure a pixel further right in each.
void AddFrames(TEditSession& ASession, int ACount) {
    for (int I = 0; I < ACount; ++I) {
        ASession.EditFrame().Figures[0].Move({1, 0});
        ASession.AssignUndo(TPhraseType::BUndoMove);
        ASession.Frames().AddFrame();
    }
}

std::vector<float> StoredXs(const TDocument& ADoc) {
    std::vector<float> Xs;
    for (const auto& Frame : ADoc.Frames)
        Xs.push_back(Frame->Figures[0].FigVertices[0].Point.X);
    return Xs;
}

class AutosaveTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Dir.isValid());
        Folder = Dir.filePath("recovery");
        ASSERT_TRUE(Session.Files().NewProject());
        Autosave = std::make_unique<TAutosave>(Session, Folder, [this] { return Clock; });
        ASSERT_TRUE(Autosave->Usable());
    }
    // Lets AMs pass and ticks, then waits for any write it started.
    void Pass(qint64 AMs) {
        Clock += AMs;
        Autosave->Tick();
        Autosave->WaitForWrite();
    }
    bool CopyExists() const {
        const auto Mvx = Autosave->CurrentFile("mvx");
        return Mvx && QFileInfo::exists(*Mvx);
    }
    QStringList FolderFiles() const { return QDir(Folder).entryList(QDir::Files); }

    QTemporaryDir Dir;
    QString Folder;
    qint64 Clock = 1000000;
    TEditSession Session;
    std::unique_ptr<TAutosave> Autosave;
};
} // namespace

// Soon after the first edit of a quiet spell, then at most once an interval
// however busy the user is; nothing while the project is saved.
TEST_F(AutosaveTest, CopiesAreWrittenSoonAfterAQuietSpellAndThenOnceAnInterval) {
    Pass(60000);
    EXPECT_EQ(Autosave->WritesDone(), 0);
    AddFrames(Session, 2);
    Pass(TAutosave::QuietDelay - 1);
    EXPECT_EQ(Autosave->WritesDone(), 0);
    Pass(1);
    EXPECT_EQ(Autosave->WritesDone(), 1);
    EXPECT_TRUE(CopyExists());
    const qint64 FirstWrite = Clock;
    // Busy: an edit every second.
    while (Clock < FirstWrite + Settings().AutosaveInterval * 1000 - 1000) {
        AddFrames(Session, 1);
        Pass(1000);
        EXPECT_EQ(Autosave->WritesDone(), 1);
    }
    Pass(1000);
    EXPECT_EQ(Autosave->WritesDone(), 2);
    // Quiet for long: nothing to write, until the next edit.
    Pass(120000);
    EXPECT_EQ(Autosave->WritesDone(), 2);
    AddFrames(Session, 1);
    Pass(TAutosave::QuietDelay);
    EXPECT_EQ(Autosave->WritesDone(), 3);
    // Off in the settings: no more copies.
    Settings().Autosave = false;
    AddFrames(Session, 1);
    Pass(120000);
    EXPECT_EQ(Autosave->WritesDone(), 3);
}

// The copy is the whole project as it stands, the edit of a stored frame not
// yet stored back included, and it changes nothing in the session.
TEST_F(AutosaveTest, TheCopyHoldsEveryFrameAndTheUnstoredEdit) {
    AddFrames(Session, 3);
    Session.Frames().SetEditFrame(1);
    Session.EditFrame().Figures[0].Move({40, 0});
    Session.AssignUndo(TPhraseType::BUndoMove);
    std::vector<float> Expected = StoredXs(Document());
    Expected[1] += 40;
    Pass(TAutosave::QuietDelay);
    ASSERT_EQ(Autosave->WritesDone(), 1);
    EXPECT_FALSE(Session.Saved());
    EXPECT_EQ(StoredXs(Document())[1], Expected[1] - 40) << "nothing was stored by the autosave";

    auto Offers = ClaimOrphanedRecoveries(Folder);
    EXPECT_TRUE(Offers.empty()) << "the copy of a running session is its own";
    // A second session in the same folder once this one has let go of its copy.
    const QString Mvx = *Autosave->CurrentFile("mvx");
    Autosave.reset();
    TEditSession Other;
    TAutosave Recovering(Other, Folder, [this] { return Clock; });
    Offers = ClaimOrphanedRecoveries(Folder);
    ASSERT_EQ(Offers.size(), 1u);
    EXPECT_EQ(Offers[0].Frames, 3);
    EXPECT_EQ(Offers[0].Info->ProcessId, QCoreApplication::applicationPid());
    EXPECT_TRUE(Offers[0].Info->OriginalPath.isEmpty());
    EXPECT_EQ(Offers[0].Thumbnail.width(), 160);
    ASSERT_TRUE(Recovering.Recover(Offers[0]));
    EXPECT_EQ(StoredXs(Other.Project().Doc), Expected);
    EXPECT_FALSE(Other.Saved());
    EXPECT_TRUE(Other.MvxPath().isEmpty());
    EXPECT_EQ(Recovering.CurrentFile("mvx"), Mvx) << "the recovered copy is kept until the work is saved";
}

// A type removal undone after a save is unsaved work, and the copy holds the type again.
TEST_F(AutosaveTest, AnUndoneTypeRemovalReachesTheCopy) {
    auto Spare = std::make_unique<TFigureType>();
    CreateStickmanType(*Spare);
    Session.Registries().RegisterFigureType(std::move(Spare), QStringLiteral("Spare"));
    AddFrames(Session, 2);
    Session.Registries().DeleteUnusedTypes();
    ASSERT_EQ(Session.Project().TypeCount(), 2);
    Session.SetSaved(true);
    Pass(TAutosave::QuietDelay);
    EXPECT_EQ(Autosave->WritesDone(), 0);
    ASSERT_TRUE(Session.Undo());
    EXPECT_FALSE(Session.Saved());
    Pass(TAutosave::QuietDelay);
    ASSERT_EQ(Autosave->WritesDone(), 1);

    Autosave.reset();
    TEditSession Other;
    TAutosave Recovering(Other, Folder, [this] { return Clock; });
    auto Offers = ClaimOrphanedRecoveries(Folder);
    ASSERT_EQ(Offers.size(), 1u);
    ASSERT_TRUE(Recovering.Recover(Offers[0]));
    ASSERT_EQ(Other.Project().TypeCount(), 3);
    EXPECT_EQ(Other.Project().FigureTypes.Name(2), QStringLiteral("Spare"));
}

// A save, a project given up, or Don't Save on closing deletes the copy; Later
// keeps it for the next start.
TEST_F(AutosaveTest, SavingOrGivingUpTheWorkDeletesTheCopyAndLaterKeepsIt) {
    const auto Edit = [&] {
        AddFrames(Session, 2);
        Pass(TAutosave::QuietDelay + Settings().AutosaveInterval * 1000);
        ASSERT_TRUE(CopyExists());
    };
    Edit();
    Asked->Files = {Dir.filePath("walk.mvx")};
    Session.Files().SaveAs();
    ASSERT_TRUE(Session.Saved());
    EXPECT_TRUE(FolderFiles().isEmpty()) << FolderFiles().join(' ').toStdString();

    Edit();
    Asked->Answers = {TAnswer::No};
    ASSERT_TRUE(Session.Files().NewProject());
    EXPECT_TRUE(FolderFiles().isEmpty());

    Edit();
    Autosave->Discard();
    EXPECT_TRUE(FolderFiles().isEmpty());

    Edit();
    Autosave.reset();
    auto Offers = ClaimOrphanedRecoveries(Folder);
    ASSERT_EQ(Offers.size(), 1u);
    Offers.clear(); // Later
    Offers = ClaimOrphanedRecoveries(Folder);
    ASSERT_EQ(Offers.size(), 1u);
    Offers[0].Entry.Delete(); // Discard
    EXPECT_TRUE(FolderFiles().isEmpty());
}

// The save question names the project and keeps it on Cancel; the copy stays.
TEST_F(AutosaveTest, TheSaveQuestionNamesTheProject) {
    AddFrames(Session, 1);
    Asked->Answers = {TAnswer::Cancel};
    EXPECT_FALSE(Session.Files().NewProject());
    ASSERT_EQ(Asked->Questions.size(), 1);
    EXPECT_TRUE(Asked->Questions[0].contains("\"Untitled\"")) << Asked->Questions[0].toStdString();
    Asked->Files = {Dir.filePath("walk.mvx")};
    Session.Files().SaveAs();
    AddFrames(Session, 1);
    Pass(TAutosave::QuietDelay);
    Asked->Answers = {TAnswer::Cancel};
    EXPECT_FALSE(Session.Files().NewProject());
    EXPECT_TRUE(Asked->Questions.last().contains("\"walk.mvx\"")) << Asked->Questions.last().toStdString();
    EXPECT_EQ(Document().NumFrames(), 2);
    EXPECT_TRUE(CopyExists());
}

// Damaged or foreign sets are offered as damaged, never opened.
TEST_F(AutosaveTest, DamagedCopiesAreShownAsDamaged) {
    QDir().mkpath(Folder);
    const QByteArray Info = "[Recovery]\nPath=/tmp/walk.mvx\nTime=2026-12-14T01:02:03.000\nProcess=4000000\n";
    const struct {
        const char* Name;
        QByteArray Mvx;
        QByteArray Ini;
    } Cases[] = {
        {"garbage", "not an animation at all", Info},
        {"cut short", Deflated(QByteArray("\x05\x00\x00", 3)), Info},
        {"foreign info", {}, "[Other]\nKey=1\n"},
        {"no info", {}, {}},
    };
    // A whole copy for the cases that need one.
    AddFrames(Session, 2);
    Pass(TAutosave::QuietDelay);
    const QByteArray Whole = ReadWholeFile(*Autosave->CurrentFile("mvx"));
    Autosave->Discard();
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Base = QDir(Folder).filePath(C.Name);
        WriteWholeFile(Base + ".mvx", C.Mvx.isEmpty() ? Whole : C.Mvx);
        if (!C.Ini.isEmpty())
            WriteWholeFile(Base + ".ini", C.Ini);
    }
    auto Offers = ClaimOrphanedRecoveries(Folder);
    ASSERT_EQ(Offers.size(), std::size(Cases));
    for (TRecoveryOffer& Offer : Offers) {
        SCOPED_TRACE(Offer.Entry.Name().toStdString());
        EXPECT_TRUE(Offer.Damaged);
        EXPECT_FALSE(Offer.Problem.isEmpty());
        const int Before = Document().NumFrames();
        EXPECT_FALSE(Autosave->Recover(Offer));
        EXPECT_EQ(Document().NumFrames(), Before);
    }
}

TEST_F(AutosaveTest, AFolderThatCannotBeWrittenMeansNoAutosave) {
    const QString File = WriteWholeFile(Dir.filePath("a file"), "x");
    TAutosave Blocked(Session, File + "/recovery", [this] { return Clock; });
    EXPECT_FALSE(Blocked.Usable());
    EXPECT_FALSE(Blocked.Problem().isEmpty());
    AddFrames(Session, 1);
    Clock += 100000;
    Blocked.Tick();
    Blocked.WaitForWrite();
    EXPECT_EQ(Blocked.WritesDone(), 0);
}

// Run as a child process by the test below: edits, waits for its copy, and
// keeps running until it is killed.
TEST(RecoveryChild, EditsUntilKilled) {
    const QString Folder = qEnvironmentVariable("MOVRA_RECOVERY_CHILD");
    if (Folder.isEmpty())
        GTEST_SKIP() << "run by KilledSessionIsRecoveredWithAllItsFrames";
    TEditSession Session;
    Session.Files().NewProject();
    qint64 Clock = 0;
    TAutosave Autosave(Session, Folder, [&] { return Clock; });
    AddFrames(Session, 12);
    Clock += TAutosave::QuietDelay;
    Autosave.Tick();
    Autosave.WaitForWrite();
    std::printf("written %d\n", Autosave.WritesDone());
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

TEST_F(AutosaveTest, KilledSessionIsRecoveredWithAllItsFrames) {
    QProcess Child;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("MOVRA_RECOVERY_CHILD", Folder);
    Child.setProcessEnvironment(Env);
    Child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RecoveryChild.*"});
    ASSERT_TRUE(Child.waitForStarted());
    QByteArray Output;
    while (!Output.contains("written 1") && Child.state() == QProcess::Running &&
           Child.waitForReadyRead(60000))
        Output += Child.readAllStandardOutput();
    ASSERT_TRUE(Output.contains("written 1")) << Output.toStdString();
    // Two running copies never take each other's files.
    EXPECT_TRUE(ClaimOrphanedRecoveries(Folder).empty());
    const qint64 ChildId = Child.processId();
    Child.kill();
    ASSERT_TRUE(Child.waitForFinished());

    auto Offers = ClaimOrphanedRecoveries(Folder);
    ASSERT_EQ(Offers.size(), 1u);
    EXPECT_FALSE(Offers[0].Damaged) << Offers[0].Problem.toStdString();
    EXPECT_EQ(Offers[0].Info->ProcessId, ChildId);
    ASSERT_TRUE(Autosave->Recover(Offers[0]));
    std::vector<float> Expected;
    for (int I = 1; I <= 12; ++I)
        Expected.push_back(StoredXs(Document()).front() + float(I - 1));
    EXPECT_EQ(StoredXs(Document()), Expected);
    EXPECT_FALSE(Session.Saved());
}

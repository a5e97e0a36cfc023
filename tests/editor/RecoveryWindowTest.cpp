// The recovery dialog at start, and the main window's part in autosave: the
// copies of a session that ended without saving, recovered, discarded or kept.

#include "MainFormTest.h"
#include "editor/dialogs/RecoveryForm.h"
#include "session/Autosave.h"

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
class RecoveryWindowTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        QDir().mkpath(Settings().AppDataDir);
        WriteWholeFile(QDir(Settings().AppDataDir).filePath("Movra.ini"), "[Movra.Settings]\n");
        Folder = RecoveryFolder(Settings().AppDataDir);
    }
    void TearDown() override {
        Form.reset();
        TScriptedTest::TearDown();
    }
    // A copy left by a session that ended: AFrames frames, saved last as AOriginal.
    void LeaveCopy(int AFrames, const QString& AOriginal) {
        TEditSession Session;
        Session.Files().NewProject();
        qint64 Clock = 0;
        TAutosave Autosave(Session, Folder, [&] { return Clock; });
        for (int I = 0; I < AFrames; ++I) {
            Session.EditFrame().Figures[0].Move({10, 0});
            Session.AssignUndo(TPhraseType::BUndoMove);
            Session.Frames().AddFrame();
        }
        Clock += TAutosave::QuietDelay;
        Autosave.Tick();
        Autosave.WaitForWrite();
        // The session "ended" without a word: its lock goes, its files stay.
        if (!AOriginal.isEmpty()) {
            TRecoveryInfo Info{AOriginal, QDateTime::currentDateTime(), 4000000, std::nullopt};
            WriteWholeFile(*Autosave.CurrentFile("ini"), RecoveryInfoText(Info).ToBytes());
        }
    }
    // Opens the window; AUse gets the recovery dialog once it shows.
    void Start(const std::function<void(TRecoveryForm&)>& AUse) {
        bool Shown = false;
        QTimer::singleShot(20, [&] {
            auto* Dialog = qobject_cast<TRecoveryForm*>(QApplication::activeModalWidget());
            ASSERT_NE(Dialog, nullptr);
            Shown = true;
            AUse(*Dialog);
        });
        Form = std::make_unique<TMainForm>();
        UseProject(Form->Session().Project());
        Form->resize(1000, 700);
        Form->show();
        for (int I = 0; I < 10 && !Shown; ++I)
            QTest::qWait(20);
        EXPECT_TRUE(Shown);
    }
    QStringList Copies() const { return QDir(Folder).entryList({"*.mvx"}, QDir::Files); }

    QString Folder;
    std::unique_ptr<TMainForm> Form;
};
} // namespace

TEST_F(RecoveryWindowTest, RecoverOpensTheWorkUnsavedUnderItsPath) {
    LeaveCopy(3, "/home/ann/Animations/walk.mvx");
    QString Text;
    Start([&](TRecoveryForm& ADialog) {
        ASSERT_EQ(ADialog.List->count(), 1);
        Text = ADialog.List->item(0)->text();
        EXPECT_TRUE(ADialog.RecoverButton->isEnabled());
        EXPECT_FALSE(ADialog.List->item(0)->icon().isNull());
        ADialog.RecoverButton->click();
    });
    EXPECT_TRUE(Text.startsWith("walk.mvx\n/home/ann/Animations/walk.mvx\n")) << Text.toStdString();
    EXPECT_TRUE(Text.endsWith("3 frames")) << Text.toStdString();
    EXPECT_EQ(Document().NumFrames(), 3);
    EXPECT_EQ(Form->Session().MvxPath(), "/home/ann/Animations/walk.mvx");
    EXPECT_FALSE(Form->Session().Saved());
    EXPECT_TRUE(Form->windowTitle().startsWith("*walk")) << Form->windowTitle().toStdString();
    // The copy is the project's own now, until it is saved or let go.
    EXPECT_EQ(Copies().size(), 1);
    EXPECT_EQ(Form->Files->Autosave->CurrentFile("mvx"), QDir(Folder).filePath(Copies()[0]));
    Asked->Answers = {TAnswer::No};
    Form->close();
    EXPECT_TRUE(Copies().isEmpty()) << "Don't Save on closing lets the copy go";
}

TEST_F(RecoveryWindowTest, DamagedCopiesCanOnlyBeDiscardedAndLaterKeepsTheRest) {
    LeaveCopy(2, "/home/ann/a.mvx");
    QDir().mkpath(Folder);
    WriteWholeFile(QDir(Folder).filePath("broken.mvx"), "not an animation");
    Start([&](TRecoveryForm& ADialog) {
        ASSERT_EQ(ADialog.List->count(), 2);
        int Damaged = -1;
        for (int I = 0; I < 2; ++I)
            if (ADialog.List->item(I)->text().contains("Damaged"))
                Damaged = I;
        ASSERT_GE(Damaged, 0);
        ADialog.List->setCurrentRow(Damaged);
        EXPECT_FALSE(ADialog.RecoverButton->isEnabled());
        EXPECT_FALSE(ADialog.List->item(Damaged)->toolTip().isEmpty());
        ADialog.DiscardButton->click();
        EXPECT_EQ(ADialog.List->count(), 1);
        EXPECT_TRUE(ADialog.RecoverButton->isEnabled());
        ADialog.LaterButton->click();
    });
    EXPECT_EQ(Copies().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(Folder).filePath("broken.mvx")));
    EXPECT_EQ(Document().NumFrames(), 0) << "nothing was opened";
    // Kept for the next start, and no longer held by this window.
    EXPECT_EQ(ClaimOrphanedRecoveries(Folder).size(), 1u);
}

// Dropping an animation on the canvas opens it once the save question allows.
TEST_F(RecoveryWindowTest, DroppingAnAnimationAsksToSaveFirst) {
    Form = std::make_unique<TMainForm>();
    UseProject(Form->Session().Project());
    Form->show();
    QCoreApplication::processEvents();
    for (int I = 0; I < 2; ++I) {
        Form->Session().EditFrame().Figures[0].Move({10, 0});
        Form->NextFrameButtonClick();
    }
    const QString Path = QDir(TestHome()).filePath("two.mvx");
    Asked->Files = {Path};
    Form->Session().Files().SaveAs();
    Form->NextFrameButtonClick();
    ASSERT_EQ(Document().NumFrames(), 3);
    ASSERT_FALSE(Form->Session().Saved());
    const auto Drop = [&] {
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(Path)});
        QDropEvent Event(QPointF(50, 50), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        // As the drag manager hands it over, past QApplication's checks for a drag under way.
        static_cast<QObject*>(Form->Canvas)->eventFilter(Form->EditImage->Surface(), &Event);
        EXPECT_TRUE(Event.isAccepted());
        QTest::qWait(120);
    };
    Asked->Answers = {TAnswer::Cancel};
    Drop();
    ASSERT_EQ(Asked->Questions.size(), 1) << Asked->Told.join("|").toStdString();
    EXPECT_TRUE(Asked->Questions[0].contains("\"two.mvx\"")) << Asked->Questions[0].toStdString();
    EXPECT_EQ(Document().NumFrames(), 3) << "Cancel keeps the project";
    Asked->Answers = {TAnswer::No};
    Drop();
    EXPECT_EQ(Document().NumFrames(), 2);
    EXPECT_TRUE(Form->Session().Saved());
}

// A recovery folder that cannot be made: one message at start, then no more.
TEST_F(RecoveryWindowTest, AFolderThatCannotBeWrittenIsToldOnceAtStart) {
    QDir(Folder).removeRecursively();
    WriteWholeFile(Folder, "a file where the folder should be");
    Form = std::make_unique<TMainForm>();
    UseProject(Form->Session().Project());
    Form->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(Asked->Told.size(), 1);
    EXPECT_TRUE(Asked->Told[0].startsWith("Autosave is off")) << Asked->Told[0].toStdString();
    Form->Session().EditFrame().Figures[0].Move({10, 0});
    Form->NextFrameButtonClick();
    Form->Files->Autosave->Tick();
    Form->Files->Autosave->WaitForWrite();
    EXPECT_EQ(Asked->Told.size(), 1);
    EXPECT_EQ(Form->Files->Autosave->WritesDone(), 0);
}

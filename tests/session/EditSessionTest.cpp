// The editing session without any window: frames, the save question and the
// project commands, answered by a script.

#include "session/EditSession.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "files/SafeFile.h"
#include "files/StkFile.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace {
class EditSessionTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(Session.Files().NewProject());
    }

    // Stores ACount frames, the figure moved one pixel further right in each.
    void AddFrames(int ACount) {
        for (int I = 0; I < ACount; ++I) {
            Session.EditFrame().Figures[0].Move({1, 0});
            Session.AssignUndo(TPhraseType::BUndoMove);
            Session.Frames().AddFrame();
        }
    }
    float StoredX(int AFrame) const {
        return Document().Frames.at(AFrame)->Figures[0].FigVertices[0].Point.X;
    }
    float EditX() const { return Session.EditFrame().Figures[0].FigVertices[0].Point.X; }
    // Saves the project as a file of the temporary folder.
    void SaveAs(const QString& AName) {
        Asked->Files = {Dir.filePath(AName)};
        Session.Files().SaveAs();
        ASSERT_TRUE(Session.Saved());
    }

    QTemporaryDir Dir;
    TEditSession Session;
};
} // namespace

TEST_F(EditSessionTest, StoringAndSelectingFrames) {
    QSignalSpy Replaced(&Session, &TEditSession::EditFrameChanged);
    AddFrames(3);
    EXPECT_EQ(Document().NumFrames(), 3);
    EXPECT_EQ(Session.EditingFrameNumber(), 4);
    EXPECT_FALSE(Session.Saved());
    // Moving to another frame stores the edited one first.
    Session.Frames().SelectFrame(1, TFrameSelect::Single);
    EXPECT_EQ(Session.EditingFrame(), 1);
    EXPECT_EQ(Session.EditingFrameNumber(), 2);
    EXPECT_EQ(EditX(), 322);
    EXPECT_FALSE(Session.UndoRing().CanUndo());
    Session.EditFrame().Figures[0].Move({100, 0});
    Session.AssignUndo(TPhraseType::BUndoMove);
    Session.Frames().SelectFrame(2, TFrameSelect::Single);
    EXPECT_EQ(StoredX(1), 422);
    // Add Frame while editing stores it and returns to the new frame.
    Session.SetTweenBox(4);
    EXPECT_FALSE(Session.Frames().AddFrame());
    EXPECT_EQ(Document().Frames[2]->FrameTween(), 5);
    EXPECT_EQ(Session.EditingFrame(), -1);
    EXPECT_TRUE(Document().SelectedFrames.empty());
    EXPECT_GE(Replaced.count(), 3);
}

TEST_F(EditSessionTest, RangeAndToggleSelection) {
    AddFrames(10);
    Session.Frames().SelectFrame(7, TFrameSelect::Single);
    Session.Frames().SelectFrame(3, TFrameSelect::Range);
    EXPECT_EQ(Document().SelectedFrames, (std::vector<int32_t>{3, 4, 5, 6, 7}));
    Session.Frames().SelectFrame(5, TFrameSelect::Toggle);
    EXPECT_EQ(Document().SelectedFrames, (std::vector<int32_t>{3, 4, 6, 7}));
    EXPECT_EQ(Session.LastFrameClicked(), 5);
    Session.Frames().SelectFrame(-1, TFrameSelect::Single);
    EXPECT_TRUE(Document().SelectedFrames.empty());
}

TEST_F(EditSessionTest, InsertingAndDeletingFramesMovesTheEditingIndex) {
    AddFrames(4);
    Session.Frames().SelectFrame(2, TFrameSelect::Single);
    Session.Frames().InsertFrame(0);
    ASSERT_EQ(Document().NumFrames(), 5);
    EXPECT_EQ(StoredX(0), StoredX(1));
    EXPECT_EQ(Session.EditingFrame(), 0);
    Session.Frames().SelectFrame(3, TFrameSelect::Single);
    Asked->Answers = {TAnswer::Yes};
    Session.Frames().DeleteFrame(1);
    EXPECT_EQ(Session.EditingFrame(), 2);
    EXPECT_EQ(EditX(), 323);
    Asked->Answers = {TAnswer::No};
    Session.Frames().DeleteFrame(0);
    EXPECT_EQ(Document().NumFrames(), 4);
    Asked->Answers = {TAnswer::Yes};
    Session.Frames().DeleteFrame(2);
    EXPECT_EQ(Session.EditingFrame(), -1);
}

// The project gives way only when it was saved or the user let it go.
TEST_F(EditSessionTest, NewAndOpenKeepTheWorkWhenTheSaveDoesNotHappen) {
    AddFrames(1);
    SaveAs("other.mvx");
    const QString Other = Dir.filePath("other.mvx");
    Session.Files().NewProject();
    AddFrames(2);
    // A folder that does not exist makes the save fail.
    QDir(Dir.path()).mkdir("gone");
    const QString Gone = Dir.filePath("gone/walk.mvx");
    const std::pair<const char*, std::function<bool()>> Commands[] = {
        {"New", [&] { return Session.Files().NewProject(); }},
        {"Open", [&] { return Session.Files().OpenProject(Other); }},
        {"Discard", [&] { return Session.Files().ConfirmDiscardProject(); }},
    };
    const struct {
        const char* What;
        TAnswer Answer;
        QString File;
    } Cases[] = {
        {"cancelled", TAnswer::Cancel, {}},
        {"save dialog cancelled", TAnswer::Yes, {}},
        {"save failed", TAnswer::Yes, Gone},
    };
    for (const auto& [Command, Run] : Commands)
        for (const auto& C : Cases) {
            SCOPED_TRACE(std::string(Command) + ", " + C.What);
            if (!C.File.isEmpty())
                QDir(Dir.filePath("gone")).removeRecursively();
            Asked->Questions.clear();
            Asked->Answers = {C.Answer};
            Asked->Files = {C.File};
            EXPECT_FALSE(Run());
            ASSERT_EQ(Asked->Offered.back(), TQuestion::SaveDiscardCancel);
            EXPECT_EQ(Document().NumFrames(), 2);
            EXPECT_FALSE(Session.Saved());
        }
    Asked->Answers = {TAnswer::No};
    EXPECT_TRUE(Session.Files().OpenProject(Other));
    EXPECT_EQ(Document().NumFrames(), 1);
    EXPECT_TRUE(Session.Saved());
    EXPECT_EQ(Session.MvxPath(), Other);
    EXPECT_EQ(Settings().RecentFiles.value(0), Other);
}

TEST_F(EditSessionTest, ADamagedFileLeavesTheProjectAsItIs) {
    AddFrames(3);
    const QString Broken = WriteWholeFile(Dir.filePath("broken.mvx"), "not an animation");
    EXPECT_FALSE(Session.Files().OpenProject(Broken));
    EXPECT_EQ(Document().NumFrames(), 3);
    EXPECT_TRUE(Asked->Questions.isEmpty()); // refused before the save question
    ASSERT_EQ(Asked->Told.size(), 1);
    EXPECT_TRUE(Asked->Told[0].startsWith("This file is not a Movra animation"))
        << Asked->Told[0].toStdString();
    EXPECT_TRUE(Asked->Told[0].contains(QDir::toNativeSeparators(Broken))) << "says which file";
}

// The next dialog starts where the last file was saved, but only after a save
// that worked, and never in a folder of the kernel's.
TEST_F(EditSessionTest, TheFolderOfASuccessfulSaveIsRemembered) {
    AddFrames(1);
    const QString Start = Settings().MvxDir;
    Asked->Files = {Dir.filePath("missing/walk")};
    Session.Files().SaveAs();
    EXPECT_EQ(Settings().MvxDir, Start);
    SaveAs("walk");
    EXPECT_EQ(Settings().MvxDir, Dir.path());
    EXPECT_TRUE(IsOrdinaryFolder(Dir.path()));
    for (const char* Kernel : {"/proc", "/sys", "/dev"})
        EXPECT_FALSE(IsOrdinaryFolder(QString::fromLatin1(Kernel))) << Kernel;
}

// A file mended on opening (figure IDs renumbered, here) is not what is on disk:
// the project opens unsaved.
TEST_F(EditSessionTest, AMendedFileOpensUnsaved) {
    AddFrames(2);
    SaveAs("plain");
    ASSERT_TRUE(Session.Files().OpenProject(Dir.filePath("plain.mvx")));
    EXPECT_TRUE(Session.Saved());
    Document().Frames[1]->Figures[0].ID = MaxKeptFigureID + 5;
    SaveAs("large-ids");
    ASSERT_TRUE(Session.Files().OpenProject(Dir.filePath("large-ids.mvx")));
    EXPECT_FALSE(Session.Saved());
    EXPECT_LE(Document().LastFigureID, MaxKeptFigureID);
}

// What the command line names: an animation opens, a figure type file is loaded,
// anything else is refused, and a file that fails leaves the new project.
TEST_F(EditSessionTest, FilesNamedOnTheCommandLine) {
    AddFrames(3);
    SaveAs("walk");
    TFigureType Type;
    Type.AddSegment(0, 40, 5, 0, TSegmentKind::line, false, 0, 0, 0);
    SaveFigureTypeFile(Dir.filePath("stick.stk"), Type);
    WriteWholeFile(Dir.filePath("notes.txt"), "hello");
    WriteWholeFile(Dir.filePath("broken.mvx"), "not an animation");
    const QString Before = QDir::currentPath();
    QDir::setCurrent(Dir.path()); // names are taken from the current folder
    const struct {
        const char* Name;
        int Frames;
        int Figures;
        const char* Told;
    } Cases[] = {
        {"walk.mvx", 3, 1, nullptr},
        {"stick.stk", 0, 2, nullptr},
        {"notes.txt", 0, 1, "Only .mvx and .stk files can be opened"},
        {"missing.mvx", 0, 1, "That file does not exist"},
        {"broken.mvx", 0, 1, "This file is not a Movra animation"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The figure loaded last is let go.
        Asked->Answers = {TAnswer::Yes};
        ASSERT_TRUE(Session.Files().NewProject());
        Asked->Answers.clear();
        Asked->Told.clear();
        Session.Files().OpenStartupFile(QString::fromUtf8(Case.Name), {100, 100});
        EXPECT_EQ(Document().NumFrames(), Case.Frames);
        EXPECT_EQ(Session.EditFrame().NumFigures(), Case.Figures);
        if (Case.Told) {
            ASSERT_EQ(Asked->Told.size(), 1);
            EXPECT_TRUE(Asked->Told[0].startsWith(QString::fromUtf8(Case.Told)))
                << Asked->Told[0].toStdString();
        } else {
            EXPECT_TRUE(Asked->Told.isEmpty()) << Asked->Told.join(QLatin1Char(0x7C)).toStdString();
        }
    }
    QDir::setCurrent(Before);
    EXPECT_EQ(Settings().RecentFiles.value(0), Dir.filePath("walk.mvx"));
}

TEST_F(EditSessionTest, FigureTypeFilesAddOneFigureOfEachType) {
    TFigureType Type;
    Type.AddSegment(0, 40, 5, 0, TSegmentKind::line, false, 0, 0, 0);
    const QString Path = Dir.filePath("stick.stk");
    SaveFigureTypeFile(Path, Type);
    Session.Files().LoadFigureTypeFiles({Path, Dir.filePath("missing.stk")}, {100, 100});
    ASSERT_EQ(NumFigureTypes(), 3);
    EXPECT_EQ(FigureTypes().Name(2), QStringLiteral("stick"));
    ASSERT_EQ(Session.EditFrame().NumFigures(), 2);
    EXPECT_EQ(Session.EditFrame().Figures[1].FigType(), 2);
    EXPECT_EQ(Asked->Told, QStringList{"That file does not exist"});
    EXPECT_EQ(Session.UndoRing().UndoCaption(), QStringLiteral("Undo Add Figure"));
}

TEST_F(EditSessionTest, AFullRegistryRefusesFigureTypeFilesAsSuch) {
    TFigureType Type;
    Type.AddSegment(0, 40, 5, 0, TSegmentKind::line, false, 0, 0, 0);
    const QString Path = Dir.filePath("stick.stk");
    SaveFigureTypeFile(Path, Type);
    while (NumFigureTypes() < 0xFFFD)
        FigureTypes().Add(std::make_unique<TFigureType>(), "T");
    const uint16_t Figures = Session.EditFrame().NumFigures();
    Session.Files().LoadFigureTypeFiles({Path}, {100, 100});
    EXPECT_EQ(NumFigureTypes(), 0xFFFD);
    EXPECT_EQ(Session.EditFrame().NumFigures(), Figures);
    EXPECT_EQ(Asked->Told, QStringList{Phrase(TPhraseType::NoMoreFigType)});
}

// Every command on the stored frames is one undo step, taken back and brought
// back whole, after the edit frame's own steps.
TEST_F(EditSessionTest, FrameCommandsAreUndoneAndRedoneOneAtATime) {
    // Each stored frame as the figure's place and the tween count.
    const auto Frames = [this] {
        QStringList Result;
        for (const auto& Frame : Document().Frames)
            Result << QStringLiteral("%1/%2")
                          .arg(Frame->Figures[0].FigVertices[0].Point.X)
                          .arg(Frame->FrameTween());
        return Result.join(' ');
    };
    std::vector<QString> States{Frames()};
    std::vector<QString> Captions;
    const auto Did = [&] {
        States.push_back(Frames());
        Captions.push_back(Session.UndoCaption());
    };
    for (int I = 0; I < 3; ++I) {
        Session.EditFrame().Figures[0].Move({1, 0});
        Session.AssignUndo(TPhraseType::BUndoMove);
        Session.Frames().AddFrame();
        Did();
    }
    Session.Frames().SelectFrame(1, TFrameSelect::Single);
    Session.EditFrame().Figures[0].Move({10, 0});
    Session.AssignUndo(TPhraseType::BUndoMove);
    Session.Frames().SelectFrame(-1, TFrameSelect::Single); // stores frame 2
    Did();
    Session.Frames().InsertFrame(0);
    Did();
    Session.Frames().SetFrameTween(2, 3, false);
    Did();
    Asked->Answers = {TAnswer::Yes};
    Session.Frames().DeleteFrame(1);
    Did();
    Session.Frames().SelectFrame(1, TFrameSelect::Single);
    Session.Frames().TweenToTimeline();
    Did();
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    Asked->Answers = {TAnswer::Yes};
    Session.Frames().DeleteSelectedFrames();
    Did();
    EXPECT_EQ(Captions,
              (std::vector<QString>{"Undo Add Frame", "Undo Add Frame", "Undo Add Frame", "Undo Update Frame",
                                    "Undo Insert Frame", "Undo Inbetweens", "Undo Delete Frame",
                                    "Undo Add Selected Inbetweens to Timeline", "Undo Delete Frames"}));
    for (std::size_t Step = 1; Step < States.size(); ++Step)
        EXPECT_NE(States[Step], States[Step - 1]) << "step " << Step << " changed nothing";

    for (std::size_t Step = States.size() - 1; Step > 0; --Step) {
        SCOPED_TRACE(Step);
        ASSERT_TRUE(Session.Undo());
        EXPECT_EQ(Frames(), States[Step - 1]);
    }
    EXPECT_FALSE(Session.CanUndo());
    for (std::size_t Step = 1; Step < States.size(); ++Step) {
        SCOPED_TRACE(Step);
        ASSERT_TRUE(Session.Redo());
        EXPECT_EQ(Frames(), States[Step]);
    }
    EXPECT_FALSE(Session.CanRedo());

    // A new edit after an undo drops what could have been redone.
    Session.Undo();
    Session.EditFrame().Figures[0].Move({1, 0});
    Session.AssignUndo(TPhraseType::BUndoMove);
    EXPECT_EQ(Session.RedoCaption(), QStringLiteral("Redo"));
}

// The title's "*" and the save question count every edit that closing would
// lose, and nothing that changes nothing.
TEST_F(EditSessionTest, UnsavedWorkIsWhatClosingWouldLose) {
    AddFrames(3);
    SaveAs("walk.mvx");
    QSignalSpy Title(&Session, &TEditSession::SavedChanged);
    // Clicking stored frames changes nothing.
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    Session.Frames().SelectFrame(2, TFrameSelect::Single);
    Session.Figures().SelectAll(false);
    Session.Frames().SelectFrame(-1, TFrameSelect::Single);
    EXPECT_TRUE(Session.Saved());
    EXPECT_FALSE(Session.HasUnsavedWork());
    EXPECT_EQ(Title.count(), 0);
    EXPECT_TRUE(Session.Files().ConfirmDiscardProject());
    EXPECT_TRUE(Asked->Questions.isEmpty());

    // A pose in a stored frame, not stored yet: the save question, and Save keeps it.
    Session.Frames().SelectFrame(1, TFrameSelect::Single);
    Session.EditFrame().Figures[0].Move({50, 0});
    Session.AssignUndo(TPhraseType::BUndoMove);
    EXPECT_TRUE(Session.HasUnsavedWork());
    EXPECT_EQ(Title.count(), 1);
    Asked->Answers = {TAnswer::Yes};
    EXPECT_TRUE(Session.Files().ConfirmDiscardProject());
    EXPECT_EQ(Asked->Offered.back(), TQuestion::SaveDiscardCancel);
    EXPECT_FALSE(Session.HasUnsavedWork());
    EXPECT_FLOAT_EQ(StoredX(1), 372);

    // A pose in the new frame after the last, which no save would keep.
    Session.Frames().SelectFrame(-1, TFrameSelect::Single);
    for (const TPhraseType Edit : {TPhraseType::BUndoMove, TPhraseType::MUndoCamMove}) {
        Session.EditFrame().Figures[0].Move({5, 0});
        Session.AssignUndo(Edit);
        EXPECT_TRUE(Session.HasUnsavedWork());
    }
    Asked->Questions.clear();
    Asked->Answers = {TAnswer::No};
    EXPECT_FALSE(Session.Files().ConfirmDiscardProject());
    EXPECT_EQ(Asked->Questions, QStringList{Phrase(TPhraseType::MUnstoredFrame)});
    Asked->Answers = {TAnswer::Yes};
    EXPECT_TRUE(Session.Files().ConfirmDiscardProject());
    // Adding the frame stores the pose: only the save is left.
    Session.Frames().AddFrame();
    EXPECT_TRUE(Session.HasUnsavedWork());
    EXPECT_FALSE(Session.Saved());
}

// An export draws from a copy of the project: whatever the session does to the
// original afterwards, the copy keeps its frames, types and backgrounds, and
// its figures reach the copy's own types. Holding the export lock refuses
// nothing; it only marks that an export runs.
TEST_F(EditSessionTest, ACopyOfTheProjectStaysAsItWasWhileTheSessionEdits) {
    AddFrames(3);
    auto Spare = std::make_unique<TFigureType>();
    CreateStickmanType(*Spare);
    const uint16_t Extra = Session.Registries().RegisterFigureType(std::move(Spare), QStringLiteral("Spare"));
    Session.Figures().AddFigure(Extra, {50, 50}, false, 1);
    Session.Frames().AddFrame();
    const std::unique_ptr<TProject> Copy = Project().Copy();
    QSignalSpy Exporting(&Session, &TEditSession::ExportingChanged);
    {
        const TEditSession::TExportLock Lock(Session);
        EXPECT_TRUE(Session.Exporting());
        Asked->Answers = {TAnswer::Yes, TAnswer::Yes, TAnswer::Yes, TAnswer::Yes};
        Session.EditFrame().SelectAll();
        Session.Figures().DeleteSelected();
        Session.Frames().SelectFrame(0, TFrameSelect::Single);
        Session.Frames().InsertFrame(0);
        Session.Frames().SetFrameTween(1, 9, false);
        EXPECT_EQ(Document().NumFrames(), 5);
    }
    EXPECT_FALSE(Session.Exporting());
    EXPECT_EQ(Exporting.count(), 2);
    ASSERT_EQ(Copy->Doc.NumFrames(), 4);
    EXPECT_EQ(Copy->TypeCount(), Extra + 1);
    EXPECT_EQ(Copy->FigureTypes.Name(Extra), QStringLiteral("Spare"));
    for (const auto& Frame : Copy->Doc.Frames) {
        EXPECT_EQ(Frame->FrameTween(), 1);
        for (const TFigure& Figure : Frame->Figures)
            EXPECT_EQ(Figure.Types(), &Copy->FigureTypes);
    }
    EXPECT_EQ(Copy->Doc.Frames.back()->NumFigures(), 2);
    EXPECT_EQ(&Copy->Doc.Frames.back()->Figures[1].Type(), &Copy->FigureTypes[Extra]);
}

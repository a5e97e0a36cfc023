#include "MainFormTest.h"
#include "ScriptedAsker.h"
#include "animation/FrameListOps.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/mainwindow/MainUnit.h"
#include "editor/playback/ThreadedTimer.h"
#include "editor/timeline/TimelineLogic.h"
#include "editor/timeline/TimelineUnit.h"
#include "files/AnimationFile.h"
#include "files/StkFile.h"
#include "model/figure/FigureTypeRegistry.h"

#include "TestSupport.h"
#include "animation/Document.h"
#include "model/app/KeyState.h"
#include "model/app/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
class FrameListTest : public TMainFormTest {};
} // namespace

TEST_F(FrameListTest, AddFrameStoresCopiesAndKeepsThePose) {
    AddFrames(3);
    const TDocument& Doc = Document();
    ASSERT_EQ(Doc.NumFrames(), 3);
    EXPECT_EQ(StoredX(0), 321);
    EXPECT_EQ(StoredX(2), 323);
    EXPECT_EQ(EditX(), 323);
    EXPECT_EQ(Doc.Frames[0]->Figures[0].Next, 0);
    EXPECT_EQ(Doc.Frames[1]->Figures[0].Prev, 0);
    EXPECT_EQ(Form->FramePanel->FrameLabel->text(), QStringLiteral("Frame 4"));
    EXPECT_EQ(Form->AddFrameButton->text(), QStringLiteral("Add Frame"));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("*Untitled - Movra Animator"));
    EXPECT_EQ(Form->Timeline->SlotFrame(2), 2);
}

TEST_F(FrameListTest, SelectingAndUpdatingAFrame) {
    AddFrames(5);
    Form->FrameList->SelectFrame(1, false);
    EXPECT_EQ(Form->Session().EditingFrame(), 1);
    EXPECT_EQ(EditX(), 322);
    EXPECT_EQ(Form->AddFrameButton->text(), QStringLiteral("Update Frame"));
    EXPECT_EQ(Form->FramePanel->FrameLabel->text(), QStringLiteral("Frame 2"));
    Form->Session().EditFrame().Figures[0].Move({100, 0});
    Form->Session().AssignUndo(TPhraseType::BUndoMove);
    // Moving to another frame stores the edited one first.
    Form->FrameList->SelectFrame(4, false);
    EXPECT_EQ(StoredX(1), 422);
    // Update Frame stores and returns to the new frame.
    Form->Session().EditFrame().Figures[0].Move({-5, 0});
    Form->NextFrameButtonClick();
    EXPECT_EQ(StoredX(4), 320);
    EXPECT_EQ(Form->Session().EditingFrame(), -1);
    EXPECT_EQ(Document().NumFrames(), 5);
    EXPECT_TRUE(Document().SelectedFrames.empty());
}

TEST_F(FrameListTest, UnstoredEditsAreGuarded) {
    AddFrames(2);
    Form->Session().EditFrame().Figures[0].Move({50, 0});
    Form->Session().AssignUndo(TPhraseType::BUndoMove);
    Asked->Answers = {TAnswer::No};
    Form->FrameList->SelectFrame(0, false);
    EXPECT_EQ(Form->Session().EditingFrame(), -1);
    EXPECT_EQ(Asked->Questions, QStringList{"Are you sure you want to lose changes to the current frame?"});
    Asked->Answers = {TAnswer::Yes};
    Form->FrameList->SelectFrame(0, false);
    EXPECT_EQ(Form->Session().EditingFrame(), 0);
    // Editing a stored frame and clicking it again asks before reloading it.
    Form->Session().EditFrame().Figures[0].Move({7, 0});
    Form->Session().AssignUndo(TPhraseType::BUndoMove);
    Asked->Answers = {TAnswer::No};
    Form->FrameList->SelectFrame(0, false);
    EXPECT_EQ(EditX(), 328);
    Asked->Answers = {TAnswer::Yes};
    Form->FrameList->SelectFrame(0, false);
    EXPECT_EQ(EditX(), 321);
}

TEST_F(FrameListTest, RangeAndToggleSelection) {
    AddFrames(10);
    Form->FrameList->SelectFrame(7, true);
    KeyState().KeyPressed(Qt::Key_Shift);
    Form->FrameList->SelectFrame(3, true);
    KeyState().KeyReleased(Qt::Key_Shift);
    EXPECT_EQ(Document().SelectedFrames, (std::vector<int32_t>{3, 4, 5, 6, 7}));
    KeyState().KeyPressed(Qt::Key_Control);
    Form->FrameList->SelectFrame(5, true);
    KeyState().KeyReleased(Qt::Key_Control);
    EXPECT_EQ(Document().SelectedFrames, (std::vector<int32_t>{3, 4, 6, 7}));
    for (int F = 0; F < 10; ++F)
        EXPECT_EQ(Document().Frames[F]->FrameSelected, F == 3 || F == 4 || F == 6 || F == 7) << F;
    EXPECT_TRUE(Form->FramePanel->DeleteSelFrameButton->isEnabled());
}

TEST_F(FrameListTest, TweenBoxMapping) {
    Form->FramePanel->TweenSpinEdit->setValue(-1);
    AddFrames(1);
    EXPECT_EQ(Document().Frames[0]->FrameTween(), 0);
    Form->FramePanel->TweenSpinEdit->setValue(65535);
    AddFrames(1);
    EXPECT_EQ(Document().Frames[1]->FrameTween(), 65535);
    EXPECT_EQ(TweenFromBox(4), 5);
    EXPECT_EQ(Form->FramePanel->TweenSpinEdit->value(), 0);
    Form->FrameList->SelectFrame(1, false);
    EXPECT_EQ(Form->FramePanel->TweenSpinEdit->value(), 65534);
}

TEST_F(FrameListTest, InsertDeleteAndShift) {
    AddFrames(4);
    // Insert on frame 0 duplicates it and edits the duplicate.
    Form->Timeline->PositionFrameBevels(-1);
    QTest::mouseClick(Form->Timeline, Qt::RightButton, Qt::NoModifier, Form->Timeline->SlotRect(0).center());
    QCoreApplication::processEvents();
    Form->FrameList->PopupMenu->close();
    EXPECT_EQ(Form->Timeline->PopupFrame(), 0);
    Form->FrameList->Insert();
    ASSERT_EQ(Document().NumFrames(), 5);
    EXPECT_EQ(StoredX(0), 321);
    EXPECT_EQ(StoredX(1), 321);
    EXPECT_EQ(Form->Session().EditingFrame(), 0);
    EXPECT_EQ(Document().SelectedFrames, std::vector<int32_t>{0});

    // Deleting the frame being edited returns to the new frame.
    Asked->Answers = {TAnswer::Yes};
    Form->FrameList->Delete();
    EXPECT_EQ(Document().NumFrames(), 4);
    EXPECT_EQ(Form->Session().EditingFrame(), -1);
    EXPECT_EQ(Form->FramePanel->FrameLabel->text(), QStringLiteral("Frame 5"));

    // Deleting every selected frame leaves an empty, saved project.
    Form->FrameList->SelectFrame(0, false);
    Form->FrameList->MultiSelect(); // popup frame 0: the anchor, nothing new
    KeyState().KeyPressed(Qt::Key_Shift);
    Form->FrameList->SelectFrame(3, true);
    KeyState().KeyReleased(Qt::Key_Shift);
    Asked->Answers = {TAnswer::Yes};
    Form->Session().Frames().DeleteSelectedFrames();
    EXPECT_EQ(Document().NumFrames(), 0);
    EXPECT_TRUE(Form->Session().Saved());
    EXPECT_EQ(Form->Session().EditingFrame(), -1);

    // ShiftFrames opens a gap of duplicates and moves the editing index with it.
    AddFrames(3);
    int32_t Editing = 2;
    Document().SelectedFrames = {};
    ShiftFrames(Document(), 1, 2, true, Editing);
    EXPECT_EQ(Document().NumFrames(), 5);
    EXPECT_EQ(Editing, 4);
    EXPECT_EQ(StoredX(1), StoredX(3));
    EXPECT_EQ(StoredX(2), StoredX(4));
}

TEST_F(FrameListTest, OnionSkinsFollowTheFigure) {
    EXPECT_EQ(OnionGreyTrans(1, 9, 0), 158);
    EXPECT_EQ(OnionGreyTrans(9, 9, 0), 221);
    // Frames 0..6; the figure is deleted from frame 4; editing frame 6 with three onions.
    AddFrames(7);
    TDocument& Doc = Document();
    Doc.Frames[4]->SetNumFigures(0);
    LinkAllFrames(Document());
    Form->FrameList->SelectFrame(6, false);
    const TOnions Onions = FindOnions(Document(), Form->Session().EditFrame(), 6, 3, false);
    EXPECT_EQ(Onions.Prev[0], 0);  // frame 5, by ID
    EXPECT_EQ(Onions.Prev[1], -1); // frame 4: gone
    EXPECT_EQ(Onions.Prev[2], 0);  // frame 3, searched by ID again
    // Ahead, only while a stored frame is edited.
    Form->FrameList->SelectFrame(1, false);
    const TOnions Ahead = FindOnions(Document(), Form->Session().EditFrame(), 1, 3, true);
    EXPECT_EQ(Ahead.Prev[0], 0);
    EXPECT_EQ(Ahead.Prev[1], -1);
    EXPECT_EQ(Ahead.Next[0], 0);
    EXPECT_EQ(Ahead.Next[2], -1);
    EXPECT_EQ(FindOnions(Document(), Form->Session().EditFrame(), -1, 3, true).Next[0], -1);
    Form->Session().EditFrame().SelectAll();
    Form->Session().Figures().AddFigure(1, {10, 10}, false, 1);
    Form->Session().EditFrame().SelectAll();
    EXPECT_EQ(FindOnions(Document(), Form->Session().EditFrame(), 1, 3, true).Prev[0],
              -1); // two selected: none
}

TEST_F(FrameListTest, SaveAndOpenThroughTheWindow) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("walk.mvx");
    Asked->Answers.clear();
    Form->Files->SaveAs(); // no frames yet
    EXPECT_EQ(Asked->Told, QStringList{"You must create at least one frame before saving an animation"});
    AddFrames(4);
    Asked->Files = {Dir.filePath("walk")};
    Form->Files->SaveAs();
    ASSERT_TRUE(QFile::exists(Path));
    EXPECT_TRUE(Form->Session().Saved());
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("walk - Movra Animator"));
    EXPECT_EQ(Settings().RecentFiles.value(0), Path);

    // A damaged file is refused and the open project stays as it is.
    const QString Broken = Dir.filePath("broken.mvx");
    QFile File(Broken);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("not an animation");
    File.close();
    Form->Files->LoadProject(Broken);
    EXPECT_EQ(Document().NumFrames(), 4);
    EXPECT_FALSE(Asked->Told.isEmpty());

    // New, then open the saved file from the recent animations: the same frames come back.
    const auto Recent = [this] { return Form->findChild<QMenu*>(QStringLiteral("RecentMenu"))->actions(); };
    Form->Files->NewProject();
    EXPECT_EQ(Document().NumFrames(), 0);
    ASSERT_EQ(Recent().size(), 1);
    Recent()[0]->trigger();
    ASSERT_EQ(Document().NumFrames(), 4);
    EXPECT_EQ(StoredX(3), 324);
    EXPECT_EQ(Form->Session().EditingFrame(), -1);
    EXPECT_EQ(Form->Timeline->SlotFrame(3), 3);
    EXPECT_TRUE(Form->Session().Saved());
    // Saving again keeps the first save as the backup.
    Form->Session().EditFrame().Figures[0].Move({1, 0});
    Form->NextFrameButtonClick();
    Form->Files->Save();
    EXPECT_TRUE(QFile::exists(Path + ".bak"));
    EXPECT_TRUE(Form->Session().Saved());

    // A recent animation that is gone says so and leaves the menu.
    QFile::remove(Path);
    Asked->Told.clear();
    Recent()[0]->trigger();
    EXPECT_EQ(Asked->Told.size(), 1);
    EXPECT_EQ(Document().NumFrames(), 5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Recent().isEmpty());
}

TEST_F(FrameListTest, LoadingFigureTypeFiles) {
    QTemporaryDir Dir;
    TFigureType Type;
    Type.AddSegment(0, 40, 5, 0, TSegmentKind::line, false, 0, 0, 0);
    const QString Path = Dir.filePath("stick.stk");
    SaveFigureTypeFile(Path, Type);
    Asked->Files = {Path, Dir.filePath("missing.stk"), Dir.filePath("picture.png")};
    Form->Files->LoadFigure();
    ASSERT_EQ(NumFigureTypes(), 3);
    EXPECT_EQ(FigureTypes().Name(2), QStringLiteral("stick"));
    ASSERT_EQ(Form->Session().EditFrame().NumFigures(), 2);
    EXPECT_EQ(Form->Session().EditFrame().Figures[1].FigType(), 2);
    EXPECT_EQ(Asked->Told, QStringList{"That file does not exist"});
    // The same name again adds a figure of the type already there, without reading the file.
    Asked->Told.clear();
    Form->Files->LoadFigureTypeFiles({Path}, {100, 100});
    EXPECT_EQ(NumFigureTypes(), 3);
    EXPECT_EQ(Form->Session().EditFrame().NumFigures(), 3);
    EXPECT_EQ(Asked->Told, QStringList{"A figure you tried to load already exists"});
}

TEST_F(FrameListTest, HiddenFileCommands) {
    QTemporaryDir Dir;
    const auto Visible = [this] {
        return std::all_of(Form->HiddenActions().begin(), Form->HiddenActions().end(),
                           [](QAction* A) { return A->isVisible(); });
    };
    EXPECT_FALSE(Visible());
    KeyState().KeyPressed(Qt::Key_Shift);
    KeyState().KeyPressed(Qt::Key_Control);
    emit Form->AddFrameButton->pressed();
    KeyState().Reset();
    EXPECT_TRUE(Visible());

    // Save Selected writes the frames chosen, and leaves the project as it was.
    AddFrames(4);
    EXPECT_FALSE(Form->Action("file.savesel")->isEnabled());
    Form->FrameList->SelectFrame(1, false);
    KeyState().KeyPressed(Qt::Key_Control);
    Form->FrameList->SelectFrame(3, true);
    KeyState().Reset();
    EXPECT_TRUE(Form->Action("file.savesel")->isEnabled());
    const bool WasSaved = Form->Session().Saved();
    Asked->Files = {Dir.filePath("part")};
    Form->Files->SaveSelected();
    const TAnimationLoad Part = LoadAnimationFile(Dir.filePath("part.mvx"));
    ASSERT_TRUE(Part.Animation.has_value());
    ASSERT_EQ(Part.Animation->Frames.size(), 2u);
    EXPECT_EQ(Part.Animation->Frames[1].Figures[0].Origin.X, 324);
    EXPECT_EQ(Form->Session().Saved(), WasSaved);
    EXPECT_TRUE(Form->Session().MvxPath().isEmpty());

    // With "Save As V4 MVX" ticked, saves write the earlier edition's version.
    Form->Action("file.savev4")->setChecked(true);
    Asked->Files = {Dir.filePath("old.mvx")};
    Form->Files->SaveAs();
    EXPECT_EQ(LoadAnimationFile(Dir.filePath("old.mvx")).Animation->Version, 4);

    // Batch load and save brings each file up to the current version in place: the
    // tick is for Save As only, and so is it for Save.
    Asked->Files = {Dir.filePath("old.mvx")};
    Form->Files->BatchLoadSave();
    EXPECT_EQ(LoadAnimationFile(Dir.filePath("old.mvx")).Animation->Version, 5);
    EXPECT_EQ(LoadAnimationFile(Dir.filePath("old.mvx.bak")).Animation->Version, 4);
    Form->Session().EditFrame().Figures[0].Move({1, 0});
    Form->NextFrameButtonClick();
    Form->Files->Save();
    EXPECT_EQ(LoadAnimationFile(Dir.filePath("old.mvx")).Animation->Version, 5);
    Form->Action("file.savev4")->setChecked(false);

    // Batch load and save of figure types rewrites them in the current version.
    TFigureType Type;
    Type.AddSegment(0, 40, 5, 0, TSegmentKind::line, false, 0, 0, 0);
    const QString Stk = Dir.filePath("stick.stk");
    SaveFigureTypeFile(Stk, Type, 121);
    Asked->Files = {Stk};
    Form->Files->BatchLoadSaveStk();
    TFigureType Read;
    int Version = 0;
    ASSERT_TRUE(LoadFigureTypeFile(Stk, Read, &Version).Ok());
    EXPECT_EQ(Version, StkCurrentVersion);

    // "Delete figures outside area" empties the frames whose figure left the area.
    Document().Frames[0]->Figures[0].Move({-5000, 0});
    const auto Command = [this](const QString& AText) {
        const auto Found = std::find_if(Form->HiddenActions().begin(), Form->HiddenActions().end(),
                                        [&](QAction* A) { return A->text() == AText; });
        return Found == Form->HiddenActions().end() ? nullptr : *Found;
    };
    QAction* Outside = Command(QStringLiteral("Delete figures outside area"));
    ASSERT_NE(Outside, nullptr);
    Outside->trigger();
    EXPECT_EQ(Document().Frames[0]->NumFigures(), 0);
    EXPECT_EQ(Document().Frames[1]->NumFigures(), 1);
    EXPECT_FALSE(Form->windowTitle().startsWith("Optimizing")) << "the title comes back";
}

// Every way of closing the project asks first, naming it, and keeps it unless let go.
TEST_F(FrameListTest, TheSaveQuestionCanStopNewOpenAndClose) {
    QTemporaryDir Dir;
    const QString Other = Dir.filePath("other.mvx");
    AddFrames(1);
    Asked->Files = {Other};
    Form->Files->SaveAs();
    Form->Files->NewProject();
    AddFrames(2);
    ASSERT_FALSE(Form->Session().Saved());
    const std::pair<const char*, std::function<void()>> Commands[] = {
        {"New", [&] { Form->Files->NewProject(); }},
        {"Open", [&] { Form->Files->LoadProject(Other); }},
        {"Recent",
         [&] {
             for (QAction* Action : Form->findChildren<QAction*>())
                 if (Action->text() == Other)
                     return Action->trigger();
             FAIL() << "no recent file entry";
         }},
        {"Close", [&] { Form->close(); }},
    };
    const std::pair<const char*, TAnswer> Answers[] = {
        {"cancelled", TAnswer::Cancel}, {"save dialog cancelled", TAnswer::Yes}, // no file name comes back
    };
    for (const auto& [Command, Run] : Commands)
        for (const auto& [What, Answer] : Answers) {
            SCOPED_TRACE(std::string(Command) + ", " + What);
            Asked->Questions.clear();
            Asked->Offered.clear();
            Asked->Answers = {Answer};
            Run();
            ASSERT_EQ(Asked->Questions,
                      QStringList{"Would you like to save the changes to \"Untitled\" first?"});
            EXPECT_EQ(Asked->Offered[0], TQuestion::SaveDiscardCancel);
            EXPECT_EQ(Document().NumFrames(), 2);
            EXPECT_FALSE(Form->Session().Saved());
            EXPECT_TRUE(Form->isVisible());
        }
    // Don't Save lets it go.
    Asked->Answers = {TAnswer::No};
    Form->Files->LoadProject(Other);
    EXPECT_EQ(Document().NumFrames(), 1);
    EXPECT_TRUE(Form->Session().Saved());
}

// The scroll area reaches a camera far outside the page, on the frame selected
// and on the file opened.
TEST_F(FrameListTest, TheScrollAreaFollowsTheFramesCamera) {
    AddFrames(2);
    const int Plain = Form->EditImage->View().CanvasDim();
    Document().Frames[0]->Camera.Pos = {5000, 0};
    Form->FrameList->SelectFrame(0, false);
    const int Far = Form->EditImage->View().CanvasDim();
    EXPECT_GT(Far, Plain + 8000);
    Form->FrameList->SelectFrame(1, false);
    EXPECT_EQ(Form->EditImage->View().CanvasDim(), Plain);

    // Opened, the file's last frame is what the canvas starts from.
    QTemporaryDir Dir;
    Form->Session().EditFrame().Camera.Pos = {5000, 0}; // frame 2, stored as it is saved
    Asked->Files = {Dir.filePath("far")};
    Form->Files->SaveAs();
    Form->Files->NewProject();
    EXPECT_EQ(Form->EditImage->View().CanvasDim(), Plain);
    Form->Files->LoadProject(Dir.filePath("far.mvx"));
    EXPECT_EQ(Form->EditImage->View().CanvasDim(), Far);
}

// File > Export Animation > Separate Images: the save dialog, the options, and a
// folder of numbered images; the progress window says how it ended.

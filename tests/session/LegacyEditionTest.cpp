// The earlier edition's files: versions 2 to 4 only, frames held for their
// repeat counts, backgrounds and the play interval kept, and the offer to thin
// out a large file.

#include "session/EditSession.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "files/AnimationFile.h"
#include "model/app/MultiLanguage.h"
#include "model/core/BinaryStream.h"
#include "model/objects/BackgroundRegistry.h"

#include <QBuffer>
#include <QTemporaryDir>

namespace {
// Each test starts from a new, unsaved project in a session of the earlier edition, with a fresh
// temporary folder for the files it writes.
class LegacyEditionTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        // The fixture's Document(), Backgrounds() and Project() read the project named here, so a
        // test that opens a second session calls UseProject again before reading that one.
        UseProject(Session.Project());
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(Session.Files().NewProject());
    }

    // Stores ACount frames, the figure one pixel further right in each.
    void AddFrames(int ACount) {
        // A new project holds no stored frames, so AddFrames(3) leaves three, each pose one pixel
        // right of the one before.
        for (int I = 0; I < ACount; ++I) {
            Session.EditFrame().Figures[0].Move({1, 0});
            Session.AssignUndo(TPhraseType::BUndoMove);
            Session.Frames().AddFrame();
        }
    }
    void SaveAs(const QString& APath) {
        // The scripted asker answers the file dialog with APath; the assert ends only this helper,
        // not the calling test.
        Asked->Files = {APath};
        Session.Files().SaveAs();
        ASSERT_TRUE(Session.Saved());
    }
    std::vector<int> RepeatCounts() const {
        std::vector<int> Counts;
        for (const auto& Frame : Document().Frames)
            Counts.push_back(Frame->FrameTween());
        return Counts;
    }

    QTemporaryDir Dir;
    TEditSession Session{TEdition::Legacy};
};

// A picture background as the user loads it, from a file of the given format.
std::unique_ptr<TImageGeneral> PictureBackground(const QString& APath, const char* AFormat, QRgb AColour) {
    QImage Picture(40, 30, QImage::Format_RGB32);
    Picture.fill(AColour);
    EXPECT_TRUE(Picture.save(APath, AFormat));
    auto Image = std::make_unique<TImageGeneral>();
    EXPECT_EQ(Image->LoadFromFile(APath), TPictureLoad::Ok);
    return Image;
}
} // namespace

// Version 5 is what WriteAnimationFile writes by default and version 1 is older than this edition
// reads; both must fail with one message, leaving the four unsaved frames, no file path and no
// save question.
TEST_F(LegacyEditionTest, NewerAndOlderVersionsAreRefusedAndTheProjectStays) {
    AddFrames(3);
    const QString V5 = Dir.filePath("new.mvx");
    WriteAnimationFile(V5, Project());
    // One more frame after writing, so the project (4 frames) differs from the file (3) and a
    // silent load would show in NumFrames.
    AddFrames(1);
    // A deflated body holding nothing but the version number 1.
    const QString V1 = WriteWholeFile(Dir.filePath("first.mvx"), Deflated(QByteArray("\x01\0\0\0", 4)));

    for (const QString& Path : {V5, V1}) {
        Asked->Told.clear();
        EXPECT_FALSE(Session.Files().OpenProject(Path));
        EXPECT_EQ(Document().NumFrames(), 4);
        EXPECT_FALSE(Session.Saved());
        EXPECT_TRUE(Session.MvxPath().isEmpty());
        EXPECT_TRUE(Asked->Questions.isEmpty()); // refused before the save question
        ASSERT_EQ(Asked->Told.size(), 1);
        EXPECT_TRUE(Asked->Told[0].startsWith("That .mvx file is not compatible with this version of Movra"))
            << Asked->Told[0].toStdString();
    }
}

// The editor writes a key frame with 3 in-betweens as held for 4 ticks; the
// earlier edition holds it so, where the editor splits it into two frames.
TEST_F(LegacyEditionTest, AVersion4FileFromTheEditorKeepsItsRepeatCounts) {
    AddFrames(2);
    Session.Frames().SetFrameTween(0, 4, false);
    // 25 frames a second comes back as a 1000 / 25 = 40 millisecond play interval.
    Document().FrameRate = 25;
    const QString Path = Dir.filePath("v4.mvx");
    // Written as the editor's Save As V4 MVX writes it.
    WriteAnimationFile(Path, Project(), true);
    ASSERT_TRUE(Session.Files().OpenProject(Path));
    EXPECT_EQ(RepeatCounts(), (std::vector<int>{4, 1}));
    EXPECT_EQ(Document().PlayInterval, 40);

    // A session in the default edition reads the same file, and RepeatCounts then reads its
    // project.
    TEditSession Editor;
    UseProject(Editor.Project());
    ASSERT_TRUE(Editor.Files().OpenProject(Path));
    EXPECT_EQ(RepeatCounts(), (std::vector<int>{3, 1, 1}));
}

TEST_F(LegacyEditionTest, SavingKeepsBackgroundsRepeatCountsAndTheInterval) {
    // Index 0 is the background a new project already has, so these land at 1 and 2 and the
    // reopened registry counts 3.
    Backgrounds().Add(PictureBackground(Dir.filePath("sky.jpg"), "JPG", qRgb(30, 60, 200)), "sky.jpg");
    Backgrounds().Add(PictureBackground(Dir.filePath("grass.png"), "PNG", qRgb(20, 160, 40)), "grass.png");
    Session.EditFrame().SetBackground(2);
    AddFrames(1);
    Session.EditFrame().SetBackground(1);
    AddFrames(1);
    Session.Frames().SetFrameTween(1, 7, false);
    Document().PlayInterval = 120;
    const QString Path = Dir.filePath("backs.mvx");
    SaveAs(Path);
    // The earlier format holds everything set here, so no loss is reported.
    EXPECT_TRUE(Asked->Told.isEmpty()) << "nothing lost";

    ASSERT_TRUE(Session.Files().NewProject());
    // A different interval before opening, so 120 afterwards can only come from the file.
    Document().PlayInterval = 80;
    ASSERT_TRUE(Session.Files().OpenProject(Path));
    ASSERT_EQ(NumBackgrounds(), 3);
    EXPECT_EQ(Backgrounds().Name(1), "sky.jpg");
    EXPECT_EQ(Backgrounds()[1].Format(), TImageFormat::ifJPG);
    EXPECT_EQ(Backgrounds()[2].Bitmap.pixel(5, 5), qRgb(20, 160, 40));
    EXPECT_EQ(Document().Frames[0]->Background(), 2);
    EXPECT_EQ(Document().Frames[1]->Background(), 1);
    EXPECT_EQ(RepeatCounts(), (std::vector<int>{1, 7}));
    EXPECT_EQ(Document().PlayInterval, 120);
}

// A Yes is queued each time but used only when the question is put; it removes the figures out of
// sight, so frame 1, wholly out of sight in the asked case, ends empty.
TEST_F(LegacyEditionTest, TheLargeFileQuestionNeedsSizeAndUnseenFigures) {
    struct TCase {
        qint64 Size;
        int Unseen;
        bool Asked;
    };
    for (const TCase& C : {TCase{6000000, 41, true}, TCase{6000000, 40, false}, TCase{5000000, 100, false}}) {
        SCOPED_TRACE(C.Unseen);
        TDocument& Doc = Document();
        Doc.SetNumFrames(2);
        for (const auto& Frame : Doc.Frames) {
            // Unseen / 2 + 1 figures per frame: for 41 that is 21 each, 42 in all, one moved back,
            // 41 unseen; for 40 also 42, two moved back, 40 unseen; so 41 is asked, 40 is not, and
            // 100 unseen at 5,000,000 bytes is not asked either.
            Frame->SetNumFigures(uint16_t(C.Unseen / 2 + 1));
            for (TFigure& Figure : Frame->Figures) {
                Figure.SetFigType(FigureTypes(), 1);
                // Far off to the upper left, out of the view; the later moves add the distance
                // back plus 50 each way.
                Figure.Move({-100000, -100000});
            }
        }
        // One figure of the first frame stays in sight.
        Doc.Frames[0]->Figures[0].Move({100000 + 50, 100000 + 50});
        if (C.Unseen % 2 == 0)
            Doc.Frames[1]->Figures[1].Move({100000 + 50, 100000 + 50});
        Asked->Questions.clear();
        Asked->Captions.clear();
        Asked->Answers = {TAnswer::Yes};
        Session.Files().OfferLargeFileOptimisation(C.Size);
        EXPECT_EQ(Asked->Questions.size(), C.Asked ? 1 : 0);
        EXPECT_EQ(Asked->Captions.value(0), C.Asked ? QStringLiteral("Large File Optimization") : QString());
        EXPECT_EQ(Doc.Frames[1]->NumFigures(), C.Asked ? 0 : C.Unseen / 2 + 1);
    }
}

// Its files count backgrounds in one byte: the 255th entry is the last.
TEST_F(LegacyEditionTest, NoMoreThan255Backgrounds) {
    const QString Picture = Dir.filePath("sky.png");
    PictureBackground(Picture, "PNG", qRgb(30, 60, 200));
    // Each solid background takes a different colour from the running count, until 254 entries
    // stand.
    while (NumBackgrounds() < 254)
        Backgrounds().Add(SolidBackground(0xFF000000u + NumBackgrounds()), QStringLiteral("b"));
    Session.Registries().LoadBackgroundImage(Picture);
    EXPECT_EQ(NumBackgrounds(), 255);
    EXPECT_TRUE(Asked->Told.isEmpty());
    // At 255 entries a further load is refused with the MNoMoreBack message and the count stays.
    Session.Registries().LoadBackgroundImage(Picture);
    EXPECT_EQ(NumBackgrounds(), 255);
    EXPECT_EQ(Asked->Told, QStringList{Phrase(TPhraseType::MNoMoreBack)});
}

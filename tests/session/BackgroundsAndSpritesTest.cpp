// Backgrounds and picture figures from the session: choosing a background and
// letting go of one no frame uses, colour and picture backgrounds, sprite types
// from picture files, and renaming.

#include "session/EditSession.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {
// Each test starts from a fresh project in its own session, with a temporary directory for picture
// files. Asked records the questions, messages and name kinds the session raises, and hands over
// the names and answers queued in it.
class BackgroundsAndSpritesTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        // The counts below assume a fresh project: one background at index 0, so the first added
        // background gets index 1.
        ASSERT_TRUE(Session.Files().NewProject());
        ASSERT_TRUE(Dir.isValid());
    }
    // Writes a solid-red ARGB picture of the given size and returns its path; QImage::save picks
    // the file type from the suffix. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    QString Picture(const QString& AName, int AWidth, int AHeight) const {
        QImage Image(AWidth, AHeight, QImage::Format_ARGB32);
        Image.fill(Qt::red);
        const QString Path = Dir.filePath(AName);
        EXPECT_TRUE(Image.save(Path));
        return Path;
    }
    // Queues the name before adding, because the session asks for it during AddColorBackground.
    // The result is whatever index the edit frame shows afterwards, whether the background is new
    // or found again.
    uint16_t AddNamedSolid(TAlphaColor AColor, const QString& AName) {
        Asked->Names.push_back(AName);
        Session.Registries().AddColorBackground(SolidBackground(AColor));
        return Session.EditFrame().Background();
    }

    TEditSession Session;
    QTemporaryDir Dir;
};
} // namespace

TEST_F(BackgroundsAndSpritesTest, TheSameColourIsChosenAgainWithoutAName) {
    // The name is asked once, and of the background kind.
    EXPECT_EQ(AddNamedSolid(0xFF112233, "Sky"), 1);
    EXPECT_EQ(Backgrounds().Name(1), "Sky");
    ASSERT_EQ(Asked->NameKinds.size(), 1u);
    EXPECT_EQ(Asked->NameKinds[0], TNameKind::Background);
    // Going back to 0 first means the second add has to select index 1 again, rather than find it
    // already selected.
    Session.Registries().SetBackground(0);
    Session.Registries().AddColorBackground(SolidBackground(0xFF112233));
    EXPECT_EQ(Session.EditFrame().Background(), 1);
    EXPECT_EQ(NumBackgrounds(), 2);
    // Still one name question: an equal colour is found and selected without asking and without a
    // new entry.
    EXPECT_EQ(Asked->NameKinds.size(), 1u);
    // No name: nothing is added.
    Session.Registries().AddColorBackground(SolidBackground(0xFF445566));
    EXPECT_EQ(NumBackgrounds(), 2);
}

TEST_F(BackgroundsAndSpritesTest, ABackgroundNoOtherFrameUsesGoesWhenTheUserAgrees) {
    // Frame 0 has "One" and frame 1 "Two"; a background another frame uses stays unasked.
    AddNamedSolid(0xFF000001, "One");
    Session.Frames().AddFrame();
    AddNamedSolid(0xFF000002, "Two");
    Session.Frames().AddFrame();
    // No question so far: when "Two" replaced "One" in frame 1, "One" was still used by frame 0.
    EXPECT_TRUE(Asked->Questions.isEmpty());
    // Editing frame 1, "Two" is used nowhere else: No keeps it listed.
    Session.Frames().SelectFrame(1, TFrameSelect::Single);
    // Leaving "Two" would make it unused. The question is the background phrase, the quoted name,
    // then the removal phrase. With no answer queued it is kept, so three entries remain.
    Session.Registries().SetBackground(1);
    ASSERT_EQ(Asked->Questions.size(), 1);
    EXPECT_EQ(Asked->Questions[0],
              Phrase(TPhraseType::MBackground) + " 'Two' " + Phrase(TPhraseType::MRemoveBack));
    EXPECT_EQ(NumBackgrounds(), 3);
    // The switch itself is undoable even though nothing was removed.
    EXPECT_TRUE(Session.CanUndo());
    // Putting "Two" back into frame 1 and storing that frame restores the earlier layout before
    // frame 0 is edited.
    Session.Registries().SetBackground(2);
    Session.Frames().StoreEditedFrame(false, false);
    // Yes lets "One" go; "Two" moves down into its place in every frame.
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    Asked->Answers.push_back(TAnswer::Yes);
    Session.Registries().SetBackground(2);
    ASSERT_EQ(Asked->Questions.size(), 2);
    // Removing index 1 shifts "Two" from 2 down to 1, and each frame's index is renumbered with
    // it, so every frame then reads 1.
    EXPECT_EQ(NumBackgrounds(), 2);
    EXPECT_EQ(Backgrounds().Name(1), "Two");
    EXPECT_EQ(Session.EditFrame().Background(), 1);
    for (const auto& Frame : Document().Frames)
        EXPECT_EQ(Frame->Background(), 1);
    // Undo brings "One" back, in its place and in frame 0.
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(NumBackgrounds(), 3);
    EXPECT_EQ(Backgrounds().Name(1), "One");
    EXPECT_EQ(Document().Frames[0]->Background(), 1);
    EXPECT_EQ(Document().Frames[1]->Background(), 2);
    EXPECT_EQ(Session.EditFrame().Background(), 1);
}

TEST_F(BackgroundsAndSpritesTest, PictureBackgroundsAreCheckedAndFoundAgainByName) {
    struct TCase {
        QString Path;
        TPhraseType Told;
    };
    // Each case must give exactly one message and add nothing. 1×40 and 8001×2 both give the size
    // phrase, while 8000×4500 below loads, so 8000 is still accepted as a width.
    const TCase Cases[] = {
        {Dir.filePath("none.png"), TPhraseType::MFileNotExist},
        {Picture("thin.png", 1, 40), TPhraseType::MSmallImage},
        {Picture("huge.png", 8001, 2), TPhraseType::MSmallImage},
        {WriteWholeFile(Dir.filePath("bad.png"), "not a picture"), TPhraseType::MFileTypeWrong}};
    for (const TCase& Case : Cases) {
        Asked->Told.clear();
        Session.Registries().LoadBackgroundImage(Case.Path);
        // The streamed path names the failing case in the test output.
        EXPECT_EQ(Asked->Told, QStringList{Phrase(Case.Told)}) << Case.Path.toStdString();
        EXPECT_EQ(NumBackgrounds(), 1);
    }
    // A large picture within the limits loads.
    Session.Registries().LoadBackgroundImage(Picture("wide.png", 8000, 4500));
    EXPECT_EQ(NumBackgrounds(), 2);
    EXPECT_EQ(Backgrounds()[1].Width(), 8000);
    // Back to 0 before each load, so the load must select the new or found entry itself.
    Session.Registries().SetBackground(0);
    const QString Sky = Picture("sky.jpg", 64, 36);
    Session.Registries().LoadBackgroundImage(Sky);
    ASSERT_EQ(NumBackgrounds(), 3);
    // The entry is named after the file name with its suffix, and a JPEG keeps its encoded bytes.
    EXPECT_EQ(Backgrounds().Name(2), "sky.jpg");
    EXPECT_EQ(Backgrounds()[2].Format(), TImageFormat::ifJPG);
    EXPECT_FALSE(Backgrounds()[2].JPeg.isEmpty());
    // The same name again is the same picture, even when the file is gone.
    Session.Registries().SetBackground(0);
    // The file is replaced by an 8×8 one under the same name. The load finds the entry by name and
    // selects index 2, and the width stays 64 because the file is not read again.
    QFile::remove(Sky);
    Picture("sky.jpg", 8, 8);
    Session.Registries().LoadBackgroundImage(Sky);
    EXPECT_EQ(NumBackgrounds(), 3);
    EXPECT_EQ(Session.EditFrame().Background(), 2);
    EXPECT_EQ(Backgrounds()[2].Width(), 64);
}

TEST_F(BackgroundsAndSpritesTest, SpritesLoadAsOneAdditionAndEachFailureIsToldOnce) {
    const uint16_t Before = NumFigureTypes();
    const uint16_t Figures = Session.EditFrame().NumFigures();
    // Two pictures are too small and one file is missing, yet only one message of each kind is
    // told. Three files load: cat, dog and cat2.
    const QStringList Files = {Picture("cat.png", 30, 20), Picture("line.png", 1, 20),
                               Picture("dog.png", 40, 30), Picture("thin.png", 20, 1),
                               Dir.filePath("gone.png"),   Picture("cat2.png", 8, 8)};
    Session.Registries().LoadSpriteImages(Files, {100, 100});
    // New types take indexes from Before on, the first named after its file without the suffix,
    // and each also puts a figure in the edit frame.
    ASSERT_EQ(NumFigureTypes(), Before + 3);
    EXPECT_EQ(FigureTypes().Name(Before), "cat");
    EXPECT_EQ(Session.EditFrame().NumFigures(), Figures + 3);
    const TFigureType& Cat = FigureTypes()[Before];
    // A picture type is one image segment whose length is the picture width, 30 for cat.
    ASSERT_EQ(Cat.NumSegments(), 1);
    EXPECT_EQ(Cat.Segments[0].Kind, TSegmentKind::image);
    EXPECT_FLOAT_EQ(Cat.Segments[0].Len, 30);
    EXPECT_EQ(Asked->Told,
              (QStringList{Phrase(TPhraseType::MFileNotExist), Phrase(TPhraseType::MSmallImage)}));
    // One undo takes every figure of the addition away.
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Session.EditFrame().NumFigures(), Figures);
    ASSERT_TRUE(Session.Redo());

    // A name that is loaded already adds a figure of that type.
    Asked->Told.clear();
    // cat.png again: no new type, one more figure of the loaded "cat" type, and the figure-exists
    // message once.
    Session.Registries().LoadSpriteImages({Files[0]}, {0, 0});
    EXPECT_EQ(NumFigureTypes(), Before + 3);
    EXPECT_EQ(Session.EditFrame().NumFigures(), Figures + 4);
    EXPECT_EQ(Asked->Told, QStringList{Phrase(TPhraseType::MFigExists)});
}

TEST_F(BackgroundsAndSpritesTest, RenamingRefusesATakenNameAndTheFirstEntry) {
    // A taken name gets a numbered suffix: the second "Cat" becomes "Cat(2)", the third "Cat(3)".
    const uint16_t Cat = Session.Registries().RegisterFigureType(std::make_unique<TFigureType>(), "Cat");
    const uint16_t Cat2 = Session.Registries().RegisterFigureType(std::make_unique<TFigureType>(), "Cat");
    const uint16_t Cat3 = Session.Registries().RegisterFigureType(std::make_unique<TFigureType>(), "Cat");
    EXPECT_EQ(FigureTypes().Name(Cat2), "Cat(2)");
    EXPECT_EQ(FigureTypes().Name(Cat3), "Cat(3)");
    // Renaming onto a taken name fails and tells the name-taken phrase once. Index 1 cannot be
    // renamed at all.
    EXPECT_FALSE(Session.Registries().RenameFigureType(Cat2, "Cat"));
    EXPECT_EQ(Asked->Told, QStringList{Phrase(TPhraseType::BFigNameTaken)});
    EXPECT_FALSE(Session.Registries().RenameFigureType(1, "Stick"));
    EXPECT_TRUE(Session.Registries().RenameFigureType(Cat, "Dog"));
    EXPECT_EQ(FigureTypes().Name(Cat), "Dog");
    // A successful rename leaves the project unsaved.
    EXPECT_FALSE(Session.Saved());

    AddNamedSolid(0xFF000001, "One");
    // Background 0 cannot be renamed, and no other entry may take its name.
    EXPECT_FALSE(Session.Registries().RenameBackground(0, "Plain"));
    EXPECT_FALSE(Session.Registries().RenameBackground(1, Backgrounds().Name(0)));
    EXPECT_TRUE(Session.Registries().RenameBackground(1, "Sky"));
    EXPECT_EQ(Backgrounds().Name(1), "Sky");
}

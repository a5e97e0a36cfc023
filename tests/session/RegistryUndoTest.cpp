// Undo and redo of the commands that change the registries: letting a background
// or figure types go. Each is one step of the frame
// history, and taking it back brings the registries and the frames' numbers back.

#include "session/EditSession.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "files/AnimationFile.h"
#include "model/app/MultiLanguage.h"
#include "model/core/BinaryStream.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

namespace {
class RegistryUndoTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Session.Files().NewProject());
    }
    uint16_t AddBackground(TAlphaColor AColor, const QString& AName) {
        Asked->Names.push_back(AName);
        Session.Registries().AddColorBackground(SolidBackground(AColor));
        return Session.EditFrame().Background();
    }
    uint16_t AddType(const QString& AName) {
        auto Type = std::make_unique<TFigureType>();
        CreateStickmanType(*Type);
        return Session.Registries().RegisterFigureType(std::move(Type), AName);
    }
    // The stored frames, registries included, as a file would hold them.
    QByteArray Saved() const {
        QByteArray Bytes;
        TStreamWriter Writer(Bytes);
        WriteAnimationV5(Writer, Project());
        return Bytes;
    }
    std::vector<uint16_t> EditTypes() const {
        std::vector<uint16_t> Types;
        for (const TFigure& Figure : Session.EditFrame().Figures)
            Types.push_back(Figure.FigType());
        return Types;
    }

    TEditSession Session;
};
} // namespace

TEST_F(RegistryUndoTest, ABackgroundAndATypeLetGoComeBackWithTheirFramesNumbers) {
    // Frame 0 shows "Sky" and holds a "Spare" and a "Later" figure; frame 1
    // shows "Sea" and holds the "Later" one.
    AddBackground(0xFF0000AA, "Sky");
    const uint16_t Spare = AddType("Spare");
    const uint16_t Later = AddType("Later");
    Session.Figures().AddFigure(Spare, {50, 50}, false, 1);
    Session.Figures().AddFigure(Later, {80, 50}, false, 1);
    Session.Frames().AddFrame();
    Session.EditFrame().SelectFigure(1, true);
    Session.Figures().DeleteSelected();
    AddBackground(0xFF00AA00, "Sea");
    Session.Frames().AddFrame();
    EXPECT_TRUE(Asked->Questions.isEmpty());
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    const QByteArray Before = Saved();
    const std::vector<uint16_t> EditBefore = EditTypes();

    // Frame 0 takes "Sea": "Sky" goes. Then its "Spare" figure goes, and its type with it.
    Asked->Answers = {TAnswer::Yes, TAnswer::Yes};
    Session.Registries().SetBackground(2);
    ASSERT_EQ(NumBackgrounds(), 2);
    Session.EditFrame().SelectFigure(1, true);
    Session.Figures().DeleteSelected();
    ASSERT_EQ(NumFigureTypes(), Later);
    EXPECT_EQ(FigureTypes().Name(Spare), "Later");
    for (const auto& Frame : Document().Frames)
        EXPECT_EQ(Frame->Background(), 1);
    EXPECT_EQ(Document().Frames[0]->Figures.back().FigType(), Spare);
    const QByteArray After = Saved();
    EXPECT_EQ(Session.UndoCaption(), Phrase(TPhraseType::Undo) + ' ' + Phrase(TPhraseType::MUndoDelete));

    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(NumFigureTypes(), Later + 1);
    EXPECT_EQ(Session.UndoCaption(), Phrase(TPhraseType::Undo) + ' ' + Phrase(TPhraseType::MUndoBack));
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Saved(), Before);
    EXPECT_EQ(EditTypes(), EditBefore);
    EXPECT_EQ(Backgrounds().Names(), QStringList({Backgrounds().Name(0), "Sky", "Sea"}));
    EXPECT_EQ(FigureTypes().Name(Spare), "Spare");
    EXPECT_EQ(&Session.EditFrame().Figures[1].Type(), &FigureTypes()[Spare]);
    EXPECT_EQ(Session.EditFrame().Background(), 1);
    EXPECT_EQ(Session.UndoCaption(), Phrase(TPhraseType::Undo) + ' ' + Phrase(TPhraseType::MAddFrameCap));

    ASSERT_TRUE(Session.Redo());
    ASSERT_TRUE(Session.Redo());
    EXPECT_EQ(Saved(), After);
    EXPECT_EQ(NumBackgrounds(), 2);
    EXPECT_EQ(Session.EditFrame().NumFigures(), 2);
    EXPECT_EQ(Session.EditFrame().Figures[1].FigType(), Spare);
}

TEST_F(RegistryUndoTest, DeletingUnusedTypesIsOneStepThatLaterStepsBuildOn) {
    const uint16_t First = AddType("First");
    AddType("Second");
    const uint16_t Kept = AddType("Kept");
    Session.Figures().AddFigure(Kept, {50, 50}, false, 1);
    Session.Frames().AddFrame();
    Session.Registries().DeleteUnusedTypes();
    ASSERT_EQ(NumFigureTypes(), First + 1);
    EXPECT_EQ(Document().Frames[0]->Figures.back().FigType(), First);
    // A frame stored after the removal numbers its figures as the registry then stood.
    Session.Figures().AddFigure(First, {90, 50}, false, 1);
    Session.Frames().AddFrame();
    EXPECT_EQ(Session.UndoCaption(), Phrase(TPhraseType::Undo) + ' ' + Phrase(TPhraseType::MAddFrameCap));
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Session.UndoCaption(), Phrase(TPhraseType::Undo) + ' ' + Phrase(TPhraseType::MDelUnused));
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(NumFigureTypes(), Kept + 1);
    EXPECT_EQ(Document().Frames[0]->Figures.back().FigType(), Kept);
    ASSERT_TRUE(Session.Redo());
    ASSERT_TRUE(Session.Redo());
    ASSERT_EQ(Document().NumFrames(), 2);
    EXPECT_EQ(Document().Frames[1]->Figures.back().FigType(), First);
    EXPECT_EQ(FigureTypes().Name(First), "Kept");
}

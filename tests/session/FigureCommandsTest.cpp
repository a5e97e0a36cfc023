// The selected-figure and camera commands of the session: on the edit frame,
// and in the other selected frames when the user agrees.

#include "session/EditSession.h"

#include "FrameConsistency.h"
#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureTypeUnit.h"

#include <QSignalSpy>

namespace {
class FigureCommandsTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Session.Files().NewProject());
        // Two figures, stored in four frames; the second is selected.
        Session.Figures().AddFigure(1, {400, 150}, false, 1);
        for (int I = 0; I < 4; ++I) {
            Session.EditFrame().Figures[0].Move({1, 0});
            Session.AssignUndo(TPhraseType::BUndoMove);
            Session.Frames().AddFrame();
        }
    }
    // Edits stored frame 1 with frames 1 to 3 selected.
    void EditWithFramesSelected() {
        Session.Frames().SelectFrame(1, TFrameSelect::Single);
        Session.Frames().SelectFrame(3, TFrameSelect::Range);
        ASSERT_EQ(Document().SelectedFrames.size(), 3u);
        Session.EditFrame().SelectFigure(1, true);
    }
    const TFigure& Stored(int AFrame, int AFig) const {
        return Document().Frames.at(AFrame)->Figures.at(AFig);
    }

    TEditSession Session;
};
} // namespace

TEST_F(FigureCommandsTest, CenterPutsOneOriginOrTheSelectionsMiddleInTheMiddle) {
    TFigures& Frame = Session.EditFrame();
    Frame.SelectFigure(1, true);
    Session.Figures().CenterSelected(std::nullopt);
    EXPECT_EQ(Frame.Figures[1].FigVertices[0].Point, (TPointF{320, 180}));
    Session.Figures().CenterSelected(TPointF{100, 50});
    EXPECT_EQ(Frame.Figures[1].FigVertices[0].Point, (TPointF{100, 50}));

    Frame.SelectAll();
    Session.Figures().CenterSelected(std::nullopt);
    const TRectF Box = Frame.SelectedRectMinimal();
    EXPECT_NEAR((Box.Left + Box.Right) / 2, 320, 0.01);
    EXPECT_NEAR((Box.Top + Box.Bottom) / 2, 180, 0.01);
    EXPECT_TRUE(Session.UndoCaption().endsWith(Phrase(TPhraseType::MUndoCenter)));
}

TEST_F(FigureCommandsTest, ScaleIsAbsolute) {
    // 150 makes two figures at 100 % both 150 %, and 150 % again changes nothing.
    TFigures& Frame = Session.EditFrame();
    Frame.SelectAll();
    for (int Repeat = 0; Repeat < 2; ++Repeat) {
        Session.Figures().ScaleSelected(1.5f);
        EXPECT_FLOAT_EQ(Frame.Figures[0].Scale(), 1.5f);
        EXPECT_FLOAT_EQ(Frame.Figures[1].Scale(), 1.5f);
    }
    Session.Figures().ScaleSelected(0); // nothing at zero or below
    EXPECT_FLOAT_EQ(Frame.Figures[0].Scale(), 1.5f);

    // One figure alone grows about its origin, and only its area is drawn again.
    Frame.SelectFigure(1, true);
    const TPointF Origin = Frame.Figures[1].FigVertices[0].Point;
    const TRect Old = Frame.Figures[1].Extent();
    QSignalSpy Whole(&Session, &TEditSession::EditFrameChanged);
    QSignalSpy One(&Session, &TEditSession::OneFigureChanged);
    Session.Figures().ScaleSelected(3);
    EXPECT_EQ(Frame.Figures[1].FigVertices[0].Point, Origin);
    EXPECT_EQ(Whole.count(), 0);
    ASSERT_EQ(One.count(), 1);
    EXPECT_EQ(One[0][1].value<TRect>().Left, Old.Left);
}

TEST_F(FigureCommandsTest, AppliedToTheSelectedFramesWhenAsked) {
    EditWithFramesSelected();
    const int Count = int(Document().NumFrames());
    // No: the stored frames stay; Yes: the same figure flips in frames 1 to 3 only.
    Asked->Answers = {TAnswer::No, TAnswer::Yes};
    Session.Figures().FlipSelected(false);
    EXPECT_FALSE(Stored(2, 1).Flipped);
    Session.Figures().FlipSelected(false);
    ASSERT_EQ(Asked->Questions.size(), 2);
    EXPECT_TRUE(Asked->Questions[1].startsWith(Phrase(TPhraseType::MUndoFlip) + ": "));
    EXPECT_FALSE(Stored(0, 1).Flipped);
    for (int F = 1; F <= 3; ++F) {
        EXPECT_TRUE(Stored(F, 1).Flipped) << "frame " << F;
        EXPECT_FALSE(Stored(F, 0).Flipped) << "frame " << F;
    }
    for (int F = 0; F < Count; ++F)
        EXPECT_TRUE(FrameConsistent(*Document().Frames[F])) << "frame " << F;

    // The frames change back in one undo step.
    ASSERT_TRUE(Session.Undo());
    for (int F = 1; F <= 3; ++F)
        EXPECT_FALSE(Stored(F, 1).Flipped) << "frame " << F;

    // Transparency and colour reach the same frames; nothing is asked while dragging the bar.
    // (Undo cleared the frame selection.)
    EditWithFramesSelected();
    Asked->Questions.clear();
    Asked->Answers = {TAnswer::Yes, TAnswer::Yes};
    Session.Figures().SetSelectedTransparency(100, false);
    EXPECT_TRUE(Asked->Questions.isEmpty());
    EXPECT_EQ(Stored(2, 1).Transparency(), 0);
    Session.Figures().SetSelectedTransparency(128, true);
    EXPECT_EQ(Session.EditFrame().Figures[1].Transparency(), 128);
    EXPECT_EQ(Stored(2, 1).Transparency(), 128);
    Session.Figures().SetSelectedColor(TSessionFigures::TFigureColor{0x00FF0000, 128});
    EXPECT_EQ(Stored(3, 1).Color() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Stored(0, 1).Color(), Session.EditFrame().Figures[0].Color());
}

TEST_F(FigureCommandsTest, OrderChangesOnlyWhenSomethingMoves) {
    TFigures& Frame = Session.EditFrame();
    Frame.SelectFigure(1, true);
    const TArrayOfWord Before = Frame.DrawOrder;
    Session.Figures().ChangeFigOrder(true, false); // already on top
    EXPECT_EQ(Frame.DrawOrder, Before);
    Session.Figures().ChangeFigOrder(false, true);
    EXPECT_NE(Frame.DrawOrder, Before);
    EXPECT_TRUE(Session.UndoCaption().endsWith(Phrase(TPhraseType::MUndoLower)));
    EXPECT_TRUE(FrameConsistent(Frame));
}

TEST_F(FigureCommandsTest, CameraCommands) {
    // In the selected frames too: their cameras move, and then reset again.
    EditWithFramesSelected();
    Asked->Answers = {TAnswer::Yes, TAnswer::Yes};
    Session.Camera().CenterCameraOverSelected();
    for (int F = 1; F <= 3; ++F)
        EXPECT_FALSE(Document().Frames[F]->Camera.IsDefault()) << "frame " << F;
    EXPECT_TRUE(Document().Frames[0]->Camera.IsDefault());
    Session.Camera().ResetCamera();
    for (int F = 0; F < Document().NumFrames(); ++F)
        EXPECT_TRUE(Document().Frames[F]->Camera.IsDefault()) << "frame " << F;

    TCamera& Camera = Session.EditFrame().Camera;
    Session.Camera().CenterCameraOverSelected(); // No: this frame only
    const TRectF Box = Session.EditFrame().SelectedRectMinimal();
    EXPECT_NEAR(Camera.Pos.X, (Box.Left + Box.Right) / 2 - 320, 0.01);
    EXPECT_NEAR(Camera.Pos.Y, (Box.Top + Box.Bottom) / 2 - 180, 0.01);
    EXPECT_TRUE(Document().Frames[2]->Camera.IsDefault());

    // The canvas shows 1280 by 360 page units around (100, 200): the camera
    // takes the smaller scale that covers it and that middle.
    Session.Camera().AlignCameraWithCanvas({100, 200}, {1280, 360});
    EXPECT_FLOAT_EQ(Camera.Scale, 1);
    EXPECT_EQ(Camera.Pos, (TPointF{-220, 20}));

    Session.Camera().ResetCamera();
    EXPECT_TRUE(Camera.IsDefault());
    EXPECT_TRUE(Session.UndoCaption().endsWith(Phrase(TPhraseType::MUndoCamMove)));

    // Applying the camera to a frame without figures still leaves the default camera.
    Session.EditFrame().SetNumFigures(0);
    Camera.Pos = {30, 40};
    Camera.Scale = 2;
    Session.Camera().ApplyCameraToFigures();
    EXPECT_TRUE(Camera.IsDefault());
}

TEST_F(FigureCommandsTest, DeletingTheLastFiguresOfTypesOffersToRemoveThem) {
    // Types A to E (2 to 6); C and E are also used in stored frame 0.
    for (const char* Name : {"A", "B", "C", "D", "E"}) {
        auto Type = std::make_unique<TFigureType>();
        Type->AddSegment(0, 10, 2, 0, TSegmentKind::line, false, 0, 0, 0);
        FigureTypes().Add(std::move(Type), QLatin1String(Name));
    }
    TFigures& Stored = *Document().Frames[0];
    const uint16_t First = Stored.NumFigures();
    Stored.SetNumFigures(First + 2);
    Stored.Figures[First].SetFigType(FigureTypes(), 4);
    Stored.Figures[First + 1].SetFigType(FigureTypes(), 6);
    Stored.Figures[First].ID = 900;
    Stored.Figures[First + 1].ID = 901;
    TFigures& Frame = Session.EditFrame();
    for (uint16_t Type = 2; Type <= 6; ++Type)
        Session.Figures().AddFigure(Type, {float(60 * Type), 250}, false, 1);
    // A, B and D go: their types are used nowhere else; C is kept, and E stays.
    Frame.SelectNone();
    for (const uint16_t Type : {2, 3, 4, 5})
        for (uint16_t F = 0; F < Frame.NumFigures(); ++F)
            if (Frame.Figures[F].FigType() == Type)
                Frame.SelectFigure(F, false);
    Asked->Answers = {TAnswer::YesToAll};
    Session.Figures().DeleteSelected();
    ASSERT_EQ(Asked->Offered.size(), 1u);
    EXPECT_EQ(Asked->Offered[0], TQuestion::YesNoCancelAll);
    EXPECT_TRUE(Asked->Questions[0].startsWith(Phrase(TPhraseType::MFigType) + QStringLiteral(" 'D' ")));
    EXPECT_EQ(FigureTypes().Names().mid(2), (QStringList{"C", "E"}));
    // Every figure of C and E points at their new places, in every frame.
    EXPECT_EQ(Stored.Figures[First].FigType(), 2);
    EXPECT_EQ(Stored.Figures[First + 1].FigType(), 3);
    EXPECT_EQ(Frame.Figures.back().FigType(), 3);
    for (int F = 0; F < Document().NumFrames(); ++F)
        EXPECT_TRUE(FrameConsistent(*Document().Frames[F])) << "frame " << F;
    EXPECT_TRUE(FrameConsistent(Frame));
    EXPECT_FALSE(Session.Saved());

    // E is still held in frame 0: deleting its figure here asks nothing. A lone
    // figure of a new type asks Yes or No, and No keeps the type.
    Asked->Offered.clear();
    Frame.SelectFigure(Frame.NumFigures() - 1, true);
    Session.Figures().DeleteSelected();
    EXPECT_TRUE(Asked->Offered.empty());
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 10, 2, 0, TSegmentKind::line, false, 0, 0, 0);
    const uint16_t Lone = FigureTypes().Add(std::move(Type), QStringLiteral("Lone"));
    Session.Figures().AddFigure(Lone, {300, 300}, false, 1);
    Frame.SelectFigure(Frame.NumFigures() - 1, true);
    Asked->Answers = {TAnswer::No};
    Session.Figures().DeleteSelected();
    EXPECT_EQ(Asked->Offered, std::vector<TQuestion>{TQuestion::YesNo});
    EXPECT_EQ(FigureTypes().Count(), Lone + 1);

    // The hidden command finds it and removes it without asking: it holds no figure.
    Asked->Offered.clear();
    Session.Registries().DeleteUnusedTypes();
    EXPECT_EQ(FigureTypes().Count(), Lone);
    EXPECT_TRUE(Asked->Offered.empty());
    EXPECT_EQ(Asked->Told.back(), QStringLiteral("1 Figure Types removed"));
}

namespace {
// A command that offers itself to the selected frames, and what it leaves in a frame it reached.
struct TMultiFrameCase {
    const char* Name;
    std::function<void(TEditSession&)> Run;
    std::function<bool(const TFigures&)> Done;
};

class MultiFrameCommandTest : public FigureCommandsTest,
                              public testing::WithParamInterface<TMultiFrameCase> {};

const TMultiFrameCase MultiFrameCases[] = {
    {"Delete", [](TEditSession& S) { S.Figures().DeleteSelected(); },
     [](const TFigures& F) { return F.NumFigures() == 1; }},
    {"AddFigure",
     [](TEditSession& S) {
         S.Figures().AddFigure(1, {50, 60}, false, 1);
     },
     [](const TFigures& F) {
         return F.NumFigures() == 3 && F.Figures[2].FigVertices[0].Point == TPointF{50, 60};
     }},
    {"ScaleByEnter",
     [](TEditSession& S) {
         S.Figures().ScaleSelected(2);
         S.Figures().ScaleSelectedFrames();
     },
     [](const TFigures& F) { return F.Figures[1].Scale() == 2; }},
    {"Join",
     [](TEditSession& S) {
         S.Figures().ToggleJoin();
         S.Figures().TryJoinToHandle({0, -1}, false);
     },
     [](const TFigures& F) { return F.Figures[1].Attachment.Attached; }},
    {"OriginDrag",
     [](TEditSession& S) {
         S.EditFrame().MoveSelected({30, 0}, false);
         S.Figures().ApplyDragToSelectedFrames(true, false);
     },
     [](const TFigures& F) { return F.Figures[1].FigVertices[0].Point.X == 430; }},
    {"CameraDrag",
     [](TEditSession& S) {
         S.EditFrame().Camera.Pos = {5, 7};
         S.Figures().ApplyDragToSelectedFrames(false, true);
     },
     [](const TFigures& F) {
         return F.Camera.Pos == TPointF{5, 7};
     }},
};
} // namespace

TEST_P(MultiFrameCommandTest, ReachesTheSelectedFramesWhenAsked) {
    EditWithFramesSelected();
    Asked->Answers = {TAnswer::Yes};
    GetParam().Run(Session);
    ASSERT_EQ(Asked->Questions.size(), 1);
    EXPECT_TRUE(Asked->Questions[0].endsWith(Phrase(TPhraseType::MOverwriteDef)));
    EXPECT_TRUE(GetParam().Done(Session.EditFrame()));
    EXPECT_FALSE(GetParam().Done(*Document().Frames[0]));
    for (int F = 1; F <= 3; ++F)
        EXPECT_TRUE(GetParam().Done(*Document().Frames[F])) << "frame " << F;
    for (int F = 0; F < Document().NumFrames(); ++F)
        EXPECT_TRUE(FrameConsistent(*Document().Frames[F])) << "frame " << F;
    EXPECT_FALSE(Session.Saved());
}

INSTANTIATE_TEST_SUITE_P(Commands, MultiFrameCommandTest, testing::ValuesIn(MultiFrameCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(FigureCommandsTest, InsertPutsACopyInFrontOfEachSelectedFrame) {
    EditWithFramesSelected();
    const auto X = [this](int AFrame) {
        return Document().Frames.at(AFrame)->Figures[0].FigVertices[0].Point.X;
    };
    const float Before[] = {X(0), X(1), X(2), X(3)};
    Asked->Answers = {TAnswer::Yes};
    Session.Frames().InsertFrame(1);
    ASSERT_EQ(Document().NumFrames(), 7);
    const float After[] = {Before[0], Before[1], Before[1], Before[2], Before[2], Before[3], Before[3]};
    for (int F = 0; F < 7; ++F) {
        EXPECT_EQ(X(F), After[F]) << "frame " << F;
        EXPECT_TRUE(FrameConsistent(*Document().Frames[F])) << "frame " << F;
    }
    // The copies are selected, and the first is the one being edited.
    EXPECT_EQ(Document().SelectedFrames, (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(Session.EditingFrame(), 1);
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Document().NumFrames(), 4);
}

TEST_F(FigureCommandsTest, FiguresNoOneCanSeeAreDeletedFromEveryFrame) {
    // In frame 2: figure 0 far outside the area, figure 1 invisible. In frame 3
    // the invisible one carries figure 0, so both stay there.
    TFigures& Two = *Document().Frames[2];
    Two.Figures[0].Move({-5000, 0});
    Two.Figures[1].SetTransparency(255);
    TFigures& Three = *Document().Frames[3];
    Three.Figures[1].SetTransparency(255);
    Three.StartAttaching(0);
    ASSERT_TRUE(Three.AttachFigure(0, 1, 0, false));
    std::vector<int> Progress;
    Session.Figures().DeleteFiguresOutsideArea([&Progress](int APercent) { Progress.push_back(APercent); });
    EXPECT_EQ(Progress, (std::vector<int>{0, 100}));
    const int Left[] = {2, 2, 0, 2};
    for (int F = 0; F < 4; ++F) {
        EXPECT_EQ(Document().Frames[F]->NumFigures(), Left[F]) << "frame " << F;
        EXPECT_TRUE(FrameConsistent(*Document().Frames[F])) << "frame " << F;
    }
    EXPECT_FALSE(Session.Saved());
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Document().Frames[2]->NumFigures(), 2);
}

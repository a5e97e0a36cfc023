// Committing a changed figure type: every figure of it, in every frame, keeps its
// pose where the new type allows, and joins follow their joints.

#include "builder/FigureBuilder.h"

#include "FrameConsistency.h"
#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "TypeConsistency.h"
#include "animation/Document.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "session/EditSession.h"

namespace {
constexpr int FrameCount = 100;

class TypeCommitTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Session.Files().NewProject());
        Session.EditFrame().SetNumFigures(0);
        // A chain of three segments, straight up from the origin.
        auto Chain = std::make_unique<TFigureType>();
        for (uint16_t I = 0; I < 3; ++I)
            Chain->AddSegment(I, 30, 4, -Pi / 2, TSegmentKind::line, false, 0, 0, 0);
        Chain->SetDrawOrder(TObjectKind::segment, -1);
        ChainType = FigureTypes().Add(std::move(Chain), "Chain");
        // Figure 0 is a chain; a stick figure hangs on its top end, another on its origin.
        Session.Figures().AddFigure(ChainType, {300, 200}, false, 1);
        Session.Figures().AddFigure(1, {100, 100}, false, 1);
        Session.Figures().AddFigure(1, {500, 100}, false, 1);
        TFigures& Frame = Session.EditFrame();
        Frame.StartAttaching(1);
        ASSERT_TRUE(Frame.AttachFigure(1, 0, 3, true));
        Frame.StartAttaching(2);
        ASSERT_TRUE(Frame.AttachFigure(2, 0, 0, true));
        for (int I = 0; I < FrameCount; ++I) {
            Frame.RotateSegments(0, 0, 0.01, false, true);
            Frame.RotateSegments(0, 1, 0.02, false, false);
            Frame.PositionAttachedFigure(0);
            Session.Frames().AddFrame();
        }
        Builder = std::make_unique<TFigureBuilder>(Session);
    }
    const TFigures& Stored(int AFrame) const { return *Document().Frames.at(AFrame); }

    TEditSession Session;
    std::unique_ptr<TFigureBuilder> Builder;
    uint16_t ChainType = 0;
};
} // namespace

TEST_F(TypeCommitTest, SplitAndDeleteKeepThePosesAndJoinsFollowTheRules) {
    std::vector<double> Root, Middle;
    for (int I = 0; I < FrameCount; ++I) {
        Root.push_back(Stored(I).Figures[0].FigSegments[0].Angle);
        Middle.push_back(Stored(I).Figures[0].GetRelativeAngle(1));
    }
    ASSERT_TRUE(Builder->EditType(ChainType));
    // Split the root, then delete the top segment, on whose end a figure hangs.
    Builder->Select({0, TObjectKind::segment});
    Builder->Split(false);
    ASSERT_EQ(Builder->Type().NumSegments(), 4);
    const int16_t Top = Builder->Type().Vertices[3].SegmentsEndPoint;
    Builder->Select({uint16_t(Top), TObjectKind::segment});
    Builder->Delete(false, false);
    ASSERT_EQ(Builder->Type().NumSegments(), 3);
    Session.SetSaved(true);

    ASSERT_TRUE(Builder->ModifyFigureType());
    EXPECT_TRUE(TypeConsistent(FigureTypes()[ChainType]));
    EXPECT_EQ(FigureTypes()[ChainType].NumSegments(), 3);
    for (int I = 0; I < FrameCount; ++I) {
        SCOPED_TRACE(I);
        const TFigures& Frame = Stored(I);
        EXPECT_TRUE(FrameConsistent(Frame));
        const TFigure& Chain = Frame.Figures[0];
        ASSERT_EQ(Chain.FigSegments.size(), 3u);
        // The first half of the split takes the old root's angle; the old middle keeps its bend at the joint.
        EXPECT_NEAR(Chain.FigSegments[0].Angle, Root[std::size_t(I)], 1e-9);
        EXPECT_NEAR(Chain.GetRelativeAngle(2), Middle[std::size_t(I)], 1e-9);
        EXPECT_FALSE(Frame.Figures[1].Attachment.Attached);
        EXPECT_TRUE(Frame.Figures[2].Attachment.Attached);
        EXPECT_EQ(Frame.Figures[2].Attachment.Vertex, 0);
    }
    EXPECT_FALSE(Session.Saved());
    // One undo step takes the type and every frame's poses and joins back.
    EXPECT_EQ(Session.UndoCaption(), Phrase(TPhraseType::Undo) + ' ' + Phrase(TPhraseType::BEditTypeCap));
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(FigureTypes()[ChainType].Vertices.size(), 4u);
    for (int I = 0; I < FrameCount; ++I) {
        SCOPED_TRACE(I);
        const TFigures& Frame = Stored(I);
        EXPECT_TRUE(FrameConsistent(Frame));
        EXPECT_NEAR(Frame.Figures[0].GetRelativeAngle(1), Middle[std::size_t(I)], 1e-9);
        EXPECT_TRUE(Frame.Figures[1].Attachment.Attached);
        EXPECT_EQ(Frame.Figures[1].Attachment.Vertex, 3);
    }
    ASSERT_TRUE(Session.Redo());
    EXPECT_FALSE(Stored(0).Figures[1].Attachment.Attached);
}

TEST_F(TypeCommitTest, AllNewSegmentsAskAndThenTakeTheDefaultPose) {
    ASSERT_TRUE(Builder->EditType(ChainType));
    Builder->Type().Correspondence.assign(Builder->Type().NumSegments(), NoIndex);
    Session.SetSaved(true);
    EXPECT_FALSE(Builder->ModifyFigureType());
    EXPECT_TRUE(Asked->Questions.contains(Phrase(TPhraseType::BPoseLost)));
    EXPECT_NEAR(Stored(50).Figures[0].FigSegments[0].Angle, -Pi / 2 + 0.51, 1e-9);

    Asked->Answers = {TAnswer::Yes};
    ASSERT_TRUE(Builder->ModifyFigureType());
    const TFigure& Chain = Stored(50).Figures[0];
    EXPECT_TRUE(PointNear(Chain.FigVertices[0].Point, 300, 200, 1e-3));
    EXPECT_NEAR(Chain.FigSegments[0].Angle, -Pi / 2, 1e-9);
}

TEST_F(TypeCommitTest, TheStockFigureStaysAndCancelAtTheNameChangesNoFrame) {
    ASSERT_TRUE(Builder->EditType(1));
    Builder->Select({0, TObjectKind::segment});
    Builder->ChangeThickness(3, false);
    Session.SetSaved(true);
    const uint16_t Count = NumFigureTypes();

    EXPECT_FALSE(Builder->ModifyFigureType());
    EXPECT_EQ(NumFigureTypes(), Count);
    for (int I = 0; I < FrameCount; ++I)
        ASSERT_EQ(Stored(I).Figures[1].FigType(), 1);
    EXPECT_TRUE(Session.Saved());

    Asked->Names = {"Bold stick"};
    ASSERT_TRUE(Builder->ModifyFigureType());
    ASSERT_EQ(NumFigureTypes(), Count + 1);
    EXPECT_EQ(FigureTypes().Name(Count), "Bold stick");
    for (int I = 0; I < FrameCount; ++I) {
        ASSERT_EQ(Stored(I).Figures[1].FigType(), Count);
        ASSERT_TRUE(FrameConsistent(Stored(I)));
    }
    EXPECT_EQ(Session.EditFrame().Figures[2].FigType(), Count);
    EXPECT_FLOAT_EQ(FigureTypes()[1].Segments[0].Thickness, FigureTypes()[Count].Segments[0].Thickness - 3);
    EXPECT_EQ(Builder->FigTypeEdit(), Count);

    // Undo takes the new type out again, with the figures moved onto it.
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(NumFigureTypes(), Count);
    for (int I = 0; I < FrameCount; ++I)
        ASSERT_EQ(Stored(I).Figures[1].FigType(), 1);
    EXPECT_EQ(Session.EditFrame().Figures[2].FigType(), 1);
    EXPECT_EQ(Builder->FigTypeEdit(), 0);
    ASSERT_TRUE(Session.Redo());
    EXPECT_EQ(FigureTypes().Name(Count), "Bold stick");
    EXPECT_EQ(Stored(0).Figures[1].FigType(), Count);
}

// Split twice, the old root ends up hanging from a new segment: its angle
// carries over as it was, not as an angle relative to its new parent.
TEST_F(TypeCommitTest, AFigureInTheDefaultPoseTakesTheBuildersShape) {
    Session.Figures().AddFigure(1, {200, 250}, false, 1);
    ASSERT_TRUE(Builder->EditType(1));
    Builder->Select({0, TObjectKind::segment});
    Builder->Split(false);
    Builder->Split(false);
    Session.SetSaved(true);
    Asked->Names = {"Tall stick"};
    ASSERT_TRUE(Builder->ModifyFigureType());
    const TFigure& Model = Builder->Figure();
    const TFigure& Stick = Session.EditFrame().Figures.back();
    ASSERT_EQ(Stick.FigVertices.size(), Model.FigVertices.size());
    const TPointF Shift = Stick.FigVertices[0].Point - Model.FigVertices[0].Point;
    for (std::size_t V = 0; V < Model.FigVertices.size(); ++V) {
        SCOPED_TRACE(V);
        const TPointF Expected = Model.FigVertices[V].Point + Shift;
        EXPECT_TRUE(PointNear(Stick.FigVertices[V].Point, Expected.X, Expected.Y, 1e-3));
    }
}

// Removing a type below the one the builder edits renumbers the registry: the
// commit must still reach the edited type, and only its figures.
TEST_F(TypeCommitTest, TheBuilderFollowsItsTypeWhenATypeBelowItIsRemoved) {
    const auto AddType = [this](const char* AName, float ALength) {
        auto Type = std::make_unique<TFigureType>();
        Type->AddSegment(0, ALength, 4, -Pi / 2, TSegmentKind::line, false, 0, 0, 0);
        Type->SetDrawOrder(TObjectKind::segment, -1);
        return FigureTypes().Add(std::move(Type), AName);
    };
    const uint16_t Spare = AddType("Spare", 20);
    const uint16_t Edited = AddType("Edited", 30);
    const uint16_t Last = AddType("Last", 40);
    Session.Figures().AddFigure(Edited, {100, 300}, false, 1);
    Session.Figures().AddFigure(Last, {400, 300}, false, 1);
    ASSERT_TRUE(Builder->EditType(Edited));
    Builder->Select({0, TObjectKind::segment});
    Builder->ChangeThickness(3, false);

    Session.Registries().DeleteUnusedTypes();
    ASSERT_EQ(FigureTypes().Name(Spare), "Edited");
    EXPECT_EQ(Builder->FigTypeEdit(), Spare);
    // Undo puts "Spare" back below it, and redo takes it out again: the builder follows both.
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Builder->FigTypeEdit(), Edited);
    ASSERT_TRUE(Session.Redo());
    EXPECT_EQ(Builder->FigTypeEdit(), Spare);

    Session.SetSaved(true);
    ASSERT_TRUE(Builder->ModifyFigureType());
    EXPECT_FLOAT_EQ(FigureTypes()[Edited - 1].Segments[0].Thickness, 7);
    EXPECT_EQ(FigureTypes().Name(Last - 1), "Last");
    EXPECT_FLOAT_EQ(FigureTypes()[Last - 1].Segments[0].Thickness, 4);
    EXPECT_FLOAT_EQ(FigureTypes()[Last - 1].Segments[0].Len, 40);
    EXPECT_EQ(FigureTypes()[ChainType].NumSegments(), 3);
}

TEST_F(TypeCommitTest, TheBuilderLetsGoOfItsTypeWhenThatTypeIsRemoved) {
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 25, 4, -Pi / 2, TSegmentKind::line, false, 0, 0, 0);
    Type->SetDrawOrder(TObjectKind::segment, -1);
    const uint16_t Gone = FigureTypes().Add(std::move(Type), "Gone");
    ASSERT_TRUE(Builder->EditType(Gone));
    Session.Registries().DeleteUnusedTypes();
    ASSERT_EQ(NumFigureTypes(), Gone);
    EXPECT_EQ(Builder->FigTypeEdit(), 0);
    EXPECT_FALSE(Builder->ModifyFigureType());
}

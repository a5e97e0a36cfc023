// The figure builder without its window: the default type, adding segments and
// polygons, the commands' refusals, the undo ring and the builder's files.

#include "builder/FigureBuilder.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "TypeConsistency.h"
#include "files/StkFile.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/SpriteUnit.h"
#include "session/EditSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Builder tests on a session of a chosen edition. Asked, from the scripted base, supplies file
// names, names and answers and records what was told.
class FigureBuilderTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseEdition(TEdition::Current);
    }
    // A fresh session of that edition, with a builder on it.
    void UseEdition(TEdition AEdition) {
        // The builder is constructed on *Session, so it is destroyed before the session it was
        // built on is replaced.
        Builder.reset();
        Session = std::make_unique<TEditSession>(AEdition);
        UseProject(Session->Project());
        Builder = std::make_unique<TFigureBuilder>(*Session);
    }
    // at() makes a missing vertex fail the test instead of reading past the array.
    TPointF Vertex(uint16_t AVertex) const { return Builder->Figure().FigVertices.at(AVertex).Point; }
    // Adds a line from vertex AFrom to APos.
    void AddLine(uint16_t AFrom, TPointF APos, TSegmentKind AKind = TSegmentKind::line) {
        Builder->StartSegment(AKind);
        Builder->Press(Vertex(AFrom), false, false);
        Builder->Release(Vertex(AFrom));
        ASSERT_EQ(Builder->Mode(), TBuilderMode::End);
        Builder->Press(APos, false, false);
        Builder->Release(APos);
    }
    // A chain of three segments going right, then up and down.
    void BuildChain() {
        AddLine(1, {340, 132});
        AddLine(2, {360, 160});
        AddLine(0, {300, 200});
    }

    std::unique_ptr<TEditSession> Session;
    std::unique_ptr<TFigureBuilder> Builder;
};
} // namespace

TEST_F(FigureBuilderTest, StartsWithOneBlackLineStraightUp) {
    const TFigureType& T = Builder->Type();
    ASSERT_EQ(T.NumSegments(), 1);
    EXPECT_TRUE(TypeConsistent(T));
    EXPECT_FLOAT_EQ(T.Segments[0].Len, 48);
    EXPECT_FLOAT_EQ(T.Segments[0].Thickness, 6);
    EXPECT_EQ(T.Segments[0].Color, 0u);
    // The page centre is (320, 180), as the page size test's shift shows, so a length of 48
    // straight up puts vertex 1 at y 132.
    EXPECT_EQ(Vertex(0), Builder->PageCentre);
    EXPECT_TRUE(PointNear(Vertex(1), 320, 132, 1e-4));
    EXPECT_EQ(Builder->StatusText(),
              "line (round): Thickness 6, Length 48, Angle -90, Bend 0, dynamic, z-order 1");
    EXPECT_EQ(Builder->CaptionText(), "Figure Builder   1 objects");
    EXPECT_FALSE(Builder->CanUndo());
    EXPECT_FALSE(Builder->FigChanged);
}

TEST_F(FigureBuilderTest, AddsSegmentsFromAHandleWithTheParentsLook) {
    Builder->Type().SetSegmentColor(0, 0x0000FF, 40, false, false, true);
    Builder->Type().SetSegmentThickness(0, 9, false);
    // A circle from the origin at (320, 180) to (380, 180) has length 60 and takes segment 0's
    // thickness, colour and transparency.
    AddLine(0, {380, 180}, TSegmentKind::circle);
    const TFigureType& T = Builder->Type();
    ASSERT_EQ(T.NumSegments(), 2);
    EXPECT_TRUE(TypeConsistent(T));
    EXPECT_EQ(T.Segments[1].Kind, TSegmentKind::circle);
    EXPECT_FLOAT_EQ(T.Segments[1].Len, 60);
    EXPECT_FLOAT_EQ(T.Segments[1].Thickness, 9);
    EXPECT_EQ(T.Segments[1].Color, 0x0000FFu);
    EXPECT_EQ(T.Segments[1].Transparency, 40);
    EXPECT_TRUE(PointNear(Vertex(2), 380, 180, 1e-3));
    EXPECT_EQ(Builder->SelectedObject.Idx, 1);
    EXPECT_TRUE(Builder->FigChanged);
    EXPECT_EQ(Builder->UndoCaption(), "Undo Add");
    EXPECT_EQ(Builder->CaptionText(), "Figure Builder   2 objects");
}

TEST_F(FigureBuilderTest, TheSameAddKeyCancelsAndTheOtherSwitches) {
    // Pressing the same kind twice cancels to None, while another kind while anchoring switches
    // kind and stays in Anchor.
    Builder->StartSegment(TSegmentKind::line);
    EXPECT_EQ(Builder->Mode(), TBuilderMode::Anchor);
    Builder->StartSegment(TSegmentKind::line);
    EXPECT_EQ(Builder->Mode(), TBuilderMode::None);

    Builder->StartSegment(TSegmentKind::line);
    Builder->StartSegment(TSegmentKind::circle);
    EXPECT_EQ(Builder->Mode(), TBuilderMode::Anchor);
    Builder->Press(Vertex(1), false, false);
    Builder->Press({320, 60}, false, false);
    EXPECT_EQ(Builder->Type().Segments.back().Kind, TSegmentKind::circle);
}

TEST_F(FigureBuilderTest, PolygonsNeedThreeNewVertices) {
    BuildChain();
    const uint16_t Before = Builder->Type().NumPolygons();
    struct Case {
        const char* Name;
        std::vector<uint16_t> Vertices;
        bool Kept;
    };
    // The cases add 0, 1, 0 and 1 polygons. The repeated set in another order is refused, and
    // BPolyExists is told exactly once.
    for (const Case& C : {Case{"two vertices", {0, 1}, false}, Case{"triangle", {0, 1, 2}, true},
                          Case{"same set again", {1, 2, 0}, false}, Case{"four", {0, 1, 2, 3}, true}}) {
        SCOPED_TRACE(C.Name);
        const uint16_t Count = Builder->Type().NumPolygons();
        Builder->TogglePolygon();
        ASSERT_EQ(Builder->Mode(), TBuilderMode::Polygon);
        for (const uint16_t V : C.Vertices)
            Builder->Press(Vertex(V), false, false);
        Builder->TogglePolygon();
        EXPECT_EQ(Builder->Mode(), TBuilderMode::None);
        EXPECT_EQ(Builder->Type().NumPolygons(), Count + (C.Kept ? 1 : 0));
        EXPECT_TRUE(TypeConsistent(Builder->Type()));
    }
    EXPECT_EQ(Builder->Type().NumPolygons(), Before + 2);
    EXPECT_EQ(Asked->Told.count(Phrase(TPhraseType::BPolyExists)), 1);
}

TEST_F(FigureBuilderTest, CtrlClickAddsThePathAndUndoTakesTheClickBack) {
    BuildChain();
    Builder->TogglePolygon();
    Builder->Press(Vertex(0), false, false);
    // The last argument true on vertex 3 after vertex 0 adds the whole path along the chain, 0, 1,
    // 2, 3, as one step.
    Builder->Press(Vertex(3), false, true);
    EXPECT_EQ(Builder->Type().Polygons.back().VertexIdx, (TArrayOfWord{0, 1, 2, 3}));
    EXPECT_EQ(Builder->UndoCaption(), "Undo Select polygon handle");
    // Undo leaves only vertex 0 and clears vertex 2's selection flag as well.
    Builder->Undo();
    EXPECT_EQ(Builder->Type().Polygons.back().VertexIdx, (TArrayOfWord{0}));
    EXPECT_FALSE(Builder->PolyVertexSel()[2]);
    // A click on the first vertex finishes it.
    Builder->Press(Vertex(1), false, false);
    Builder->Press(Vertex(4), false, false);
    Builder->Press(Vertex(0), false, false);
    EXPECT_EQ(Builder->Mode(), TBuilderMode::None);
    EXPECT_EQ(Builder->SelectedObject.Kind, TObjectKind::polygon);
}

TEST_F(FigureBuilderTest, TheOnlyRootSegmentIsNeverDeleted) {
    // Neither form of Delete removes the lone root segment.
    Builder->Delete(false, false);
    Builder->Delete(true, false);
    EXPECT_EQ(Builder->Type().NumSegments(), 1);
    AddLine(1, {360, 132});
    Builder->Select({0, TObjectKind::segment});
    // With a child hanging on it, Delete with first argument true still leaves both segments.
    Builder->Delete(true, false);
    EXPECT_EQ(Builder->Type().NumSegments(), 2);
    // Without the branch its child takes its place at the origin.
    Builder->Delete(false, false);
    EXPECT_EQ(Builder->Type().NumSegments(), 1);
    EXPECT_TRUE(TypeConsistent(Builder->Type()));
}

TEST_F(FigureBuilderTest, JointDeleteCarriesTheBendIntoTheChild) {
    // Segment 0 bends 0.5 and its child 0.25. The child's angle is set 0.5 past its parent's
    // before the points are recomputed.
    AddLine(1, {320, 84});
    Builder->Figure().FigSegments[0].Bend = 0.5;
    Builder->Figure().FigSegments[1].Angle = WrapAngle(Builder->Figure().FigSegments[0].Angle + 0.5);
    Builder->Figure().FigSegments[1].Bend = 0.25;
    Builder->Figure().CalcPointsFromAngles(Vertex(0));
    Builder->Select({0, TObjectKind::segment});
    Builder->Delete(false, true);
    ASSERT_EQ(Builder->Type().NumSegments(), 1);
    // The joint delete adds the bends: 0.5 + 0.25 = 0.75.
    EXPECT_NEAR(Builder->Type().Segments[0].Bend, 0.75, 1e-9);
}

TEST_F(FigureBuilderTest, ThicknessRunsMergeAndTheRingKeeps39Steps) {
    // Five +1 steps take the thickness from 6 to 11, and all of them undo as one step.
    for (int I = 0; I < 5; ++I)
        Builder->ChangeThickness(1, false);
    EXPECT_FLOAT_EQ(Builder->Type().Segments[0].Thickness, 11);
    EXPECT_EQ(Builder->UndoableSteps(), 1);
    Builder->Undo();
    EXPECT_FLOAT_EQ(Builder->Type().Segments[0].Thickness, 6);
    EXPECT_EQ(Builder->RedoCaption(), "Redo Thickness");
    Builder->Redo();
    EXPECT_FLOAT_EQ(Builder->Type().Segments[0].Thickness, 11);

    // Fifty separate toggles leave only 39 undoable, and undo stops after exactly those 39.
    for (int I = 0; I < 50; ++I)
        Builder->ToggleStatic(false);
    EXPECT_EQ(Builder->UndoableSteps(), 39);
    int Undone = 0;
    while (Builder->CanUndo()) {
        Builder->Undo();
        ++Undone;
    }
    EXPECT_EQ(Undone, 39);
    EXPECT_TRUE(TypeConsistent(Builder->Type()));
}

TEST_F(FigureBuilderTest, UndoBringsBackTheStructureAndThePose) {
    BuildChain();
    const TPointF End = Vertex(3);
    Builder->Select({1, TObjectKind::segment});
    // The split adds a fifth segment. Undo restores four segments with vertex 3 back where it was,
    // and the Add caption of the last add returns.
    Builder->Split(false);
    EXPECT_EQ(Builder->Type().NumSegments(), 5);
    EXPECT_TRUE(TypeConsistent(Builder->Type()));
    Builder->Undo();
    EXPECT_EQ(Builder->Type().NumSegments(), 4);
    EXPECT_TRUE(PointNear(Vertex(3), End.X, End.Y, 1e-3));
    EXPECT_EQ(Builder->UndoCaption(), "Undo Add");
}

TEST_F(FigureBuilderTest, ANewPageSizeMovesTheFigureAndItsUndoStatesWithTheCentre) {
    BuildChain();
    const TPointF End = Vertex(3);
    Builder->Select({1, TObjectKind::segment});
    Builder->Split(false);
    // 800 × 600 centres at (400, 300), a shift of (+80, +120) from (320, 180). The undo states
    // shift too, so after undo vertex 3 is End plus that shift.
    Builder->SetPageSize(800, 600);
    EXPECT_EQ(Builder->PageCentre, (TPointF{400, 300}));
    EXPECT_TRUE(PointNear(Vertex(0), 400, 300, 1e-3));
    Builder->Undo();
    EXPECT_TRUE(PointNear(Vertex(3), End.X + 80, End.Y + 120, 1e-3));
}

TEST_F(FigureBuilderTest, DraggingAnEndTurnsTheSegmentAndRecordsMove) {
    Builder->Press(Vertex(1), false, false);
    // Vertex 1 is dragged from straight above the origin at (320, 180) to 48 to its right, which
    // turns segment 0 to angle 0 at the same length.
    Builder->DragTo({368, 180}, false, false, 0, true);
    Builder->Release({368, 180});
    EXPECT_NEAR(Builder->Type().Segments[0].Angle, 0, 1e-6);
    EXPECT_TRUE(PointNear(Vertex(1), 368, 180, 1e-3));
    EXPECT_EQ(Builder->UndoCaption(), "Undo Move");
    // A click beside the handles selects nothing new and records nothing.
    Builder->Press({10, 10}, false, false);
    Builder->Release({10, 10});
    EXPECT_EQ(Builder->UndoableSteps(), 1);
}

TEST_F(FigureBuilderTest, FilesSaveInTheChosenLayoutAndADamagedOneChangesNothing) {
    QTemporaryDir Dir;
    BuildChain();
    // Removing any chain.stk first makes the loaded file the one SaveAs wrote. The chosen .stk4
    // name is saved as chain.stk with version 121.
    QFile::remove(Dir.filePath("chain.stk"));
    Asked->Files = {Dir.filePath("chain.stk4")};
    Builder->SaveAs();
    int Version = 0;
    TFigureType Loaded;
    ASSERT_TRUE(LoadFigureTypeFile(Dir.filePath("chain.stk"), Loaded, &Version).Ok());
    EXPECT_EQ(Version, 121);
    EXPECT_EQ(Loaded.NumSegments(), 4);
    EXPECT_FALSE(Builder->FigChanged);
    EXPECT_EQ(Builder->FiguresPath, Dir.filePath("chain.stk"));

    // Cancelling Save As keeps the changes unsaved.
    Builder->ToggleStatic(false);
    // With no file name left in the script, this SaveAs writes nothing and the change stays
    // unsaved.
    Builder->SaveAs();
    EXPECT_TRUE(Builder->FigChanged);

    const QString Damaged = WriteWholeFile(Dir.filePath("damaged.stk"), "not a figure");
    // The scripted Yes answers the prompt; opening the damaged file fails, tells something, and
    // leaves the four-segment type as it was.
    Asked->Answers = {TAnswer::Yes};
    EXPECT_FALSE(Builder->OpenFigure(Damaged));
    EXPECT_EQ(Builder->Type().NumSegments(), 4);
    EXPECT_TRUE(TypeConsistent(Builder->Type()));
    EXPECT_FALSE(Asked->Told.isEmpty());

    EXPECT_TRUE(Builder->OpenFigure(Dir.filePath("chain.stk")));
    EXPECT_EQ(Builder->UndoCaption(), "Undo Open");
    EXPECT_FALSE(Builder->FigChanged);
}

// The earlier edition saves its own layout, or the version 2 one when asked.
TEST_F(FigureBuilderTest, TheEarlierEditionSavesItsOwnLayouts) {
    QTemporaryDir Dir;
    // In the Legacy edition, "v4.stk" and "bare" (with .stk added) save as version 121, while
    // "old.stk2" saves as old.stk with version 1. Only the version 1 save tells a message, because
    // the blue colour cannot be kept there.
    UseEdition(TEdition::Legacy);
    BuildChain();
    const struct {
        const char* Chosen;
        const char* Saved;
        int Version;
    } Cases[] = {{"v4.stk", "v4.stk", 121}, {"bare", "bare.stk", 121}, {"old.stk2", "old.stk", 1}};
    // A blue figure: version 2 has no colours, and says so.
    for (TSegment& Segment : Builder->Type().Segments)
        Segment.Color = 0x0000FF;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Chosen);
        Asked->Told.clear();
        Asked->Files = {Dir.filePath(Case.Chosen)};
        Builder->SaveAs();
        EXPECT_EQ(Asked->Told.size(), Case.Version == 1 ? 1 : 0);
        int Version = 0;
        TFigureType Loaded;
        ASSERT_TRUE(LoadFigureTypeFile(Dir.filePath(Case.Saved), Loaded, &Version).Ok());
        EXPECT_EQ(Version, Case.Version);
    }
    // Save keeps to the earlier edition's layout.
    Builder->ToggleStatic(false);
    // Save reuses the last path, old.stk, but writes version 121.
    Builder->Save();
    int Version = 0;
    TFigureType Loaded;
    ASSERT_TRUE(LoadFigureTypeFile(Dir.filePath("old.stk"), Loaded, &Version).Ok());
    EXPECT_EQ(Version, 121);
}

// Its layout holds sprites, so a picture figure opened there is saved whole.
TEST_F(FigureBuilderTest, TheEarlierEditionSavesSpritesInItsLayout) {
    QTemporaryDir Dir;
    // Four pixels with different colours and alphas, so a lossy round trip would fail IsEqual.
    QImage Picture(2, 2, QImage::Format_ARGB32);
    Picture.setPixel(0, 0, 0xFF204060);
    Picture.setPixel(1, 0, 0x80FF00FF);
    Picture.setPixel(0, 1, 0x00000000);
    Picture.setPixel(1, 1, 0xFFFFFFFF);
    TFigureType Sprite;
    Sprite.AddSegment(0, 30, 4, -Pi / 2, TSegmentKind::line, false, 0, 0, 0);
    Sprite.SetNumImages(1);
    Sprite.SegImages[0].SetImage(Picture, {0, 2}, {2, 2});
    Sprite.AddSegment(1, 20, 0, 0, TSegmentKind::image, false, 0, 0, 0);
    // The picture type is saved from the current edition and then opened in a Legacy session.
    SaveFigureTypeFile(Dir.filePath("picture.stk"), Sprite);
    UseEdition(TEdition::Legacy);
    ASSERT_TRUE(Builder->OpenFigure(Dir.filePath("picture.stk")));
    Asked->Files = {Dir.filePath("saved.stk")};
    Builder->SaveAs();
    EXPECT_TRUE(Asked->Told.isEmpty()) << "nothing was lost";
    int Version = 0;
    TFigureType Loaded;
    ASSERT_TRUE(LoadFigureTypeFile(Dir.filePath("saved.stk"), Loaded, &Version).Ok());
    EXPECT_EQ(Version, 121);
    ASSERT_EQ(Loaded.NumSegments(), 2);
    EXPECT_EQ(Loaded.Segments[1].Kind, TSegmentKind::image);
    ASSERT_EQ(Loaded.SegImages.size(), 1u);
    EXPECT_TRUE(Loaded.SegImages[0].IsEqual(Sprite.SegImages[0]));
}

TEST_F(FigureBuilderTest, AddToAnimationRegistersOnlyWithAName) {
    BuildChain();
    const uint16_t Count = NumFigureTypes();
    // With no name scripted the add is refused and the registry keeps its count.
    EXPECT_FALSE(Builder->AddToAnimation({100, 100}));
    EXPECT_EQ(NumFigureTypes(), Count);
    Asked->Names = {"Chain"};
    // The new type takes index Count, the builder edits it, and the edit frame's only figure uses
    // it.
    EXPECT_TRUE(Builder->AddToAnimation({100, 100}));
    ASSERT_EQ(NumFigureTypes(), Count + 1);
    EXPECT_EQ(FigureTypes().Name(Count), "Chain");
    EXPECT_EQ(Builder->FigTypeEdit(), Count);
    ASSERT_EQ(Session->EditFrame().NumFigures(), 1);
    EXPECT_EQ(Session->EditFrame().Figures[0].FigType(), Count);
    EXPECT_TRUE(TypeConsistent(FigureTypes()[Count]));
}

TEST_F(FigureBuilderTest, AFullRegistryTakesNoMoreTypes) {
    // The registry is filled with empty types up to the limit before the add is tried.
    while (NumFigureTypes() < TFigureBuilder::MaxFigureTypes)
        FigureTypes().Add(std::make_unique<TFigureType>(), "T");
    Asked->Names = {"One too many"};
    EXPECT_FALSE(Builder->AddToAnimation({100, 100}));
    EXPECT_EQ(NumFigureTypes(), TFigureBuilder::MaxFigureTypes);
    EXPECT_TRUE(Asked->Told.contains(Phrase(TPhraseType::NoMoreFigType)));
}

TEST_F(FigureBuilderTest, DuplicatesAndPicturesHangOnTheHandleClicked) {
    AddLine(1, {360, 132});
    // The arm again on the origin, mirrored.
    Builder->Select({1, TObjectKind::segment});
    Builder->StartDuplicate(false, true);
    EXPECT_EQ(Builder->Mode(), TBuilderMode::Duplicate);
    // Segment 1 points 40 right from (320, 132); mirrored and hung on the origin at (320, 180),
    // its end lands 40 left, at (280, 180).
    Builder->Press(Vertex(0), false, false);
    Builder->Release(Vertex(0));
    const TFigureType& T = Builder->Type();
    ASSERT_EQ(T.NumSegments(), 3);
    EXPECT_EQ(T.Segments[2].Anchor, 0);
    EXPECT_TRUE(PointNear(Vertex(3), 280, 180, 1e-3));
    EXPECT_EQ(Builder->SelectedObject.Idx, 2);
    EXPECT_EQ(Builder->UndoCaption(), "Undo Duplicate");

    QImage Picture(20, 10, QImage::Format_ARGB32);
    Picture.fill(Qt::red);
    TSprite Sprite;
    Sprite.AssignFromBitmap(Picture);
    // The same sprite is placed twice on vertex 2, giving segments 3 and 4 that share one stored
    // image.
    for (int Time = 0; Time < 2; ++Time) {
        Builder->StartImage(Sprite);
        Builder->Press(Vertex(2), false, false);
    }
    ASSERT_EQ(T.NumSegments(), 5);
    EXPECT_EQ(T.Segments[4].Kind, TSegmentKind::image);
    // The same picture twice is stored once.
    EXPECT_EQ(T.SegImages.size(), 1u);
    EXPECT_EQ(T.Segments[3].ImageIndex, T.Segments[4].ImageIndex);
    EXPECT_TRUE(TypeConsistent(T));
}

TEST_F(FigureBuilderTest, ArrowKeysTurnAimOrMoveTheHandle) {
    struct Case {
        const char* Name;
        TPointF Dir;
        bool Aim, Straight, Joint;
        TPointF End; // where the segment's end goes
    };
    // The segment runs from (320, 180) straight up to (320, 132).
    for (const Case& C : {Case{"round the start", {1, 0}, false, false, false, {0, 0}},
                          Case{"aimed right", {1, 0}, true, false, false, {368, 180}},
                          Case{"aimed down-left", {-1, 1}, true, false, false, {286.06f, 213.94f}},
                          Case{"joint moved", {1, 0}, false, false, true, {330, 132}}}) {
        SCOPED_TRACE(C.Name);
        Builder->Initialize();
        ASSERT_TRUE(Builder->ArrowMove(0, C.Dir, 10, C.Aim, C.Straight, C.Joint, 0));
        // An expected x of 0 marks the case with no fixed end, so only the turn's direction is
        // checked.
        if (C.End.X != 0)
            EXPECT_TRUE(PointNear(Vertex(1), C.End.X, C.End.Y, 0.05));
        else
            EXPECT_GT(Vertex(1).X, 320); // turned clockwise, towards the arrow
        EXPECT_TRUE(Builder->FigChanged);
    }
    // The origin does not turn, and no handle means no move.
    EXPECT_FALSE(Builder->ArrowMove(-1, {1, 0}, 10, false, false, false, 0));
    EXPECT_FALSE(Builder->ArrowMove(-2, {1, 0}, 10, false, false, true, 0));
}

TEST_F(FigureBuilderTest, ZoomSelectedTakesThePolygonOrTheBranch) {
    BuildChain();
    Builder->TogglePolygon();
    // Vertices 0, 1 and 4 lie at (320, 180), (320, 132) and (300, 200), giving the bounds 300,
    // 132, 320 and 200.
    for (const uint16_t V : {0, 1, 4})
        Builder->Press(Vertex(V), false, false);
    Builder->TogglePolygon();
    const TRectF Poly = Builder->SelectionRect(false);
    EXPECT_FLOAT_EQ(Poly.Left, 300);
    EXPECT_FLOAT_EQ(Poly.Top, 132);
    EXPECT_FLOAT_EQ(Poly.Right, 320);
    EXPECT_FLOAT_EQ(Poly.Bottom, 200);
    Builder->Select({0, TObjectKind::segment});
    const TRectF One = Builder->SelectionRect(false);
    // Segment 0 alone ends at x 320. Its branch reaches vertex 3 at x 360, which is why the branch
    // rect's right edge is at least 360.
    const TRectF Branch = Builder->SelectionRect(true);
    EXPECT_LT(One.Right, 340);
    EXPECT_GE(Branch.Right, 360);
}

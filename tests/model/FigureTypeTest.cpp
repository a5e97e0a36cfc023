/*
 * Tests for a figure type's tree of segments. Each test starts from a fresh twelve-segment stick
 * type built in SetUp. It then changes that type by queueing branches, toggling segment kinds and
 * caps, setting thickness and colour, sorting vertices, asking tree questions, copying and
 * flipping. ExpectConsistent checks, after structural edits, that vertices, segments, polygons and
 * draw order still refer to each other correctly.
 */
#include "model/figure/FigureTypeRegistry.h"

#include "TestSupport.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"

namespace {

// Every test gets its own Stick, rebuilt after the base model setup, so changes made by one test
// never reach the next.
class FigureTypeTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        CreateStickmanType(Stick);
    }

    // Passes false for both trailing flags and keeps only the segment list;
    // QueueFlagsPolygonsInsideTheBranch passes true for both and reads SegFlags and PolyFlags
    // instead.
    std::vector<uint16_t> Queued(uint16_t ASeg, bool AWholeBranch) {
        return Stick.AddSegmentToQueue(ASeg, AWholeBranch, false, false).Segments;
    }

    TFigureType Stick;
};

// Invariants every structural operation must keep.
void ExpectConsistent(const TFigureType& AType) {
    // Vertex 0 is the root and each segment adds exactly one end vertex; DrawOrder holds one entry
    // per segment plus one per polygon.
    ASSERT_EQ(AType.Vertices.size(), std::size_t(AType.NumSegments()) + 1);
    ASSERT_EQ(AType.DrawOrder.size(), std::size_t(AType.NumSegments()) + AType.NumPolygons());
    // No segment ends at the root, so its SegmentsEndPoint is -1.
    EXPECT_EQ(AType.Vertices[0].SegmentsEndPoint, -1);
    for (uint16_t I = 0; I < AType.NumSegments(); ++I) {
        const TSegment& S = AType.Segments[I];
        EXPECT_EQ(AType.Vertices[S.EndPoint].SegmentsEndPoint, I);
        // An anchor is either the root or the end of a lower-numbered segment, so a parent segment
        // always comes before its children.
        EXPECT_TRUE(S.Anchor == 0 || AType.Vertices[S.Anchor].SegmentsEndPoint < I) << "segment " << I;
        const TArrayOfWord& List = AType.Vertices[S.Anchor].SegmentsAnchor;
        // Each segment appears exactly once in its anchor's SegmentsAnchor list.
        EXPECT_EQ(std::count(List.begin(), List.end(), I), 1);
        // DrawOrderIdx and DrawOrder must be inverse maps for segments here and for polygons
        // below.
        EXPECT_TRUE(ObjectRefsEqual(AType.DrawOrder[S.DrawOrderIdx], MakeObjectRef(TObjectKind::segment, I)));
    }
    for (uint16_t P = 0; P < AType.NumPolygons(); ++P)
        EXPECT_TRUE(ObjectRefsEqual(AType.DrawOrder[AType.Polygons[P].DrawOrderIdx],
                                    MakeObjectRef(TObjectKind::polygon, P)));
}
} // namespace

// In the stick, segment i ends at vertex i+1 and is drawn at position i, so 12 segments give 13
// vertices.
TEST_F(FigureTypeTest, StickFigureLayout) {
    ExpectConsistent(Stick);
    EXPECT_EQ(Stick.NumSegments(), 12);
    EXPECT_EQ(Stick.Vertices.size(), 13u);
    EXPECT_DOUBLE_EQ(Stick.Segments[0].Angle, -Pi / 2);
    EXPECT_EQ(Stick.Segments[3].Kind, TSegmentKind::circle);
    EXPECT_TRUE(Stick.Segments[3].Static);
    EXPECT_TRUE(Stick.IsSingleColor);
    for (uint16_t I = 0; I < 12; ++I) {
        EXPECT_EQ(Stick.Segments[I].EndPoint, I + 1);
        EXPECT_EQ(Stick.Segments[I].DrawOrderIdx, I);
        EXPECT_FALSE(Stick.Segments[I].HasGradient());
    }
    // The registry holds two types: index 0 with no segments and index 1 with the stick's 12.
    EXPECT_EQ(NumFigureTypes(), 2);
    EXPECT_EQ(FigureTypes()[0].NumSegments(), 0);
    EXPECT_EQ(FigureTypes()[1].NumSegments(), 12);
}

TEST_F(FigureTypeTest, FirstSegmentOfAnEmptyType) {
    TFigureType Type;
    EXPECT_EQ(Type.Vertices.size(), 1u);
    // The angle 3*Pi/2 is stored as -Pi/2, that is 3*Pi/2 - 2*Pi. OutlineColor stays 0x00808080
    // whatever colour is passed here.
    Type.AddSegment(0, 10, 2, 3 * Pi / 2, TSegmentKind::line, false, 0, 0x123456, 7);
    ExpectConsistent(Type);
    EXPECT_EQ(Type.Vertices[0].SegmentsEndPoint, -1);
    EXPECT_EQ(Type.Segments[0].EndPoint, 1);
    EXPECT_NEAR(Type.Segments[0].Angle, -Pi / 2, 1e-12);
    EXPECT_EQ(Type.Segments[0].ColorGrad, NoGradient);
    EXPECT_EQ(Type.OutlineColor, 0x00808080u);
}

TEST_F(FigureTypeTest, AddSegmentRefusesABadAnchorAndLogsIt) {
    TFigureType Type;
    // An empty type has only vertex 0, so anchor 5 does not exist: no segment is added and the
    // error flag is set.
    Type.AddSegment(5, 10, 2, 0, TSegmentKind::line, false, 0, 0, 0);
    EXPECT_EQ(Type.NumSegments(), 0);
    EXPECT_TRUE(ErrorLog().ErrorReported);
}

TEST_F(FigureTypeTest, QueueIsBreadthFirst) {
    // From segment 0, the children of each queued segment are appended before any grandchildren.
    // Segment 8's branch holds only 8 and 10, and without the whole-branch flag only the segment
    // itself is queued.
    EXPECT_EQ(Queued(0, true), (std::vector<uint16_t>{0, 1, 2, 4, 5, 3, 6, 7}));
    EXPECT_EQ(Queued(8, true), (std::vector<uint16_t>{8, 10}));
    EXPECT_EQ(Queued(0, false), (std::vector<uint16_t>{0}));
}

TEST_F(FigureTypeTest, QueueFlagsPolygonsInsideTheBranch) {
    Stick.SetNumPolygons(2);
    // Segment 4 is anchored at vertex 2 and ends at vertex 5, so a polygon on vertices 2, 5 and 7
    // lies in its branch. Vertices 0 and 9 lie outside it, so the second polygon is not flagged,
    // nor is segment 5.
    Stick.Polygons[0].VertexIdx = {2, 5, 7};  // inside the branch of segment 4 (anchor 2)
    Stick.Polygons[1].VertexIdx = {0, 9, 11}; // the legs
    ExpectConsistent(Stick);
    const TSegmentQueue Branch = Stick.AddSegmentToQueue(4, true, true, true);
    EXPECT_TRUE(Branch.PolyFlags[0]);
    EXPECT_FALSE(Branch.PolyFlags[1]);
    EXPECT_TRUE(Branch.SegFlags[6]);
    EXPECT_FALSE(Branch.SegFlags[5]);
}

TEST_F(FigureTypeTest, CircleKindCyclesAndLineCapToggles) {
    // Each toggle moves circleFill to circleClear, then to circle, then back to circleFill.
    // Segment 0 is not a circle, so toggling it returns false.
    Stick.Segments[3].Kind = TSegmentKind::circleFill;
    const TSegmentKind Expected[] = {TSegmentKind::circleClear, TSegmentKind::circle,
                                     TSegmentKind::circleFill};
    for (const TSegmentKind Kind : Expected) {
        EXPECT_TRUE(Stick.ToggleCircleKind(3, false));
        EXPECT_EQ(Stick.Segments[3].Kind, Kind);
    }
    EXPECT_FALSE(Stick.ToggleCircleKind(0, false));

    // A circle has no line cap, so that toggle returns false. With the branch flag set, every line
    // in segment 0's branch becomes squareLine, while circle 3 and segment 8, which lies outside
    // the branch, keep their kinds.
    EXPECT_FALSE(Stick.ToggleLineCap(3, false));
    EXPECT_TRUE(Stick.ToggleLineCap(0, true));
    for (const uint16_t S : {0, 1, 2, 4, 5, 6, 7})
        EXPECT_EQ(Stick.Segments[S].Kind, TSegmentKind::squareLine) << S;
    EXPECT_EQ(Stick.Segments[3].Kind, TSegmentKind::circleFill);
    EXPECT_EQ(Stick.Segments[8].Kind, TSegmentKind::line);

    // Making segment 8 static for its whole branch also makes segment 10 static.
    Stick.ToggleSegmentStatic(8, true);
    EXPECT_TRUE(Stick.Segments[8].Static && Stick.Segments[10].Static);
}

TEST_F(FigureTypeTest, ThicknessLimits) {
    // ChangeSegmentThickness clamps its result to 0..1000, so -20 ends at 0 and +2000 at 1000.
    // SetSegmentThickness keeps 5000 as given.
    Stick.ChangeSegmentThickness(0, -20, false);
    EXPECT_EQ(Stick.Segments[0].Thickness, 0);
    Stick.ChangeSegmentThickness(0, 2000, false);
    EXPECT_EQ(Stick.Segments[0].Thickness, 1000);
    Stick.SetSegmentThickness(1, 5000, false);
    EXPECT_EQ(Stick.Segments[1].Thickness, 5000);
}

TEST_F(FigureTypeTest, ColourGradientMatchingTheStartIsRemoved) {
    // A gradient set with the same colour as the segment's start colour is removed, and its
    // TransparencyGrad drops back to 0.
    Stick.SetSegmentColor(0, 0x0000FF, 50, false, true, true);
    EXPECT_TRUE(Stick.Segments[0].HasGradient());
    EXPECT_EQ(Stick.Segments[0].TransparencyGrad, 50);
    Stick.SetSegmentColor(0, 0x0000FF, 50, false, false, true);
    EXPECT_FALSE(Stick.Segments[0].HasGradient());
    EXPECT_EQ(Stick.Segments[0].TransparencyGrad, 0);
    EXPECT_EQ(Stick.Segments[0].Color, 0x0000FFu);
}

TEST_F(FigureTypeTest, BranchColourReachesPolygonsInsideIt) {
    Stick.SetNumPolygons(1);
    Stick.Polygons[0].VertexIdx = {0, 9, 11};
    // The fourth argument spreads the colour over segment 8's branch. The polygon uses 8's anchor
    // 0 and branch vertices 9 and 11, so it is recoloured too, while segment 9 on the other leg is
    // not.
    Stick.SetSegmentColor(8, 0x00FF00, 9, true, false, true);
    EXPECT_EQ(Stick.Polygons[0].Color(), 0x00FF00u);
    EXPECT_EQ(Stick.Polygons[0].Transparency(), 9);
    EXPECT_EQ(Stick.Segments[10].Color, 0x00FF00u);
    EXPECT_EQ(Stick.Segments[9].Color, 0u);
}

TEST_F(FigureTypeTest, SingleColourDetection) {
    // A segment of another colour breaks the single-colour state. Thickness 0 makes that segment
    // invisible, so it is ignored again, but a polygon of another colour does count.
    Stick.ComputeIsSingleColor();
    EXPECT_TRUE(Stick.IsSingleColor);
    Stick.Segments[5].Color = 0xFF;
    Stick.ComputeIsSingleColor();
    EXPECT_FALSE(Stick.IsSingleColor);
    // An invisible segment does not count.
    Stick.Segments[5].Thickness = 0;
    Stick.ComputeIsSingleColor();
    EXPECT_TRUE(Stick.IsSingleColor);
    Stick.SetNumPolygons(1);
    Stick.Polygons[0].SetColor(0x00FF00);
    Stick.ComputeIsSingleColor();
    EXPECT_FALSE(Stick.IsSingleColor);
}

TEST_F(FigureTypeTest, OnlyOneTextObject) {
    // The second call is refused, one text object remains, and the refusal is reported through
    // Messages.
    Stick.SetNumText(1);
    Stick.SetNumText(2);
    EXPECT_EQ(Stick.Text.size(), 1u);
    EXPECT_EQ(Messages, QStringList{"Can only have 1 text object per figure type"});
}

TEST_F(FigureTypeTest, SortVerticesRenumbersAfterReordering) {
    // The stick is already in order, so SortVertices returns false. In the small type, segment 0
    // is made to end at vertex 3, segment 1 is hung from vertex 3 and segment 2 ends at vertex 1.
    // Sorting renumbers vertices so that segment i ends at vertex i+1: old vertex 3 becomes 1 and
    // old vertex 1 becomes 3. The polygon {0,1,2,3} therefore becomes {0,3,2,1}.
    EXPECT_FALSE(Stick.SortVertices());
    // Swap the end vertices of the two shins; anchors of later segments follow.
    TFigureType Type;
    Type.AddSegment(0, 10, 1, 0, TSegmentKind::line, false, 0, 0, 0);
    Type.AddSegment(1, 10, 1, 0, TSegmentKind::line, false, 0, 0, 0);
    Type.AddSegment(0, 10, 1, 0, TSegmentKind::line, false, 0, 0, 0);
    Type.SetNumPolygons(1);
    Type.Polygons[0].VertexIdx = {0, 1, 2, 3};
    Type.Segments[0].EndPoint = 3;
    Type.Segments[1].Anchor = 3;
    Type.Segments[2].EndPoint = 1;
    // The direct edits above bypass the vertex links, so these are rebuilt before sorting.
    Type.AssignVertexConnections();
    EXPECT_TRUE(Type.SortVertices());
    ExpectConsistent(Type);
    EXPECT_EQ(Type.Segments[1].Anchor, 1);
    EXPECT_EQ(Type.Polygons[0].VertexIdx, (TArrayOfWord{0, 3, 2, 1}));
}

TEST_F(FigureTypeTest, TreeQueries) {
    // Segment 1 ends at vertex 2, which is segment 4's anchor. Segment 8 starts at the root, so
    // nothing lies below it.
    EXPECT_EQ(Stick.SegmentBelow(4), 1);
    EXPECT_EQ(Stick.SegmentBelow(8), -1);
    EXPECT_NEAR(Stick.GetRelativeAngle(1), 0, 1e-12);
    EXPECT_NEAR(Stick.GetRelativeAngle(4), -3 * Pi / 4, 1e-12);
    bool Reversed = true;
    // Vertices given in anchor-then-end order leave Reversed false, and the swapped order sets it.
    // Vertices 5 and 6 share no segment, so the result is -1.
    EXPECT_EQ(Stick.SegmentFrom2Vertex(2, 5, Reversed), 4);
    EXPECT_FALSE(Reversed);
    EXPECT_EQ(Stick.SegmentFrom2Vertex(5, 2, Reversed), 4);
    EXPECT_TRUE(Reversed);
    EXPECT_EQ(Stick.SegmentFrom2Vertex(5, 6, Reversed), -1);
    // The path runs from 7 down to the root and back up to 12. The same vertex twice, or vertex
    // 13, which is past the 13 vertices, gives an empty path.
    EXPECT_EQ(Stick.VertexPath(7, 12), (TArrayOfWord{7, 5, 2, 1, 0, 10, 12}));
    EXPECT_EQ(Stick.VertexPath(4, 1), (TArrayOfWord{4, 3, 2, 1}));
    EXPECT_TRUE(Stick.VertexPath(3, 3).empty());
    EXPECT_TRUE(Stick.VertexPath(3, 13).empty());
    EXPECT_FALSE(Stick.HasStaticOrigin());
    EXPECT_FALSE(Stick.HasInvisibleSegments());
    // A clear circle of thickness 0 counts as an invisible segment.
    Stick.Segments[3].Kind = TSegmentKind::circleClear;
    Stick.Segments[3].Thickness = 0;
    EXPECT_TRUE(Stick.HasInvisibleSegments());
}

TEST_F(FigureTypeTest, AssignMakesAnIndependentDeepCopy) {
    Stick.SetNumPolygons(1);
    Stick.Polygons[0].VertexIdx = {0, 9, 10};
    // BeginCorrespondence gives the stick 12 correspondence entries, and the copy keeps them.
    Stick.BeginCorrespondence();
    TFigureType Copy;
    Copy.Assign(Stick);
    ExpectConsistent(Copy);
    // Changing the original after Assign must leave the copy's polygon with 3 vertices and segment
    // 0 with length 32.
    Stick.Polygons[0].VertexIdx.push_back(11);
    Stick.Segments[0].Len = 99;
    EXPECT_EQ(Copy.Polygons[0].VertexIdx.size(), 3u);
    EXPECT_EQ(Copy.Segments[0].Len, 32);
    EXPECT_EQ(Copy.Correspondence.size(), 12u);
}

TEST_F(FigureTypeTest, FlipSegmentMirrorsTheBranch) {
    // Flipping negates the bend, 0.5 to -0.5, and mirrors the angles of segment 4 and of segment 6
    // in its branch.
    Stick.Segments[4].Bend = 0.5;
    Stick.FlipSegment(4, true, false);
    EXPECT_NEAR(Stick.Segments[4].Angle, Pi / 4, 1e-12);
    EXPECT_NEAR(Stick.Segments[6].Angle, Pi / 3, 1e-12);
    EXPECT_EQ(Stick.Segments[4].Bend, -0.5);
}

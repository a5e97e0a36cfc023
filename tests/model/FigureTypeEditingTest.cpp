/*
 * Exercises the editing operations of a figure type: moving objects in the drawing order, deleting
 * images and segments, splitting, duplicating, matching against registered types and choosing a
 * new origin. Each test builds a type, either the fixture's stick figure or a small one from
 * AddLine, AddPolygon and Sprite, runs one operation and checks it through compact strings of draw
 * order and links, vertex positions computed from default lengths, angles and bends, and
 * TypeConsistent. Table tests rebuild the type for every case inside a SCOPED_TRACE loop, so no
 * case sees another's edits. Most tests end by asserting the error log stayed clean; the test that
 * targets missing objects expects an error instead.
 */
#include "model/figure/FigureTypeUnit.h"

#include "TestSupport.h"
#include "TypeConsistency.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>

namespace {

class FigureTypeEditingTest : public TModelTest {
protected:
    // Stick is rebuilt for every test on top of the base setup, so edits in one test never reach
    // another.
    void SetUp() override {
        TModelTest::SetUp();
        CreateStickmanType(Stick);
    }

    TFigureType Stick;
};

// Arguments to AddSegment run anchor, length, thickness, angle, kind, static, image index, colour,
// transparency, as the duplicate test's checks confirm; each new segment gets a fresh end vertex,
// so in a type built only by AddLine segment i ends at vertex i + 1.
void AddLine(TFigureType& AType, uint16_t AVertex, float ALen = 10, double AAngle = 0) {
    AType.AddSegment(AVertex, ALen, 2, AAngle, TSegmentKind::line, false, 0, 0, 0);
}

// SetNumPolygons grows the list by one and the new polygon is filled at the back; the tests show
// it lands on top of the drawing order.
void AddPolygon(TFigureType& AType, std::initializer_list<uint16_t> AVertices, TColor AColor = 0x0000FF) {
    AType.SetNumPolygons(uint16_t(AType.NumPolygons() + 1));
    TIdxPolygon& Polygon = AType.Polygons.back();
    Polygon.VertexIdx = AVertices;
    Polygon.SetColor(AColor);
}

// The drawing order bottom to top, as "s0 s1 p0".
std::string Order(const TFigureType& AType) {
    // Segments print as "s" and polygons as "p" with their index, separated by single spaces, so
    // whole orders compare as one string.
    std::string Result;
    for (const TObjectRef Ref : AType.DrawOrder)
        Result += (Result.empty() ? "" : " ") + std::string(Ref.Kind == TObjectKind::segment ? "s" : "p") +
                  std::to_string(Ref.Idx);
    return Result;
}

TObjectRef Seg(uint16_t AIdx) {
    return MakeObjectRef(TObjectKind::segment, AIdx);
}

TObjectRef Poly(uint16_t AIdx) {
    return MakeObjectRef(TObjectKind::polygon, AIdx);
}

// A sprite told apart from others by its width.
TSprite Sprite(int AWidth) {
    // Every sprite has the same red pixels and height 2, so only the width separates them when a
    // test checks which image survived.
    QImage Bitmap(AWidth, 2, QImage::Format_ARGB32);
    Bitmap.fill(Qt::red);
    TSprite Result;
    Result.SetImage(Bitmap, {0, 2}, {AWidth, 2});
    return Result;
}
} // namespace

// s0 0-1, s1 1-2, s2 2-3, s3 0-4, and p0 over 1, 2, 3, which lies on the branch of s1.
TEST_F(FigureTypeEditingTest, RaiseAndLowerMoveTheirSetAndKeepItsOrder) {
    // Raise picks RaiseObject over LowerObject, OneStep moves one slot instead of to the top or
    // bottom, WholeBranch moves the segment with everything hanging from it, and Moved is the
    // expected return. p0 joins the branch of s1 because all its vertices 1, 2, 3 lie on it, but
    // not the branch of s2, which covers only 2 and 3. Example: lowering s1's branch one step
    // takes s1 and s2 below s0 and p0 below s3, giving "s1 s2 s0 p0 s3".
    struct TCase {
        const char* Name;
        bool Raise;
        TObjectRef Ref;
        bool WholeBranch;
        bool OneStep;
        bool Moved;
        const char* After;
    };
    const TCase Cases[] = {
        {"one segment one step up", true, Seg(1), false, true, true, "s0 s2 s1 s3 p0"},
        {"one step up from the top", true, Poly(0), false, true, false, "s0 s1 s2 s3 p0"},
        {"to the top from the top", true, Poly(0), false, false, false, "s0 s1 s2 s3 p0"},
        {"bottom segment to the top", true, Seg(0), false, false, true, "s1 s2 s3 p0 s0"},
        {"branch to the top, its polygon already there", true, Seg(1), true, false, true, "s0 s3 s1 s2 p0"},
        {"branch one step up, its polygon on top stays", true, Seg(1), true, true, true, "s0 s3 s1 s2 p0"},
        {"polygon to the bottom", false, Poly(0), false, false, true, "p0 s0 s1 s2 s3"},
        {"polygon one step down", false, Poly(0), false, true, true, "s0 s1 s2 p0 s3"},
        {"one step down from the bottom", false, Seg(0), false, true, false, "s0 s1 s2 s3 p0"},
        {"branch one step down", false, Seg(1), true, true, true, "s1 s2 s0 p0 s3"},
        {"branch to the bottom", false, Seg(1), true, false, true, "s1 s2 p0 s0 s3"},
        {"a branch without polygons leaves them", false, Seg(2), true, false, true, "s2 s0 s1 s3 p0"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A fresh type per case so each starts from "s0 s1 s2 s3 p0".
        TFigureType Type;
        AddLine(Type, 0);
        AddLine(Type, 1);
        AddLine(Type, 2);
        AddLine(Type, 0);
        AddPolygon(Type, {1, 2, 3});
        ASSERT_EQ(Order(Type), "s0 s1 s2 s3 p0");
        // False means nothing changed, as when the object is already at the end it is moving
        // towards.
        const bool Moved = Case.Raise ? Type.RaiseObject(Case.Ref, Case.WholeBranch, Case.OneStep)
                                      : Type.LowerObject(Case.Ref, Case.WholeBranch, Case.OneStep);
        EXPECT_EQ(Moved, Case.Moved);
        EXPECT_EQ(Order(Type), Case.After);
        EXPECT_TRUE(TypeConsistent(Type));
    }
    // Even the no-op cases must not log an error.
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

// In the chain 0-1-2 with a polygon over every vertex, the branch of s0 is the whole type, so
// moving it as a unit returns false either way; moving s0 alone still works.
TEST_F(FigureTypeEditingTest, ABranchThatIsTheWholeTypeDoesNotMove) {
    TFigureType Chain;
    AddLine(Chain, 0);
    AddLine(Chain, 1);
    AddPolygon(Chain, {0, 1, 2});
    // Putting p0 at the bottom first means the later calls start from an order where the polygon
    // is not simply last.
    Chain.LowerObject(Poly(0), false, false);
    EXPECT_TRUE(TypeConsistent(Chain));
    ASSERT_EQ(Order(Chain), "p0 s0 s1");
    EXPECT_FALSE(Chain.RaiseObject(Seg(0), true, false));
    EXPECT_TRUE(TypeConsistent(Chain));
    EXPECT_FALSE(Chain.LowerObject(Seg(0), true, true));
    EXPECT_EQ(Order(Chain), "p0 s0 s1");
    EXPECT_TRUE(Chain.RaiseObject(Seg(0), false, false));
    EXPECT_EQ(Order(Chain), "p0 s1 s0");
    EXPECT_TRUE(TypeConsistent(Chain));
}

// The stick has 12 segments; s3 starts in slot 3, so eight single steps bring it to slot 11 and
// the ninth returns false, ending the loop. The bound of 20 stops an endless loop if the top is
// never reported.
TEST_F(FigureTypeEditingTest, RepeatedStepsClimbToTheTopAndStop) {
    int Steps = 0;
    while (Stick.RaiseObject(Seg(3), false, true) && Steps < 20) {
        ++Steps;
        ASSERT_TRUE(TypeConsistent(Stick));
    }
    EXPECT_EQ(Steps, 8);
    EXPECT_EQ(Stick.Segments[3].DrawOrderIdx, 11);
    EXPECT_EQ(Order(Stick), "s0 s1 s2 s4 s5 s6 s7 s8 s9 s10 s11 s3");
}

// The stick has segments s0 to s11 and no polygons, so both references point at nothing: each call
// returns false, logs an error and leaves the order alone.
TEST_F(FigureTypeEditingTest, MovingAnObjectThatIsNotThereIsLogged) {
    EXPECT_FALSE(Stick.RaiseObject(Seg(12), false, false));
    EXPECT_FALSE(Stick.LowerObject(Poly(0), false, true));
    EXPECT_TRUE(ErrorLog().ErrorReported);
    EXPECT_TRUE(TypeConsistent(Stick));
    EXPECT_EQ(Order(Stick), "s0 s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s11");
}

// Images 0, 1, 2 of widths 1, 2, 3: s0 shows 0, s1 and s2 share 1, s3 shows 2, s4 is a line.
TEST_F(FigureTypeEditingTest, DeleteImageFreesOnlyAnUnsharedImage) {
    struct TCase {
        const char* Name;
        uint16_t Seg;
        std::vector<int> Widths;            // of the images left
        std::vector<uint16_t> ImageIndices; // of s0 .. s3 afterwards
    };
    const TCase Cases[] = {
        {"the last image takes the freed slot", 0, {3, 2}, {0, 1, 1, 0}},
        {"the last image goes", 3, {1, 2}, {0, 1, 1, 2}},
        {"a shared image stays", 1, {1, 2, 3}, {0, 1, 1, 2}},
        {"a line has no image", 4, {1, 2, 3}, {0, 1, 1, 2}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFigureType Type;
        // Four image segments on vertex 0 using images 0, 1, 1, 2, then s4 as a plain line.
        for (const uint16_t Image : {0, 1, 1, 2})
            Type.AddSegment(0, 10, 1, 0, TSegmentKind::image, false, Image, 0, 0);
        AddLine(Type, 0);
        for (const int Width : {1, 2, 3})
            Type.SegImages.push_back(Sprite(Width));
        Type.DeleteImage(Case.Seg);
        // As the figure builder does when the segment stops being an image.
        if (Type.SegImages.size() < 3)
            Type.Segments[Case.Seg].Kind = TSegmentKind::line;
        std::vector<int> Widths;
        for (const TSprite& Image : Type.SegImages)
            Widths.push_back(Image.Width());
        EXPECT_EQ(Widths, Case.Widths);
        // The deleted segment itself is skipped, since its index is left to the caller.
        for (uint16_t S = 0; S < 4; ++S)
            if (S != Case.Seg) {
                EXPECT_EQ(Type.Segments[S].ImageIndex, Case.ImageIndices[S]) << "segment " << S;
            }
        EXPECT_TRUE(TypeConsistent(Type));
    }
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

namespace {
// Every vertex placed from the type's default lengths, angles and bends.
std::vector<TPointF> DefaultVertices(const TFigureType& AType) {
    // Vertex 0 keeps the default point and segments are placed in index order, so a position is
    // right only when every segment comes after the one ending at its anchor.
    std::vector<TPointF> Points(AType.Vertices.size());
    for (const TSegment& S : AType.Segments)
        Points[S.EndPoint] = EndOfArc(Points[S.Anchor], S.Angle, S.Bend, S.Len);
    return Points;
}

// The vertices of ABefore stay where they were in AAfter.
testing::AssertionResult SameShape(const TFigureType& ABefore, const TFigureType& AAfter,
                                   double ATolerance = 1e-3) {
    // Only vertices that existed before are compared, so vertices added by an edit are ignored,
    // while at() fails on a type that has fewer.
    const std::vector<TPointF> Old = DefaultVertices(ABefore);
    const std::vector<TPointF> New = DefaultVertices(AAfter);
    for (std::size_t V = 0; V < Old.size(); ++V) {
        const testing::AssertionResult Near = PointNear(New.at(V), Old[V].X, Old[V].Y, ATolerance);
        if (!Near)
            return testing::AssertionFailure() << "vertex " << V << " moved: " << Near.message();
    }
    return testing::AssertionSuccess();
}

// Copies a type for comparisons.
std::unique_ptr<TFigureType> Copy(const TFigureType& AType) {
    // Assign fills a separate heap object, so the snapshot stays untouched while the original is
    // edited.
    auto Result = std::make_unique<TFigureType>();
    Result->Assign(AType);
    return Result;
}
} // namespace

TEST_F(FigureTypeEditingTest, SplitHalvesKeepTheShape) {
    // SecondAngle is the expected start angle of the second half: the first angle plus half the
    // bend. Example "arc": 0.3 + 1 / 2 = 0.8; "arc past pi": 3 + 0.25 = 3.25, brought back by
    // subtracting 2 pi. In the slight case the bend is halved but the second angle stays at the
    // first.
    struct TCase {
        const char* Name;
        double Angle;
        double Bend;
        double SecondAngle;
        double Tolerance;
    };
    const TCase Cases[] = {
        {"straight", 0.3, 0, 0.3, 1e-3},
        {"arc", 0.3, 1, 0.8, 1e-3},
        {"arc past pi", 3, 0.5, 3.25 - 2 * Pi, 1e-3},
        {"arc turning the other way", -0.3, -1, -0.8, 1e-3},
        // Both halves are drawn straight, which moves the end by a fraction of a pixel.
        {"halves too slight to count as bent", 0.3, 0.0015, 0.3, 0.05},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFigureType Type;
        // A 40 long s0 from vertex 0 with s1 hanging from its end; the split adds vertex 3 in the
        // middle, inserts the second half as s1 and shifts the old s1 to s2.
        AddLine(Type, 0, 40, Case.Angle);
        Type.Segments[0].Bend = Case.Bend;
        AddLine(Type, 1, 10, 2);
        const auto Before = Copy(Type);
        Type.SplitSegment(0, false);
        ASSERT_TRUE(TypeConsistent(Type));
        ASSERT_EQ(Type.NumSegments(), 3);
        const TSegment& First = Type.Segments[0];
        const TSegment& Second = Type.Segments[1];
        EXPECT_EQ(First.Anchor, 0);
        EXPECT_EQ(First.EndPoint, 3);
        EXPECT_EQ(Second.Anchor, 3);
        EXPECT_EQ(Second.EndPoint, 1);
        EXPECT_EQ(Type.Segments[2].Anchor, 1);
        EXPECT_FLOAT_EQ(First.Len, 20);
        EXPECT_FLOAT_EQ(Second.Len, 20);
        EXPECT_DOUBLE_EQ(First.Bend, Case.Bend / 2);
        EXPECT_DOUBLE_EQ(Second.Bend, Case.Bend / 2);
        EXPECT_DOUBLE_EQ(First.Angle, Case.Angle);
        EXPECT_NEAR(Second.Angle, Case.SecondAngle, 1e-12);
        EXPECT_TRUE(SameShape(*Before, Type, Case.Tolerance));
        // The new half is drawn right above the first, so the printed order still reads "s0 s1
        // s2".
        EXPECT_EQ(Order(Type), "s0 s1 s2");
    }
}

// With true the split covers s0 and its whole branch: eight of the twelve segments, which yields
// 20, while the legs hanging from vertex 0 stay whole.
TEST_F(FigureTypeEditingTest, SplittingABranchKeepsShapeOrderAndCorrespondence) {
    Stick.Segments[1].Bend = 0.7;
    Stick.Segments[6].Bend = -0.4;
    // Sending s2 to the bottom checks that both halves of a split segment stay together there:
    // they become s4 and s5 at the start of the order.
    Stick.LowerObject(Seg(2), false, false);
    EXPECT_TRUE(TypeConsistent(Stick));
    AddPolygon(Stick, {0, 1, 2, 5});
    Stick.BeginCorrespondence();
    const auto Before = Copy(Stick);
    Stick.SplitSegment(0, true);
    ASSERT_TRUE(TypeConsistent(Stick));
    ASSERT_EQ(Stick.NumSegments(), 20);
    EXPECT_TRUE(SameShape(*Before, Stick));
    // The midpoints of the segments along edges 0-1, 1-2 and 2-5 enter the ring; the closing edge
    // 5-0 runs along no segment and gets none.
    EXPECT_EQ(Stick.Polygons[0].VertexIdx, (TArrayOfWord{0, 13, 1, 14, 2, 16, 5}));
    // Each first half counts as new; the second half right after it keeps the
    // original's correspondence and end vertex and is drawn right above it.
    std::vector<int> Seen(12, 0);
    for (uint16_t S = 0; S < Stick.NumSegments(); ++S) {
        const uint16_t Original = Stick.Correspondence[S];
        if (Original != NoIndex) {
            ++Seen.at(Original);
            EXPECT_EQ(Stick.Segments[S].EndPoint, Before->Segments[Original].EndPoint) << "segment " << S;
            continue;
        }
        SCOPED_TRACE("first half " + std::to_string(S));
        const uint16_t Split = Stick.Correspondence.at(S + 1);
        ASSERT_LE(Split, 7);
        EXPECT_EQ(Stick.Segments[S].Anchor, Before->Segments[Split].Anchor);
        EXPECT_EQ(Stick.Segments[S + 1].Anchor, Stick.Segments[S].EndPoint);
        EXPECT_EQ(Stick.Segments[S + 1].DrawOrderIdx, Stick.Segments[S].DrawOrderIdx + 1);
        EXPECT_FLOAT_EQ(Stick.Segments[S].Len, Before->Segments[Split].Len / 2);
    }
    // Each original segment is claimed by exactly one second half.
    EXPECT_EQ(Seen, std::vector<int>(12, 1));
    EXPECT_EQ(Order(Stick), "s4 s5 s0 s1 s2 s3 s6 s7 s8 s9 s10 s11 s12 s13 s14 s15 s16 s17 s18 s19 p0");
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

// Splitting s1 (1-2) makes vertex 4, which goes between 1 and 2 whichever way the ring runs, also
// on the edge closing from last back to first; a ring without that edge is unchanged.
TEST_F(FigureTypeEditingTest, SplitPutsTheMiddleVertexIntoPolygonsAlongTheSegment) {
    // s0 0-1, s1 1-2, s2 0-3; splitting s1 makes vertex 4.
    struct TCase {
        const char* Name;
        TArrayOfWord Ring;
        TArrayOfWord After;
    };
    const TCase Cases[] = {
        {"along the ring", {0, 1, 2, 3}, {0, 1, 4, 2, 3}},
        {"against the ring", {3, 2, 1, 0}, {3, 2, 4, 1, 0}},
        {"on the closing edge", {2, 3, 0, 1}, {2, 3, 0, 1, 4}},
        {"not along it", {0, 2, 3}, {0, 2, 3}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFigureType Type;
        AddLine(Type, 0);
        AddLine(Type, 1);
        AddLine(Type, 0);
        // The ring is set right after, since it comes from the case table.
        AddPolygon(Type, {});
        Type.Polygons[0].VertexIdx = Case.Ring;
        Type.SplitSegment(1, false);
        EXPECT_TRUE(TypeConsistent(Type));
        EXPECT_EQ(Type.Polygons[0].VertexIdx, Case.After);
        EXPECT_EQ(Order(Type), "s0 s1 s2 s3 p0");
    }
}

// One slot is left below MaxSegments, so splitting s0 with its branch splits s0 and stops: the old
// s1, now s2, still hangs at vertex 1 with its full length 10, and exactly one no-more-segments
// message is shown.
TEST_F(FigureTypeEditingTest, SplitStopsAtTheSegmentLimit) {
    TFigureType Type;
    AddLine(Type, 0);
    AddLine(Type, 1);
    while (Type.NumSegments() < MaxSegments - 1)
        AddLine(Type, 0);
    Type.SplitSegment(0, true);
    EXPECT_EQ(Type.NumSegments(), MaxSegments);
    EXPECT_EQ(Messages, QStringList{MultiLang().GetStr(TPhraseType::BNoMoreSeg)});
    EXPECT_EQ(Type.Segments[2].Anchor, 1);
    EXPECT_FLOAT_EQ(Type.Segments[2].Len, 10);
    EXPECT_TRUE(TypeConsistent(Type));
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

namespace {
// Where each of a polygon's vertices is in the default pose.
std::vector<TPointF> PolygonPoints(const TFigureType& AType, uint16_t APoly) {
    // Positions follow the ring order, so two rings can be compared corner by corner.
    const std::vector<TPointF> Points = DefaultVertices(AType);
    std::vector<TPointF> Result;
    for (const uint16_t V : AType.Polygons.at(APoly).VertexIdx)
        Result.push_back(Points.at(V));
    return Result;
}

// Anchor and end vertex of every segment, as "0-1 1-2".
std::string Links(const TFigureType& AType) {
    std::string Result;
    for (const TSegment& S : AType.Segments)
        Result += (Result.empty() ? "" : " ") + std::to_string(S.Anchor) + "-" + std::to_string(S.EndPoint);
    return Result;
}
} // namespace

// Segment i hangs at Anchors[i] and ends at vertex i + 1. The only root branch is never removed,
// whole or as a bare lone segment. Deleting s0 alone reattaches s1 and s2 to vertex 0 and
// renumbers the last vertex 3 into the freed 1, giving "0-2 0-1"; in "the middle of a chain" s2
// moves to vertex 1 and vertex 3 becomes 2.
TEST_F(FigureTypeEditingTest, DeleteNeverRemovesTheLastRootBranch) {
    struct TCase {
        const char* Name;
        std::vector<uint16_t> Anchors; // segment i ends at vertex i + 1
        uint16_t Seg;
        bool WholeBranch;
        const char* After;
    };
    const TCase Cases[] = {
        {"only root with its branch", {0, 1, 1}, 0, true, "0-1 1-2 1-3"},
        {"only root, its children move to the origin", {0, 1, 1}, 0, false, "0-2 0-1"},
        {"only segment", {0}, 0, false, "0-1"},
        {"one of two roots with its branch", {0, 1, 0}, 0, true, "0-1"},
        {"a leaf below the only root", {0, 1, 1}, 2, true, "0-1 1-2"},
        {"the middle of a chain", {0, 1, 2}, 1, false, "0-1 1-2"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFigureType Type;
        for (const uint16_t Anchor : Case.Anchors)
            AddLine(Type, Anchor);
        Type.DeleteSegment(Case.Seg, Case.WholeBranch);
        EXPECT_EQ(Links(Type), Case.After);
        EXPECT_TRUE(TypeConsistent(Type));
    }
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

// s11 goes to the bottom first so the renumbering of the drawing order can be checked after s1 is
// deleted: its children move to vertex 1, the last vertex 12 takes the freed number 2, and
// Correspondence lists each survivor's old index.
TEST_F(FigureTypeEditingTest, DeletingInTheMiddleMovesTheLastVertexAndTheChildren) {
    Stick.BeginCorrespondence();
    Stick.LowerObject(Seg(11), false, false);
    EXPECT_TRUE(TypeConsistent(Stick));
    const auto Before = Copy(Stick);
    Stick.DeleteSegment(1, false);
    ASSERT_TRUE(TypeConsistent(Stick));
    EXPECT_EQ(Links(Stick), "0-1 1-3 3-4 1-5 1-6 5-7 6-8 0-9 0-10 9-11 10-2");
    EXPECT_EQ(Stick.Correspondence, (TArrayOfWord{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Order(Stick), "s10 s0 s1 s2 s3 s4 s5 s6 s7 s8 s9");
    // Everything that hung from the deleted segment keeps its own shape, one segment lower.
    const std::vector<TPointF> Old = DefaultVertices(*Before);
    const std::vector<TPointF> New = DefaultVertices(Stick);
    // Vertex 3 moves only along Y, by 32, the whole offset the removed segment gave it, while
    // vertex 2, formerly 12, keeps its old place.
    EXPECT_TRUE(PointNear(New[3], Old[3].X, Old[3].Y + 32, 1e-3));
    EXPECT_TRUE(PointNear(New[2], Old[12].X, Old[12].Y, 1e-3));
    // SortVertices returns true when it renumbered; afterwards vertex numbers follow segment
    // order.
    EXPECT_TRUE(Stick.SortVertices());
    EXPECT_TRUE(TypeConsistent(Stick));
    EXPECT_EQ(Links(Stick), "0-1 1-2 2-3 1-4 1-5 4-6 5-7 0-8 0-9 8-10 9-11");
}

TEST_F(FigureTypeEditingTest, DeletingABranchTakesItsImagesAndTooSmallPolygons) {
    // The left arm, s4 2-5 and s6 5-7, goes; s6 shows image 0 and s8 image 1.
    for (const uint16_t S : {6, 8})
        Stick.Segments[S].Kind = TSegmentKind::image;
    Stick.Segments[8].ImageIndex = 1;
    Stick.SegImages.push_back(Sprite(1));
    Stick.SegImages.push_back(Sprite(2));
    // p0 lies wholly on the arm and p2 keeps only vertices 2 and 1 once 5 and 7 go, so both drop
    // below three corners and are removed; only p1, recognised by its colour, stays.
    AddPolygon(Stick, {2, 5, 7});
    AddPolygon(Stick, {0, 12, 10}, 0x00FF00);
    AddPolygon(Stick, {2, 5, 7, 1});
    Stick.BeginCorrespondence();
    const std::vector<TPointF> Kept = PolygonPoints(Stick, 1);
    Stick.DeleteSegment(4, true);
    ASSERT_TRUE(TypeConsistent(Stick));
    EXPECT_EQ(Stick.NumSegments(), 10);
    EXPECT_EQ(Stick.Correspondence, (TArrayOfWord{0, 1, 2, 3, 5, 7, 8, 9, 10, 11}));
    ASSERT_EQ(Stick.NumPolygons(), 1);
    EXPECT_EQ(Stick.Polygons[0].Color(), 0x00FF00u);
    const std::vector<TPointF> Now = PolygonPoints(Stick, 0);
    ASSERT_EQ(Now.size(), Kept.size());
    for (std::size_t I = 0; I < Kept.size(); ++I)
        EXPECT_TRUE(PointNear(Now[I], Kept[I].X, Kept[I].Y, 1e-3)) << "corner " << I;
    // Image 0 was used only by the deleted s6, so image 1 of width 2 takes slot 0 and the old s8,
    // now s6, points at it.
    ASSERT_EQ(Stick.SegImages.size(), 1u);
    EXPECT_EQ(Stick.SegImages[0].Width(), 2);
    EXPECT_EQ(Stick.Segments[6].Kind, TSegmentKind::image);
    EXPECT_EQ(Stick.Segments[6].ImageIndex, 0);
    EXPECT_EQ(Order(Stick), "s0 s1 s2 s3 s4 s5 s6 s7 s8 s9 p0");
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

// The source s1 is 25 long at pi / 4 with bend 0.3 and both Backwards and Mirror set; its copy
// goes on vertex 3 as s3 ending at the new vertex 4, right above the source. Flipping turns pi / 4
// into 3 pi / 4 and negates the bend. Only images keep Backwards and Mirror, and a flip clears
// Mirror; lines and text come out with both false.
TEST_F(FigureTypeEditingTest, DuplicateCopiesTheLookAndMirrorsOnFlip) {
    struct TCase {
        const char* Name;
        TSegmentKind Kind;
        bool Flip;
        double Angle;
        double Bend;
        bool Backwards;
        bool Mirror;
    };
    const TCase Cases[] = {
        {"line", TSegmentKind::line, false, Pi / 4, 0.3, false, false},
        {"flipped line", TSegmentKind::line, true, 3 * Pi / 4, -0.3, false, false},
        {"image", TSegmentKind::image, false, Pi / 4, 0.3, true, true},
        {"flipped image", TSegmentKind::image, true, 3 * Pi / 4, -0.3, true, false},
        {"flipped text", TSegmentKind::text, true, 3 * Pi / 4, -0.3, false, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFigureType Type;
        Type.SegImages.push_back(Sprite(1));
        Type.SetNumText(1);
        AddLine(Type, 0);
        Type.AddSegment(1, 25, 3, Pi / 4, Case.Kind, true, 0, 0x112233, 40);
        AddLine(Type, 0);
        TSegment& Source = Type.Segments[1];
        Source.Bend = 0.3;
        Source.ColorGrad = 0x445566;
        Source.TransparencyGrad = 90;
        Source.Backwards = Source.Mirror = true;
        Type.DuplicateSegment(1, 3, false, Case.Flip);
        ASSERT_TRUE(TypeConsistent(Type));
        ASSERT_EQ(Type.NumSegments(), 4);
        const TSegment& Copy = Type.Segments[3];
        EXPECT_EQ(Copy.Anchor, 3);
        EXPECT_EQ(Copy.EndPoint, 4);
        EXPECT_EQ(Copy.Kind, Case.Kind);
        EXPECT_NEAR(Copy.Angle, Case.Angle, 1e-12);
        EXPECT_DOUBLE_EQ(Copy.Bend, Case.Bend);
        EXPECT_EQ(Copy.Backwards, Case.Backwards);
        EXPECT_EQ(Copy.Mirror, Case.Mirror);
        EXPECT_FLOAT_EQ(Copy.Len, 25);
        EXPECT_FLOAT_EQ(Copy.Thickness, 3);
        EXPECT_TRUE(Copy.Static);
        EXPECT_EQ(Copy.Color, 0x112233u);
        EXPECT_EQ(Copy.Transparency, 40);
        EXPECT_EQ(Copy.ColorGrad, 0x445566u);
        EXPECT_EQ(Copy.TransparencyGrad, 90);
        EXPECT_EQ(Order(Type), "s0 s1 s3 s2");
    }
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

// The left arm, s4 2-5 and s6 5-7, with p0 over 2, 5, 7 lying on it and p1 over 1, 2, 5 not.
TEST_F(FigureTypeEditingTest, DuplicatingABranchCopiesItsShapeAndPolygons) {
    struct TCase {
        const char* Name;
        uint16_t Vertex;
        bool Flip;
    };
    const TCase Cases[] = {
        {"mirrored at the shoulder", 2, true},
        {"moved to the hip", 0, false},
        {"onto its own hand", 7, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFigureType Type;
        CreateStickmanType(Type);
        Type.Segments[6].Bend = 0.5;
        AddPolygon(Type, {2, 5, 7});
        AddPolygon(Type, {1, 2, 5});
        Type.BeginCorrespondence();
        const std::vector<TPointF> Old = DefaultVertices(Type);
        Type.DuplicateSegment(4, Case.Vertex, true, Case.Flip);
        ASSERT_TRUE(TypeConsistent(Type));
        EXPECT_EQ(Type.Segments[12].Anchor, Case.Vertex);
        EXPECT_EQ(Type.Segments[13].Anchor, Type.Segments[12].EndPoint);
        EXPECT_EQ(Order(Type), "s0 s1 s2 s3 s4 s12 s5 s6 s13 s7 s8 s9 s10 s11 p0 p2 p1");
        EXPECT_EQ(Type.Polygons.at(2).VertexIdx, (TArrayOfWord{Case.Vertex, 13, 14}));
        EXPECT_EQ(Type.Correspondence.at(12), NoIndex);
        EXPECT_EQ(Type.Correspondence.at(13), NoIndex);
        // The copy's vertices sit where the arm's are, relative to the new anchor and mirrored on Flip.
        const std::vector<TPointF> New = DefaultVertices(Type);
        const TPointF Base = New[Case.Vertex];
        // Each copied vertex keeps its offset from the shoulder, vertex 2, with X negated on a
        // flip.
        for (const auto& [Copied, Original] : {std::pair{13, 5}, std::pair{14, 7}}) {
            const TPointF Offset = Old[Original] - Old[2];
            const float DX = Case.Flip ? -Offset.X : Offset.X;
            EXPECT_TRUE(PointNear(New[Copied], Base.X + DX, Base.Y + Offset.Y, 1e-3)) << "vertex " << Copied;
        }
    }
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

// The branch of s0 has two segments but only one slot is left; the count reaches MaxSegments, the
// polygon over the branch is not copied, and one message is shown.
TEST_F(FigureTypeEditingTest, DuplicateStopsAtTheSegmentLimit) {
    TFigureType Type;
    AddLine(Type, 0);
    AddLine(Type, 1);
    AddPolygon(Type, {0, 1, 2});
    while (Type.NumSegments() < MaxSegments - 1)
        AddLine(Type, 0);
    Type.DuplicateSegment(0, 0, true, false);
    EXPECT_EQ(Type.NumSegments(), MaxSegments);
    EXPECT_EQ(Type.NumPolygons(), 1);
    EXPECT_EQ(Messages, QStringList{MultiLang().GetStr(TPhraseType::BNoMoreSeg)});
    EXPECT_TRUE(TypeConsistent(Type));
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

namespace {
// The stick figure with an image hand, a text on the shoulders and a polygon between the legs.
void MakeDressedStick(TFigureType& AType) {
    // Every call builds the same type, so candidate and registered entries start out identical and
    // each case changes just what it tests.
    CreateStickmanType(AType);
    AType.Segments[7].Kind = TSegmentKind::image;
    AType.SegImages.push_back(Sprite(3));
    AType.AddSegment(2, 30, 1, 0, TSegmentKind::text, false, 0, 0x0000FF, 0);
    AType.SetNumText(1);
    AType.Text[0].Layout.Text = QStringLiteral("Hi");
    AddPolygon(AType, {0, 9, 10});
}
} // namespace

// Two "Walker" entries are registered and, as the expected results show, get indices 2 and 3;
// Count limits the search to entries below it and -1 means none matched. Defaults, case of the
// font family, ring rotation or reversal, a tiny length change and gradient or outline settings
// that are switched off are ignored; case of name and text, colours, lengths, order, image size,
// pixels and mirroring, font style and outline thickness all count.
TEST_F(FigureTypeEditingTest, FindIdenticalTypeComparesWhatIsDrawn) {
    using TChange = std::function<void(TFigureType & ACandidate, TFigureType & AEntry)>;
    struct TCase {
        const char* Name;
        const char* SearchName;
        TChange Change;
        int Found;
        uint16_t Count = 4;
    };
    const TCase Cases[] = {
        {"identical", "Walker", [](TFigureType&, TFigureType&) {}, 2},
        {"default angles and bends differ", "Walker",
         [](TFigureType& C, TFigureType&) {
             C.Segments[4].Angle += 1;
             C.Segments[6].Bend = 0.4;
         },
         2},
        {"name in another case", "walker", [](TFigureType&, TFigureType&) {}, -1},
        {"entries from ACount on are not searched", "Walker", [](TFigureType&, TFigureType&) {}, -1, 2},
        {"the first entry's name differs, the second matches", "Walker",
         [this](TFigureType&, TFigureType&) { FigureTypes().SetName(2, QStringLiteral("Runner")); }, 3},
        {"colour", "Walker", [](TFigureType& C, TFigureType&) { C.Segments[1].Color = 0x10; }, -1},
        {"length within tolerance", "Walker",
         [](TFigureType& C, TFigureType&) { C.Segments[1].Len *= 1 + 1e-6f; }, 2},
        {"length", "Walker", [](TFigureType& C, TFigureType&) { C.Segments[1].Len += 1; }, -1},
        {"drawing order", "Walker",
         [](TFigureType& C, TFigureType&) {
             C.LowerObject(MakeObjectRef(TObjectKind::segment, 5), false, true);
         },
         -1},
        {"gradient transparency without a gradient", "Walker",
         [](TFigureType& C, TFigureType&) { C.Segments[2].TransparencyGrad = 9; }, 2},
        {"gradient transparency with a gradient", "Walker",
         [](TFigureType& C, TFigureType& E) {
             C.Segments[2].ColorGrad = E.Segments[2].ColorGrad = 0xFF;
             C.Segments[2].TransparencyGrad = 9;
         },
         -1},
        {"image size", "Walker", [](TFigureType& C, TFigureType&) { C.SegImages[0] = Sprite(4); }, -1},
        {"image pixels alone", "Walker",
         [](TFigureType& C, TFigureType&) {
             QImage Blue(3, 2, QImage::Format_ARGB32);
             Blue.fill(Qt::blue);
             C.SegImages[0].SetImage(Blue, {0, 2}, {3, 2});
         },
         -1},
        {"one pixel of the image", "Walker",
         [](TFigureType& C, TFigureType&) {
             QImage Dotted(3, 2, QImage::Format_ARGB32);
             Dotted.fill(Qt::red);
             Dotted.setPixel(1, 0, qRgb(255, 0, 1));
             C.SegImages[0].SetImage(Dotted, {0, 2}, {3, 2});
         },
         -1},
        {"image of the same pixels in a picture of its own", "Walker",
         [](TFigureType& C, TFigureType&) {
             QImage Red(3, 2, QImage::Format_ARGB32);
             Red.fill(Qt::red);
             C.SegImages[0].SetImage(Red, {0, 2}, {3, 2});
         },
         2},
        {"image mirrored", "Walker", [](TFigureType& C, TFigureType&) { C.Segments[7].Mirror = true; }, -1},
        {"text in another case", "Walker",
         [](TFigureType& C, TFigureType&) { C.Text[0].Layout.Text = QStringLiteral("HI"); }, -1},
        {"font family in another case", "Walker",
         [](TFigureType& C, TFigureType&) { C.Text[0].Layout.FontFamily = QStringLiteral("dejavu sans"); },
         2},
        {"font style", "Walker", [](TFigureType& C, TFigureType&) { C.Text[0].Layout.FontStyle = fsBold; },
         -1},
        {"polygon ring turned and reversed", "Walker",
         [](TFigureType& C, TFigureType&) {
             C.Polygons[0].VertexIdx = {9, 0, 10};
         },
         2},
        {"polygon colour", "Walker", [](TFigureType& C, TFigureType&) { C.Polygons[0].SetColor(0x00FF00); },
         -1},
        {"outline colour without an outline", "Walker",
         [](TFigureType& C, TFigureType&) { C.OutlineColor = 0x123456; }, 2},
        {"outline colour with an outline", "Walker",
         [](TFigureType& C, TFigureType& E) {
             C.OutlineThickness = E.OutlineThickness = 2;
             C.OutlineColor = 0x123456;
         },
         -1},
        {"outline thickness", "Walker", [](TFigureType& C, TFigureType&) { C.OutlineThickness = 1; }, -1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Clearing the project entries lets every case register its two entries under the same
        // indices.
        FigureTypes().FreeProjectEntries();
        for (int I = 0; I < 2; ++I) {
            auto Entry = std::make_unique<TFigureType>();
            MakeDressedStick(*Entry);
            FigureTypes().Add(std::move(Entry), QStringLiteral("Walker"));
        }
        TFigureType Candidate;
        MakeDressedStick(Candidate);
        // Index 2 is the first Walker entry, so a case can switch a feature on in both before
        // changing it in the candidate.
        Case.Change(Candidate, FigureTypes()[2]);
        EXPECT_TRUE(TypeConsistent(Candidate));
        EXPECT_EQ(Candidate.FindIdenticalType(FigureTypes(), QString::fromUtf8(Case.SearchName), Case.Count),
                  Case.Found);
    }
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

namespace {
// ANew, moved so that its origin sits on the end of ASeg of AOld, draws every
// segment and polygon of AOld in the same slot and place, either way round.
testing::AssertionResult DrawsLike(const TFigureType& AOld, const TFigureType& ANew, uint16_t ASeg) {
    // The new type's vertices are shifted by the old position of ASeg's end, so both drawings
    // share one frame.
    const std::vector<TPointF> OldPoints = DefaultVertices(AOld);
    const TPointF Shift = OldPoints[AOld.Segments[ASeg].EndPoint];
    std::vector<TPointF> NewPoints = DefaultVertices(ANew);
    for (TPointF& P : NewPoints)
        P = P + Shift;
    const auto Near = [](TPointF A, TPointF B) {
        return std::abs(A.X - B.X) < 1e-3 && std::abs(A.Y - B.Y) < 1e-3;
    };
    for (uint16_t I = 0; I < ANew.NumSegments(); ++I) {
        const TSegment& New = ANew.Segments[I];
        // The old object in the same draw slot must be a segment joining the same two points, in
        // either direction.
        const TObjectRef Ref = AOld.DrawOrder.at(New.DrawOrderIdx);
        if (Ref.Kind != TObjectKind::segment)
            return testing::AssertionFailure() << "segment " << I << " took a polygon's slot";
        const TSegment& Old = AOld.Segments[Ref.Idx];
        const TPointF A = NewPoints[New.Anchor];
        const TPointF E = NewPoints[New.EndPoint];
        const bool Same = Near(A, OldPoints[Old.Anchor]) && Near(E, OldPoints[Old.EndPoint]);
        const bool Turned = Near(A, OldPoints[Old.EndPoint]) && Near(E, OldPoints[Old.Anchor]);
        if (!Same && !Turned)
            return testing::AssertionFailure()
                   << "segment " << I << " is not where segment " << Ref.Idx << " was";
        // A turned image or text must have Backwards flipped; a turned line keeps it.
        if (New.Kind != Old.Kind || New.Len != Old.Len || New.Thickness != Old.Thickness ||
            New.Static != Old.Static || New.ImageIndex != Old.ImageIndex || New.Mirror != Old.Mirror ||
            New.Backwards != (Old.Backwards != (Turned && (New.Kind == TSegmentKind::image ||
                                                           New.Kind == TSegmentKind::text))))
            return testing::AssertionFailure()
                   << "segment " << I << " does not look like segment " << Ref.Idx;
        // A turned segment with a gradient starts at the old gradient colour.
        const TColor StartColor = Turned && Old.HasGradient() ? Old.ColorGrad : Old.Color;
        if (New.Color != StartColor || (New.ColorGrad == NoGradient) != (Old.ColorGrad == NoGradient))
            return testing::AssertionFailure() << "segment " << I << " has other colours than " << Ref.Idx;
    }
    for (uint16_t P = 0; P < ANew.NumPolygons(); ++P) {
        if (ANew.Polygons[P].DrawOrderIdx != AOld.Polygons[P].DrawOrderIdx)
            return testing::AssertionFailure() << "polygon " << P << " changed slots";
        const std::vector<TPointF> Old = PolygonPoints(AOld, P);
        const TArrayOfWord& Ring = ANew.Polygons[P].VertexIdx;
        // The new ring is compared corner by corner against the old ring's positions, so its order
        // must match too.
        for (std::size_t K = 0; K < Ring.size(); ++K)
            if (!Near(NewPoints.at(Ring[K]), Old.at(K)))
                return testing::AssertionFailure() << "corner " << K << " of polygon " << P << " moved";
    }
    return testing::AssertionSuccess();
}
} // namespace

TEST_F(FigureTypeEditingTest, NewOriginKeepsTheDrawing) {
    Stick.Segments[1].Bend = 0.6;
    Stick.Segments[6].Bend = -0.3;
    Stick.Segments[10].Bend = 0.2;
    Stick.Segments[2].ColorGrad = 0x00FF00;
    Stick.Segments[2].TransparencyGrad = 30;
    Stick.Segments[7].Kind = TSegmentKind::image;
    Stick.Segments[7].Backwards = true;
    Stick.SegImages.push_back(Sprite(2));
    // s10 at the bottom and p1 one step down below p0 give an order that is not plain index order.
    Stick.LowerObject(Seg(10), false, false);
    EXPECT_TRUE(TypeConsistent(Stick));
    AddPolygon(Stick, {0, 9, 11, 10});
    AddPolygon(Stick, {2, 5, 7, 8, 6});
    Stick.LowerObject(Poly(1), false, true);
    EXPECT_TRUE(TypeConsistent(Stick));
    Stick.OutlineThickness = 3;
    for (const uint16_t Seg : {3, 0, 2, 7, 8, 11}) {
        SCOPED_TRACE("segment " + std::to_string(Seg));
        TFigureType Type;
        Type.Assign(Stick);
        // Correspondence is started so the test can see NominateOrigin reset every entry to
        // NoIndex.
        Type.BeginCorrespondence();
        Type.NominateOrigin(Seg);
        ASSERT_TRUE(TypeConsistent(Type));
        EXPECT_EQ(Type.NumSegments(), 12);
        EXPECT_TRUE(DrawsLike(Stick, Type, Seg));
        EXPECT_EQ(Type.Correspondence, TArrayOfWord(12, NoIndex));
        EXPECT_EQ(Type.SegImages.size(), 1u);
        EXPECT_FLOAT_EQ(Type.OutlineThickness, 3);
        EXPECT_TRUE(Type.IsSingleColor);
    }
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

// Segments are renumbered in walking order from the new origin: the head, which starts there,
// becomes s0 and keeps its circle kind. No correspondence was begun, so it stays empty.
TEST_F(FigureTypeEditingTest, NewOriginAtTheBottomOfTheHead) {
    Stick.NominateOrigin(3);
    ASSERT_TRUE(TypeConsistent(Stick));
    // Up the head, down neck and back with the arms branching off at the shoulders,
    // then the legs from the hip.
    EXPECT_EQ(Links(Stick), "0-1 1-2 2-3 2-4 2-5 3-6 4-7 5-8 6-9 6-10 9-11 10-12");
    EXPECT_NEAR(Stick.Segments[0].Angle, -Pi / 2, 1e-12);
    EXPECT_EQ(Stick.Segments[0].Kind, TSegmentKind::circle);
    EXPECT_NEAR(Stick.Segments[5].Angle, Pi / 2, 1e-12);
    EXPECT_NEAR(Stick.Segments[3].Angle, 3 * Pi / 4, 1e-12);
    EXPECT_TRUE(Stick.Correspondence.empty());
}

// Vertices 2, 1, 0 swap numbers so the walk starts at the new origin, which turns the polygon ring
// {0, 1, 2, 3} into {2, 1, 0, 3}. s2 keeps its angle 2, now hanging from vertex 2.
TEST_F(FigureTypeEditingTest, NewOriginWalksReversedSegmentsTheOtherWay) {
    // s0 0-1 with a gradient, s1 1-2 a bent image, s2 0-3; the end of s1 becomes the origin.
    TFigureType Type;
    Type.SegImages.push_back(Sprite(2));
    Type.AddSegment(0, 20, 4, 0.5, TSegmentKind::line, false, 0, 0x0000FF, 10);
    Type.Segments[0].ColorGrad = 0x00FF00;
    Type.Segments[0].TransparencyGrad = 200;
    Type.AddSegment(1, 30, 1, -1, TSegmentKind::image, false, 0, 0, 0);
    Type.Segments[1].Bend = 0.4;
    Type.Segments[1].Mirror = true;
    AddLine(Type, 0, 15, 2);
    AddPolygon(Type, {0, 1, 2, 3});
    Type.NominateOrigin(1);
    ASSERT_TRUE(TypeConsistent(Type));
    EXPECT_EQ(Links(Type), "0-1 1-2 2-3");
    const TSegment& Image = Type.Segments[0];
    // Walked backwards the image's start angle is the old angle plus its bend plus pi, -1 + 0.4 +
    // pi; the bend changes sign, Backwards turns on and Mirror stays.
    EXPECT_NEAR(Image.Angle, -1 + 0.4 + Pi, 1e-12);
    EXPECT_DOUBLE_EQ(Image.Bend, -0.4);
    EXPECT_TRUE(Image.Backwards);
    EXPECT_TRUE(Image.Mirror);
    const TSegment& Line = Type.Segments[1];
    // The reversed line starts at 0.5 - pi, and its colours and transparencies swap ends: 0x00FF00
    // and 200 at the start, 0x0000FF and 10 at the end.
    EXPECT_NEAR(Line.Angle, 0.5 - Pi, 1e-12);
    EXPECT_EQ(Line.Color, 0x00FF00u);
    EXPECT_EQ(Line.ColorGrad, 0x0000FFu);
    EXPECT_EQ(Line.Transparency, 200);
    EXPECT_EQ(Line.TransparencyGrad, 10);
    EXPECT_EQ(Type.Segments[2].Anchor, 2);
    EXPECT_DOUBLE_EQ(Type.Segments[2].Angle, 2);
    EXPECT_EQ(Type.Polygons[0].VertexIdx, (TArrayOfWord{2, 1, 0, 3}));
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

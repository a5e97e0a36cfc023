#include "model/figure/FigureTypeUnit.h"

#include "TestSupport.h"
#include "TypeConsistency.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"

#include <QImage>

#include <string>

namespace {

class FigureTypeEditingTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        CreateStickmanType(Stick);
    }

    TFigureType Stick;
};

void AddLine(TFigureType& AType, uint16_t AVertex, float ALen = 10, double AAngle = 0) {
    AType.AddSegment(AVertex, ALen, 2, AAngle, TSegmentKind::line, false, 0, 0, 0);
}

void AddPolygon(TFigureType& AType, std::initializer_list<uint16_t> AVertices, TColor AColor = 0x0000FF) {
    AType.SetNumPolygons(uint16_t(AType.NumPolygons() + 1));
    TIdxPolygon& Polygon = AType.Polygons.back();
    Polygon.VertexIdx = AVertices;
    Polygon.SetColor(AColor);
}

// The drawing order bottom to top, as "s0 s1 p0".
std::string Order(const TFigureType& AType) {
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
    QImage Bitmap(AWidth, 2, QImage::Format_ARGB32);
    Bitmap.fill(Qt::red);
    TSprite Result;
    Result.SetImage(Bitmap, {0, 2}, {AWidth, 2});
    return Result;
}
} // namespace

// s0 0-1, s1 1-2, s2 2-3, s3 0-4, and p0 over 1, 2, 3, which lies on the branch of s1.
TEST_F(FigureTypeEditingTest, RaiseAndLowerMoveTheirSetAndKeepItsOrder) {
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
        TFigureType Type;
        AddLine(Type, 0);
        AddLine(Type, 1);
        AddLine(Type, 2);
        AddLine(Type, 0);
        AddPolygon(Type, {1, 2, 3});
        ASSERT_EQ(Order(Type), "s0 s1 s2 s3 p0");
        const bool Moved = Case.Raise ? Type.RaiseObject(Case.Ref, Case.WholeBranch, Case.OneStep)
                                      : Type.LowerObject(Case.Ref, Case.WholeBranch, Case.OneStep);
        EXPECT_EQ(Moved, Case.Moved);
        EXPECT_EQ(Order(Type), Case.After);
        EXPECT_TRUE(TypeConsistent(Type));
    }
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

TEST_F(FigureTypeEditingTest, ABranchThatIsTheWholeTypeDoesNotMove) {
    TFigureType Chain;
    AddLine(Chain, 0);
    AddLine(Chain, 1);
    AddPolygon(Chain, {0, 1, 2});
    Chain.LowerObject(Poly(0), false, false);
    ASSERT_EQ(Order(Chain), "p0 s0 s1");
    EXPECT_FALSE(Chain.RaiseObject(Seg(0), true, false));
    EXPECT_FALSE(Chain.LowerObject(Seg(0), true, true));
    EXPECT_EQ(Order(Chain), "p0 s0 s1");
    EXPECT_TRUE(Chain.RaiseObject(Seg(0), false, false));
    EXPECT_EQ(Order(Chain), "p0 s1 s0");
    EXPECT_TRUE(TypeConsistent(Chain));
}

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
        for (uint16_t S = 0; S < 4; ++S)
            if (S != Case.Seg) {
                EXPECT_EQ(Type.Segments[S].ImageIndex, Case.ImageIndices[S]) << "segment " << S;
            }
        EXPECT_TRUE(TypeConsistent(Type));
    }
    EXPECT_FALSE(ErrorLog().ErrorReported);
}

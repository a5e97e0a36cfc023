/*
 * Tests TIdxPolygon, a polygon held as a ring of vertex indices into a figure, along with the
 * TPathData helpers it draws through. A fixture builds a type of two 100-unit straight segments at
 * a right angle, so vertices 0, 1 and 2 stand at (0, 0), (100, 0) and (100, 100). Hit tests,
 * drawing and path building all run against that figure. The remaining tests use index rings on
 * their own, or paths alone: SVG text, the stored binary form, rejection of damaged streams, arcs
 * and point-in-path checks.
 */
#include "model/figure/PolygonUnit.h"

#include "TestSupport.h"
#include "model/core/BinaryStream.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureUnit.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstring>

namespace {

// The ring holds indices only, so every geometric call must also be given the figure's vertices,
// segments and type.
TIdxPolygon Ring(std::initializer_list<uint16_t> AVertices) {
    TIdxPolygon Polygon;
    Polygon.VertexIdx = AVertices;
    return Polygon;
}

// A type with a right angle of two straight segments, 0 -> 1 along x and 1 -> 2 along y.
class PolygonTest : public TModelTest {
protected:
    // The type must be registered before SetFigType, which looks it up by index.
    // CalcPointsFromAngles from (0, 0) then walks 100 along x and 100 along y to place vertices 1
    // and 2.
    void SetUp() override {
        TModelTest::SetUp();
        auto Type = std::make_unique<TFigureType>();
        Type->AddSegment(0, 100, 1, 0, TSegmentKind::line, false, 0, 0, 0);
        Type->AddSegment(1, 100, 1, Pi / 2, TSegmentKind::line, false, 0, 0, 0);
        TypeIndex = FigureTypes().Add(std::move(Type));
        Figure.SetFigType(FigureTypes(), TypeIndex);
        Figure.CalcPointsFromAngles({0, 0});
    }

    const TFigureType& Type() const { return FigureTypes()[TypeIndex]; }
    // Tests at scale 1 against the figure's current vertices, so a test that bends a segment must
    // recalculate the points before hitting.
    bool Hit(const TIdxPolygon& APolygon, TPointF APoint) const {
        return APolygon.AtPosition(Figure.FigVertices, Figure.FigSegments, Type(), 1, APoint);
    }

    uint16_t TypeIndex = 0;
    TFigure Figure;
};
} // namespace

// (70, 20) has y below x, so it lies inside the triangle (0,0), (100,0), (100,100). (20, 70) is
// across the diagonal and (150, 50) is past the right edge. A two-vertex ring has no area, so a
// point on its own edge still misses.
TEST_F(PolygonTest, TriangleIsHitInsideOnly) {
    const TIdxPolygon Triangle = Ring({0, 1, 2});
    EXPECT_TRUE(Hit(Triangle, {70, 20}));
    EXPECT_FALSE(Hit(Triangle, {20, 70}));
    EXPECT_FALSE(Hit(Triangle, {150, 50}));
    EXPECT_FALSE(Hit(Ring({0, 1}), {50, 0}));

    QImage Canvas(120, 120, QImage::Format_ARGB32_Premultiplied);
    Canvas.fill(Qt::white);
    {
        QPainter Painter(&Canvas);
        Triangle.Draw(Painter, Figure.FigVertices, Figure.FigSegments, Type(), 1, 0x0000FF, true, 0, 0);
        Ring({0, 1}).Draw(Painter, Figure.FigVertices, Figure.FigSegments, Type(), 1, 0x00FF00, true, 0, 0);
    }
    EXPECT_EQ(Canvas.pixel(70, 20), 0xFFFF0000u); // model red is 0x0000FF
    EXPECT_EQ(Canvas.pixel(20, 70), 0xFFFFFFFFu);
}

TEST_F(PolygonTest, BentEdgeFollowsTheSegmentArcInEitherDirection) {
    // Bend the first segment a quarter turn: it now arcs from (0, 0) down to the right.
    Figure.FigSegments[0].Bend = Pi / 2;
    // Arc length 50 × Pi over a quarter turn means radius 50 × Pi / (Pi / 2) = 100, so the arc
    // still ends at (100, 100).
    Figure.FigSegments[0].Length = float(50 * Pi);
    Figure.CalcPointsFromAngles({0, 0});
    const TPointF End = Figure.FigVertices[1].Point;
    EXPECT_TRUE(PointNear(End, 100, 100, 1e-3));

    // Both windings are built, so the arc must come out the same whether the ring walks the bent
    // segment forwards or backwards.
    for (const TIdxPolygon& Polygon : {Ring({0, 1, 2}), Ring({2, 1, 0})}) {
        TPathData Exact;
        Polygon.CreatePath(Exact, Figure.FigVertices, Figure.FigSegments, Type(), 1, 0);
        TPathData Chords;
        // A last argument of 0 gives the exact path; ArcSegmentsForTests gives a chord
        // approximation, whose points are counted on the circle below.
        Polygon.CreatePath(Chords, Figure.FigVertices, Figure.FigSegments, Type(), 1, ArcSegmentsForTests);
        // Every point of the arc lies on the circle of radius 100 around (0, 100).
        int ArcPoints = 0;
        for (const TPathPoint& P : Chords.Points())
            if (std::abs(std::hypot(P.Point.X, P.Point.Y - 100) - 100) < 0.01f)
                ++ArcPoints;
        EXPECT_GE(ArcPoints, 5); // both ends and the three chord corners between them
        // A box ending at x 100 and y 0 shows the arc's extremes are its end points, with no
        // overshoot from the curve pieces.
        const TRectF Box = BoundingBox(Exact);
        EXPECT_NEAR(Box.Right, 100, 0.5);
        EXPECT_NEAR(Box.Top, 0, 0.5);
    }
    // Between the chord and the arc lies inside; beyond the arc does not.
    EXPECT_TRUE(Hit(Ring({0, 1, 2}), {80, 60}));
    EXPECT_FALSE(Hit(Ring({0, 1, 2}), {80, 30}));
}

// AddVertex refuses an index already present. InsertVertex at NumVertices() + 1 leaves the ring
// unchanged, while NumVertices() appends. AmendIndex renumbers 9 to 5. DeleteVertex returns false
// when four vertices remain or the index is absent, and true when a three-vertex ring falls to
// two.
TEST(PolygonRing, VertexEditing) {
    TIdxPolygon Polygon = Ring({1, 2, 3});
    EXPECT_FALSE(Polygon.AddVertex(2));
    EXPECT_TRUE(Polygon.AddVertex(4));
    Polygon.InsertVertex(9, Polygon.NumVertices() + 1);
    EXPECT_EQ(Polygon.NumVertices(), 4);
    Polygon.InsertVertex(9, Polygon.NumVertices());
    EXPECT_EQ(Polygon.LastVertex(), 9);
    Polygon.AmendIndex(9, 5);
    EXPECT_EQ(Polygon.VertexIdx, (TArrayOfWord{1, 2, 3, 4, 5}));
    EXPECT_FALSE(Polygon.DeleteVertex(5));
    EXPECT_EQ(Polygon.FindVertex(3), 2);
    EXPECT_EQ(Polygon.FindVertex(7), -1);

    TIdxPolygon Three = Ring({1, 2, 3});
    EXPECT_TRUE(Three.DeleteVertex(2));
    EXPECT_EQ(Three.NumVertices(), 2);
    TIdxPolygon Four = Ring({1, 2, 3, 4});
    EXPECT_FALSE(Four.DeleteVertex(8));
    EXPECT_EQ(Four.NumVertices(), 4);
}

// Rings match under rotation ({3,4,1,2}) and under reversal plus rotation ({2,1,4,3}). A swap of
// two neighbours or a different length does not match.
TEST(PolygonRing, VerticesEqualInEitherDirection) {
    const TIdxPolygon Ref = Ring({1, 2, 3, 4});
    EXPECT_TRUE(Ring({3, 4, 1, 2}).VerticesEqual(Ref));
    EXPECT_TRUE(Ring({2, 1, 4, 3}).VerticesEqual(Ref));
    EXPECT_FALSE(Ring({1, 3, 2, 4}).VerticesEqual(Ref));
    EXPECT_FALSE(Ring({1, 2, 3}).VerticesEqual(Ref));
}

// Lines that keep y or x are written as H and V. The stored form is the count of 4 as raw
// host-order int32, two bytes compared verbatim, then just four floats (0, 0, 10, 5), so the
// horizontal, vertical and close points repeat no coordinate.
TEST(PathData, SvgTextAndStoredForm) {
    TPathData Path;
    Path.MoveTo({0, 0});
    Path.LineTo({10, 0});
    Path.LineTo({10, 5});
    Path.ClosePath();
    EXPECT_EQ(PathToSvgData(Path), QStringLiteral("M0,0H10V5Z"));

    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    TStreamWriter Writer(Buffer);
    WritePathData(Path, Writer);
    QByteArray Expected;
    const auto Append = [&Expected](const void* AData, int ASize) {
        Expected.append(static_cast<const char*>(AData), ASize);
    };
    const int32_t Count = 4;
    const float Coordinates[] = {0.0f, 0.0f, 10.0f, 5.0f};
    Append(&Count, 4);
    Expected.append(char(0x50)).append(char(0x34));
    Append(Coordinates, sizeof Coordinates);
    EXPECT_EQ(Buffer.data(), Expected);

    // Reading back must restore every kind and full point, so the shortened coordinates are filled
    // in again.
    Buffer.seek(0);
    TStreamReader Reader(Buffer);
    TPathData Read;
    ReadPathData(Read, Reader);
    ASSERT_EQ(Read.Points().size(), 4u);
    for (std::size_t I = 0; I < 4; ++I) {
        EXPECT_EQ(Read.Points()[I].Kind, Path.Points()[I].Kind);
        EXPECT_EQ(Read.Points()[I].Point, Path.Points()[I].Point);
    }
}

// Curves and fractional coordinates must survive the round trip, and Remaining() of 0 shows the
// reader took exactly what the writer wrote.
TEST(PathData, CurvesRoundTripAndWriteAsSvg) {
    TPathData Path;
    Path.MoveTo({1.5f, 2});
    Path.CurveTo({3, 4}, {5, 6}, {7, 8});
    Path.LineTo({0.25f, 9});
    EXPECT_EQ(PathToSvgData(Path), QStringLiteral("M1.5,2C3,4,5,6,7,8L0.25,9"));
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    TStreamWriter Writer(Buffer);
    WritePathData(Path, Writer);
    Buffer.seek(0);
    TStreamReader Reader(Buffer);
    TPathData Read;
    ReadPathData(Read, Reader);
    EXPECT_EQ(PathToSvgData(Read), PathToSvgData(Path));
    EXPECT_EQ(Reader.Remaining(), 0);
}

// Every case must raise EStreamError; the name is streamed into the failure message to tell which
// case broke.
TEST(PathData, DamagedStoredPathsThrow) {
    struct TCase {
        const char* Name;
        QByteArray Data;
    };
    const auto Bytes = [](std::initializer_list<int> AValues) {
        QByteArray Result;
        for (const int V : AValues)
            Result.append(char(V));
        return Result;
    };
    const TCase Cases[] = {
        {"huge count", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0x11})},
        {"negative count", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"unknown command", Bytes({0x01, 0, 0, 0, 0x0F})},
        {"missing coordinates", Bytes({0x01, 0, 0, 0, 0x00, 0, 0})},
    };
    for (const TCase& Case : Cases) {
        QByteArray Data = Case.Data;
        QBuffer Buffer(&Data);
        Buffer.open(QIODevice::ReadOnly);
        TStreamReader Reader(Buffer);
        TPathData Path;
        EXPECT_THROW(ReadPathData(Path, Reader), EStreamError) << Case.Name;
    }
}

TEST(PathData, ArcsAndHitTests) {
    TPathData Quarter;
    Quarter.MoveTo({10, 0});
    AddArcPath(Quarter, {0, 0}, {10, 10}, Pi / 2 + 0.005, 0);
    EXPECT_EQ(Quarter.Points().size(), 4u); // one curve piece within the 0.01 allowance
    TPathData Full;
    Full.MoveTo({10, 0});
    AddArcPath(Full, {0, 0}, {10, 10}, 2 * Pi, 0);
    // A full turn splits into four curve pieces of three points each after the move, 1 + 4 × 3 =
    // 13, ending where it began.
    EXPECT_EQ(Full.Points().size(), 13u);
    EXPECT_TRUE(PointNear(Full.Points().back().Point, 10, 0, 1e-4));
    const TRectF Box = BoundingBox(Full);
    EXPECT_NEAR(Box.Bottom, 10, 1e-3);
    EXPECT_NEAR(Box.Left, -10, 1e-3);

    TPathData Lines;
    Lines.MoveTo({10, 0});
    // Four chords over a half turn add four points, five with the move, and the middle one is at
    // Pi / 2, (0, 10). The points all have y ≥ 0, so (0, 5) is inside and (0, -5) outside.
    AddArcAsLines(Lines, {0, 0}, {10, 0}, 4, Pi, {-10, 0});
    ASSERT_EQ(Lines.Points().size(), 5u);
    EXPECT_TRUE(PointNear(Lines.Points()[2].Point, 0, 10, 1e-4));
    EXPECT_TRUE(PointInPath(Lines, {0, 5}));
    EXPECT_FALSE(PointInPath(Lines, {0, -5}));
    // An empty path returns the rectangle passed in as its fallback.
    EXPECT_EQ(BoundingBox(TPathData{}, {1, 2, 3, 4}), (TRectF{1, 2, 3, 4}));
}

// Figure types from SVG drawings: paths become polygons on chains of invisible
// segments; hostile drawings are refused or capped.

#include "files/SvgImport.h"

#include "TestSupport.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeUnit.h"

namespace {
class SvgImportTest : public TModelTest {
protected:
    // A pretty-printed drawing of AHeight with the paths given as (style, d) lines.
    static QByteArray Drawing(const QList<QPair<QString, QString>>& APaths, int AHeight = 50) {
        QString Text = QStringLiteral("<svg\n   width=\"80\"\n   height=\"%1\">\n").arg(AHeight);
        for (const auto& [Style, Data] : APaths)
            Text += QStringLiteral("  <path\n     style=\"%1\"\n     d=\"%2\" />\n").arg(Style, Data);
        return (Text + QStringLiteral("</svg>\n")).toUtf8();
    }
    // Where vertex AVertex of the type lies, walking its segments from the origin.
    static TPointF VertexAt(const TFigureType& AType, uint16_t AVertex) {
        TPointF P{0, 0};
        while (AVertex != 0) {
            const TSegment& S = AType.Segments[AType.Vertices[AVertex].SegmentsEndPoint];
            P = P + TPointF{float(S.Len * std::cos(S.Angle)), float(S.Len * std::sin(S.Angle))};
            AVertex = S.Anchor;
        }
        return P;
    }
};

TEST_F(SvgImportTest, ARedSquareBecomesAPolygonOnFourSegments) {
    TFigureType Type;
    QString Error;
    ASSERT_TRUE(ImportSvg(Drawing({{"fill:#ff0000;stroke:none", "m 10,10 20,0 0,20 -20,0 z"}}), Type, Error));
    ASSERT_EQ(Type.NumSegments(), 5);
    EXPECT_TRUE(Type.Segments[1].Static);
    EXPECT_EQ(Type.Segments[1].Thickness, 0);
    ASSERT_EQ(Type.NumPolygons(), 1);
    EXPECT_EQ(Type.Polygons[0].Color(), 0x0000FFu) << "red, as types keep colours (0xBBGGRR)";
    EXPECT_EQ(Type.Polygons[0].VertexIdx, (TArrayOfWord{2, 3, 4, 5}));
    // The first segment runs up from the origin to the drawing's top left corner,
    // which is now the square's, and spans its height.
    EXPECT_NEAR(Type.Segments[0].Angle, -Pi / 2, 1e-9);
    EXPECT_FLOAT_EQ(Type.Segments[0].Len, 20);
    const TPointF Corner = VertexAt(Type, 1);
    EXPECT_TRUE(PointNear(VertexAt(Type, 2) - Corner, 0, 0, 1e-3));
    EXPECT_TRUE(PointNear(VertexAt(Type, 4) - Corner, 20, 20, 1e-3));
}

TEST_F(SvgImportTest, PathDataAsATable) {
    struct TCase {
        const char* Data;
        int Segments;
        int Polygons;
        TPointF LastFromFirst; // the last vertex, seen from the first
    };
    const TCase Cases[] = {
        {"m 0,0 10,0 z", 1, 0, {0, 0}},
        {"m 1,1 h 5 v 5 h -5 z", 4, 1, {0, 5}},
        {"m 1,1 c 1,1 2,2 3,3 l 4,0 z", 3, 1, {7, 3}},
        {"M 10,10 H 30 V 30 L 10,30 Z", 4, 1, {0, 20}},
        // Words and infinite numbers are passed over.
        {"m 1,1 5,0 nan,5 1e999,2 0,5 z", 4, 1, {10, 7}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Data);
        TFigureType Type;
        QString Error;
        ASSERT_TRUE(ImportSvg(Drawing({{"fill:#00ff00", QString::fromLatin1(Case.Data)}}), Type, Error));
        EXPECT_EQ(Type.NumSegments(), 1 + Case.Segments);
        EXPECT_EQ(Type.NumPolygons(), Case.Polygons);
        const TPointF Step = VertexAt(Type, Type.NumSegments()) - VertexAt(Type, 2);
        EXPECT_TRUE(PointNear(Step, Case.LastFromFirst.X, Case.LastFromFirst.Y, 1e-3));
    }
}

TEST_F(SvgImportTest, HostileDrawingsAreRefusedOrCapped) {
    TFigureType Type;
    QString Error;
    EXPECT_FALSE(ImportSvg(Drawing({{"fill:#zz0000", "m 0,0 1,0 0,1 z"}}), Type, Error));
    EXPECT_EQ(Error, QStringLiteral("Could not read path colour"));

    TFigureType Huge;
    EXPECT_FALSE(ImportSvg(QByteArray(MaxSvgBytes + 1, ' '), Huge, Error));

    // Far more steps than a type may hold: the type stops at the limit.
    QString Steps = QStringLiteral("m 1,1");
    for (int I = 0; I < MaxSegments + 500; ++I)
        Steps += I % 2 ? QStringLiteral(" 1,0") : QStringLiteral(" 0,1");
    TFigureType Capped;
    ASSERT_TRUE(ImportSvg(Drawing({{"fill:#000000", Steps}}), Capped, Error));
    EXPECT_EQ(Capped.NumSegments(), MaxSegments);

    // Entities and references are not read: there is no XML parser to expand them.
    const QByteArray Laughs =
        "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>\n"
        "<svg\n width=\"10\"\n height=\"10\">\n<use xlink:href=\"http://example.com/x.svg\"/>\n"
        "<path\n style=\"fill:#123456\"\n d=\"m &b; 1,1 2,2 z\"/>\n</svg>\n";
    TFigureType Plain;
    ASSERT_TRUE(ImportSvg(Laughs, Plain, Error));
    EXPECT_LE(Plain.NumSegments(), 3);
}
} // namespace

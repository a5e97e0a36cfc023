#include "model/objects/MovraTextUnit.h"

#include "TestSupport.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <optional>

namespace {

class TextTest : public TModelTest {
protected:
    static TMovraText Built(const QString& AText, TTextAlign AAlign = TTextAlign::Leading) {
        TMovraText Text;
        Text.Layout.Text = AText;
        Text.Layout.Alignment = AAlign;
        Text.CreatePaths();
        return Text;
    }

    static std::vector<int> Indices(const TMovraText& AText) {
        std::vector<int> Result;
        for (const TPathRef& Ref : AText.Chars())
            Result.push_back(Ref.Index);
        return Result;
    }
};
} // namespace

TEST_F(TextTest, EqualCharactersShareOneOutline) {
    const TMovraText Three = Built("aaa");
    EXPECT_EQ(Three.PathCount(), 1);
    EXPECT_EQ(Indices(Three), (std::vector<int>{0, 0, 0}));
    const TMovraText Four = Built("abca");
    EXPECT_EQ(Four.PathCount(), 3);
    EXPECT_EQ(Indices(Four), (std::vector<int>{0, 1, 2, 0}));
    // Characters of a run follow one another by their widths.
    EXPECT_GT(Four.Chars()[1].Pos.X, Four.Chars()[0].Pos.X);
    EXPECT_EQ(Four.Chars()[1].Pos.Y, Four.Chars()[0].Pos.Y);

    TMovraText Loaded;
    Loaded.Layout.Text = "abca";
    EXPECT_TRUE(Loaded.AssignCharIndices());
    EXPECT_EQ(Indices(Loaded), Indices(Four));
}

TEST_F(TextTest, AtMost254DistinctCharacters) {
    QString Many;
    for (int I = 0; I < 254; ++I)
        Many += QChar(0x4E00 + I);
    TMovraText Text;
    Text.Layout.Text = Many;
    EXPECT_TRUE(Text.CreatePaths());
    EXPECT_EQ(Text.PathCount(), 254);
    EXPECT_TRUE(Messages.isEmpty());

    Text.Layout.Text = Many + QChar(0x4E00 + 254);
    EXPECT_FALSE(Text.CreatePaths());
    EXPECT_EQ(Text.PathCount(), 0);
    EXPECT_TRUE(Text.Chars().empty());
    EXPECT_EQ(Text.Layout.Text.size(), 255);
    EXPECT_EQ(Messages, QStringList{MultiLang().GetStr(TPhraseType::TCharLimit)});
}

TEST_F(TextTest, EmptyAndBlankTexts) {
    TMovraText Empty;
    EXPECT_FALSE(Empty.CreatePaths());
    const TMovraText Spaces = Built("   ");
    EXPECT_EQ(Spaces.PathCount(), 1);
    EXPECT_EQ(Spaces.Extent(), TRectF{});
    EXPECT_EQ(Spaces.BoundingRect(0, 1, 1, {0, 0}, {100, 0}, false, false), TRectF{});
    EXPECT_FALSE(Spaces.AtPosition(0, 1, 1, {0, 0}, {100, 0}, {1, -1}, false, false));
}

TEST_F(TextTest, SpaceHasNoPositionAndTheNextRunIsPlacedByTheLayout) {
    const TMovraText Text = Built("a b");
    EXPECT_EQ(Text.Chars()[1].Pos, (TPointF{-1, -1}));
    // "b" starts after the advance of "a" and of the space, not at the width of "a" alone.
    EXPECT_GT(Text.Chars()[2].Pos.X, Text.Chars()[0].Pos.X + 12);
}

TEST_F(TextTest, LinesAreAlignedAgainstEachOther) {
    const TMovraText Centred = Built("WWWW\ni", TTextAlign::Center);
    const TMovraText Left = Built("WWWW\ni", TTextAlign::Leading);
    const TPathRef& I = Centred.Chars()[5];
    EXPECT_GT(I.Pos.Y, Centred.Chars()[0].Pos.Y);
    EXPECT_GT(I.Pos.X, 20); // about half of four W's in
    EXPECT_EQ(Left.Chars()[5].Pos.X, 0);
    EXPECT_EQ(Centred.Chars()[4].Pos, (TPointF{-1, -1}));
}

namespace {
// Where Qt's own layout puts the glyph of each code unit of a one-line text;
// nothing for a code unit without a glyph.
std::vector<std::optional<double>> QtGlyphPlaces(const QString& AText) {
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setPixelSize(TTextLayout::FontSize);
    QTextLayout Layout(AText, Font);
    Layout.beginLayout();
    Layout.createLine().setLineWidth(1000);
    Layout.endLayout();
    std::vector<std::optional<double>> Result;
    for (int K = 0; K < AText.size(); ++K) {
        const QList<QGlyphRun> Runs = Layout.glyphRuns(K, 1);
        if (Runs.isEmpty() || Runs.front().positions().isEmpty())
            Result.emplace_back();
        else
            Result.emplace_back(Runs.front().positions().front().x());
    }
    return Result;
}
} // namespace

TEST_F(TextTest, CharactersStandWhereQtsLayoutPutsTheirGlyphs) {
    const char* const Cases[] = {
        "Movra",
        "שלום",      // right to left: the first letter is the rightmost
        "שלום עולם", // two right-to-left runs, the first on the right
        "עמוד 12",   // digits inside right-to-left text still read left to right
        "Hi שלום",   // a right-to-left word inside left-to-right text
    };
    for (const char* Case : Cases) {
        const QString String = QString::fromUtf8(Case);
        SCOPED_TRACE(String.toStdString());
        const TMovraText Text = Built(String, TTextAlign::Leading);
        const std::vector<std::optional<double>> Glyphs = QtGlyphPlaces(String);
        ASSERT_EQ(Text.Chars().size(), Glyphs.size());
        for (std::size_t I = 0; I < Glyphs.size(); ++I) {
            const TPathRef& Ref = Text.Chars()[I];
            if (Text.Paths()[Ref.Index].IsEmpty())
                continue;
            ASSERT_TRUE(Glyphs[I].has_value()) << I;
            EXPECT_NEAR(Ref.Pos.X - Text.Chars()[0].Pos.X, *Glyphs[I] - *Glyphs[0], 0.5) << I;
        }
    }
}

TEST_F(TextTest, BoundsAlongTheSegment) {
    const TMovraText Text = Built("Hi");
    const float W = Text.Extent().Width();
    const float H = Text.Extent().Height();
    ASSERT_GT(W, 0);
    QTransform Inverse;
    const QTransform M = Text.TextMatrix({0, 0}, {W, 0}, 0, 1, false, false, &Inverse);
    EXPECT_TRUE(M.mapRect(QRectF(0, 0, W, H)) == QRectF(0, -H, W, H));
    const TRectF Box = Text.BoundingRect(0, 1, 1, {0, 0}, {W, 0}, false, false);
    EXPECT_NEAR(Box.Left, -1, 1e-4);
    EXPECT_NEAR(Box.Top, -H - 1, 1e-4);
    EXPECT_NEAR(Box.Right, W + 2, 1e-4);
    EXPECT_NEAR(Box.Bottom, 2, 1e-4);
    // Mirrored, it hangs below the line.
    const QTransform Mirrored = Text.TextMatrix({0, 0}, {W, 0}, 0, 1, false, true);
    const QRectF Below = Mirrored.mapRect(QRectF(0, 0, W, H));
    EXPECT_NEAR(Below.top(), 0, 1e-3);
    EXPECT_NEAR(Below.bottom(), H, 1e-3);
    EXPECT_NEAR(Below.left(), 0, 1e-3);
    EXPECT_NEAR(Below.right(), W, 1e-3);
    // Twice the length: twice as wide, no taller; figure scale 2: twice as tall.
    EXPECT_TRUE(Text.TextMatrix({0, 0}, {2 * W, 0}, 0, 1, false, false).mapRect(QRectF(0, 0, W, H)) ==
                QRectF(0, -H, 2 * W, H));
    const QRectF Tall = Text.TextMatrix({0, 0}, {2 * W, 0}, 0, 2, false, false).mapRect(QRectF(0, 0, W, H));
    EXPECT_NEAR(Tall.height(), 2 * H, 1e-3);
    // Backwards it runs from the end vertex back to the anchor, upright along that way.
    const QRectF Back = Text.TextMatrix({0, 0}, {W, 0}, 0, 1, true, false).mapRect(QRectF(0, 0, W, H));
    EXPECT_NEAR(Back.top(), 0, 1e-3);
    EXPECT_NEAR(Back.bottom(), H, 1e-3);
}

TEST_F(TextTest, HitsCoverTheWholeBoxIncludingGaps) {
    const TMovraText Text = Built("I I");
    const float W = Text.Extent().Width();
    const float H = Text.Extent().Height();
    // Turned to point down the screen, the text stands to the right of the segment.
    const TPointF End{0, W};
    EXPECT_TRUE(Text.AtPosition(Pi / 2, 1, 1, {0, 0}, End, {H / 2, W / 2}, false, false));
    EXPECT_FALSE(Text.AtPosition(Pi / 2, 1, 1, {0, 0}, End, {-H / 2, W / 2}, false, false));
    EXPECT_FALSE(Text.AtPosition(Pi / 2, 1, 1, {0, 0}, End, {H / 2, W + 3}, false, false));
}

TEST_F(TextTest, DrawsItsGlyphsInTheColour) {
    const TMovraText Text = Built("H");
    QImage Canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    Canvas.fill(Qt::white);
    {
        QPainter Painter(&Canvas);
        Text.Draw(Painter, {10, 80}, {90, 80}, 0, 3, false, false, 0xFFFF0000, -1, false, 0);
    }
    int Red = 0;
    for (int Y = 0; Y < 100; ++Y)
        for (int X = 0; X < 100; ++X)
            Red += Canvas.pixel(X, Y) == 0xFFFF0000u;
    EXPECT_GT(Red, 500);
    // Nothing is drawn below the line it stands on.
    for (int X = 0; X < 100; ++X)
        EXPECT_EQ(Canvas.pixel(X, 82), 0xFFFFFFFFu) << X;
}

TEST_F(TextTest, CopiesCompareEqual) {
    const TMovraText Text = Built("Movra");
    TMovraText Copy;
    Copy.Assign(Text);
    EXPECT_TRUE(Copy.IsEqual(Text));
    Copy.Layout.FontStyle = fsBold;
    EXPECT_FALSE(Copy.IsEqual(Text));
    EXPECT_FALSE(Built("Movrb").IsEqual(Text));
}

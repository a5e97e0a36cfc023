// Text objects as figure types: naming, preview scale, the type they make, and
// adding and rewriting them through the session.

#include "session/TextObject.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"
#include "session/EditSession.h"

namespace {
// The result of CreatePaths is ignored, so a text that makes no paths, such as " ", is still
// returned for the add to refuse.
TMovraText MakeText(const QString& AText) {
    TMovraText Text;
    Text.Layout.Text = AText;
    Text.CreatePaths();
    return Text;
}

// Fixture: the base's scripted asker plus a session with a new project, whose registries the
// helpers work on.
class TextObjectTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Session.Files().NewProject());
    }
    TEditSession Session;
};
} // namespace

// Names keep up to 14 characters; longer texts keep their first 14 and get "..", so "Fifteen
// letters" becomes "Fifteen letter..". A line break, LF or CR LF, becomes one space. Cyrillic text
// gets the name "Text".
TEST(TextNameTest, ShortTextsAreTheirOwnNames) {
    const std::pair<QString, QString> Cases[] = {
        {"Hello", "Hello"},
        {"Fourteen chars", "Fourteen chars"},
        {"Fifteen letters", "Fifteen letter.."},
        {"A text of twenty ch.", "A text of twen.."},
        {"two\nlines", "two lines"},
        {"two\r\nlines", "two lines"},
        {QString::fromUtf8("Привет"), "Text"},
    };
    for (const auto& [Text, Name] : Cases)
        EXPECT_EQ(TextTypeName(Text), Name) << Text.toStdString();
}

// For a 560 by 200 area, a 10 by 5 extent hits the upper bound of 8 and a 2000 by 20 extent hits
// the lower bound of 1. A 110 by 10 extent gives 5.
TEST(TextNameTest, PreviewScaleStaysBetweenOneAndEight) {
    EXPECT_FLOAT_EQ(PreviewScale({0, 0, 10, 5}, QSize(560, 200)), 8);
    EXPECT_FLOAT_EQ(PreviewScale({0, 0, 2000, 20}, QSize(560, 200)), 1);
    EXPECT_FLOAT_EQ(PreviewScale({0, 0, 110, 10}, QSize(560, 200)), 5);
}

// Fill 0x80112233 becomes segment colour 0x332211 with its bytes reversed, and transparency 255 -
// 0x80 = 127. The segment's length is the text's extent width. Converting back must return the
// same style and an equal text.
TEST_F(TextObjectTest, TheTypeCarriesTheLookAndComesBack) {
    const TMovraText Text = MakeText("Hi");
    ASSERT_GT(Text.PathCount(), 0);
    TTextStyle Style;
    Style.Fill = 0x80112233;
    Style.Outline = 0xFF445566;
    Style.OutlineWidth = 0.5f;
    Style.DoGradient = true;
    Style.Gradient = 0xFF778899;
    TFigureType Type;
    TextToFigType(Text, Style, 10, Type);
    ASSERT_EQ(Type.NumSegments(), 1);
    EXPECT_EQ(Type.Segments[0].Kind, TSegmentKind::text);
    EXPECT_FLOAT_EQ(Type.Segments[0].Len, Text.Extent().Width());
    EXPECT_EQ(Type.Segments[0].Color, 0x332211u);
    EXPECT_EQ(Type.Segments[0].Transparency, 255 - 0x80);
    EXPECT_FLOAT_EQ(Type.OutlineThickness, 0.5f);
    EXPECT_TRUE(IsTextType(Type));
    TMovraText Back;
    EXPECT_EQ(FigTypeToText(Type, Back), Style);
    EXPECT_TRUE(Back.IsEqual(Text));

    // An invisible outline is none; a gradient to the fill colour is none.
    Style.Outline = 0x00445566;
    Style.Gradient = Style.Fill;
    TFigureType Plain;
    TextToFigType(Text, Style, 10, Plain);
    EXPECT_EQ(Plain.OutlineThickness, 0);
    EXPECT_FALSE(Plain.Segments[0].HasGradient());
}

// An added text gets one new figure at the given scale, with a type named after its text. A blank
// text is refused. Once the registry holds 0xFFFE types, a further add fails, leaves the count
// unchanged, and tells the user the NoMoreFigType phrase once.
TEST_F(TextObjectTest, AddingNamesTheTypeAndStopsAtAFullRegistry) {
    const int Figures = Session.EditFrame().NumFigures();
    ASSERT_TRUE(Session.Registries().AddTextObject(MakeText("Title"), {}, {100, 50}, 3));
    const TFigure& Added = Session.EditFrame().Figures.back();
    EXPECT_EQ(Session.EditFrame().NumFigures(), Figures + 1);
    EXPECT_EQ(FigureTypes().Name(Added.FigType()), "Title");
    EXPECT_FLOAT_EQ(Added.Scale(), 3);
    EXPECT_FALSE(Session.Registries().AddTextObject(MakeText(" "), {}, {100, 50}, 1));

    while (NumFigureTypes() < 0xFFFE)
        FigureTypes().Add(std::make_unique<TFigureType>(), "T");
    EXPECT_FALSE(Session.Registries().AddTextObject(MakeText("More"), {}, {0, 0}, 1));
    EXPECT_EQ(NumFigureTypes(), 0xFFFE);
    EXPECT_EQ(Asked->Told, QStringList{Phrase(TPhraseType::NoMoreFigType)});
}

// Two figures of the type: one at the type's length, one at twice it, copied into a second frame.
// After the rewrite the first takes the new length and the second keeps its factor, so it becomes
// twice the new length. Undo and Redo must restore both frames, the text and the type's length
// together.
TEST_F(TextObjectTest, ModifyStretchesFiguresThatKeptTheLengthAndScalesTheOthers) {
    ASSERT_TRUE(Session.Registries().AddTextObject(MakeText("ab"), {}, {100, 50}, 1));
    const uint16_t Type = Session.EditFrame().Figures.back().FigType();
    const float OldLen = FigureTypes()[Type].Segments[0].Len;
    Session.Figures().AddFigure(Type, {200, 50}, false, 1);
    Session.EditFrame().Figures.back().FigSegments[0].Length = OldLen * 2;
    Session.Frames().AddFrame();
    Session.SetSaved(true);
    ASSERT_TRUE(Session.Registries().ModifyTextType(Type, MakeText("abcdef"), {}));
    // Nothing is asked: the rewrite is one step that undo takes back.
    EXPECT_TRUE(Asked->Questions.isEmpty());
    const float NewLen = FigureTypes()[Type].Segments[0].Len;
    EXPECT_GT(NewLen, OldLen);
    const auto ExpectLengths = [&](float ALen, const QString& AText) {
        for (const TFigures* Frame : {Document().Frames[0].get(), &Session.EditFrame()}) {
            const auto& Figs = Frame->Figures;
            EXPECT_FLOAT_EQ(Figs[Figs.size() - 2].FigSegments[0].Length, ALen);
            EXPECT_FLOAT_EQ(Figs.back().FigSegments[0].Length, 2 * ALen);
        }
        EXPECT_EQ(FigureTypes()[Type].Text[0].Layout.Text, AText);
        EXPECT_FLOAT_EQ(FigureTypes()[Type].Segments[0].Len, ALen);
    };
    ExpectLengths(NewLen, "abcdef");
    ASSERT_TRUE(Session.Undo());
    ExpectLengths(OldLen, "ab");
    ASSERT_TRUE(Session.Redo());
    ExpectLengths(NewLen, "abcdef");

    // A type of two segments is not a text object the dialog may rewrite.
    FigureTypes()[Type].AddSegment(1, 10, 2, 0, TSegmentKind::line, false, 0, 0, 0);
    EXPECT_FALSE(Session.Registries().ModifyTextType(Type, MakeText("x"), {}));
}

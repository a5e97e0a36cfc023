// Frames as SVG documents: each kind of object, rendered by rsvg-convert, looks
// as Movra draws it; the document's own form; and picture files beside it.

#include "files/SvgWriter.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "animation/FrameRenderer.h"
#include "files/SvgImport.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"
#include "model/objects/MovraTextUnit.h"
#include "session/EditSession.h"
#include "session/TextObject.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {
// Fixture for the SVG export tests: a temporary folder for written documents, pictures and
// renders, and an edit session whose project the helpers Project(), Document(), FigureTypes() and
// Backgrounds() work on.
class SvgExportTest : public TScriptedTest {
public:
    // The base installs the scripted asker before anything else. UseProject is given this
    // session's project before NewProject runs. The temporary folder is checked first so every
    // later Dir.filePath points into a folder that exists.
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(Session.Files().NewProject());
    }
    // The next case starts from a new project; the last one's pose is let go.
    void StartOver() {
        // The scripted asker answers No once its queue is empty, so Yes is queued for the question
        // NewProject may ask. The queue is cleared afterwards so a leftover Yes cannot answer some
        // later question.
        Asked->Answers = {TAnswer::Yes};
        ASSERT_TRUE(Session.Files().NewProject());
        Asked->Answers.clear();
    }

    // A copy of the stick figure under AName, changed by AChange, added at APos.
    void AddStickVariant(const QString& AName, TPointF APos,
                         const std::function<void(TFigureType&)>& AChange) {
        // The copy starts from type 1 and AChange edits it before registration, so the type is
        // registered with the change already made. The figure is added at scale 1.
        auto Type = std::make_unique<TFigureType>();
        Type->Assign(FigureTypes()[1]);
        AChange(*Type);
        Session.Figures().AddFigure(Session.Registries().RegisterFigureType(std::move(Type), AName), APos,
                                    false, 1);
    }

    // The share of pixels where rsvg-convert's picture of the frame's SVG and
    // Movra's own drawing differ by at most 8 in every channel.
    double Agreement(const TFigures& AFrame, const QString& AName) {
        // Writes the frame as SVG at scale 1, turns it into a PNG with rsvg-convert, draws the
        // same frame with TFrameRenderer onto a transparent canvas, and compares the two. Every
        // failure path reports itself and returns 0, so the caller's check for at least 0.99 also
        // fails.
        const QString Svg = Dir.filePath(AName + ".svg");
        SaveFrameSvg(Project(), AFrame, Svg, 1);
        const QString Png = Dir.filePath(AName + ".png");
        const QString Rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        if (Rsvg.isEmpty()) {
            ADD_FAILURE() << "rsvg-convert is missing: the set-up script installs librsvg2-bin";
            return 0;
        }
        QProcess Convert;
        // waitForFinished gives false when the program could not start or ran past 30 seconds. A
        // non-zero exit code means the conversion failed, and its error output is shown.
        Convert.start(Rsvg, {QStringLiteral("-o"), Png, Svg});
        if (!Convert.waitForFinished(30000) || Convert.exitCode() != 0) {
            ADD_FAILURE() << Convert.readAllStandardError().toStdString();
            return 0;
        }
        // Both pictures end in non-premultiplied ARGB32, so each channel is compared in the same
        // form. Ours is painted premultiplied and converted after drawing.
        const QImage Theirs = QImage(Png).convertToFormat(QImage::Format_ARGB32);
        // The canvas takes the document's size. rsvg-convert takes its size from the SVG, so a
        // size mismatch is caught before the pixels are compared.
        QImage Ours(Document().AnimWidth, Document().AnimHeight, QImage::Format_ARGB32_Premultiplied);
        Ours.fill(Qt::transparent);
        TFrameRenderer Renderer(Project());
        Renderer.Render(Ours, AFrame);
        Ours = Ours.convertToFormat(QImage::Format_ARGB32);
        if (Theirs.size() != Ours.size()) {
            ADD_FAILURE() << "sizes differ";
            return 0;
        }
        return ShareOfPixelsWithin(Ours, Theirs, 8);
    }

    // Writes a checkerboard of 8 by 8 cells into Dir and returns its path. A cell is filled with
    // AColour when X/8 + Y/8 is even and left transparent otherwise: pixel (16, 0) gives 2 + 0 and
    // is coloured, pixel (10, 3) gives 1 + 0 and stays clear. The file format follows the
    // extension of AName.
    QString Picture(const QString& AName, QColor AColour, QSize ASize) const {
        QImage Image(ASize, QImage::Format_ARGB32);
        Image.fill(Qt::transparent);
        for (int Y = 0; Y < ASize.height(); ++Y)
            for (int X = 0; X < ASize.width(); ++X)
                if ((X / 8 + Y / 8) % 2 == 0)
                    Image.setPixelColor(X, Y, AColour);
        const QString Path = Dir.filePath(AName);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(Image.save(Path));
        return Path;
    }

    // Declared before Session, so the folder is created first and removed only after the session
    // is destroyed.
    QTemporaryDir Dir;
    TEditSession Session;
};

// Each case starts from a new project, adds its objects through Build, and needs at least 99% of
// pixels to agree with Movra's own drawing. Afterwards the session is marked saved before the next
// case's StartOver.
TEST_F(SvgExportTest, EachKindOfObjectLooksAsMovraDrawsIt) {
    struct TCase {
        const char* Name;
        std::function<void(SvgExportTest&)> Build;
    };
    // "straight" adds nothing: it tests the new project's frame as it stands.
    const TCase Cases[] = {
        {"straight", [](SvgExportTest&) {}},
        {"bent",
         [](SvgExportTest& T) {
             // Every segment after segment 0 keeps its angle and length but gets a bend of 1.2 at
             // odd indices and -4 at even ones: S = 1 gives 1.2, S = 2 gives -4. Segment 0 is not
             // bent.
             TFigure& Stick = T.Session.EditFrame().Figures[0];
             for (uint16_t S = 1; S < Stick.FigSegments.size(); ++S)
                 T.Session.EditFrame().SetSegmentGeometry(0, S, Stick.FigSegments[S].Angle, S % 2 ? 1.2 : -4,
                                                          Stick.FigSegments[S].Length, false, false);
         }},
        {"circles",
         [](SvgExportTest& T) {
             // Two variants, at x 150 and x 500. In each, every segment for which IsCircle holds
             // is set to one of the two circle kinds, so each kind is written once.
             T.AddStickVariant("White", {150, 180}, [](TFigureType& A) {
                 for (TSegment& S : A.Segments)
                     if (S.IsCircle())
                         S.Kind = TSegmentKind::circle;
             });
             T.AddStickVariant("Clear", {500, 180}, [](TFigureType& A) {
                 for (TSegment& S : A.Segments)
                     if (S.IsCircle())
                         S.Kind = TSegmentKind::circleClear;
             });
         }},
        {"polygon and square caps",
         [](SvgExportTest& T) {
             // One polygon over vertices 0, 9 and 11, coloured 0x00C000, and every line segment
             // changed to the square-capped kind.
             T.AddStickVariant("Kite", {150, 180}, [](TFigureType& A) {
                 A.SetNumPolygons(1);
                 A.Polygons[0].VertexIdx = {0, 9, 11};
                 A.Polygons[0].SetColor(0x00C000);
                 for (TSegment& S : A.Segments)
                     if (S.Kind == TSegmentKind::line)
                         S.Kind = TSegmentKind::squareLine;
             });
         }},
        {"gradients and outline",
         [](SvgExportTest& T) {
             // Every segment gets colour 0x0000FF with the same set of flags, and the type gets an
             // outline 3 thick in 0x00A0FF.
             T.AddStickVariant("Glow", {150, 180}, [](TFigureType& A) {
                 for (uint16_t S = 0; S < A.NumSegments(); ++S)
                     A.SetSegmentColor(S, 0x0000FF, 0, false, true, false);
                 A.OutlineThickness = 3;
                 A.OutlineColor = 0x00A0FF;
             });
         }},
        {"text",
         [](SvgExportTest& T) {
             TMovraText Text;
             Text.Layout.Text = QStringLiteral("Hi there");
             ASSERT_TRUE(Text.CreatePaths());
             TTextStyle Style;
             Style.Fill = 0xFF2040C0;
             ASSERT_TRUE(T.Session.Registries().AddTextObject(Text, Style, {60, 60}, 4));
         }},
        {"sprite",
         [](SvgExportTest& T) {
             // A 64 by 48 checkerboard sprite placed at (150, 150). Its transparent cells also
             // test alpha in the picture file.
             T.Session.Registries().LoadSpriteImages({T.Picture("ball.png", Qt::red, {64, 48})}, {150, 150});
         }},
        {"solid and blended background",
         [](SvgExportTest& T) {
             // Two solid backgrounds with a blend ratio of 100 between them, so the export must
             // mix both.
             T.Session.EditFrame().SetBackground(T.Backgrounds().Add(SolidBackground(0xFF80C0FF), "Sky"));
             T.Session.EditFrame().SetBackground2(T.Backgrounds().Add(SolidBackground(0xFFFFC080), "Dusk"));
             T.Session.EditFrame().SetBackgroundRatio(100);
         }},
        {"gradient backgrounds",
         [](SvgExportTest& T) {
             // A linear gradient as the first background and a radial one as the second, each
             // sized 640 by 360, the new project's frame size. Every point coordinate lies between
             // 0 and 1.
             auto Linear = SolidBackground(0xFF0000FF);
             Linear->SetFormat(TImageFormat::ifLinear);
             Linear->SetColor1(0xFF0000FF);
             Linear->SetColor2(0xFFFFFF00);
             Linear->SetSize(640, 360);
             Linear->Point1 = {0.1f, 0.2f};
             Linear->Point2 = {0.9f, 0.7f};
             auto Radial = SolidBackground(0xFF00FF00);
             Radial->SetFormat(TImageFormat::ifRadial);
             Radial->SetColor1(0xFF00FF00);
             Radial->SetColor2(0xFFFFFFFF);
             Radial->SetSize(640, 360);
             Radial->Point1 = {0.5f, 0.5f};
             Radial->Point2 = {0.2f, 0.6f};
             T.Session.EditFrame().SetBackground(T.Backgrounds().Add(std::move(Linear), "Linear"));
             T.Session.EditFrame().SetBackground2(T.Backgrounds().Add(std::move(Radial), "Radial"));
             T.Session.EditFrame().SetBackgroundRatio(128);
         }},
        {"picture background",
         [](SvgExportTest& T) {
             T.Session.Registries().LoadBackgroundImage(T.Picture("sky.png", Qt::blue, {640, 360}));
         }},
        {"camera",
         [](SvgExportTest& T) {
             // The camera is moved, scaled and turned, so the export must apply all three to every
             // object.
             T.Session.EditFrame().Camera.Pos = {40, -20};
             T.Session.EditFrame().Camera.Scale = 0.8f;
             T.Session.EditFrame().Camera.Angle = 0.3;
         }},
    };
    // SCOPED_TRACE adds the case name to any failure raised inside the loop, including those from
    // Agreement.
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        StartOver();
        Case.Build(*this);
        EXPECT_GE(Agreement(Session.EditFrame(), QString::fromLatin1(Case.Name)), 0.99);
        Session.SetSaved(true);
    }
}

// Checks the exact text of one document. The selected figure's colour 0x0000FF must come out as
// rgb(255,0,0), so the low byte is red.
TEST_F(SvgExportTest, TheDocumentsForm) {
    TFigures& Frame = Session.EditFrame();
    Frame.SelectFigure(0, true);
    Session.Figures().SetSelectedColor(TSessionFigures::TFigureColor{0x0000FF, 0});
    // Transparency 255 must give opacity="0", as the check below expects.
    Frame.Figures[0].SetTransparency(255);
    // An arm bent over half a turn.
    TFigure& Stick = Frame.Figures[0];
    // Segment 4 gets a bend of 4. The path below must carry the arc flags " 0 1,1 ": rotation 0,
    // then large-arc 1 and sweep 1 in SVG's arc syntax.
    Frame.SetSegmentGeometry(0, 4, Stick.FigSegments[4].Angle, 4, Stick.FigSegments[4].Length, false, false);
    const QString Path = Dir.filePath("form.svg");
    SaveFrameSvg(Project(), Frame, Path, 1);
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QString Text = QString::fromUtf8(File.readAll());
    // The file is split on CR LF. Because every line ends that way, the last element is empty and
    // the second-to-last is the closing tag.
    const QStringList Lines = Text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(Lines.front().startsWith(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"")));
    EXPECT_TRUE(Lines.front().endsWith(QStringLiteral("version=\"1.1\" width=\"640\" height=\"360\">")));
    EXPECT_TRUE(Lines[1].startsWith(QStringLiteral("<!-- Created with Movra Animator")));
    // The white background rect follows the header comment directly. With the new project's camera
    // and scale 1, no enclosing group is written.
    EXPECT_EQ(Lines[2],
              QStringLiteral(
                  "<rect x=\"0\" y=\"0\" width=\"640\" height=\"360\" style=\"fill:rgb(255,255,255)\"/>"))
        << "no camera or scale group";
    // Every "<g" is counted across all lines, so any extra group makes this fail.
    EXPECT_EQ(Lines.filter(QStringLiteral("<g")).size(), 1) << "the figure's group alone";
    EXPECT_TRUE(Lines[3].contains(QStringLiteral("opacity=\"0\""))) << "an invisible figure is still written";
    EXPECT_TRUE(Lines[3].contains(QStringLiteral("style=\"stroke:rgb(255,0,0);fill:rgb(255,0,0)\"")));
    ASSERT_EQ(Lines.filter(QStringLiteral("<path d=\"M")).size(), 1) << Text.toStdString();
    EXPECT_TRUE(Lines.filter(QStringLiteral("<path d=\"M")).front().contains(QStringLiteral(" 0 1,1 ")))
        << Lines.filter(QStringLiteral("<path d=\"M")).front().toStdString();
    // With one colour, no path repeats the stroke in its own style.
    EXPECT_FALSE(Text.contains(QStringLiteral(";stroke:rgb")))
        << "one colour: the group's style colours the lines";
    EXPECT_EQ(Lines.last(), QString()) << "every line ends with CR LF";
    EXPECT_EQ(Lines[Lines.size() - 2], QStringLiteral("</svg>"));
    // Numbers drop trailing zeros, keep at most three decimals (0.1234 gives "0.123"), and a value
    // that rounds to zero loses its sign (-0.0001 gives "0", not "-0").
    EXPECT_FALSE(Text.contains(QStringLiteral(".000")));
    EXPECT_EQ(TSvgWriter::Number(2.0), QStringLiteral("2"));
    EXPECT_EQ(TSvgWriter::Number(0.1234), QStringLiteral("0.123"));
    EXPECT_EQ(TSvgWriter::Number(-0.0001), QStringLiteral("0"));
}

// PictureFile writes the picture into the writer's folder and returns a bare file name built from
// the stem. Path separators, dots and tabs do not come through as they are, and an empty or
// dot-led stem gets "image" in front.
TEST_F(SvgExportTest, PicturesGoBesideTheDocumentUnderSafeNames) {
    TSvgWriter Svg(Project(), Dir.path());
    QImage Red(4, 4, QImage::Format_ARGB32);
    Red.fill(Qt::red);
    QImage Blue = Red.copy();
    Blue.fill(Qt::blue);
    struct TCase {
        const char* Stem;
        const char* File;
    };
    const TCase Cases[] = {
        {"../../etc/passwd", "____etc_passwd.png"},
        {"tab\there", "tab_here.png"},
        {"", "image.png"},
        {".hidden", "image.hidden.png"},
    };
    for (const TCase& Case : Cases) {
        // Each returned name must also exist as a file in Dir.
        const QString File = Svg.PictureFile(QString::fromUtf8(Case.Stem), Red);
        EXPECT_EQ(File, QString::fromUtf8(Case.File));
        EXPECT_TRUE(QFile::exists(Dir.filePath(File))) << Case.Stem;
    }
    // A 300-character stem is cut to 100 characters, plus 4 bytes for ".png", giving 104.
    EXPECT_EQ(Svg.PictureFile(QString(300, 'x'), Red).toUtf8().size(), 100 + 4);
    // A file left by an earlier export is used again only when it holds the same picture.
    TSvgWriter Next(Project(), Dir.path());
    EXPECT_EQ(Next.PictureFile(QStringLiteral("tab\there"), Red), QStringLiteral("tab_here.png"));
    TSvgWriter Third(Project(), Dir.path());
    EXPECT_EQ(Third.PictureFile(QStringLiteral("tab\there"), Blue), QStringLiteral("tab_here-2.png"));
    EXPECT_EQ(Third.PictureFile(QStringLiteral("tab\there"), Red), QStringLiteral("tab_here-2.png"))
        << "once per document";
    // Quote, angle brackets and ampersand become entities. A double hyphen, which XML does not
    // allow inside a comment, is split by a space.
    EXPECT_EQ(TSvgWriter::Escaped(QStringLiteral("a\"<b>&--")), QStringLiteral("a&quot;&lt;b&gt;&amp;- -"));
}

// The document gets the drawing's 80 by 50 size, so rsvg-convert renders the source and the export
// at the same size.
TEST_F(SvgExportTest, AnImportedDrawingComesOutAsItWent) {
    // A drawing imported as a figure type, then written as a frame, looks as it did.
    Document().AnimWidth = 80;
    Document().AnimHeight = 50;
    // A red square from (10,10) to (30,30) and a blue triangle spanning x 40 to 70 and y 5 to 40.
    // What is drawn spans x 10 to 70 and y 5 to 40.
    const QString Source = Dir.filePath("drawing.svg");
    QFile File(Source);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("<svg\n   width=\"80\"\n   height=\"50\">\n"
               "  <path\n     style=\"fill:#ff0000\"\n     d=\"m 10,10 20,0 0,20 -20,0 z\" />\n"
               "  <path\n     style=\"fill:#0000ff\"\n     d=\"M 40,5 L 70,5 L 55,40 Z\" />\n</svg>\n");
    File.close();
    auto Type = std::make_unique<TFigureType>();
    QString Error;
    ASSERT_TRUE(ImportSvgFile(Source, *Type, Error));
    // The type's top end is the corner of what is drawn, (10, 5), 35 above its origin.
    Session.Figures().AddFigure(Session.Registries().RegisterFigureType(std::move(Type), "drawing"), {10, 40},
                                false, 1);
    // Removes the new project's own figure 0, so only the imported drawing is written.
    Session.EditFrame().DeleteFigure(0);
    const QString Rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    ASSERT_FALSE(Rsvg.isEmpty());
    const QString Before = Dir.filePath("before.png");
    // The source has no background, so it is rendered on white. The exported frame writes its own
    // white background rect, as the document-form test shows.
    ASSERT_EQ(QProcess::execute(
                  Rsvg, {QStringLiteral("--background-color=white"), QStringLiteral("-o"), Before, Source}),
              0);
    const QString Out = Dir.filePath("after.svg"), After = Dir.filePath("after.png");
    SaveFrameSvg(Project(), Session.EditFrame(), Out, 1);
    ASSERT_EQ(QProcess::execute(Rsvg, {QStringLiteral("-o"), After, Out}), 0);
    // Both are reduced to RGB32 so alpha plays no part in the comparison.
    const QImage A = QImage(Before).convertToFormat(QImage::Format_RGB32);
    const QImage B = QImage(After).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(A.size(), B.size());
    EXPECT_GE(ShareOfPixelsWithin(A, B, 8), 0.99);
}

// Each writer on a small frame, against its stored document. MOVRA_UPDATE_GOLDEN=1
// writes the documents afresh, to be looked at before they are committed.
TEST_F(SvgExportTest, EachWriterMatchesItsGoldenDocument) {
    // Compares each writer's output byte for byte with a stored document in MOVRA_GOLDEN_DIR. With
    // MOVRA_UPDATE_GOLDEN equal to 1, it rewrites those files instead.
    struct TCase {
        const char* Name;
        std::function<void(SvgExportTest&)> Build;
    };
    // A type of one segment of AKind from the origin, straight up.
    const auto OneSegment = [](SvgExportTest& T, TSegmentKind AKind, double ABend) {
        auto Type = std::make_unique<TFigureType>();
        Type->AddSegment(0, 40, 6, -Pi / 2, AKind, false, 0, 0x00FF00, 0);
        T.Session.Figures().AddFigure(T.Session.Registries().RegisterFigureType(std::move(Type), "One"),
                                      {60, 70}, false, 1);
        TFigures& Frame = T.Session.EditFrame();
        Frame.SetSegmentGeometry(uint16_t(Frame.NumFigures() - 1), 0, -Pi / 2, ABend, 40, false, false);
    };
    const TCase Cases[] = {
        {"line", [&](SvgExportTest& T) { OneSegment(T, TSegmentKind::line, 0); }},
        {"arc", [&](SvgExportTest& T) { OneSegment(T, TSegmentKind::squareLine, 4); }},
        {"circle", [&](SvgExportTest& T) { OneSegment(T, TSegmentKind::circleClear, 0); }},
        {"polygon",
         [](SvgExportTest& T) {
             // Two segments give three vertices, joined by a polygon with colour 0xFF0000 and
             // transparency 64.
             auto Type = std::make_unique<TFigureType>();
             Type->AddSegment(0, 30, 0, 0, TSegmentKind::line, false, 0, 0, 0);
             Type->AddSegment(1, 30, 0, Pi / 2, TSegmentKind::line, false, 0, 0, 0);
             Type->SetNumPolygons(1);
             Type->Polygons[0].VertexIdx = {0, 1, 2};
             Type->Polygons[0].SetColor(0xFF0000);
             Type->Polygons[0].SetTransparency(64);
             T.Session.Figures().AddFigure(
                 T.Session.Registries().RegisterFigureType(std::move(Type), "Wedge"), {20, 20}, false, 1);
         }},
        {"text",
         [](SvgExportTest& T) {
             TMovraText Text;
             Text.Layout.Text = QStringLiteral("Ab");
             ASSERT_TRUE(Text.CreatePaths());
             ASSERT_TRUE(T.Session.Registries().AddTextObject(Text, TTextStyle(), {10, 40}, 1));
         }},
        {"sprite",
         [](SvgExportTest& T) {
             T.Session.Registries().LoadSpriteImages({T.Picture("dot.png", Qt::red, {8, 8})}, {30, 30});
         }},
        {"backgrounds",
         [](SvgExportTest& T) {
             auto Linear = SolidBackground(0xFF0000FF);
             Linear->SetFormat(TImageFormat::ifLinear);
             Linear->SetColor1(0xFF0000FF);
             Linear->SetColor2(0xFFFFFF00);
             Linear->SetSize(120, 80);
             Linear->Point1 = {0, 0};
             Linear->Point2 = {1, 1};
             auto Radial = SolidBackground(0xFF00FF00);
             Radial->SetFormat(TImageFormat::ifRadial);
             Radial->SetColor1(0xFF00FF00);
             // The radial gradient's second colour has alpha 0x80, so the writer must also export
             // a part-transparent stop.
             Radial->SetColor2(0x80FFFFFF);
             Radial->SetSize(120, 80);
             Radial->Point1 = {0.5f, 0.5f};
             Radial->Point2 = {0.25f, 0.5f};
             T.Session.EditFrame().SetBackground(T.Backgrounds().Add(std::move(Linear), "Linear"));
             T.Session.EditFrame().SetBackground2(T.Backgrounds().Add(std::move(Radial), "Radial"));
             T.Session.EditFrame().SetBackgroundRatio(51);
         }},
        {"camera",
         [](SvgExportTest& T) {
             T.Session.EditFrame().Camera.Pos = {10, -5};
             T.Session.EditFrame().Camera.Scale = 2;
             T.Session.EditFrame().Camera.Angle = Pi / 6;
         }},
    };
    const QDir Golden(QStringLiteral(MOVRA_GOLDEN_DIR));
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only the
    // exact value 1 switches to update mode.
    const bool Update = qEnvironmentVariableIntValue("MOVRA_UPDATE_GOLDEN") == 1;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Marked saved first, so the new project starts from a session with nothing unsaved. The
        // 120 by 80 size is set only after NewProject.
        Session.SetSaved(true);
        StartOver();
        Document().AnimWidth = 120;
        Document().AnimHeight = 80;
        // Empties the frame, so only the objects that Build adds are written.
        Session.EditFrame().SelectAll();
        Session.EditFrame().DeleteSelected();
        Case.Build(*this);
        const QString Name = QString::fromLatin1(Case.Name) + QStringLiteral(".svg");
        SaveFrameSvg(Project(), Session.EditFrame(), Dir.filePath(Name), 1);
        QFile Written(Dir.filePath(Name));
        ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
        // This local hides Document() only from here to the end of the loop body. The call above
        // it still reaches the function.
        const QByteArray Document = Written.readAll();
        if (Update) {
            QFile Out(Golden.filePath(Name));
            ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
            Out.write(Document);
            // In update mode nothing is compared, so the run passes whatever is written.
            continue;
        }
        QFile Expected(Golden.filePath(Name));
        ASSERT_TRUE(Expected.open(QIODevice::ReadOnly)) << Name.toStdString();
        // Compared as std::string so a mismatch prints both texts in full.
        EXPECT_EQ(Document.toStdString(), Expected.readAll().toStdString());
    }
}
} // namespace

// The Lottie export against an independent player: rlottie renders each frame
// of the exported JSON, and the picture must match Movra's own export of that
// frame at the same size, but for antialiasing at the edges.

#include "export/lottie/LottieWriter.h"

#include "ExportProcess.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "export/ExportFrames.h"
#include "files/AnimationFile.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <rlottie_capi.h>
#include <zlib.h>

#include <functional>
#include <memory>

namespace {

// Lets unique_ptr hand an rlottie animation back to lottie_animation_destroy when it goes out of
// scope.
struct TAnimationDeleter {
    void operator()(Lottie_Animation* A) const { lottie_animation_destroy(A); }
};

// Builds documents of posed key frames, then exports each one to Lottie JSON and checks rlottie's
// rendering against Movra's own frames.
class LottieTest : public TModelTest {
protected:
    // A figure type of one segment of each kind that Lottie draws as a path (a
    // bent line, a square-ended line, a filled, an open and a clear circle) and
    // a polygon over the first two, on top; the bent line and the filled circle
    // in gradients, the circle's fading out; outlined AOutline wide.
    uint16_t ShapesType(float AOutline) {
        // Segments are added in order. The first argument is the point each segment starts from:
        // segments 1, 3 and 4 start from point 0, segment 2 from point 1, and segment 3 from point
        // 2. Angles are in radians.
        auto Type = std::make_unique<TFigureType>();
        Type->AddSegment(0, 60, 10, 0, TSegmentKind::line, false, 0, 0x2040C0, 0);
        Type->AddSegment(1, 40, 8, Pi / 2, TSegmentKind::squareLine, false, 0, 0x20A020, 0);
        Type->AddSegment(2, 30, 6, Pi, TSegmentKind::circleFill, false, 0, 0xC02020, 0);
        Type->AddSegment(0, 36, 6, -Pi / 2, TSegmentKind::circle, false, 0, 0x000000, 0);
        Type->AddSegment(0, 30, 5, Pi * 0.75, TSegmentKind::circleClear, false, 0, 0x8000C0, 0);
        // A second colour gives segments 0 and 2 a gradient. Segment 2 also has a transparency
        // gradient of 180.
        Type->Segments[0].ColorGrad = 0x0090F0;
        Type->Segments[2].ColorGrad = 0xF09000;
        Type->Segments[2].TransparencyGrad = 180;
        Type->SetNumPolygons(1);
        // The polygon joins points 0, 1 and 2 and is drawn partly see-through with transparency
        // 60.
        Type->Polygons[0].VertexIdx = {0, 1, 2};
        Type->Polygons[0].SetColor(0x00C0E0);
        Type->Polygons[0].SetTransparency(60);
        Type->OutlineThickness = AOutline;
        Type->OutlineColor = 0x404040;
        // Returns the index the registry gives the new type. The tests pose figures of that type
        // by this index.
        return FigureTypes().Add(std::move(Type), QStringLiteral("shapes"));
    }

    // Each frame of the export, rendered by rlottie and by Movra, agrees.
    void ExpectAgreement(int AHeight, const char* AScene) {
        // The options pass the height, 0 and -1. The total frame count checked below must then
        // equal Movra's count of played frames.
        const QByteArray Json = LottieJson(Project(), {AHeight, 0, -1});
        ASSERT_FALSE(QJsonDocument::fromJson(Json).isNull()) << AScene;
        std::unique_ptr<Lottie_Animation, TAnimationDeleter> Animation(
            lottie_animation_from_data(Json.constData(), "", ""));
        // A null animation means rlottie could not read the JSON, so there is nothing to render.
        ASSERT_TRUE(Animation) << AScene;
        // Movra's frames are drawn at the same height with edge smoothing, so both pictures have
        // the same size.
        TExportFrames Frames(Project(), AHeight, TSmoothing::Edges);
        const TExportSize Size = Frames.Size();
        ASSERT_EQ(lottie_animation_get_totalframe(Animation.get()), std::size_t(Frames.Count())) << AScene;
        QImage Movra;
        QImage Player(Size.Width, Size.Height, QImage::Format_ARGB32_Premultiplied);
        // Movra's frames are filled with opaque white where nothing is drawn, while rlottie draws
        // into a cleared buffer. The Lottie export must therefore supply the background itself.
        for (int64_t F = 0; Frames.Next(Movra, 0xFFFFFFFF); ++F) {
            // Cleared before each render, so nothing from the previous frame can remain in the
            // buffer.
            Player.fill(0);
            // The image's own bytesPerLine is passed as the stride, so rows line up even if Qt
            // pads them.
            lottie_animation_render(Animation.get(), std::size_t(F),
                                    reinterpret_cast<uint32_t*>(Player.bits()), std::size_t(Size.Width),
                                    std::size_t(Size.Height), std::size_t(Player.bytesPerLine()));
            // At least 99% of the pixels must lie within 16 of each other. The remaining share
            // allows for antialiasing at edges.
            const double Share = ShareOfPixelsWithin(Movra, Player, 16);
            ASSERT_GE(Share, 0.99) << AScene << ", frame " << F;
        }
    }

    // Key frames of figures posed by APose(figure, key frame), with their tween counts.
    void Keys(std::initializer_list<int> ATweens, uint16_t AType, int AFigures,
              const std::function<void(TFigure&, int, int)>& APose) {
        // Each call replaces the document's frames, so a test can call Keys again in a loop and
        // start fresh.
        TDocument& Doc = Document();
        // A 320 by 180 animation: at height 180 it is exported at its own size, and at 360 at
        // double size.
        Doc.AnimWidth = 320;
        Doc.AnimHeight = 180;
        Doc.SetNumFrames(int32_t(ATweens.size()));
        int K = 0;
        for (const int Tween : ATweens) {
            TFigures& Frame = *Doc.Frames[K];
            Frame.SetNumFigures(uint16_t(AFigures));
            for (int F = 0; F < AFigures; ++F) {
                TFigure& Figure = Frame.Figures[F];
                Figure.SetFigType(FigureTypes(), AType);
                // IDs count from 1, which is where layer names such as "figure 1 segment 6" take
                // their number.
                Figure.ID = F + 1;
                APose(Figure, F, K);
                // The extent is computed after posing, so it matches the final points.
                Figure.ComputeExtent(false);
            }
            // A key frame's tween is its count of played frames. The tweens {4, 3, 1} make 8
            // played frames.
            Frame.SetFrameTween(Tween);
            ++K;
        }
        // Linking waits until every key frame is posed.
        LinkAllFrames(Doc);
    }
};
} // namespace

TEST_F(LottieTest, StickFiguresWithBendsAndTweensAgreeWithAnIndependentPlayer) {
    for (const bool Linear : {false, true}) {
        // Two figures over three key frames. Segment 8 bends -0.4, 0.2 and 0.8, and segment 6
        // turns 0.5 per key frame. Each figure also moves 25 right and 5 down per key frame.
        Keys({4, 3, 1}, 1, 2, [](TFigure& AFigure, int AIndex, int AKey) {
            AFigure.SetScale(0.8f);
            AFigure.FigSegments[8].Bend = 0.6 * AKey - 0.4;
            AFigure.FigSegments[4].Bend = -0.5;
            AFigure.SetRelativeAngle(6, 0.5 * AKey);
            AFigure.CalcPointsFromAngles({float(90 + 120 * AIndex + 25 * AKey), float(100 + 5 * AKey)});
        });
        // Both the smooth and the linear tweening must match rlottie.
        Document().TweenLinear = Linear;
        ExpectAgreement(180, Linear ? "linear" : "smooth");
        // The turning segment is keyed once per key frame, eased between them.
        const QJsonArray Layers =
            QJsonDocument::fromJson(LottieJson(Project(), {})).object()["layers"].toArray();
        const auto Turning = std::find_if(Layers.begin(), Layers.end(), [](const QJsonValue& ALayer) {
            return ALayer.toObject()["nm"].toString() == "figure 1 segment 6";
        });
        ASSERT_NE(Turning, Layers.end());
        const QJsonArray Keys = Turning->toObject()["ks"].toObject()["r"].toObject()["k"].toArray();
        // Three keys for three key frames. The first has an "o" ease-out handle, and the second
        // falls at frame 4 because the first key frame plays four frames.
        ASSERT_EQ(Keys.size(), 3);
        EXPECT_TRUE(Keys[0].toObject().contains("o"));
        EXPECT_EQ(Keys[1].toObject()["t"].toInt(), 4);
    }
}

TEST_F(LottieTest, CirclesSquareEndsPolygonsGradientsAndOutlinesAgree) {
    // Once without an outline and once with a 2.5-wide outline. Both are exported at height 360,
    // twice the animation's height.
    for (const float Outline : {0.0f, 2.5f}) {
        Keys({3, 1}, ShapesType(Outline), 2, [](TFigure& AFigure, int AIndex, int AKey) {
            // Segment 0 turns 0.4 between the two key frames and keeps a bend of 0.5, while the
            // figure rises by 10.
            AFigure.SetRelativeAngle(0, 0.4 * AKey);
            AFigure.FigSegments[0].Bend = 0.5;
            AFigure.CalcPointsFromAngles({float(80 + 140 * AIndex), float(90 - 10 * AKey)});
        });
        ExpectAgreement(360, Outline > 0 ? "outlined" : "shapes");
    }
}

TEST_F(LottieTest, TextAsOutlinesAgrees) {
    const struct {
        const char* Name;
        float Outline;
        bool Gradient;
    } Cases[] = {{"text", 0, false}, {"outlined text", 1.5f, false}, {"text in a gradient", 0, true}};
    for (const auto& Case : Cases) {
        auto Type = std::make_unique<TFigureType>();
        Type->AddSegment(0, 50, 6, -Pi / 2, TSegmentKind::line, false, 0, 0x303030, 0);
        Type->SetNumText(1);
        Type->Text[0].Layout.Text = QStringLiteral("Hello Lottie");
        // The text's paths are built before the text segment is added, and that segment shows
        // them.
        Type->Text[0].CreatePaths();
        Type->AddSegment(1, 140, 1, 0, TSegmentKind::text, false, 0, 0xB03000, 0);
        if (Case.Gradient)
            Type->Segments[1].ColorGrad = 0x0030C0;
        Type->OutlineThickness = Case.Outline;
        Type->OutlineColor = 0x20A040;
        const uint16_t Id = FigureTypes().Add(std::move(Type), QString::fromLatin1(Case.Name));
        Keys({4, 1}, Id, 1, [](TFigure& AFigure, int, int AKey) {
            AFigure.SetRelativeAngle(1, 0.3 * AKey - 0.2);
            AFigure.CalcPointsFromAngles({90, float(130 - 10 * AKey)});
        });
        ExpectAgreement(180, Case.Name);
    }
}

TEST_F(LottieTest, PicturesAndBackgroundsAgree) {
    // A sprite: a two-coloured picture on a turning arm, mirrored in the second figure.
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 40, 6, -Pi / 2, TSegmentKind::line, false, 0, 0x303030, 0);
    Type->SetNumImages(1);
    // A 24 by 12 picture whose left half has one solid colour and whose right half has another. A
    // mirrored figure shows the halves swapped.
    QImage Flag(24, 12, QImage::Format_ARGB32);
    Flag.fill(qRgba(220, 40, 20, 255));
    for (int Y = 0; Y < 12; ++Y)
        for (int X = 12; X < 24; ++X)
            Flag.setPixel(X, Y, qRgba(20, 60, 220, 255));
    Type->SegImages[0].AssignFromBitmap(Flag);
    // The picture hangs on segment 1, which the pose turns between the key frames.
    Type->AddSegment(1, 60, 0, 0, TSegmentKind::image, false, 0, 0, 0);
    const uint16_t Sprite = FigureTypes().Add(std::move(Type), QStringLiteral("flag"));
    auto Picture = std::make_unique<TImageGeneral>();
    Picture->SetFormat(TImageFormat::ifBMP);
    // Each pixel's colour changes with x and y, so an offset, scaled or turned background shows up
    // in the comparison.
    QImage Sky(32, 16, QImage::Format_ARGB32);
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 32; ++X)
            Sky.setPixel(X, Y, qRgba(120 + 4 * X, 180, 240 - 8 * Y, 255));
    Picture->SetBitmap(Sky);
    const uint16_t Sky1 = Backgrounds().Add(std::move(Picture), "sky");
    auto Linear = std::make_unique<TImageGeneral>();
    Linear->SetFormat(TImageFormat::ifLinear);
    Linear->SetColor1(0xFFF0E0A0);
    Linear->SetColor2(0xFF4060A0);
    Linear->Point1 = {0.2f, 0.1f};
    Linear->Point2 = {0.7f, 0.9f};
    // Linear and radial gradient backgrounds. Their two points are given as fractions.
    const uint16_t Dusk = Backgrounds().Add(std::move(Linear), "dusk");
    auto Radial = std::make_unique<TImageGeneral>();
    Radial->SetFormat(TImageFormat::ifRadial);
    Radial->SetColor1(0xFF102030);
    Radial->SetColor2(0xFFF0F080);
    Radial->Point1 = {0.5f, 0.4f};
    Radial->Point2 = {0.1f, 0.6f};
    const uint16_t Glow = Backgrounds().Add(std::move(Radial), "glow");
    const auto Pose = [](TFigure& AFigure, int AIndex, int AKey) {
        // Segment 1 turns from -0.3 to 0.2. Figure 1 is flipped, so one sprite is drawn mirrored.
        AFigure.SetRelativeAngle(1, 0.5 * AKey - 0.3);
        if (AIndex == 1)
            AFigure.Flipped = true;
        AFigure.CalcPointsFromAngles({float(100 + 120 * AIndex), 130});
    };
    const struct {
        const char* Name;
        uint16_t From, To;
        bool Camera;
        bool Late = false;
    } Cases[] = {{"a sprite on a picture", Sky1, Sky1, false},
                 {"a picture through a moving camera", Sky1, Sky1, true},
                 {"a cross-fade from a picture to a gradient", Sky1, Dusk, false},
                 {"a cross-fade between gradients, through the camera", Dusk, Glow, true},
                 {"a sprite coming in the last key frame", Sky1, Sky1, false, true}};
    for (const auto& Case : Cases) {
        // Keys rebuilds the document for each case, so settings from the previous case do not
        // carry over.
        Keys({4, 1}, Sprite, 2, Pose);
        if (Case.Late) {
            // Dropping the second figure from the first key frame makes it come in only with the
            // last key frame.
            Document().Frames[0]->SetNumFigures(1);
            LinkAllFrames(Document());
        }
        TFigures& First = *Document().Frames[0];
        TFigures& Last = *Document().Frames[1];
        First.SetBackground(Case.From);
        // Both key frames start from the same first background, so only the cross-fade cases
        // change between them.
        Last.SetBackground(Case.From);
        // A cross-fade: the second background comes in over the first.
        if (Case.To != Case.From) {
            Last.SetBackground2(Case.To);
            Last.SetBackgroundRatio(255);
            First.SetBackground2(Case.To);
            // Both key frames carry the second background, with ratios of 255 and 1, so the fade
            // runs through the tween.
            First.SetBackgroundRatio(1);
        }
        if (Case.Camera) {
            // Only the last key frame moves, scales and turns the camera, so the camera changes
            // across the in-betweens.
            Last.Camera.Pos = {-20, 10};
            Last.Camera.Scale = 0.8f;
            Last.Camera.Angle = 0.1;
        }
        ExpectAgreement(180, Case.Name);
    }
}

// rlottie applies a layer's opacity to each shape on its own, where Movra (and
// web players) see through the figure as a whole: overlapping parts of one
// see-through figure differ, so this checks the opacity on a figure of one dot.
TEST_F(LottieTest, SeeThroughFiguresFadeAsMovrasDo) {
    auto Dot = std::make_unique<TFigureType>();
    Dot->AddSegment(0, 50, 10, 0, TSegmentKind::circleFill, false, 0, 0x8020A0, 0);
    const uint16_t Type = FigureTypes().Add(std::move(Dot), QStringLiteral("dot"));
    Keys({4, 1}, Type, 3, [](TFigure& AFigure, int AIndex, int AKey) {
        // Transparency rises by 60 per figure and 50 per key frame: 0 to 50, 60 to 110 and 120 to
        // 170. All of these stay within uint8_t.
        AFigure.SetTransparency(uint8_t(60 * AIndex + 50 * AKey));
        AFigure.CalcPointsFromAngles({float(60 + 90 * AIndex), float(60 + 30 * AKey)});
    });
    ExpectAgreement(180, "see-through");
}

// Each frame draws its figures in its own order: one that comes later goes
// just over the figure it first comes over, whatever number it had.
TEST_F(LottieTest, FiguresComingLaterKeepTheirPlaceInTheDrawingOrder) {
    auto Dot = std::make_unique<TFigureType>();
    Dot->AddSegment(0, 60, 10, 0, TSegmentKind::circleFill, false, 0, 0x000000, 0);
    const uint16_t Type = FigureTypes().Add(std::move(Dot), QStringLiteral("dot"));
    // Three overlapping dots: the first key frame holds 1 under 2, the second 2 under 3.
    Keys({3, 1}, Type, 3, [](TFigure& AFigure, int AIndex, int) {
        // Opaque colours, one per figure. Their stacking order shows in the overlaps, so any
        // mix-up changes the picture.
        const uint32_t Colours[] = {0xFFC02020, 0xFF20A020, 0xFF2040C0};
        AFigure.SetFigureColor(Colours[AIndex], 0, false, true);
        AFigure.CalcPointsFromAngles({float(100 + 30 * AIndex), 90});
    });
    TFigures& First = *Document().Frames[0];
    TFigures& Second = *Document().Frames[1];
    // The first key frame keeps figures 1 and 2. Deleting the first figure from the second leaves
    // 2 and 3, so figure 3 comes in over figure 2 and figure 1 goes away.
    First.SetNumFigures(2);
    Second.DeleteFigure(0);
    LinkAllFrames(Document());
    ExpectAgreement(180, "figures coming and going");
}

TEST_F(LottieTest, AMovingCameraAndFiguresComingAndGoingAgree) {
    // Three key frames with tweens of 4, 4 and 1. The figures stand still, so only the camera and
    // the comings and goings change the frames.
    Keys({4, 4, 1}, 1, 2, [](TFigure& AFigure, int AIndex, int AKey) {
        AFigure.SetScale(0.7f);
        AFigure.CalcPointsFromAngles({float(100 + 100 * AIndex), 110});
        (void)AKey;
    });
    for (int K = 0; K < 3; ++K) {
        TCamera& Camera = Document().Frames[K]->Camera;
        // Per key frame the camera moves 20 right and 8 up, turns a further 0.15, and scales 1,
        // 0.85 and 0.7.
        Camera.Pos = {float(20 * K), float(-8 * K)};
        Camera.Angle = 0.15 * K;
        Camera.Scale = 1 - 0.15f * float(K);
    }
    // The second figure only in the middle key frame.
    Document().Frames[0]->SetNumFigures(1);
    // Cutting the first and last key frames to one figure leaves the second figure only in the
    // middle one, so it both comes and goes.
    Document().Frames[2]->SetNumFigures(1);
    LinkAllFrames(Document());
    ExpectAgreement(180, "camera");
    const QJsonObject Root = QJsonDocument::fromJson(LottieJson(Project(), {})).object();
    // The JSON's frame rate is the document's, and its width is the animation's 320 at the default
    // height.
    EXPECT_EQ(Root["fr"].toInt(), Document().FrameRate);
    EXPECT_EQ(Root["w"].toInt(), 320);
}

TEST_F(LottieTest, ExportFromTheCommandLine) {
    Keys({4, 3, 1}, 1, 2, [](TFigure& AFigure, int AIndex, int AKey) {
        AFigure.SetRelativeAngle(6, 0.5 * AKey);
        AFigure.CalcPointsFromAngles({float(90 + 120 * AIndex + 25 * AKey), 100});
    });
    QTemporaryDir Dir;
    // The command line reads its input from disk, so the document is saved first. Run prefixes
    // --export and runs in this folder.
    WriteAnimationFile(Dir.filePath("walk.mvx"), Project());
    const auto Run = [&](const QStringList& AArguments, QString* AError = nullptr) {
        return RunMovra(Dir.path(), QStringList{"--export"} + AArguments, AError);
    };
    const auto Read = [&](const QString& AName) {
        return QJsonDocument::fromJson(ReadWholeFile(Dir.filePath(AName))).object();
    };
    EXPECT_EQ(Run({"walk.mvx", "walk.json"}), 0);
    // "op" is 8, the played frames of the tweens 4, 3 and 1. The default height is the animation's
    // 180.
    EXPECT_EQ(Read("walk.json")["op"].toInt(), 8);
    EXPECT_EQ(Read("walk.json")["h"].toInt(), 180);
    EXPECT_EQ(Run({"walk.mvx", "part.json", "--frames", "2-5", "--height", "90"}), 0);
    // The inclusive range 2-5 holds four frames. Height 90 halves the 320 width to 160.
    EXPECT_EQ(Read("part.json")["op"].toInt(), 4);
    EXPECT_EQ(Read("part.json")["w"].toInt(), 160);
    // Lottie has no loop switch: the file's metadata asks the player.
    EXPECT_EQ(Run({"walk.mvx", "once.json", "--no-loop"}), 0);
    // toBool(true) turns a missing key into true, so this passes only if "loop" is written as
    // false.
    EXPECT_FALSE(Read("once.json")["meta"].toObject()["loop"].toBool(true));
    // Without --no-loop, the metadata has no loop entry at all.
    EXPECT_FALSE(Read("walk.json")["meta"].toObject().contains("loop"));
    // Exit 2 for sprite smoothing, and for the range 9-12 past the eight played frames. Neither
    // run may leave x.json behind.
    for (const QStringList& Wrong : {QStringList{"walk.mvx", "x.json", "--smooth", "sprites"},
                                     QStringList{"walk.mvx", "x.json", "--frames", "9-12"}})
        EXPECT_EQ(Run(Wrong), 2) << Wrong.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(Dir.filePath("x.json")));

    // A folder that is not there: said, and nothing written.
    QString Error;
    // A missing output folder gives exit 1 with a message, and the folder is not created.
    EXPECT_EQ(Run({"walk.mvx", "gone/walk.json"}, &Error), 1);
    EXPECT_TRUE(Error.contains("nothing was written")) << Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("gone")));
}

namespace {
// Decodes gzip data in a single pass into a 16 MiB buffer. It returns an empty array if zlib
// cannot start or the stream does not end within the buffer.
QByteArray Gunzipped(const QByteArray& AData) {
    z_stream Stream{};
    // A window of 15 plus 16 tells zlib to read a gzip wrapper rather than a raw zlib stream.
    if (inflateInit2(&Stream, 15 + 16) != Z_OK)
        return {};
    QByteArray Out(16 << 20, Qt::Uninitialized);
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.constData()));
    Stream.avail_in = uInt(AData.size());
    Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
    Stream.avail_out = uInt(Out.size());
    const int Result = inflate(&Stream, Z_FINISH);
    inflateEnd(&Stream);
    // Trimmed to the bytes produced only if the whole stream was decoded; otherwise nothing is
    // returned.
    Out.resize(Result == Z_STREAM_END ? qsizetype(Stream.total_out) : 0);
    return Out;
}
} // namespace

TEST_F(LottieTest, StickersFitTheirSquareWithinTheirLimits) {
    QTemporaryDir Dir;
    const auto Save = [&](const char* AName, int AFigures, int ATween, int ARate) {
        // Each save rebuilds the document: ATween frames plus one for the last key frame, AFigures
        // figures spread over five rows, and its own frame rate.
        Keys({ATween, 1}, 1, AFigures, [](TFigure& AFigure, int AIndex, int AKey) {
            AFigure.SetRelativeAngle(4, 0.8 * AKey + 0.1 * AIndex);
            AFigure.CalcPointsFromAngles({float(60 + 8 * AIndex + 40 * AKey), float(100 + (AIndex % 5) * 9)});
        });
        Document().FrameRate = ARate;
        WriteAnimationFile(Dir.filePath(AName), Project());
    };
    const auto Run = [&](const QStringList& AArguments, QString* AError = nullptr) {
        return RunMovra(Dir.path(), QStringList{"--export"} + AArguments, AError);
    };
    Save("wave.mvx", 1, 30, 30);
    ASSERT_EQ(Run({"wave.mvx", "wave.tgs"}), 0);
    const QByteArray Json = Gunzipped(ReadWholeFile(Dir.filePath("wave.tgs")));
    const QJsonObject Root = QJsonDocument::fromJson(Json).object();
    // A sticker is always 512 square with no background layer. "op" is 31: the tween of 30 plus
    // the last key frame.
    EXPECT_EQ(Root["w"].toInt(), 512);
    EXPECT_EQ(Root["h"].toInt(), 512);
    EXPECT_EQ(Root["op"].toInt(), 31);
    EXPECT_EQ(Root["layers"].toArray().size(), 1) << "no background";
    // The 320 by 180 animation fills the width, centred: clear above and below it.
    std::unique_ptr<Lottie_Animation, TAnimationDeleter> Animation(
        lottie_animation_from_data(Json.constData(), "", ""));
    ASSERT_TRUE(Animation);
    QImage Sticker(512, 512, QImage::Format_ARGB32_Premultiplied);
    Sticker.fill(0);
    lottie_animation_render(Animation.get(), 0, reinterpret_cast<uint32_t*>(Sticker.bits()), 512, 512,
                            std::size_t(Sticker.bytesPerLine()));
    // Finds the first and last rows with any pixel that is not clear.
    int Top = 512, Bottom = -1;
    for (int Y = 0; Y < 512; ++Y)
        for (int X = 0; X < 512; ++X)
            if (qAlpha(Sticker.pixel(X, Y)) > 0) {
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
            }
    // The area is drawn 1.6 times larger, 112 pixels down; the head, above it, is cut off as in
    // every export.
    EXPECT_GE(Top, 112);
    EXPECT_LT(Bottom, 112 + 288);
    EXPECT_LT(Top, 150) << "the figure was drawn";

    // Each limit is named with the value, and nothing is written.
    Save("slow.mvx", 1, 30, 13);
    Save("long.mvx", 1, 100, 30);
    // Four hundred figures over 90 frames, enough to exceed the sticker size limit.
    Save("crowd.mvx", 400, 89, 30);
    // Saves a one-figure animation of a given type over 31 frames at 30 a second, within the frame
    // and time limits, so only the type's content can be refused.
    const auto SaveType = [&](const char* AName, std::unique_ptr<TFigureType> AType) {
        const uint16_t Index = FigureTypes().Add(std::move(AType), QFileInfo(AName).baseName());
        Keys({30, 1}, Index, 1, [](TFigure& AFigure, int, int AKey) {
            AFigure.CalcPointsFromAngles({float(60 + 40 * AKey), 100});
        });
        Document().FrameRate = 30;
        WriteAnimationFile(Dir.filePath(AName), Project());
    };
    auto Flag = std::make_unique<TFigureType>();
    Flag->SetNumImages(1);
    QImage Red(8, 8, QImage::Format_ARGB32);
    Red.fill(qRgba(200, 0, 0, 255));
    Flag->SegImages[0].AssignFromBitmap(Red);
    Flag->AddSegment(0, 40, 0, 0, TSegmentKind::image, false, 0, 0, 0);
    SaveType("flag.mvx", std::move(Flag));
    auto Rainbow = std::make_unique<TFigureType>();
    Rainbow->AddSegment(0, 40, 6, 0, TSegmentKind::line, false, 0, 0xFF0000, 0);
    Rainbow->Segments[0].ColorGrad = 0x0000FF;
    SaveType("rainbow.mvx", std::move(Rainbow));
    const struct {
        const char* In;
        const char* Said;
    } Refused[] = {{"slow.mvx", "30 or 60 frames a second; this animation plays at 13"},
                   {"long.mvx", "at most 3 seconds; this one lasts 3.37 seconds (101 frames)"},
                   {"crowd.mvx", "at most 64 KB; this one would be"},
                   {"flag.mvx", "may not hold pictures; the figure type \"flag\" has one"},
                   {"rainbow.mvx", "may not hold lines in a gradient; the figure type \"rainbow\" has one"}};
    for (const auto& Case : Refused) {
        QString Error;
        EXPECT_EQ(Run({Case.In, "refused.tgs"}, &Error), 1) << Case.In;
        EXPECT_TRUE(Error.contains(Case.Said)) << Error.toStdString();
    }
    // No refused run may leave the output file behind.
    EXPECT_FALSE(QFile::exists(Dir.filePath("refused.tgs")));
    // Stickers have a fixed size and always loop, so --height and --no-loop are refused with exit
    // 2.
    EXPECT_EQ(Run({"wave.mvx", "x.tgs", "--height", "100"}), 2);
    EXPECT_EQ(Run({"wave.mvx", "x.tgs", "--no-loop"}), 2) << "stickers always loop";
}

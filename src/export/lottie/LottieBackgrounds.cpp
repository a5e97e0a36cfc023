/*
 * Records, frame by frame, which backgrounds the player shows, how opaque each one is, and where a
 * gradient's end points fall in the output picture. It then turns those records into Lottie
 * layers. Frame fills one TBackgroundTracks per background index, creating it on first sight.
 * Layers reads every channel's JSON afterwards, and a channel takes no values once its JSON is
 * written, so all Frame calls must come first. Under layers hold the background at full opacity;
 * over layers fade the second background in by the played ratio.
 */
#include "export/lottie/LottieBackgrounds.h"

#include "export/lottie/LottieGroups.h"
#include "export/lottie/LottieShapes.h"
#include "model/objects/BackgroundRegistry.h"

#include <QColor>

#include <algorithm>

using namespace JsonText;

// One background over the frames: how much it shows under the figures and
// over the other background, and where a gradient runs in the picture.
struct TBackgroundTracks {
    // The opacity channels read as Hidden in any frame where this background is not shown in that
    // role. The gradient points have no unset value, so between showings they keep their last
    // place.
    explicit TBackgroundTracks(const std::vector<int64_t>& ABreaks)
        : Under(ABreaks, OpacityTolerance, NumbersJson, Hidden),
          Over(ABreaks, OpacityTolerance, NumbersJson, Hidden), Start(ABreaks, PixelTolerance, NumbersJson),
          End(ABreaks, PixelTolerance, NumbersJson) {}
    TChannel Under, Over, Start, End;
};

TLottieBackgrounds::TLottieBackgrounds(const TProject& AProject, const std::vector<int64_t>& ABreaks,
                                       const QTransform& AOutput)
    : FProject(AProject), FBreaks(ABreaks), FOutput(AOutput) {}

TLottieBackgrounds::~TLottieBackgrounds() = default;

// try_emplace leaves a null pointer for a new index, so the tracks are made here. The map keeps
// backgrounds in ascending index order for Layers.
TBackgroundTracks& TLottieBackgrounds::TracksOf(uint16_t ABackground) {
    auto [Found, Added] = FTracks.try_emplace(ABackground);
    if (Added)
        Found->second = std::make_unique<TBackgroundTracks>(FBreaks);
    return *Found->second;
}

void TLottieBackgrounds::Frame(const TFigures& APlayed, int64_t AFrame) {
    const TDocument& Doc = FProject.Doc;
    // Qt composes left to right: a point in the animation goes through the camera's inverse for
    // the area, then through FOutput, giving its place in this frame's picture.
    const QTransform ToPicture = APlayed.Camera.Inverse(Doc.Area()) * FOutput;
    const auto Show = [&](uint16_t ABackground, bool AOver, double AOpacity) {
        TBackgroundTracks& Tracks = TracksOf(ABackground);
        (AOver ? Tracks.Over : Tracks.Under).Set(AFrame, {{AOpacity}});
        // A gradient keeps its place in the animation, and fills whatever the camera shows.
        const TImageGeneral& Back = FProject.Backgrounds[ABackground];
        // Points are stored as shares of the area. For example, X 0.5 in a 640-wide animation is
        // 320.
        const QPointF From(Back.Point1.X * Doc.AnimWidth, Back.Point1.Y * Doc.AnimHeight);
        if (Back.Format() == TImageFormat::ifLinear) {
            Tracks.Start.Set(AFrame, PointValue(ToPicture.map(From)));
            Tracks.End.Set(AFrame, PointValue(ToPicture.map(QPointF(Back.Point2.X * Doc.AnimWidth,
                                                                    Back.Point2.Y * Doc.AnimHeight))));
        } else if (Back.Format() == TImageFormat::ifRadial) {
            Tracks.Start.Set(AFrame, PointValue(ToPicture.map(From)));
            // The radial end point lies to the right of the centre by the outer radius, AnimHeight
            // times Point2.Y. For example, 480 high with Point2.Y 0.5 gives 240 pixels.
            Tracks.End.Set(AFrame,
                           PointValue(ToPicture.map(From + QPointF(Doc.AnimHeight * Back.Point2.Y, 0))));
        }
    };
    // The current background is always keyed at full opacity in its under layer.
    Show(APlayed.Background(), false, 100);
    // The 0 to 255 ratio becomes a percentage: 128 gives about 50.2. A ratio of 0, or a second
    // background equal to the first, adds no over key in this frame.
    if (APlayed.BackgroundRatio() > 0 && APlayed.Background2() != APlayed.Background())
        Show(APlayed.Background2(), true, APlayed.BackgroundRatio() * 100 / 255.0);
}

namespace {

// A rectangle over the whole picture, filled with AFill.
TJson Cover(TExportSize ASize, const TJson& AFill) {
    // The rectangle is centred at half the size and spans the whole size, covering (0,0) to
    // (Width,Height), with no rounded corners.
    const TJson Area = Object({{"ty", String("rc")},
                               {"d", "1"},
                               {"p", Static(Array({Number(ASize.Width / 2.0), Number(ASize.Height / 2.0)}))},
                               {"s", Static(Array({Number(ASize.Width), Number(ASize.Height)}))},
                               {"r", Static("0")}});
    return Group(0, QStringLiteral("background"), {Area, AFill});
}

TJson Colour(TAlphaColor AColour) {
    return Static(NumbersJson(ColourValue(AColour)));
}

// A gradient's stops: how many, and the fixed stops themselves.
TJson Stops(TAlphaColor AFrom, TAlphaColor ATo, double ASolid = -1) {
    const TChannelValue Stops = GradientStops(AFrom, ATo, ASolid);
    // "p" counts one stop per six numbers of the fixed list. The division is on sizes, so it is
    // whole before it becomes a double.
    return Object({{"p", Number(double(Stops.Numbers.size() / 6))}, {"k", Static(NumbersJson(Stops))}});
}

} // namespace

// Over layers and under layers are gathered apart, then joined with every over layer first. Since
// the list is top first, each cross-fade lies above all the full backgrounds.
std::vector<TJson> TLottieBackgrounds::Layers(int64_t AFrames, TExportSize ASize, int ACamera,
                                              int& ANextIndex, TLottieAssets& AAssets) {
    const TDocument& Doc = FProject.Doc;
    std::vector<TJson> Over, Under;
    for (auto& [Index, Tracks] : FTracks) {
        const TImageGeneral& Back = FProject.Backgrounds[Index];
        const QString Name = QStringLiteral("background %1").arg(Index);
        for (const bool IsOver : {true, false}) {
            TChannel& Shown = IsOver ? Tracks->Over : Tracks->Under;
            // An empty channel means this background never appeared in that role, for example it
            // was never faded into, so it gets no layer.
            if (Shown.Empty())
                continue;
            std::vector<TJson>& Into = IsOver ? Over : Under;
            const TJson Opacity = Shown.Json(AFrames);
            switch (Back.Format()) {
            case TImageFormat::ifBMP:
            case TImageFormat::ifJPG: {
                // A picture background with no loaded bitmap yields no layer at all.
                if (Back.Bitmap.isNull())
                    break;
                // Anchored at the area's top left, covering it whole; where the camera
                // shows beyond the picture, black.
                const double Wide = double(Doc.AnimWidth) * Back.Bitmap.height(),
                             High = double(Doc.AnimHeight) * Back.Bitmap.width();
                // Wide and High compare the aspect ratios without dividing. For example, with an
                // area of 640x480 and a bitmap of 800x400, Wide 256000 < High 384000, so the
                // picture is wider: Width = 480*800/400 = 960 and Height = 480, so the height fits
                // and the width runs over.
                const double Width = Wide < High
                                         ? Doc.AnimHeight * double(Back.Bitmap.width()) / Back.Bitmap.height()
                                         : Doc.AnimWidth;
                const double Height = Wide > High
                                          ? Doc.AnimWidth * double(Back.Bitmap.height()) / Back.Bitmap.width()
                                          : Doc.AnimHeight;
                // The per-axis scale is a percentage of the bitmap's own size; in the example
                // above, 100*960/800 = 120 on both axes.
                const double Scale[] = {100 * Width / Back.Bitmap.width(),
                                        100 * Height / Back.Bitmap.height()};
                // The picture layer follows ACamera, so it moves with the camera while the fills
                // below stay on the output picture.
                TLayer Picture{ANextIndex++,
                               ACamera,
                               Name,
                               LayerTransform(Opacity, {}, {}, Static(NumbersJson({{Scale[0], Scale[1]}}))),
                               {}};
                Picture.Asset = AAssets.Add(Back.Bitmap);
                Into.push_back(LayerJson(Picture, AFrames));
                // Only the under layer gets the black cover. It is pushed after the picture, so in
                // the top-first list it lies beneath it.
                if (!IsOver)
                    Into.push_back(LayerJson({ANextIndex++,
                                              0,
                                              Name + QStringLiteral(" beyond the picture"),
                                              LayerTransform(Opacity),
                                              {Cover(ASize, Object({{"ty", String("fl")},
                                                                    {"c", Static("[0,0,0,1]")},
                                                                    {"o", Static("100")},
                                                                    {"r", "1"}}))}},
                                             AFrames));
                break;
            }
            case TImageFormat::ifSolid:
                // The fill's own opacity is the colour's alpha as a percentage (255 gives 100, 128
                // about 50.2), under the layer's opacity track.
                Into.push_back(LayerJson(
                    {ANextIndex++,
                     0,
                     Name,
                     LayerTransform(Opacity),
                     {Cover(ASize, Object({{"ty", String("fl")},
                                           {"c", Colour(Back.Color1())},
                                           {"o", Static(Number(qAlpha(Back.Color1()) * 100 / 255.0))},
                                           {"r", "1"}}))}},
                    AFrames));
                break;
            case TImageFormat::ifLinear:
            case TImageFormat::ifRadial: {
                const bool Radial = Back.Format() == TImageFormat::ifRadial;
                // A radial gradient: the second colour in the middle, solid out to its inner radius.
                const double Outer = Doc.AnimHeight * Back.Point2.Y;
                // A radial gradient runs from Color2 to Color1, solid out to the inner radius
                // divided by the outer one. The inner radius is capped at 0.99 of the outer and
                // the result is clamped to 0..1. For example, 480 high with Point2.X 0.1 and
                // Point2.Y 0.5 gives 48/240 = 0.2. A zero or negative outer radius gives 1. "t" 2
                // is radial, 1 linear.
                const TJson Fill = Object(
                    {{"ty", String("gf")},
                     {"o", Static("100")},
                     {"r", "1"},
                     {"g", Radial
                               ? Stops(Back.Color2(), Back.Color1(),
                                       Outer > 0 ? std::clamp(std::min(Doc.AnimHeight * double(Back.Point2.X),
                                                                       0.99 * Outer) /
                                                                  Outer,
                                                              0.0, 1.0)
                                                 : 1.0)
                               : Stops(Back.Color1(), Back.Color2())},
                     {"s", Tracks->Start.Json(AFrames)},
                     {"e", Tracks->End.Json(AFrames)},
                     {"t", Radial ? "2" : "1"}});
                // The start and end tracks keyed in Frame place the gradient within this
                // picture-sized cover.
                Into.push_back(LayerJson(
                    {ANextIndex++, 0, Name, LayerTransform(Opacity), {Cover(ASize, Fill)}}, AFrames));
                break;
            }
            }
        }
    }
    // Over layers come first, then under layers, completing the top-first order.
    Over.insert(Over.end(), Under.begin(), Under.end());
    return Over;
}

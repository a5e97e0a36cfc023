#include "export/lottie/LottieWriter.h"

#include "animation/Player.h"
#include "export/ExportFrames.h"
#include "export/lottie/JsonText.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/PolygonUnit.h"
#include "model/objects/BackgroundRegistry.h"

#include <QPainterPath>
#include <QStringList>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

using namespace JsonText;

namespace {

// Hundredths of a pixel are finer than any player draws.
TJson Rounded(double AValue) {
    return Number(std::round(AValue * 100) / 100);
}

TJson Point(QPointF AP) {
    return Array({Rounded(AP.x()), Rounded(AP.y())});
}

TJson JsonColour(TAlphaColor AColour) {
    return Array({Rounded(qRed(AColour) / 255.0), Rounded(qGreen(AColour) / 255.0),
                  Rounded(qBlue(AColour) / 255.0), "1"});
}

TJson Percent(uint8_t ATransparency) {
    return Rounded((255 - ATransparency) * 100 / 255.0);
}

TJson Static(const TJson& AValue) {
    return Object({{"a", "0"}, {"k", AValue}});
}

// A property over the frames: a key only where the value changes, each held
// until the next, so that every played frame shows exactly Movra's own pose.
class TTrack {
public:
    bool Empty() const { return FKeys.empty(); }
    void Set(int64_t AFrame, const TJson& AValue) {
        if (FKeys.empty() || FKeys.back().second != AValue)
            FKeys.emplace_back(AFrame, AValue);
    }
    TJson Json() const {
        if (FKeys.size() == 1)
            return Static(FKeys.front().second);
        std::vector<TJson> Keys;
        for (const auto& [Frame, Value] : FKeys) {
            // A key's value is an array: shapes and numbers go into one.
            const TJson Held = Value.startsWith('[') ? Value : Array({Value});
            Keys.push_back(Object({{"t", Number(double(Frame))}, {"s", Held}, {"h", "1"}}));
        }
        return Object({{"a", "1"}, {"k", Array(Keys)}});
    }

private:
    std::vector<std::pair<int64_t, TJson>> FKeys;
};

// One subpath of a painter path in Lottie's form: vertices with their in and out
// tangents relative to them, closed when it ends where it began.
TJson ShapeOf(const QPainterPath& APath) {
    std::vector<QPointF> V, In, Out;
    for (int K = 0; K < APath.elementCount(); ++K) {
        const QPainterPath::Element E = APath.elementAt(K);
        if (E.isMoveTo() && K > 0)
            break;
        if (E.isCurveTo() && !V.empty()) {
            const QPointF C1 = APath.elementAt(K), C2 = APath.elementAt(K + 1), End = APath.elementAt(K + 2);
            Out.back() = C1 - V.back();
            V.push_back(End);
            In.push_back(C2 - End);
            Out.emplace_back(0, 0);
            K += 2;
            continue;
        }
        V.push_back(E);
        In.emplace_back(0, 0);
        Out.emplace_back(0, 0);
    }
    const bool Closed = V.size() > 2 && (V.front() - V.back()).manhattanLength() < 1e-6;
    if (Closed) {
        In.front() = In.back();
        V.pop_back();
        In.pop_back();
        Out.pop_back();
    }
    std::vector<TJson> Vs, Ins, Outs;
    for (std::size_t K = 0; K < V.size(); ++K) {
        Vs.push_back(Point(V[K]));
        Ins.push_back(Point(In[K]));
        Outs.push_back(Point(Out[K]));
    }
    return Object({{"c", Bool(Closed)}, {"v", Array(Vs)}, {"i", Array(Ins)}, {"o", Array(Outs)}});
}

TJson GroupTransform() {
    return Object({{"ty", String("tr")},
                   {"p", Static("[0,0]")},
                   {"a", Static("[0,0]")},
                   {"s", Static("[100,100]")},
                   {"r", Static("0")},
                   {"o", Static("100")}});
}

// The outline a segment is drawn along: a filled circle takes in its pen's width,
// as the canvas draws it without a pen.
QPainterPath SegmentShape(const TFigure& AFigure, uint16_t ASeg) {
    const TSegment& T = AFigure.Type().Segments[ASeg];
    if (T.Kind != TSegmentKind::circleFill)
        return AFigure.SegmentPath(ASeg);
    const TPointF P1 = AFigure.FigVertices[T.Anchor].Point, P2 = AFigure.FigVertices[T.EndPoint].Point;
    const double Radius = (AFigure.FigSegments[ASeg].Length + T.Thickness) * AFigure.Scale() / 2.0;
    QPainterPath Path;
    Path.addEllipse(QPointF(P1.X + P2.X, P1.Y + P2.Y) / 2, Radius, Radius);
    return Path;
}

// One segment or polygon of one figure over the frames, in output pixels; the
// width of its outline too, where the type has one.
struct TObjectTracks {
    TTrack Shape, Colour, Width, Opacity, OutlineWidth;
    // A segment's gradient: its two stops, with their opacities, from the
    // anchor to the end vertex.
    TTrack Stops, Start, End;
};

// Two gradient stops, colour and then opacity, as Lottie lists them.
TJson GradientStops(TAlphaColor AFrom, TAlphaColor ATo) {
    const auto Byte = [](int AValue) { return Rounded(AValue / 255.0); };
    return Array({"0", Byte(qRed(AFrom)), Byte(qGreen(AFrom)), Byte(qBlue(AFrom)), "1", Byte(qRed(ATo)),
                  Byte(qGreen(ATo)), Byte(qBlue(ATo)), "0", Byte(qAlpha(AFrom)), "1", Byte(qAlpha(ATo))});
}

// The paint of a segment's stroke or fill: its colour, or its gradient.
TMembers Paint(bool AStroke, const TObjectTracks& ATracks, bool AGradient) {
    if (!AGradient)
        return {{"ty", String(AStroke ? "st" : "fl")},
                {"c", ATracks.Colour.Json()},
                {"o", ATracks.Opacity.Json()}};
    return {{"ty", String(AStroke ? "gs" : "gf")},
            {"o", Static("100")},
            {"g", Object({{"p", "2"}, {"k", ATracks.Stops.Json()}})},
            {"s", ATracks.Start.Json()},
            {"e", ATracks.End.Json()},
            {"t", "1"}};
}

// A figure over the frames: a shape layer of its own.
struct TFigureLayer {
    int32_t ID = 0;
    uint16_t Type = 0;
    int FirstOrder = 0;
    TTrack Opacity;
    std::vector<TObjectTracks> Segments;
    std::vector<TObjectTracks> Polygons;
    int64_t LastSeen = -1;
};

TJson Group(int AIndex, const QString& AKind, std::vector<TJson> AItems) {
    AItems.push_back(GroupTransform());
    return Object({{"ty", String("gr")},
                   {"nm", String(QStringLiteral("%1 %2").arg(AKind).arg(AIndex))},
                   {"it", Array(AItems)}});
}

// The outline pass, under the whole figure as the canvas draws it: each
// segment and polygon stroked in the outline colour, wider by the outline on
// both sides; an open circle's white inside comes with it, and a filled
// circle's outline is filled.
std::vector<TJson> OutlineGroups(const TFigureType& AType, const TFigureLayer& ALayer) {
    std::vector<TJson> Groups;
    const TJson Colour = Static(JsonColour(ColorToAlphaColor(AType.OutlineColor)));
    const TJson Opacity = Static(Percent(AType.OutlineTransparency));
    for (auto It = AType.DrawOrder.rbegin(); It != AType.DrawOrder.rend(); ++It) {
        const bool Segment = It->Kind == TObjectKind::segment;
        const std::vector<TObjectTracks>& Objects = Segment ? ALayer.Segments : ALayer.Polygons;
        if (It->Idx >= Objects.size() || Objects[It->Idx].OutlineWidth.Empty())
            continue;
        const TObjectTracks& Tracks = Objects[It->Idx];
        std::vector<TJson> Items{
            Object({{"ty", String("sh")}, {"ks", Tracks.Shape.Json()}}),
            Object({{"ty", String("st")},
                    {"c", Colour},
                    {"o", Opacity},
                    {"w", Tracks.OutlineWidth.Json()},
                    {"lc", Segment && AType.Segments[It->Idx].Kind == TSegmentKind::squareLine ? "1" : "2"},
                    {"lj", "2"}})};
        // A filled circle's outline is a whole disc, which a see-through inside shows.
        const TSegmentKind Kind = Segment ? AType.Segments[It->Idx].Kind : TSegmentKind::line;
        if (Kind == TSegmentKind::circle || Kind == TSegmentKind::circleFill)
            Items.push_back(Object({{"ty", String("fl")},
                                    {"c", Kind == TSegmentKind::circle ? Static("[1,1,1,1]") : Colour},
                                    {"o", Opacity},
                                    {"r", "1"}}));
        Groups.push_back(Group(
            It->Idx, Segment ? QStringLiteral("outline of segment") : QStringLiteral("outline of polygon"),
            Items));
    }
    return Groups;
}

// The groups of a figure's segments and polygons, the top one first as Lottie draws them.
std::vector<TJson> ObjectGroups(const TFigureType& AType, const TFigureLayer& ALayer) {
    std::vector<TJson> Groups;
    for (auto It = AType.DrawOrder.rbegin(); It != AType.DrawOrder.rend(); ++It) {
        if (It->Kind != TObjectKind::segment) {
            if (It->Idx >= ALayer.Polygons.size() || AType.Polygons[It->Idx].NumVertices() < 3)
                continue;
            const TObjectTracks& Tracks = ALayer.Polygons[It->Idx];
            // Even-odd, as the canvas fills a polygon that crosses itself.
            Groups.push_back(Group(It->Idx, QStringLiteral("polygon"),
                                   {Object({{"ty", String("sh")}, {"ks", Tracks.Shape.Json()}}),
                                    Object({{"ty", String("fl")},
                                            {"c", Tracks.Colour.Json()},
                                            {"o", Tracks.Opacity.Json()},
                                            {"r", "2"}})}));
            continue;
        }
        if (It->Idx >= ALayer.Segments.size())
            continue;
        const TSegment& T = AType.Segments[It->Idx];
        const TObjectTracks& Tracks = ALayer.Segments[It->Idx];
        const bool Line = T.Kind == TSegmentKind::line || T.Kind == TSegmentKind::squareLine;
        if ((!Line && !T.IsCircle()) || (T.Thickness == 0 && T.Kind != TSegmentKind::circleFill))
            continue;
        std::vector<TJson> Items{Object({{"ty", String("sh")}, {"ks", Tracks.Shape.Json()}})};
        const bool Gradient = !Tracks.Stops.Empty();
        // The stroke first: an open circle's outline lies over its white inside.
        if (T.Kind != TSegmentKind::circleFill) {
            TMembers Stroke = Paint(true, Tracks, Gradient);
            Stroke.insert(Stroke.end(), {{"w", Tracks.Width.Json()},
                                         {"lc", T.Kind == TSegmentKind::squareLine ? "1" : "2"},
                                         {"lj", "2"}});
            Items.push_back(Object(Stroke));
        }
        if (T.Kind == TSegmentKind::circleFill) {
            TMembers Fill = Paint(false, Tracks, Gradient);
            Fill.push_back({"r", "1"});
            Items.push_back(Object(Fill));
        } else if (T.Kind == TSegmentKind::circle) {
            Items.push_back(Object({{"ty", String("fl")},
                                    {"c", Static("[1,1,1,1]")},
                                    {"o", Tracks.Opacity.Json()},
                                    {"r", "1"}}));
        }
        Groups.push_back(Group(It->Idx, QStringLiteral("segment"), Items));
    }
    return Groups;
}

} // namespace

QString LottieUnmapped(const TProject& AProject) {
    bool Text = false, Pictures = false, Backgrounds = false, Fades = false;
    std::vector<bool> Checked(AProject.FigureTypes.Count(), false);
    for (const auto& Frame : AProject.Doc.Frames) {
        const auto Plain = [&](uint16_t ABackground) {
            return AProject.Backgrounds[ABackground].Format() == TImageFormat::ifSolid;
        };
        Backgrounds = Backgrounds || !Plain(Frame->Background()) ||
                      (Frame->BackgroundRatio() > 0 && !Plain(Frame->Background2()));
        Fades = Fades || (Frame->BackgroundRatio() > 0 && Frame->Background2() != Frame->Background());
        for (const TFigure& Figure : Frame->Figures) {
            if (Figure.FigType() >= Checked.size() || Checked[Figure.FigType()])
                continue;
            Checked[Figure.FigType()] = true;
            for (const TSegment& Segment : Figure.Type().Segments) {
                Text = Text || Segment.Kind == TSegmentKind::text;
                Pictures = Pictures || Segment.Kind == TSegmentKind::image;
            }
        }
    }
    QStringList Unmapped;
    if (Text)
        Unmapped << QStringLiteral("text");
    if (Pictures)
        Unmapped << QStringLiteral("pictures in figures or sprites");
    if (Backgrounds)
        Unmapped << QStringLiteral("picture or gradient backgrounds");
    if (Fades)
        Unmapped << QStringLiteral("background cross-fades");
    return Unmapped.join(QStringLiteral(", "));
}

namespace {

// A segment's look in one played frame, its outline's width too.
void RecordSegment(TObjectTracks& ATracks, const TFigure& AFigure, uint16_t ASeg, int64_t AFrame,
                   const QTransform& AToOutput, double AZoom) {
    const TFigureType& Type = AFigure.Type();
    const TSegment& T = Type.Segments[ASeg];
    const uint8_t Strength = GetColorTag(AFigure.Color());
    ATracks.Shape.Set(AFrame, ShapeOf(AToOutput.map(SegmentShape(AFigure, ASeg))));
    ATracks.Colour.Set(AFrame, JsonColour(ColorToAlphaColor(BlendColor(AFigure.Color(), T.Color, Strength))));
    ATracks.Width.Set(AFrame, Rounded(T.Thickness * AFigure.Scale() * AZoom));
    ATracks.Opacity.Set(AFrame, Percent(T.Transparency));
    // As the canvas: a figure colour at full strength covers the gradient.
    if (T.HasGradient() && Strength < 255) {
        const TAlphaColor From =
            WithAlpha(ColorToAlphaColor(BlendColor(AFigure.Color(), T.Color, Strength)), T.Transparency);
        const TAlphaColor To = WithAlpha(
            ColorToAlphaColor(BlendColor(AFigure.Color(), T.ColorGrad, Strength)), T.TransparencyGrad);
        const TPointF P1 = AFigure.FigVertices[T.Anchor].Point, P2 = AFigure.FigVertices[T.EndPoint].Point;
        ATracks.Stops.Set(AFrame, GradientStops(From, To));
        ATracks.Start.Set(AFrame, Point(AToOutput.map(QPointF(P1.X, P1.Y))));
        ATracks.End.Set(AFrame, Point(AToOutput.map(QPointF(P2.X, P2.Y))));
    }
    const bool Line = T.Kind == TSegmentKind::line || T.Kind == TSegmentKind::squareLine;
    const bool Drawn = ((Line || T.IsCircle()) && T.Thickness > 0) || T.Kind == TSegmentKind::circleFill;
    if (Type.OutlineThickness > 0 && Drawn) {
        const float Pen = T.Kind == TSegmentKind::circleFill ? 0 : T.Thickness;
        ATracks.OutlineWidth.Set(AFrame,
                                 Rounded((Pen + 2 * Type.OutlineThickness) * AFigure.Scale() * AZoom));
    }
}

void RecordPolygon(TObjectTracks& ATracks, const TFigure& AFigure, uint16_t APolygon, int64_t AFrame,
                   const QTransform& AToOutput, double AZoom) {
    const TFigureType& Type = AFigure.Type();
    const TIdxPolygon& Polygon = Type.Polygons[APolygon];
    TPathData Outline;
    Polygon.CreatePath(Outline, AFigure.FigVertices, AFigure.FigSegments, Type, AFigure.Scale(), 0);
    ATracks.Shape.Set(AFrame, ShapeOf(AToOutput.map(Outline.ToPainterPath())));
    ATracks.Colour.Set(AFrame, JsonColour(ColorToAlphaColor(BlendColor(AFigure.Color(), Polygon.Color(),
                                                                       GetColorTag(AFigure.Color())))));
    ATracks.Opacity.Set(AFrame, Percent(Polygon.Transparency()));
    if (Type.OutlineThickness > 0)
        ATracks.OutlineWidth.Set(AFrame, Rounded(2 * Type.OutlineThickness * AFigure.Scale() * AZoom));
}

// AData in the gzip format that chat stickers are stored in.
QByteArray Gzipped(const QByteArray& AData) {
    z_stream Stream{};
    // 16 over the window size asks zlib for a gzip header and trailer.
    if (deflateInit2(&Stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip could not start");
    QByteArray Out(qsizetype(deflateBound(&Stream, uLong(AData.size()))) + 32, Qt::Uninitialized);
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.constData()));
    Stream.avail_in = uInt(AData.size());
    Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
    Stream.avail_out = uInt(Out.size());
    const int Result = deflate(&Stream, Z_FINISH);
    deflateEnd(&Stream);
    if (Result != Z_STREAM_END)
        throw std::runtime_error("gzip failed");
    Out.resize(qsizetype(Stream.total_out));
    return Out;
}

// The played frames, figure by figure: each property keyed where it changes.
struct TRecording {
    std::vector<TFigureLayer> Layers;
    TTrack Background;
    int64_t Frames = 0;
};

class TRecorder {
public:
    explicit TRecorder(const TProject& AProject) : FProject(AProject) {}

    void Frame(const TFigures& APlayed, int64_t AFrame, const QTransform& AOutput) {
        TRecording& R = Result;
        const TImageGeneral& Back = FProject.Backgrounds[APlayed.Background()];
        R.Background.Set(AFrame,
                         JsonColour(Back.Format() == TImageFormat::ifSolid ? Back.Color1() : 0xFFFFFFFF));
        const QTransform ToOutput = APlayed.Camera.Inverse(FProject.Doc.Area()) * AOutput;
        const double Zoom = std::sqrt(std::abs(ToOutput.determinant()));
        for (const uint16_t F : APlayed.DrawOrder) {
            const TFigure& Figure = APlayed.Figures[F];
            TFigureLayer& Layer = LayerOf(Figure, AFrame);
            Layer.LastSeen = AFrame;
            Layer.Opacity.Set(AFrame, Percent(Figure.Transparency()));
            for (uint16_t S = 0; S < Figure.FigSegments.size() && S < Layer.Segments.size(); ++S)
                RecordSegment(Layer.Segments[S], Figure, S, AFrame, ToOutput, Zoom);
            for (uint16_t P = 0; P < Layer.Polygons.size(); ++P)
                if (Figure.Type().Polygons[P].NumVertices() >= 3)
                    RecordPolygon(Layer.Polygons[P], Figure, P, AFrame, ToOutput, Zoom);
        }
        // Figures that left the frame are hidden until they come back.
        for (TFigureLayer& Layer : R.Layers)
            if (Layer.LastSeen < AFrame)
                Layer.Opacity.Set(AFrame, "0");
        R.Frames = AFrame + 1;
    }

    TRecording Result;

private:
    TFigureLayer& LayerOf(const TFigure& AFigure, int64_t AFrame) {
        std::vector<TFigureLayer>& Layers = Result.Layers;
        const auto [Found, Added] = FByFigure.try_emplace({AFigure.ID, AFigure.FigType()}, Layers.size());
        if (Added) {
            TFigureLayer& New = Layers.emplace_back();
            New.ID = AFigure.ID;
            New.Type = AFigure.FigType();
            New.FirstOrder = AFigure.DrawOrderIdx;
            New.Segments.resize(AFigure.FigSegments.size());
            New.Polygons.resize(AFigure.Type().Polygons.size());
            if (AFrame > 0)
                New.Opacity.Set(0, "0");
        }
        return Layers[Found->second];
    }

    const TProject& FProject;
    std::map<std::pair<int32_t, uint16_t>, std::size_t> FByFigure;
};

// AClip, when given, is the only part of the composition the layer shows.
TJson ShapeLayer(std::size_t AIndex, const QString& AName, const std::vector<TJson>& AShapes,
                 const TJson& AOpacity, const TJson& AFrames, const TJson& AClip = {}) {
    const TJson Transform = Object({{"o", AOpacity},
                                    {"r", Static("0")},
                                    {"p", Static("[0,0,0]")},
                                    {"a", Static("[0,0,0]")},
                                    {"s", Static("[100,100,100]")}});
    TMembers Layer{{"ty", "4"},
                   {"ddd", "0"},
                   {"ind", Number(double(AIndex))},
                   {"nm", String(AName)},
                   {"sr", "1"},
                   {"ks", Transform},
                   {"ao", "0"},
                   {"shapes", Array(AShapes)},
                   {"ip", "0"},
                   {"op", AFrames},
                   {"st", "0"},
                   {"bm", "0"}};
    if (!AClip.isEmpty()) {
        Layer.push_back({"hasMask", "true"});
        Layer.push_back({"masksProperties", Array({Object({{"inv", "false"},
                                                           {"mode", String("a")},
                                                           {"pt", Static(AClip)},
                                                           {"o", Static("100")},
                                                           {"x", Static("0")}})})});
    }
    return Object(Layer);
}

// The layers, the top one first: figures drawn last come first, the background
// last. A sticker has no background, and its figures show only within the
// animation area (AClip), as every export shows them.
std::vector<TJson> LayerList(const TProject& AProject, TRecording& ARecording, TExportSize ASize,
                             const TJson& AClip) {
    std::stable_sort(
        ARecording.Layers.begin(), ARecording.Layers.end(),
        [](const TFigureLayer& A, const TFigureLayer& B) { return A.FirstOrder > B.FirstOrder; });
    const TJson Frames = Number(double(ARecording.Frames));
    std::vector<TJson> Layers;
    for (const TFigureLayer& Layer : ARecording.Layers) {
        const TFigureType& Type = AProject.FigureTypes[Layer.Type];
        std::vector<TJson> Shapes = ObjectGroups(Type, Layer);
        if (Type.OutlineThickness > 0 && Type.OutlineTransparency < 255)
            for (TJson& Outline : OutlineGroups(Type, Layer))
                Shapes.push_back(std::move(Outline));
        Layers.push_back(ShapeLayer(Layers.size() + 1, QStringLiteral("figure %1").arg(Layer.ID), Shapes,
                                    Layer.Opacity.Json(), Frames, AClip));
    }
    if (!AClip.isEmpty())
        return Layers;
    const TJson Area = Object({{"ty", String("rc")},
                               {"d", "1"},
                               {"p", Static(Array({Number(ASize.Width / 2.0), Number(ASize.Height / 2.0)}))},
                               {"s", Static(Array({Number(ASize.Width), Number(ASize.Height)}))},
                               {"r", Static("0")}});
    const TJson Fill =
        Object({{"ty", String("fl")}, {"c", ARecording.Background.Json()}, {"o", Static("100")}, {"r", "1"}});
    Layers.push_back(
        ShapeLayer(Layers.size() + 1, QStringLiteral("background"),
                   {Object({{"ty", String("gr")}, {"it", Array({Area, Fill, GroupTransform()})}})},
                   Static("100"), Frames));
    return Layers;
}

} // namespace

QByteArray LottieJson(const TProject& AProject, const TLottieOptions& AOptions) {
    const TDocument& Doc = AProject.Doc;
    const int Height = AOptions.Height > 0 ? AOptions.Height : Doc.AnimHeight;
    const TExportSize Size =
        AOptions.Sticker ? TExportSize{StickerSide, StickerSide} : ExportSize(Doc, Height);
    const double Scale = AOptions.Sticker ? double(StickerSide) / std::max({Doc.AnimWidth, Doc.AnimHeight, 1})
                                          : double(Height) / std::max(Doc.AnimHeight, 1);
    // A sticker's picture sits in the middle of its square.
    const QTransform Output =
        QTransform::fromScale(Scale, Scale) *
        QTransform::fromTranslate(AOptions.Sticker ? (Size.Width - Doc.AnimWidth * Scale) / 2 : 0,
                                  AOptions.Sticker ? (Size.Height - Doc.AnimHeight * Scale) / 2 : 0);
    TPlayer Player(Doc.Frames);
    Player.SetForceLinear(Doc.TweenLinear);
    const int64_t Total = Player.TotalFrameCount(-1);
    const int64_t First = std::clamp<int64_t>(AOptions.First, 0, std::max<int64_t>(Total - 1, 0));
    const int64_t Last = AOptions.Last < 0 ? Total - 1 : std::min(AOptions.Last, Total - 1);
    TRecorder Recorder(AProject);
    for (int64_t Tick = 0; Tick <= Last; ++Tick) {
        const bool More = Player.NextFrame();
        if (!Player.Frame)
            break;
        if (Tick >= First)
            Recorder.Frame(*Player.Frame, Tick - First, Output);
        if (!More)
            break;
    }
    const TJson Frames = Number(double(Recorder.Result.Frames));
    QPainterPath Area;
    Area.addRect(QRectF(0, 0, Doc.AnimWidth, Doc.AnimHeight));
    const TJson Clip = AOptions.Sticker ? ShapeOf(Output.map(Area)) : TJson();
    return Object({{"v", String("5.7.0")},
                   {"fr", Number(Doc.FrameRate)},
                   {"ip", "0"},
                   {"op", Frames},
                   {"w", Number(Size.Width)},
                   {"h", Number(Size.Height)},
                   {"nm", String(QStringLiteral("Movra"))},
                   {"ddd", "0"},
                   {"assets", "[]"},
                   {"layers", Array(LayerList(AProject, Recorder.Result, Size, Clip))}});
}

QString StickerTimingProblem(int AFrameRate, int64_t AFrames) {
    if (AFrameRate != 30 && AFrameRate != 60)
        return QStringLiteral("a sticker plays at 30 or 60 frames a second; this animation plays at %1")
            .arg(AFrameRate);
    const double Seconds = double(AFrames) / AFrameRate;
    if (Seconds > StickerMaxSeconds)
        return QStringLiteral("a sticker lasts at most %1 seconds; this one lasts %2 seconds (%3 frames)")
            .arg(StickerMaxSeconds)
            .arg(Seconds, 0, 'f', 2)
            .arg(AFrames);
    return {};
}

QByteArray StickerFile(const QByteArray& AJson, QString& AProblem) {
    QByteArray File = Gzipped(AJson);
    if (File.size() > StickerMaxBytes)
        AProblem = QStringLiteral("a sticker file holds at most 64 KB; this one would be %1 KB")
                       .arg((File.size() + 1023) / 1024);
    return File;
}

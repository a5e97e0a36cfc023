// Writes the example figure types shipped in data/figures. Each is built here
// from the figure type's own building operations, so the files are ours and
// can be made again whenever the file format changes:
//
//     MakeExampleFigures <folder> [<preview folder>]
//
// With a preview folder, a PNG of each type is written there too, to look at.

#include "files/StkFile.h"
#include "files/StkImage.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeUnit.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace {
// Colours as figure types keep them: 0x00BBGGRR.
constexpr TColor Rgb(uint8_t R, uint8_t G, uint8_t B) {
    return TColor(R) | TColor(G) << 8 | TColor(B) << 16;
}
constexpr TColor Black = Rgb(0, 0, 0);
constexpr TColor White = Rgb(255, 255, 255);
constexpr uint8_t Invisible = 255;

// Builds a type by points: each segment runs from a vertex already there to a
// new point, and its end becomes the next vertex (a type numbers its vertices so).
class TBuilder {
public:
    explicit TBuilder(TFigureType& AType) : FType(AType), FPoints{{0, 0}} {}

    struct TLook {
        TSegmentKind Kind = TSegmentKind::line;
        float Thickness = 8;
        TColor Color = Black;
        uint8_t Transparency = 0;
        bool Static = false;
        uint16_t Object = 0; // the image or text of an image or text segment
    };

    uint16_t To(uint16_t AFrom, TPointF ATo, const TLook& ALook) {
        const TPointF From = FPoints.at(AFrom);
        const float Length = std::hypot(ATo.X - From.X, ATo.Y - From.Y);
        FType.AddSegment(AFrom, Length, ALook.Thickness, std::atan2(ATo.Y - From.Y, ATo.X - From.X),
                         ALook.Kind, ALook.Static, ALook.Object, ALook.Color, ALook.Transparency);
        FPoints.push_back(ATo);
        return uint16_t(FPoints.size() - 1);
    }
    // Holds no look: a joint placed where the next segments start.
    uint16_t Hidden(uint16_t AFrom, TPointF ATo) {
        return To(AFrom, ATo, {.Thickness = 1, .Transparency = Invisible});
    }
    // The segment just added curves by ADegrees over its length; it still ends
    // where it did, so it leaves its anchor turned by half the bend.
    void Bend(double ADegrees) {
        TSegment& Segment = FType.Segments.back();
        Segment.Bend = ADegrees * Pi / 180;
        Segment.Angle = WrapAngle(Segment.Angle - Segment.Bend / 2);
    }
    TPointF At(uint16_t AVertex) const { return FPoints.at(AVertex); }

    void Polygon(std::vector<uint16_t> AVertices, TColor AColor) {
        FType.SetNumPolygons(FType.NumPolygons() + 1);
        TIdxPolygon& Polygon = FType.Polygons.back();
        Polygon.VertexIdx = std::move(AVertices);
        Polygon.SetColor(AColor);
    }
    // The polygons are drawn first, under every segment; the segments keep their order.
    void PolygonsBelow() {
        uint16_t Slot = 0;
        for (TIdxPolygon& Polygon : FType.Polygons)
            Polygon.DrawOrderIdx = Slot++;
        for (TSegment& Segment : FType.Segments)
            Segment.DrawOrderIdx = Slot++;
        FType.SetDrawOrder(TObjectKind::segment, -1);
    }

private:
    TFigureType& FType;
    std::vector<TPointF> FPoints;
};

using TLook = TBuilder::TLook;

TPointF Mirrored(TPointF P) {
    return {-P.X, P.Y};
}

void StickFigure(TFigureType& AType) {
    TBuilder B(AType);
    const TLook Limb{.Thickness = 10};
    const TLook Hand{
        .Kind = TSegmentKind::circleFill, .Thickness = 1, .Color = Rgb(224, 172, 128), .Static = true};
    const TLook Foot{
        .Kind = TSegmentKind::squareLine, .Thickness = 9, .Color = Rgb(90, 50, 20), .Static = true};
    const uint16_t Waist = B.To(0, {0, -32}, Limb);
    const uint16_t Shoulders = B.To(Waist, {0, -64}, Limb);
    const uint16_t Neck = B.To(Shoulders, {0, -74}, Limb);
    B.To(Neck, {0, -110}, {.Kind = TSegmentKind::circle, .Thickness = 6, .Static = true});
    for (const auto Side : {+1.0f, -1.0f}) {
        const auto P = [Side](TPointF A) { return Side > 0 ? A : Mirrored(A); };
        const uint16_t Elbow = B.To(Shoulders, P({-26, -38}), Limb);
        const uint16_t Wrist = B.To(Elbow, P({-36, -10}), Limb);
        B.To(Wrist, P({-39, 2}), Hand);
        const uint16_t Knee = B.To(0, P({-18, 44}), Limb);
        const uint16_t Ankle = B.To(Knee, P({-22, 90}), Limb);
        B.To(Ankle, P({-38, 92}), Foot);
    }
}

void WalkingDog(TFigureType& AType) {
    TBuilder B(AType);
    const TColor Fur = Rgb(150, 95, 45);
    const TColor Dark = Rgb(90, 55, 25);
    const TLook Leg{.Thickness = 8, .Color = Fur};
    const TLook Paw{.Kind = TSegmentKind::squareLine, .Thickness = 7, .Color = Dark, .Static = true};
    // The body runs from the hips (the origin) to the shoulders.
    const uint16_t Shoulders = B.To(0, {62, -4}, {.Thickness = 20, .Color = Fur});
    B.To(0, {-24, -24}, {.Thickness = 6, .Color = Fur}); // the tail
    B.Bend(40);
    // Legs in mid-stride: one of each pair forward, one back.
    const struct {
        uint16_t From;
        TPointF Knee, Foot;
    } Legs[] = {{Shoulders, {74, 20}, {78, 42}},
                {Shoulders, {54, 20}, {48, 42}},
                {0, {10, 20}, {16, 42}},
                {0, {-8, 20}, {-16, 42}}};
    for (const auto& L : Legs) {
        const uint16_t Knee = B.To(L.From, L.Knee, Leg);
        const uint16_t Foot = B.To(Knee, L.Foot, Leg);
        B.To(Foot, L.Foot + TPointF{9, 0}, Paw);
    }
    const uint16_t Head = B.To(Shoulders, {78, -26}, {.Thickness = 12, .Color = Fur});
    const uint16_t Skull =
        B.To(Head, {102, -34}, {.Kind = TSegmentKind::circleFill, .Color = Fur, .Static = true});
    B.To(Skull, {114, -26},
         {.Kind = TSegmentKind::squareLine, .Thickness = 10, .Color = Fur, .Static = true});
    B.To(Head, {80, -6}, {.Thickness = 8, .Color = Dark, .Static = true});
    B.Bend(-50);
    const uint16_t Eye = B.Hidden(Head, {92, -32});
    B.To(Eye, {96, -32}, {.Kind = TSegmentKind::circleFill, .Thickness = 1, .Static = true});
}

void Bird(TFigureType& AType) {
    TBuilder B(AType);
    const TColor Feathers = Rgb(70, 130, 210);
    const TColor Orange = Rgb(245, 150, 30);
    // The body is a disc across the origin's segment; its centre holds the wing.
    const uint16_t Front = B.To(0, {44, 0}, {.Kind = TSegmentKind::circleFill, .Color = Feathers});
    const uint16_t Head = B.To(Front, {62, -18}, {.Kind = TSegmentKind::circleFill, .Color = Feathers});
    B.To(Head, {74, -12},
         {.Kind = TSegmentKind::squareLine, .Thickness = 6, .Color = Orange, .Static = true});
    const uint16_t Eye = B.Hidden(Front, {54, -13});
    B.To(Eye, {58, -13}, {.Kind = TSegmentKind::circleFill, .Thickness = 1, .Static = true});
    B.To(0, {-22, -10}, {.Kind = TSegmentKind::squareLine, .Thickness = 12, .Color = Feathers});
    // The wing folds back along the body.
    const uint16_t Shoulder = B.Hidden(0, {30, -6});
    B.To(Shoulder, {2, -4}, {.Thickness = 12, .Color = Rgb(40, 90, 170)});
    B.Bend(-50);
    const uint16_t Hips = B.Hidden(0, {22, 18});
    for (const float X : {16.0f, 28.0f}) {
        const uint16_t Foot = B.To(Hips, {X, 36}, {.Thickness = 3, .Color = Orange});
        B.To(Foot, {X + 7, 36}, {.Thickness = 3, .Color = Orange, .Static = true});
    }
}

// A wheel about AHub whose spokes turn with the handle of its first (hidden) spoke.
void Wheel(TBuilder& B, uint16_t AHub, float ARadius) {
    const TPointF Hub = B.At(AHub);
    const uint16_t Rim = B.Hidden(AHub, Hub + TPointF{0, ARadius});
    B.To(Rim, Hub - TPointF{0, ARadius},
         {.Kind = TSegmentKind::circle, .Thickness = 7, .Color = Rgb(30, 30, 30)});
    const TLook Spoke{.Thickness = 3, .Color = Rgb(150, 150, 150), .Static = true};
    const uint16_t Centre = B.To(Rim, Hub, Spoke);
    B.To(Centre, Hub + TPointF{ARadius, 0}, Spoke);
    B.To(Centre, Hub - TPointF{0, ARadius}, Spoke);
    B.To(Centre, Hub - TPointF{ARadius, 0}, Spoke);
}

void Car(TFigureType& AType) {
    TBuilder B(AType);
    const TLook Edge{.Thickness = 3, .Color = Rgb(120, 10, 10), .Static = true};
    const TPointF Outline[] = {{130, 0}, {134, -20}, {104, -26}, {86, -48}, {42, -48}, {26, -26}, {0, -24}};
    std::vector<uint16_t> Body{0};
    for (const TPointF P : Outline)
        Body.push_back(B.To(Body.back(), P, Edge));
    B.To(Body.back(), {0, 0}, Edge);
    B.Polygon(Body, Rgb(220, 40, 40));
    // The windows, a polygon on joints of their own.
    const uint16_t W0 = B.Hidden(0, {34, -26});
    const uint16_t W1 = B.Hidden(W0, {46, -43});
    const uint16_t W2 = B.Hidden(W1, {82, -43});
    const uint16_t W3 = B.Hidden(W2, {96, -26});
    B.Polygon({W0, W1, W2, W3}, Rgb(190, 225, 245));
    B.To(W0, {96, -26}, {.Thickness = 2, .Color = Rgb(120, 10, 10), .Static = true});
    Wheel(B, B.Hidden(0, {30, 2}), 17);
    Wheel(B, B.Hidden(0, {104, 2}), 17);
    B.PolygonsBelow();
}

void Ball(TFigureType& AType) {
    TBuilder B(AType);
    B.To(0, {0, -44}, {.Kind = TSegmentKind::circleFill, .Thickness = 3, .Color = Rgb(230, 40, 40)});
    B.To(0, {0, -44}, {.Kind = TSegmentKind::circleClear, .Thickness = 3, .Static = true});
    // A stripe round the ball, and a shine.
    const uint16_t Left = B.Hidden(0, {-21, -26});
    B.To(Left, {21, -26}, {.Thickness = 5, .Color = White, .Static = true});
    B.Bend(-50);
    const uint16_t Shine = B.Hidden(0, {-12, -32});
    B.To(Shine, {-6, -37},
         {.Kind = TSegmentKind::circleFill, .Thickness = 1, .Color = White, .Static = true});
}

void Tree(TFigureType& AType) {
    TBuilder B(AType);
    const TColor Bark = Rgb(110, 70, 35);
    const TLook Leaves{.Kind = TSegmentKind::circleFill, .Color = Rgb(50, 150, 60), .Static = true};
    const uint16_t Fork =
        B.To(0, {0, -70}, {.Kind = TSegmentKind::squareLine, .Thickness = 16, .Color = Bark});
    const struct {
        TPointF End;
        double Bend;
        TPointF Crown;
    } Branches[] = {
        {{-34, -104}, 20, {-44, -140}}, {{34, -108}, -20, {40, -146}}, {{2, -126}, 10, {0, -170}}};
    for (const auto& Br : Branches) {
        const uint16_t Tip = B.To(Fork, Br.End, {.Thickness = 8, .Color = Bark});
        B.Bend(Br.Bend);
        B.To(Tip, Br.Crown, Leaves);
    }
    B.To(0, {-16, 4}, {.Thickness = 6, .Color = Bark, .Static = true});
    B.To(0, {16, 4}, {.Thickness = 6, .Color = Bark, .Static = true});
}

void SpeechBalloon(TFigureType& AType) {
    TBuilder B(AType);
    // The tail's tip is the origin; the balloon is a ring of joints round an ellipse.
    const TPointF Centre{46, -70};
    const float RX = 66, RY = 36;
    constexpr int Joints = 16;
    const auto Ring = [&](int K) {
        const double A = (110 + 360.0 * K / Joints) * Pi / 180;
        return Centre + TPointF{float(RX * std::cos(A)), float(RY * std::sin(A))};
    };
    const TLook Line{.Thickness = 2.5f, .Static = true};
    std::vector<uint16_t> Outline{B.To(0, Ring(0), Line)};
    const uint16_t TailSide = B.To(0, Ring(1), Line);
    for (int K = 1; K < Joints; ++K)
        Outline.push_back(B.To(Outline.back(), Ring(K), Line));
    B.To(Outline.back(), Ring(0), Line);
    B.Polygon(Outline, White);
    B.Polygon({0, Outline[0], TailSide}, White);
    AType.SetNumText(1);
    AType.Text[0].Layout.Text = QStringLiteral("Hello!");
    AType.Text[0].CreatePaths();
    const uint16_t TextStart = B.Hidden(Outline[Joints / 4 - 1], Centre - TPointF{RX * 0.7f, 0});
    B.To(TextStart, Centre + TPointF{RX * 0.7f, 0}, {.Kind = TSegmentKind::text, .Static = true});
    B.PolygonsBelow();
}

QImage FlagPicture() {
    QImage Picture(160, 100, QImage::Format_ARGB32);
    Picture.fill(Qt::transparent);
    // Hard edges: every pixel is clear or opaque. A half-clear pixel can come
    // back from the premultiplied form one step off, differently on different
    // processors, and the shipped file must save again as it was read.
    QPainter Painter(&Picture);
    QPainterPath Cloth;
    Cloth.moveTo(0, 6);
    Cloth.cubicTo(50, -6, 100, 18, 160, 4);
    Cloth.lineTo(160, 92);
    Cloth.cubicTo(100, 104, 50, 82, 0, 96);
    Cloth.closeSubpath();
    Painter.setPen(QPen(QColor(20, 40, 110), 3));
    Painter.setBrush(QColor(40, 90, 200));
    Painter.drawPath(Cloth);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(250, 210, 40));
    QPolygonF Star;
    for (int K = 0; K < 10; ++K) {
        const double R = K % 2 == 0 ? 30 : 12;
        const double A = -Pi / 2 + K * Pi / 5;
        Star << QPointF(80 + R * std::cos(A), 50 + R * std::sin(A));
    }
    Painter.drawPolygon(Star);
    return Picture;
}

void Flag(TFigureType& AType) {
    TBuilder B(AType);
    const TLook Pole{.Kind = TSegmentKind::squareLine, .Thickness = 5, .Color = Rgb(120, 120, 120)};
    const uint16_t Foot = B.To(0, {0, -80}, Pole);
    B.To(Foot, {0, -136}, Pole);
    AType.SetNumImages(1);
    AType.SegImages[0].AssignFromBitmap(FlagPicture());
    // The picture stands on its segment: its bottom corners sit on the two ends.
    B.To(Foot, {80, -80}, {.Kind = TSegmentKind::image, .Static = false, .Object = 0});
    B.To(0, {-14, 0}, {.Kind = TSegmentKind::squareLine, .Thickness = 6, .Static = true});
    B.To(0, {14, 0}, {.Kind = TSegmentKind::squareLine, .Thickness = 6, .Static = true});
}

struct TExample {
    const char* Name;
    void (*Build)(TFigureType&);
};
constexpr TExample Examples[] = {
    {"StickFigure", StickFigure},
    {"WalkingDog", WalkingDog},
    {"Bird", Bird},
    {"Car", Car},
    {"Ball", Ball},
    {"Tree", Tree},
    {"SpeechBalloon", SpeechBalloon},
    {"Flag", Flag},
};
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    QTextStream Err(stderr);
    const QStringList Args = App.arguments();
    if (Args.size() < 2 || Args.size() > 3) {
        Err << "Usage: MakeExampleFigures <folder> [<preview folder>]\n";
        return 2;
    }
    const QDir Folder(Args[1]);
    try {
        for (const TExample& Example : Examples) {
            auto Type = std::make_unique<TFigureType>();
            Example.Build(*Type);
            Type->ComputeIsSingleColor();
            const QString Path = Folder.filePath(QString::fromLatin1(Example.Name) + QStringLiteral(".stk"));
            SaveFigureTypeFile(Path, *Type);
            if (Args.size() == 3)
                StkPreview(Path, 240, 240)
                    .save(QDir(Args[2]).filePath(QString::fromLatin1(Example.Name) + QStringLiteral(".png")));
        }
    } catch (const std::exception& AError) {
        Err << AError.what() << '\n';
        return 1;
    }
    return 0;
}

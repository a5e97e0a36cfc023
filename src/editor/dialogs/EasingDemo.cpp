/*
 * Builds a six-frame animation in memory and plays it with a TPlayer on a timer, drawing the
 * current frame and a trail of the moving dot. Start adds the figure type, builds and links the
 * frames, and makes the player; Stop drops the player and frames before freeing the registry
 * entries. Each Tick steps the player, wrapping to frame 0 at the end, and records one trail point
 * until the trail is full.
 */
#include "editor/dialogs/EasingDemo.h"

#include "animation/Player.h"
#include "model/app/Theme.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
// Index of the one figure that moves; figures 0..2 stay at their own key points.
constexpr int MovingFigure = 3;
constexpr uint16_t TweenCount = 8;
} // namespace

TEasingDemo::TEasingDemo(QWidget* AParent) : QWidget(AParent) {
    setMinimumSize(150, 70);
    connect(&Timer, &QTimer::timeout, this, &TEasingDemo::Tick);
}

TEasingDemo::~TEasingDemo() {
    Stop();
}

void TEasingDemo::Start(bool AAutoEasing, int AFramesPerSecond) {
    Stop();
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 1, 9, std::numbers::pi / 2, TSegmentKind::circleFill, false, 0, 0, 0);
    FType = FTypes.Add(std::move(Type), QStringLiteral("Easing"));
    // Three key points: low, high, low.
    const QPointF Keys[3] = {
        {width() * 0.25, height() - 10.0}, {width() * 0.5, 10.0}, {width() * 0.75, height() - 10.0}};
    for (int F = 0; F < 3; ++F) {
        auto Frame = std::make_unique<TFigures>();
        Frame->SetNumFigures(4);
        for (int I = 0; I < 4; ++I) {
            TFigure& Figure = Frame->Figures[I];
            Figure.SetFigType(FTypes, FType);
            const QPointF At = Keys[I == MovingFigure ? F : I];
            // Move is relative: the shift from the figure's first vertex to the key point.
            Figure.Move(TPointF{float(At.x()), float(At.y())} - Figure.FigVertices[0].Point);
            // The still ones are silver and belong to their frame alone; IDs
            // ascend within a frame, as linking frames expects.
            Figure.ID = I == MovingFigure ? 1000 : 10 * (F + 1) + I;
            if (I != MovingFigure)
                Figure.SetFigureColor(0xFFC0C0C0, 0, false, true);
        }
        Frame->SetFrameTween(TweenCount);
        FFrames.push_back(std::move(Frame));
    }
    // Back again: copies of frames 2, 1 and 0.
    for (int F = 2; F >= 0; --F) {
        auto Copy = std::make_unique<TFigures>();
        // Frames 3, 4 and 5 copy frames 2, 1 and 0, so the dot goes out and comes back.
        Copy->Assign(*FFrames[F], false);
        FFrames.push_back(std::move(Copy));
    }
    // Frames 2 and 5 get no in-betweens: frame 2 is followed by its own copy and frame 5 is the
    // last.
    FFrames[2]->SetFrameTween(0);
    FFrames[5]->SetFrameTween(0);
    // Each neighbouring pair is linked; the moving figure keeps ID 1000 in all six frames.
    for (std::size_t F = 1; F < FFrames.size(); ++F)
        LinkFrames(*FFrames[F - 1], *FFrames[F]);
    FPlayer = std::make_unique<TPlayer>(FFrames);
    FPlayer->DoDraw = false;
    // 17 points, all at (0,0) until Tick fills them in order.
    FTrail.assign(TweenCount * 2 + 1, QPointF());
    SetEasing(AAutoEasing);
    SetSpeed(AFramesPerSecond);
    Timer.start();
}

void TEasingDemo::Stop() {
    Timer.stop();
    if (!FPlayer)
        return;
    FPlayer.reset();
    FFrames.clear();
    FTypes.FreeProjectEntries();
    FType = 0;
}

void TEasingDemo::SetEasing(bool AAutoEasing) {
    FAutoEasing = AAutoEasing;
    if (!FPlayer)
        return;
    // Straight in-betweens when easing is off; starting from frame 0 with an empty trail keeps the
    // old path from mixing with the new.
    FPlayer->SetForceLinear(!AAutoEasing);
    FPlayer->SetFrameNumber(0);
    std::fill(FTrail.begin(), FTrail.end(), QPointF());
    FTrailFilled = 0;
}

void TEasingDemo::SetSpeed(int AFramesPerSecond) {
    FFramesPerSecond = AFramesPerSecond;
    // At least one frame per second: 13 gives lround(76.9) = 77 ms, and 0 gives 1000 ms.
    Timer.setInterval(int(std::lround(1000.0 / std::max(AFramesPerSecond, 1))));
}

void TEasingDemo::Tick() {
    if (!FPlayer)
        return;
    // Past the last frame the player is reset and stepped once, so this tick still shows a frame.
    if (!FPlayer->NextFrame()) {
        FPlayer->SetFrameNumber(0);
        FPlayer->NextFrame();
    }
    if (FPlayer->Frame && FTrailFilled < FTrail.size()) {
        const TPointF At = FPlayer->Frame->Figures[MovingFigure].FigVertices[0].Point;
        // Plotted 4 pixels below the dot's first vertex.
        FTrail[FTrailFilled++] = QPointF(At.X, At.Y + 4);
    }
    update();
}

QPointF TEasingDemo::DotPosition() const {
    if (!FPlayer || !FPlayer->Frame)
        return {};
    const TPointF At = FPlayer->Frame->Figures[MovingFigure].FigVertices[0].Point;
    return {At.X, At.Y};
}

void TEasingDemo::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    // Only a running demo restarts; a stopped one stays stopped.
    if (Running())
        Start(FAutoEasing, FFramesPerSecond);
}

void TEasingDemo::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    if (!FPlayer || !FPlayer->Frame)
        return;
    // The dot is the theme's text colour, so it shows on either theme.
    FTypes[FType].Segments[0].Color = IsDarkTheme() ? 0xFFFFFF : 0x000000;
    FPlayer->Frame->Draw(Painter, false);
    Painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 2, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF& Point : FTrail)
        if (Point.x() > 0)
            Painter.drawPoint(Point);
}

#include "editor/canvas/MotionOverlay.h"

#include <QPainter>

namespace {
const QColor GhostColour(60, 100, 200, 140);
const QColor PathColour(230, 90, 20, 220);
constexpr double KeyDotRadius = 3.5;
} // namespace

std::vector<QPainterPath> InBetweenGhosts(const TDocument& ADoc, const TFigures& AKey, int32_t AKeyIndex) {
    std::vector<QPainterPath> Ghosts;
    ForEachInBetween(ADoc, AKey, AKeyIndex, [&Ghosts](const TFigures& AFrame) {
        QPainterPath Outline;
        for (const TFigure& Figure : AFrame.Figures)
            Figure.AddSkeleton(Outline);
        Ghosts.push_back(std::move(Outline));
    });
    return Ghosts;
}

void DrawGhosts(QPainter& APainter, const std::vector<QPainterPath>& AGhosts) {
    if (AGhosts.empty())
        return;
    APainter.save();
    QPen Pen(GhostColour, 0);
    Pen.setCosmetic(true);
    APainter.setPen(Pen);
    APainter.setBrush(Qt::NoBrush);
    for (const QPainterPath& Ghost : AGhosts)
        APainter.drawPath(Ghost);
    APainter.restore();
}

void DrawMotionPath(QPainter& APainter, const std::vector<TMotionPathPoint>& APath,
                    const QTransform& AToDevice) {
    if (APath.empty())
        return;
    std::vector<QPointF> Device(APath.size());
    std::vector<QPointF> Keys;
    for (std::size_t I = 0; I < APath.size(); ++I) {
        Device[I] = AToDevice.map(QPointF(APath[I].Pos.X, APath[I].Pos.Y));
        if (APath[I].Key)
            Keys.push_back(Device[I]);
    }
    APainter.save();
    APainter.resetTransform();
    APainter.setBrush(Qt::NoBrush);
    APainter.setPen(QPen(PathColour, 1));
    // One polyline per stretch of frames that hold the figure.
    std::size_t Start = 0;
    for (std::size_t I = 1; I <= APath.size(); ++I)
        if (I == APath.size() || !APath[I].Joined) {
            if (I - Start > 1)
                APainter.drawPolyline(&Device[Start], int(I - Start));
            Start = I;
        }
    APainter.setRenderHint(QPainter::Antialiasing, false);
    APainter.setPen(QPen(PathColour, 3, Qt::SolidLine, Qt::SquareCap));
    APainter.drawPoints(Device.data(), int(Device.size()));
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.setPen(QPen(Qt::white, 1));
    APainter.setBrush(PathColour);
    for (const QPointF& Key : Keys)
        APainter.drawEllipse(Key, KeyDotRadius, KeyDotRadius);
    APainter.restore();
}

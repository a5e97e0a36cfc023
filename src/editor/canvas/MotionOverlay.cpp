/*
 * Builds the ghost outlines of the in-betweens after a key frame and draws them, and draws the
 * path of one vertex. InBetweenGhosts picks figures from the key's edit selection and collects
 * each in-between's skeleton as lines and curves in page coordinates. DrawGhosts strokes those
 * under the painter's current transform. DrawMotionPath instead maps its points to device pixels
 * itself and thins them before drawing. The key-frame dot is drawn once into a shared image and
 * stamped at each key.
 */
#include "editor/canvas/MotionOverlay.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {
const QColor GhostColour(30, 90, 220, 190);
const QColor PathColour(230, 90, 20, 220);
constexpr double KeyDotRadius = 3.5;

// A key frame's dot, drawn once: the path stamps it on the canvas.
const QImage& KeyDot() {
    // Built on the first call and kept after that. Size is 2*3+3 = 9 pixels, so the circle of
    // radius 3.5 with its one-pixel white rim fits, with room left for antialiasing.
    static const QImage Dot = [] {
        constexpr int Size = 2 * int(KeyDotRadius) + 3;
        QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
        Image.fill(Qt::transparent);
        QPainter Painter(&Image);
        Painter.setRenderHint(QPainter::Antialiasing);
        Painter.setPen(QPen(Qt::white, 1));
        Painter.setBrush(PathColour);
        Painter.drawEllipse(QPointF(Size / 2.0, Size / 2.0), KeyDotRadius, KeyDotRadius);
        return Image;
    }();
    return Dot;
}
} // namespace

std::vector<TGhost> InBetweenGhosts(const TDocument& ADoc, const TFigures& AKey, int32_t AKeyIndex) {
    std::vector<int32_t> IDs;
    // Every figure is shown when nothing is selected, and IDs then stays empty. Otherwise all
    // figures start hidden and only the selected figures' joined trees are turned on.
    std::vector<bool> Shown(AKey.NumFigures(), AKey.EditSelected.empty());
    // A selected index past the figure count is skipped. So is one already marked by an earlier
    // selection's tree, so no tree's IDs are added twice.
    for (const uint16_t Selected : AKey.EditSelected)
        if (Selected < AKey.NumFigures() && !Shown[Selected])
            for (const uint16_t F : AKey.JoinedTree(AKey.RootOf(Selected))) {
                Shown[F] = true;
                IDs.push_back(AKey.Figures[F].ID);
            }
    std::vector<TGhost> Ghosts;
    ForEachInBetween(
        ADoc, AKey, AKeyIndex,
        [&](const TFigures& AFrame) {
            // One ghost is made for each frame the callback is handed, even when none of its
            // figures are shown.
            TGhost& Ghost = Ghosts.emplace_back();
            // Figures are matched by index, so a frame with fewer figures than the key draws only
            // those it has.
            for (uint16_t F = 0; F < AFrame.NumFigures() && F < Shown.size(); ++F)
                if (Shown[F])
                    AFrame.Figures[F].AddSkeleton(Ghost.Lines, Ghost.Curves);
        },
        IDs, MaxGhosts);
    return Ghosts;
}

void DrawGhosts(QPainter& APainter, const std::vector<TGhost>& AGhosts) {
    if (AGhosts.empty())
        return;
    // save and restore keep the caller's pen and brush.
    APainter.save();
    QPen Pen(GhostColour, 1);
    // A cosmetic pen keeps its width at one device pixel whatever the page transform's zoom.
    Pen.setCosmetic(true);
    APainter.setPen(Pen);
    APainter.setBrush(Qt::NoBrush);
    for (const TGhost& Ghost : AGhosts) {
        APainter.drawLines(Ghost.Lines.data(), int(Ghost.Lines.size()));
        APainter.drawPath(Ghost.Curves);
    }
    APainter.restore();
}

void DrawMotionPath(QPainter& APainter, const std::vector<TMotionPathPoint>& APath,
                    const QTransform& AToDevice) {
    if (APath.empty())
        return;
    // Frames closer than a pixel on screen look the same as one: each dot is drawn
    // once per pixel it lands on, a key dot where it moved more than a pixel from
    // the last, and the line bends at most every other pixel.
    QPolygonF Line;
    std::vector<QPoint> Dots; // a square of three pixels each
    std::vector<QPoint> Keys;
    const auto EndLine = [&] {
        if (Line.size() > 1)
            APainter.drawPolyline(Line);
        Line.clear();
    };
    APainter.save();
    // The points are already mapped through AToDevice, so the painter's own transform is cleared
    // and everything below is in device pixels.
    APainter.resetTransform();
    APainter.setBrush(Qt::NoBrush);
    QPen LinePen(PathColour, 0);
    LinePen.setCosmetic(true);
    APainter.setPen(LinePen);
    QPointF Last;
    for (const TMotionPathPoint& Point : APath) {
        const QPointF P = AToDevice.map(QPointF(Point.Pos.X, Point.Pos.Y));
        const QPoint Pixel = P.toPoint();
        // A point not joined to the one before starts a new polyline, so gaps in the path are not
        // bridged.
        if (!Point.Joined)
            EndLine();
        // A point is kept when its Manhattan distance from the last kept point is at least 2. From
        // (10,10), the point (11,10.5) is 1.5 away and dropped, while (11,11) is 2 away and kept.
        // The first point of each polyline is always kept.
        if (Line.empty() || std::abs(P.x() - Last.x()) + std::abs(P.y() - Last.y()) >= 2) {
            Line << P;
            Last = P;
        }
        // Only consecutive repeats merge: a path that comes back to an earlier pixel draws it
        // again.
        if (Dots.empty() || Dots.back() != Pixel)
            Dots.push_back(Pixel);
        // A key pixel within Manhattan length 1 of the last key dot shares that dot.
        if (Point.Key && (Keys.empty() || (Keys.back() - Pixel).manhattanLength() > 1))
            Keys.push_back(Pixel);
    }
    EndLine();
    // Antialiasing is off so the 3x3 squares land exactly on pixels; restore brings the caller's
    // setting back.
    APainter.setRenderHint(QPainter::Antialiasing, false);
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(PathColour);
    std::vector<QRect> Squares;
    Squares.reserve(Dots.size());
    for (const QPoint& Dot : Dots)
        Squares.emplace_back(Dot.x() - 1, Dot.y() - 1, 3, 3);
    APainter.drawRects(Squares.data(), int(Squares.size()));
    const QImage& Dot = KeyDot();
    // Subtracting Centre, (4,4) for the 9-pixel dot, puts the image's middle on the key pixel.
    const QPoint Centre(Dot.width() / 2, Dot.height() / 2);
    for (const QPoint& Key : Keys)
        APainter.drawImage(Key - Centre, Dot);
    APainter.restore();
}

/*
 * Turns QPainterPath subpaths into Lottie shape values, and wraps colours, opacities, gradient
 * stops, points and groups as channel values or JSON. Subpath walks the path's elements once and
 * gathers vertices with tangents measured from them. ShapeValue calls it from element 0, and
 * ShapeValues calls it again and again from the index it leaves. A shape value packs vertices, in
 * tangents and out tangents as consecutive x,y pairs. Its Form is twice the vertex count, plus one
 * when the subpath is closed, and ShapeJson decodes this back into the c, v, i and o lists.
 */
#include "export/lottie/LottieShapes.h"

#include <QColor>

#include <cmath>

using namespace JsonText;

namespace {

// The subpath of APath that starts at element AK, which is left at the next one.
TChannelValue Subpath(const QPainterPath& APath, int& AK) {
    // V holds the vertices. In and Out hold each vertex's tangents relative to that vertex, so all
    // three vectors keep the same length.
    std::vector<QPointF> V, In, Out;
    for (; AK < APath.elementCount(); ++AK) {
        const QPainterPath::Element E = APath.elementAt(AK);
        // A move-to ends the subpath only once a vertex has been gathered, and AK is left on it
        // for the next call.
        if (E.isMoveTo() && !V.empty())
            break;
        // Qt stores a curve as the curve-to element (first control point) followed by two data
        // elements (second control point and end). The first control point becomes the previous
        // vertex's out tangent. A curve-to with no vertex before it falls through and is taken as
        // a plain vertex.
        if (E.isCurveTo() && !V.empty()) {
            const QPointF C1 = E, C2 = APath.elementAt(AK + 1), End = APath.elementAt(AK + 2);
            // Example: previous vertex (10,0) and control point (12,0) give the out tangent (2,0).
            Out.back() = C1 - V.back();
            V.push_back(End);
            In.push_back(C2 - End);
            Out.emplace_back(0, 0);
            // This skips the two data elements, and the loop's ++AK then steps past the last one.
            AK += 2;
            continue;
        }
        // Move-tos and line-tos become vertices with zero tangents, so straight edges need no
        // control points.
        V.push_back(E);
        In.emplace_back(0, 0);
        Out.emplace_back(0, 0);
    }
    // A subpath of three or more vertices whose end lies within 1e-6 of its start is closed. The
    // duplicate end vertex is dropped, and its in tangent moves to the first vertex so the closing
    // curve keeps its shape.
    const bool Closed = V.size() > 2 && (V.front() - V.back()).manhattanLength() < 1e-6;
    if (Closed) {
        In.front() = In.back();
        V.pop_back();
        In.pop_back();
        Out.pop_back();
    }
    TChannelValue Shape;
    // Example: a closed square of four vertices gives Form 9, and an open two-point line gives
    // Form 4.
    Shape.Form = int(V.size()) * 2 + (Closed ? 1 : 0);
    // The numbers run all vertices first, then all in tangents, then all out tangents, each as
    // x,y.
    for (const std::vector<QPointF>* Points : {&V, &In, &Out})
        for (const QPointF P : *Points)
            Shape.Numbers.insert(Shape.Numbers.end(), {P.x(), P.y()});
    return Shape;
}

} // namespace

TChannelValue ShapeValue(const QPainterPath& APath) {
    int K = 0;
    return Subpath(APath, K);
}

std::vector<TChannelValue> ShapeValues(const QPainterPath& APath) {
    std::vector<TChannelValue> Shapes;
    for (int K = 0; K < APath.elementCount();) {
        // Subpath always consumes at least one element, so K advances and the loop ends.
        TChannelValue Shape = Subpath(APath, K);
        // A lone point draws nothing.
        if (Shape.Form > 2)
            Shapes.push_back(std::move(Shape));
    }
    return Shapes;
}

TJson ShapeJson(const TChannelValue& AShape) {
    // Count is the vertex count, with Form's odd bit being the closed flag. Pair K of list L
    // starts at 2*(L*Count+K); for example, with Count 4 the in tangents (L=1) start at index 8.
    const std::size_t Count = std::size_t(AShape.Form / 2);
    std::vector<TJson> Lists[3];
    for (std::size_t L = 0; L < 3; ++L)
        for (std::size_t K = 0; K < Count; ++K) {
            const std::size_t At = 2 * (L * Count + K);
            Lists[L].push_back(NumbersJson({{AShape.Numbers[At], AShape.Numbers[At + 1]}}));
        }
    return Object({{"c", Bool(AShape.Form % 2 != 0)},
                   {"v", Array(Lists[0])},
                   {"i", Array(Lists[1])},
                   {"o", Array(Lists[2])}});
}

TChannelValue ColourValue(TAlphaColor AColour) {
    // Alpha is left out here, and the fourth number is always 1.
    return {{qRed(AColour) / 255.0, qGreen(AColour) / 255.0, qBlue(AColour) / 255.0, 1}};
}

TChannelValue OpacityValue(uint8_t ATransparency) {
    // Example: transparency 0 gives 100, 255 gives 0, and 128 gives about 49.8.
    return {{(255 - ATransparency) * 100 / 255.0}};
}

TChannelValue GradientStops(TAlphaColor AFrom, TAlphaColor ATo, double ASolid) {
    std::vector<double> Colours, Opacities;
    // Each stop adds four colour numbers (position, red, green, blue) and two opacity numbers
    // (position, alpha), all from 0 to 1.
    const auto Stop = [&](double AAt, TAlphaColor AColour) {
        Colours.insert(Colours.end(),
                       {AAt, qRed(AColour) / 255.0, qGreen(AColour) / 255.0, qBlue(AColour) / 255.0});
        Opacities.insert(Opacities.end(), {AAt, qAlpha(AColour) / 255.0});
    };
    Stop(0, AFrom);
    // A non-negative ASolid holds AFrom solid up to that position. For example, ASolid 0.5 makes
    // three stops, 18 numbers in all.
    if (ASolid >= 0)
        Stop(ASolid, AFrom);
    Stop(1, ATo);
    // All opacity pairs follow all the colour entries.
    Colours.insert(Colours.end(), Opacities.begin(), Opacities.end());
    return {Colours};
}

TChannelValue PointValue(QPointF APoint) {
    return {{APoint.x(), APoint.y()}};
}

TJson Static(const TJson& AValue) {
    return Object({{"a", "0"}, {"k", AValue}});
}

TJson Group(int AIndex, const QString& AKind, std::vector<TJson> AItems) {
    // A tr item with identity values is appended last, so the group adds no movement of its own.
    AItems.push_back(Object({{"ty", String("tr")},
                             {"p", Static("[0,0]")},
                             {"a", Static("[0,0]")},
                             {"s", Static("[100,100]")},
                             {"r", Static("0")},
                             {"o", Static("100")}}));
    return Object({{"ty", String("gr")},
                   {"nm", String(QStringLiteral("%1 %2").arg(AKind).arg(AIndex))},
                   {"it", Array(AItems)}});
}

#include "export/lottie/LottieShapes.h"

#include <QColor>

#include <cmath>

using namespace JsonText;

TChannelValue ShapeValue(const QPainterPath& APath) {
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
    TChannelValue Shape;
    Shape.Form = int(V.size()) * 2 + (Closed ? 1 : 0);
    for (const std::vector<QPointF>* Points : {&V, &In, &Out})
        for (const QPointF P : *Points)
            Shape.Numbers.insert(Shape.Numbers.end(), {P.x(), P.y()});
    return Shape;
}

std::vector<TChannelValue> ShapeValues(const QPainterPath& APath) {
    std::vector<TChannelValue> Shapes;
    QPainterPath Subpath;
    for (int K = 0; K < APath.elementCount(); ++K) {
        const QPainterPath::Element E = APath.elementAt(K);
        if (E.isMoveTo()) {
            if (Subpath.elementCount() > 1)
                Shapes.push_back(ShapeValue(Subpath));
            Subpath = QPainterPath(E);
        } else if (E.isLineTo()) {
            Subpath.lineTo(E);
        } else if (E.isCurveTo() && K + 2 < APath.elementCount()) {
            Subpath.cubicTo(E, APath.elementAt(K + 1), APath.elementAt(K + 2));
            K += 2;
        }
    }
    if (Subpath.elementCount() > 1)
        Shapes.push_back(ShapeValue(Subpath));
    return Shapes;
}

TJson ShapeJson(const TChannelValue& AShape) {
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
    return {{qRed(AColour) / 255.0, qGreen(AColour) / 255.0, qBlue(AColour) / 255.0, 1}};
}

TChannelValue OpacityValue(uint8_t ATransparency) {
    return {{(255 - ATransparency) * 100 / 255.0}};
}

TChannelValue GradientStops(TAlphaColor AFrom, TAlphaColor ATo) {
    const auto Byte = [](int AValue) { return AValue / 255.0; };
    return {{0, Byte(qRed(AFrom)), Byte(qGreen(AFrom)), Byte(qBlue(AFrom)), 1, Byte(qRed(ATo)),
             Byte(qGreen(ATo)), Byte(qBlue(ATo)), 0, Byte(qAlpha(AFrom)), 1, Byte(qAlpha(ATo))}};
}

TChannelValue PointValue(QPointF APoint) {
    return {{APoint.x(), APoint.y()}};
}

TJson Static(const TJson& AValue) {
    return Object({{"a", "0"}, {"k", AValue}});
}

TJson Group(int AIndex, const QString& AKind, std::vector<TJson> AItems) {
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

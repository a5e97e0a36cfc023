/*
 * Turns an animation read from a file, or one figure type, into JSON. WriteAnimationInfo
 * serializes every field except the frames through QJsonDocument. It then splits that text at the
 * frames' empty array and streams each frame's object into the gap, so the whole description never
 * exists as one value. Each figure goes through FigureInfo, which fills in its type's default
 * lengths and bends from a table built once per call. FigureTypeInfo stands apart and describes
 * one type's segments, polygons, draw order, outline, images and texts.
 */
#include "files/AnimationInfo.h"

#include "files/AnimationFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Works for any range whose elements convert to double, such as float lengths, double angles and
// bends, and polygon vertex indexes.
QJsonArray Numbers(const auto& AValues) {
    QJsonArray Array;
    for (const auto V : AValues)
        Array.append(double(V));
    return Array;
}

// ADrawOrderIdx maps each figure index to its drawing position, and AIndex picks this figure's
// entry through at, so an index past the vector throws std::out_of_range.
QJsonObject FigureInfo(const TFigureRecord& R, const std::vector<uint16_t>& ADrawOrderIdx, std::size_t AIndex,
                       const std::vector<float>& ATypeLengths, const std::vector<double>& ATypeBends) {
    QJsonObject Figure;
    Figure["id"] = R.ID;
    Figure["type"] = R.Type;
    Figure["x"] = R.Origin.X;
    Figure["y"] = R.Origin.Y;
    Figure["scale"] = R.Scale;
    Figure["color"] = double(R.Color);
    Figure["transparency"] = R.Transparency;
    Figure["flipped"] = R.Flipped;
    // An unattached figure gets null, so the parent key is present on every figure.
    Figure["parent"] = R.Attached
                           ? QJsonValue(QJsonObject{{"figure", R.ParentFigure}, {"vertex", R.ParentVertex}})
                           : QJsonValue();
    Figure["drawOrder"] = ADrawOrderIdx.at(AIndex);
    Figure["angles"] = Numbers(R.Angles);
    // An empty stored vector means the type's values, so the output always lists the lengths and
    // bends the figure actually has.
    Figure["lengths"] = Numbers(R.Lengths.empty() ? ATypeLengths : R.Lengths);
    Figure["bends"] = Numbers(R.Bends.empty() ? ATypeBends : R.Bends);
    return Figure;
}
} // namespace

void WriteAnimationInfo(const TLoadedAnimation& A, QTextStream& AOut) {
    QJsonObject Info;
    Info["version"] = A.Version;
    Info["width"] = A.AnimWidth;
    Info["height"] = A.AnimHeight;
    Info["frameRate"] = A.FrameRate;
    // A file that stores no TweenLinear byte reports false.
    Info["tweenLinear"] = A.TweenLinear.value_or(false);
    QJsonArray Backgrounds;
    for (std::size_t I = 0; I < A.Backgrounds.size(); ++I) {
        const TImageGeneral& Image = *A.Backgrounds[I];
        // QStringList::value gives an empty string when there are fewer names than images, instead
        // of failing.
        Backgrounds.append(QJsonObject{{"name", A.BackgroundNames.value(int(I))},
                                       {"format", Image.FormatStr()},
                                       {"width", Image.Width()},
                                       {"height", Image.Height()}});
    }
    Info["backgrounds"] = Backgrounds;
    QJsonArray Types;
    for (std::size_t I = 0; I < A.FigureTypes.size(); ++I) {
        const TFigureType& Type = *A.FigureTypes[I];
        Types.append(QJsonObject{{"name", A.FigureTypeNames.value(int(I))},
                                 {"segments", Type.NumSegments()},
                                 {"polygons", Type.NumPolygons()},
                                 {"images", int(Type.SegImages.size())},
                                 {"texts", int(Type.Text.size())}});
    }
    Info["figureTypes"] = Types;
    // Default lengths and bends per registry index, for figures that store none.
    struct TShape {
        std::vector<float> Lengths;
        std::vector<double> Bends;
    };
    std::vector<TShape> Defaults(A.FigureTypes.size() + 2);
    TFigureType Stick;
    CreateStickmanType(Stick);
    for (std::size_t I = 0; I < Defaults.size(); ++I)
        for (const TSegment& S : (I >= 2 ? *A.FigureTypes[I - 2] : Stick).Segments) {
            Defaults[I].Lengths.push_back(S.Len);
            Defaults[I].Bends.push_back(S.Bend);
        }
    // The frames go between the rest's keys, which the writer sorts; a key never
    // appears unescaped inside a string, so the empty list marks their place.
    Info["frames"] = QJsonArray();
    const QString Whole = QString::fromUtf8(QJsonDocument(Info).toJson(QJsonDocument::Compact));
    const QString Marker = QStringLiteral("\"frames\":[");
    // Marker.size() is added to the found position, so the left part ends with the opening bracket
    // and Suffix starts with the closing one. For example,
    // {"frameRate":13,"frames":[],"height":360} splits into {"frameRate":13,"frames":[ and
    // ],"height":360}.
    const qsizetype At = Whole.indexOf(Marker) + Marker.size();
    const QString Suffix = Whole.mid(At);
    AOut << Whole.left(At);
    for (const TFrameRecord& F : A.Frames) {
        QJsonObject Frame;
        Frame["tween"] = F.FrameTween;
        Frame["background"] = F.Background;
        Frame["background2"] = F.Background2;
        Frame["backgroundRatio"] = F.BackgroundRatio;
        // A default camera is written as null, so only frames that move the camera carry its
        // position, angle and scale.
        Frame["camera"] = F.Camera.IsDefault() ? QJsonValue()
                                               : QJsonValue(QJsonObject{{"x", F.Camera.Pos.X},
                                                                        {"y", F.Camera.Pos.Y},
                                                                        {"angle", F.Camera.Angle},
                                                                        {"scale", F.Camera.Scale}});
        // DrawOrder lists figure indexes in drawing order, and this loop inverts it: DrawOrder {2,
        // 0, 1} gives DrawOrderIdx {1, 2, 0}. A figure absent from DrawOrder keeps 0, and an index
        // beyond the figures makes at throw.
        std::vector<uint16_t> DrawOrderIdx(F.Figures.size());
        for (std::size_t K = 0; K < F.DrawOrder.size(); ++K)
            DrawOrderIdx.at(F.DrawOrder[K]) = uint16_t(K);
        QJsonArray Figures;
        for (std::size_t I = 0; I < F.Figures.size(); ++I) {
            // at throws std::out_of_range for a Type beyond the table rather than reading past it.
            const TShape& Shape = Defaults.at(F.Figures[I].Type);
            Figures.append(FigureInfo(F.Figures[I], DrawOrderIdx, I, Shape.Lengths, Shape.Bends));
        }
        Frame["figures"] = Figures;
        // Frames are compared by address with the first one, so only the later frames get a
        // separating comma.
        AOut << (&F == &A.Frames.front() ? "" : ",") << QJsonDocument(Frame).toJson(QJsonDocument::Compact);
    }
    // Suffix carries the array's closing bracket, the keys sorted after frames and the closing
    // brace.
    AOut << Suffix;
}

QJsonObject FigureTypeInfo(const TFigureType& AType, int AFileVersion) {
    // Indexed by the segment kind's integer value, so the names must follow the order of
    // TSegmentKind's values.
    static const char* const KindNames[] = {"line",        "circle", "image",     "circleFill",
                                            "circleClear", "text",   "squareLine"};
    QJsonArray Segments;
    for (const TSegment& S : AType.Segments)
        Segments.append(QJsonObject{{"anchor", S.Anchor},
                                    {"end", S.EndPoint},
                                    {"len", S.Len},
                                    {"angle", S.Angle},
                                    {"bend", S.Bend},
                                    {"thickness", S.Thickness},
                                    {"kind", KindNames[int(S.Kind)]},
                                    {"static", S.Static},
                                    {"color", double(S.Color)},
                                    {"transparency", S.Transparency},
                                    // As stored: all bits set (-1) for no gradient.
                                    {"colorGrad", double(int32_t(S.ColorGrad))},
                                    {"transparencyGrad", S.TransparencyGrad},
                                    {"imageIndex", S.ImageIndex},
                                    {"backwards", S.Backwards},
                                    {"mirror", S.Mirror}});
    QJsonArray Polygons;
    for (const TIdxPolygon& P : AType.Polygons)
        Polygons.append(QJsonObject{{"vertices", Numbers(P.VertexIdx)},
                                    {"color", double(P.Color())},
                                    {"transparency", P.Transparency()}});
    QJsonArray DrawOrder;
    for (const TObjectRef& R : AType.DrawOrder)
        DrawOrder.append(QJsonArray{R.Kind == TObjectKind::segment ? "segment" : "polygon", R.Idx});
    QJsonArray Images;
    for (const TSprite& Image : AType.SegImages)
        Images.append(QJsonObject{{"width", Image.Width()}, {"height", Image.Height()}});
    QJsonArray Texts;
    for (const TMovraText& Text : AType.Text)
        Texts.append(QJsonObject{{"text", Text.Layout.Text}, {"font", Text.Layout.FontFamily}});
    return {{"fileVersion", AFileVersion},
            {"segments", Segments},
            {"polygons", Polygons},
            {"drawOrder", DrawOrder},
            {"outline", QJsonObject{{"thickness", AType.OutlineThickness},
                                    {"color", double(AType.OutlineColor)},
                                    {"transparency", AType.OutlineTransparency}}},
            {"images", Images},
            {"texts", Texts}};
}

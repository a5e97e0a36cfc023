/*
 * Turns the tracks that LottieObjects recorded for a figure's segments and polygons into Lottie
 * shape groups and layer JSON. Each builder reads a TObjectTracks, emits its channels over AFrames
 * frames, and returns empty JSON when a channel it needs was never set, so a caller can drop it. A
 * group lists its path item first and then its paints. A layer wraps a transform from
 * LayerTransform; for a picture, it also names an asset added to the shared TLottieAssets.
 */
#include "export/lottie/LottieGroups.h"

#include "export/lottie/LottieShapes.h"
#include "model/figure/PolygonUnit.h"
#include "model/objects/SpriteUnit.h"

using namespace JsonText;

namespace {

// The "sh" item is the path itself; the paint items after it in the same group stroke or fill it.
TJson ShapeItem(TChannel& AShape, int64_t AFrames) {
    return Object({{"ty", String("sh")}, {"ks", AShape.Json(AFrames)}});
}

// The paint of a segment's stroke or fill: its colour, or its gradient, which
// runs from AStart to AEnd.
TMembers Paint(bool AStroke, TObjectTracks& ATracks, int64_t AFrames, TChannel& AStart, TChannel& AEnd) {
    // Stops are only set in frames where a segment has a gradient and the figure colour is below
    // full strength. A channel with no stops therefore gives a plain "st" or "fl" with the keyed
    // colour and opacity.
    if (ATracks.Stops.Empty())
        return {{"ty", String(AStroke ? "st" : "fl")},
                {"c", ATracks.Colour.Json(AFrames)},
                {"o", ATracks.Opacity.Json(AFrames)}};
    // With stops, the layer opacity is fixed at 100, as each stop carries its own alpha. "p" gives
    // the two stops, and "t" 1 makes the gradient linear from AStart to AEnd.
    return {{"ty", String(AStroke ? "gs" : "gf")},
            {"o", Static("100")},
            {"g", Object({{"p", "2"}, {"k", ATracks.Stops.Json(AFrames)}})},
            {"s", AStart.Json(AFrames)},
            {"e", AEnd.Json(AFrames)},
            {"t", "1"}};
}

// A text's group: a group per character, its outlines filled even-odd as the
// canvas fills them, or with AOutline, stroked AOutline's width along them.
TJson TextGroup(uint16_t ASeg, TObjectTracks& ATracks, int64_t AFrames, const TJson& AOutline = {}) {
    // A text with no drawable character in any frame has no glyph tracks and draws nothing.
    if (ATracks.Glyphs.empty())
        return {};
    std::vector<TJson> Glyphs;
    for (TGlyphTracks& Glyph : ATracks.Glyphs) {
        std::vector<TJson> Items;
        for (TChannel& Outline : Glyph.Outlines)
            Items.push_back(ShapeItem(Outline, AFrames));
        if (AOutline.isEmpty()) {
            TMembers Fill = Paint(false, ATracks, AFrames, Glyph.Start, Glyph.End);
            Fill.push_back({"r", "2"});
            Items.push_back(Object(Fill));
        } else {
            Items.push_back(AOutline);
        }
        // Characters are numbered from 0 in the order their tracks were made, which skips
        // characters without a path.
        Glyphs.push_back(Group(int(Glyphs.size()), QStringLiteral("character"), Items));
    }
    return Group(ASeg, AOutline.isEmpty() ? QStringLiteral("text") : QStringLiteral("outline of text"),
                 Glyphs);
}

} // namespace

TJson SegmentGroup(const TSegment& T, uint16_t ASeg, TObjectTracks& ATracks, int64_t AFrames) {
    if (T.Kind == TSegmentKind::text)
        return TextGroup(ASeg, ATracks, AFrames);
    // Pictures, hidden segments and segments whose shape was never keyed return empty; a picture
    // is drawn by PictureLayer instead.
    if (!Drawn(T) || ATracks.Shape.Empty())
        return {};
    std::vector<TJson> Items{ShapeItem(ATracks.Shape, AFrames)};
    // The stroke first: an open circle's outline lies over its white inside.
    if (T.Kind != TSegmentKind::circleFill) {
        TMembers Stroke = Paint(true, ATracks, AFrames, ATracks.Start, ATracks.End);
        // Caps are "1" (butt) for a square line and "2" (round) for every other kind; joins are
        // always round.
        Stroke.insert(Stroke.end(), {{"w", ATracks.Width.Json(AFrames)},
                                     {"lc", T.Kind == TSegmentKind::squareLine ? "1" : "2"},
                                     {"lj", "2"}});
        Items.push_back(Object(Stroke));
    }
    // A filled circle gets no stroke, since SegmentShape already widened it by its pen; it is
    // filled with the nonzero rule ("r" 1).
    if (T.Kind == TSegmentKind::circleFill) {
        TMembers Fill = Paint(false, ATracks, AFrames, ATracks.Start, ATracks.End);
        Fill.push_back({"r", "1"});
        Items.push_back(Object(Fill));
    } else if (T.Kind == TSegmentKind::circle) {
        Items.push_back(Object({{"ty", String("fl")},
                                {"c", Static("[1,1,1,1]")},
                                {"o", ATracks.Opacity.Json(AFrames)},
                                {"r", "1"}}));
    }
    return Group(ASeg, QStringLiteral("segment"), Items);
}

TJson PolygonGroup(const TIdxPolygon& APolygon, uint16_t AIndex, TObjectTracks& ATracks, int64_t AFrames) {
    // A polygon needs at least three vertices to enclose an area.
    if (APolygon.NumVertices() < 3 || ATracks.Shape.Empty())
        return {};
    // Even-odd, as the canvas fills a polygon that crosses itself.
    return Group(AIndex, QStringLiteral("polygon"),
                 {ShapeItem(ATracks.Shape, AFrames), Object({{"ty", String("fl")},
                                                             {"c", ATracks.Colour.Json(AFrames)},
                                                             {"o", ATracks.Opacity.Json(AFrames)},
                                                             {"r", "2"}})});
}

// An object's outline, under the whole figure as the canvas draws it: stroked
// in the outline colour, wider by the outline on both sides; an open circle's
// white inside comes with it, and a filled circle's outline is filled.
TJson OutlineGroup(const TFigureType& AType, TObjectRef AObject, TObjectTracks& ATracks, int64_t AFrames) {
    // OutlineWidth is only set when the type has an outline thickness and the object is drawn, so
    // an empty channel means no outline.
    if (ATracks.OutlineWidth.Empty())
        return {};
    const bool Segment = AObject.Kind == TObjectKind::segment;
    const TJson Colour = Static(NumbersJson(ColourValue(ColorToAlphaColor(AType.OutlineColor))));
    const TJson Opacity = Static(NumbersJson(OpacityValue(AType.OutlineTransparency)));
    // A polygon takes the kind of a plain line, so its outline gets round caps and no disc.
    const TSegmentKind Kind = Segment ? AType.Segments[AObject.Idx].Kind : TSegmentKind::line;
    const TJson Stroke = Object({{"ty", String("st")},
                                 {"c", Colour},
                                 {"o", Opacity},
                                 {"w", ATracks.OutlineWidth.Json(AFrames)},
                                 {"lc", Kind == TSegmentKind::squareLine ? "1" : "2"},
                                 {"lj", "2"}});
    // A text's outline reuses TextGroup, with this stroke in place of each character's fill.
    if (Kind == TSegmentKind::text)
        return TextGroup(AObject.Idx, ATracks, AFrames, Stroke);
    std::vector<TJson> Items{ShapeItem(ATracks.Shape, AFrames), Stroke};
    // A filled circle's outline is a whole disc, which a see-through inside shows.
    if (Kind == TSegmentKind::circle || Kind == TSegmentKind::circleFill)
        Items.push_back(Object({{"ty", String("fl")},
                                {"c", Kind == TSegmentKind::circle ? Static("[1,1,1,1]") : Colour},
                                {"o", Opacity},
                                {"r", "1"}}));
    return Group(AObject.Idx,
                 Segment ? QStringLiteral("outline of segment") : QStringLiteral("outline of polygon"),
                 Items);
}

TJson SplitPosition(TChannel& AX, TChannel& AY, int64_t AFrames) {
    return Object({{"s", "true"}, {"x", AX.Json(AFrames)}, {"y", AY.Json(AFrames)}});
}

TJson LayerTransform(const TJson& AOpacity, const TJson& APosition, const TJson& ARotation,
                     const TJson& AScale, const TJson& AAnchor) {
    // Missing parts fall back to Lottie's identity transform: no turn, no offset, a zero anchor
    // and a scale of 100 percent.
    return Object({{"o", AOpacity},
                   {"r", ARotation.isEmpty() ? Static("0") : ARotation},
                   {"p", APosition.isEmpty() ? Static("[0,0,0]") : APosition},
                   {"a", AAnchor.isEmpty() ? Static("[0,0,0]") : AAnchor},
                   {"s", AScale.isEmpty() ? Static("[100,100,100]") : AScale}});
}

TJson LayerJson(const TLayer& ALayer, int64_t AFrames) {
    // Width is tested before Asset because a composition layer also carries its asset's id. With
    // neither, a layer without shapes is a null (3) and one with shapes is a shape layer (4).
    const bool Composition = ALayer.Width > 0;
    TMembers Members{{"ty", Composition               ? "0"
                            : !ALayer.Asset.isEmpty() ? "2"
                            : ALayer.Shapes.empty()   ? "3"
                                                      : "4"},
                     {"ddd", "0"},
                     {"ind", Number(ALayer.Index)},
                     {"nm", String(ALayer.Name)},
                     {"sr", "1"},
                     {"ks", ALayer.Transform},
                     {"ao", "0"}};
    // A parent of 0 or below means the layer follows no other.
    if (ALayer.Parent > 0)
        Members.push_back({"parent", Number(ALayer.Parent)});
    if (!ALayer.Asset.isEmpty())
        Members.push_back({"refId", String(ALayer.Asset)});
    if (Composition)
        Members.insert(Members.end(), {{"w", Number(ALayer.Width)}, {"h", Number(ALayer.Height)}});
    if (!ALayer.Shapes.empty())
        Members.push_back({"shapes", Array(ALayer.Shapes)});
    // Every layer spans the whole animation, from frame 0 to AFrames, with normal blending.
    Members.insert(Members.end(), {{"ip", "0"}, {"op", Number(double(AFrames))}, {"st", "0"}, {"bm", "0"}});
    return Object(Members);
}

TJson PictureLayer(const TFigureType& AType, uint16_t ASeg, TObjectTracks& ATracks, int AIndex, int AParent,
                   const QString& AName, TLottieAssets& AAssets, int64_t AFrames) {
    const TSegment& T = AType.Segments[ASeg];
    // PictureOpacity is only set by RecordPicture, after it has checked ImageIndex and the bitmap.
    // A keyed opacity therefore means this segment's picture passed those checks.
    if (T.Kind != TSegmentKind::image || ATracks.PictureOpacity.Empty())
        return {};
    const TSprite& Sprite = AType.SegImages[T.ImageIndex];
    TPlaceTracks& Place = ATracks.Picture;
    // The anchor is the sprite's anchor in its own pixels, so the keyed position, turn and scale
    // act about that point.
    TLayer Layer{AIndex,
                 AParent,
                 AName,
                 LayerTransform(ATracks.PictureOpacity.Json(AFrames),
                                SplitPosition(Place.X, Place.Y, AFrames), Place.Turn.Json(AFrames),
                                Place.Scale.Json(AFrames),
                                Static(Array({Number(Sprite.Anchor().X), Number(Sprite.Anchor().Y)}))),
                 {}};
    // The layer refers to its picture by the id AAssets returns.
    Layer.Asset = AAssets.Add(Sprite.Bitmap());
    return LayerJson(Layer, AFrames);
}

// Figures as SVG groups: their segments (lines, arcs, circles), polygons, text
// and pictures, with gradients and the outline pass.

#include "files/SvgWriter.h"

#include "animation/Project.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureTypeUnit.h"
#include "model/figure/FigureUnit.h"
#include "model/figure/PathDataHelper.h"

#include <cmath>

namespace {
QString Point(const char* AX, const char* AY, TPointF P) {
    return QStringLiteral(" %1=\"%2\" %3=\"%4\"")
        .arg(QLatin1String(AX), TSvgWriter::Number(P.X), QLatin1String(AY), TSvgWriter::Number(P.Y));
}

// Maps transparency 0 to 255 onto opacity 1 to 0; a transparency of 51 gives 0.8.
QString Opacity(uint8_t ATransparency) {
    return TSvgWriter::Number((255 - ATransparency) / 255.0);
}

// The point's place in the box, 0 to 1 on each side; a side without length keeps it.
TPointF InBox(TPointF P, const TRectF& ABox) {
    // Used for gradient ends in bounding box units: with Left 10 and width 20, X = 15 gives 0.25.
    return {ABox.Width() > 0 ? (P.X - ABox.Left) / ABox.Width() : P.X,
            ABox.Height() > 0 ? (P.Y - ABox.Top) / ABox.Height() : P.Y};
}
} // namespace

void TSvgWriter::WriteFigure(const TFigure& AFigure, int ATag, uint8_t ATrans) {
    // A figure at zero scale writes nothing, not even its group.
    if (AFigure.Scale() == 0)
        return;
    const TFigureType& Type = AFigure.Type();
    // An ATrans of 0 means the figure's own transparency, so a caller cannot force full opacity
    // through it.
    const uint8_t Trans = ATrans != 0 ? ATrans : AFigure.Transparency();
    // With colour tag 255 the group carries the figure colour as stroke and fill once, and
    // WriteSegment leaves out its own paint for non-gradient parts.
    const bool OneColour = GetColorTag(AFigure.Color()) == 255;
    // If any segment of the type is a square line, the group sets no round cap and each line
    // writes its own cap instead.
    bool SquareCaps = false;
    for (const TSegment& Segment : Type.Segments)
        SquareCaps = SquareCaps || Segment.Kind == TSegmentKind::squareLine;
    const QString Colour = Rgb(AFigure.Color() & 0xFFFFFF);
    Lines << QStringLiteral("<g id=\"fig%1\" opacity=\"%2\"%3 stroke-linejoin=\"round\"%4>")
                 .arg(ATag)
                 .arg(Opacity(Trans), SquareCaps ? QString() : QStringLiteral(" stroke-linecap=\"round\""),
                      OneColour ? QStringLiteral(" style=\"stroke:%1;fill:%1\"").arg(Colour) : QString());
    const auto WritePolygon = [&](const TIdxPolygon& APolygon, bool IsOutline) {
        // Polygons with two or fewer vertices enclose no area and are skipped.
        if (APolygon.NumVertices() <= 2)
            return;
        TPathData Path;
        APolygon.CreatePath(Path, AFigure.FigVertices, AFigure.FigSegments, Type, AFigure.Scale(), 0);
        const QString Data = PathToSvgData(Path);
        // In the outline pass the path is stroked at twice the outline thickness without fill, so
        // half of that stroke reaches beyond the shape drawn over it later.
        if (IsOutline) {
            Lines << QStringLiteral("<path d=\"%1\" style=\"fill:none;stroke-width:%2;stroke:%3\"/>")
                         .arg(Data, Number(2 * Type.OutlineThickness * AFigure.Scale()),
                              Rgb(Type.OutlineColor));
            return;
        }
        // The fill blends the figure colour with the polygon colour by the strength in the
        // figure's colour tag; evenodd keeps inner rings as holes.
        const TColor Fill = BlendColor(AFigure.Color(), APolygon.Color(), GetColorTag(AFigure.Color()));
        Lines << QStringLiteral("<path d=\"%1\" style=\"fill-rule:evenodd;stroke-width:0;fill:%2%3\"/>")
                     .arg(Data, Rgb(Fill),
                          APolygon.Transparency() != 0
                              ? QStringLiteral(";fill-opacity:%1").arg(Opacity(APolygon.Transparency()))
                              : QString());
    };
    // The outline pass writes the whole draw order first, in the outline colour, under one group
    // carrying the outline transparency. The normal pass then draws on top, so only the rim beyond
    // each shape stays visible.
    const bool Outline = Type.OutlineThickness > 0;
    if (Outline) {
        Lines << QStringLiteral("<g opacity=\"%1\">").arg(Opacity(Type.OutlineTransparency));
        for (const TObjectRef& Ref : Type.DrawOrder) {
            if (Ref.Kind == TObjectKind::segment)
                WriteSegment(AFigure, Ref.Idx, true, false, SquareCaps);
            else
                WritePolygon(Type.Polygons.at(Ref.Idx), true);
        }
        Lines << QStringLiteral("</g>");
    }
    for (const TObjectRef& Ref : Type.DrawOrder) {
        if (Ref.Kind == TObjectKind::segment)
            WriteSegment(AFigure, Ref.Idx, false, Outline, SquareCaps);
        else
            WritePolygon(Type.Polygons.at(Ref.Idx), false);
    }
    Lines << QStringLiteral("</g>");
}

void TSvgWriter::WriteSegment(const TFigure& AFigure, uint16_t ASeg, bool IsOutline, bool AOutlineDrawn,
                              bool IncludeCap) {
    const TFigureType& Type = AFigure.Type();
    const TSegment& T = Type.Segments.at(ASeg);
    // Pictures have no outline and are written only in the normal pass.
    if (T.Kind == TSegmentKind::image) {
        if (!IsOutline)
            WriteSprite(AFigure, ASeg);
        return;
    }
    if (T.Kind == TSegmentKind::text) {
        WriteText(AFigure, ASeg, IsOutline, AOutlineDrawn);
        return;
    }
    // A segment of zero thickness draws nothing unless it is a filled circle.
    if (T.Thickness == 0 && T.Kind != TSegmentKind::circleFill)
        return;
    const TFigSegment& F = AFigure.FigSegments.at(ASeg);
    const float Scale = AFigure.Scale();
    const TPointF P1 = AFigure.FigVertices.at(T.Anchor).Point;
    const TPointF P2 = AFigure.FigVertices.at(T.EndPoint).Point;
    const uint8_t Strength = GetColorTag(AFigure.Color());
    const bool OneColour = Strength == 255 && !IsOutline;
    // In the outline pass the colour is the type's outline colour. Otherwise it is the segment
    // colour blended with the figure colour by the tag strength.
    const TColor Colour = IsOutline ? Type.OutlineColor : BlendColor(AFigure.Color(), T.Color, Strength);
    const bool Gradient = !IsOutline && T.HasGradient() && Strength < 255;
    // The outline adds twice its thickness: thickness 4, scale 1.5 and outline 2 give 6 + 6 = 12.
    const double Width = double(T.Thickness) * Scale + (IsOutline ? 2.0 * Type.OutlineThickness * Scale : 0);
    // A bend below MinBend in size is drawn as a straight line.
    const bool Bent = std::abs(F.Bend) >= MinBend;
    const double Length = double(F.Length) * Scale;
    // The gradient id joins the figure's draw order index and the segment index, so each segment
    // in a document gets its own.
    const QString Id = QStringLiteral("grad%1-%2").arg(AFigure.DrawOrderIdx).arg(ASeg);
    const TPointF Centre{(P1.X + P2.X) / 2, (P1.Y + P2.Y) / 2};
    if (Gradient) {
        QString Ends;
        // Circles and arcs get gradient ends as fractions of their box, a square of side Length
        // centred between the vertices for circles. Straight lines use the two vertex positions in
        // user space directly.
        if (T.IsCircle() || Bent) {
            const TRectF Box = T.IsCircle()
                                   ? TRectF{float(Centre.X - Length / 2), float(Centre.Y - Length / 2),
                                            float(Centre.X + Length / 2), float(Centre.Y + Length / 2)}
                                   : ArcExtent(P1, P2, 0, Length, F.Bend, F.Angle);
            Ends = Point("x1", "y1", InBox(P1, Box)) + Point("x2", "y2", InBox(P2, Box));
        } else {
            Ends = QStringLiteral(" gradientUnits=\"userSpaceOnUse\"") + Point("x1", "y1", P1) +
                   Point("x2", "y2", P2);
        }
        Lines << QStringLiteral("<defs>") << QStringLiteral("<linearGradient id=\"%1\"%2>").arg(Id, Ends);
        WriteStops(WithAlpha(ColorToAlphaColor(Colour), T.Transparency),
                   WithAlpha(ColorToAlphaColor(BlendColor(AFigure.Color(), T.ColorGrad, Strength)),
                             T.TransparencyGrad));
        Lines << QStringLiteral("</linearGradient>") << QStringLiteral("</defs>");
    }
    const QString Paint = Gradient ? QStringLiteral("url(#%1)").arg(Id) : Rgb(Colour);
    // In the outline pass the segment's own transparency is left out; only the outline group's
    // opacity applies.
    const QString SegmentOpacity = T.Transparency != 0 && !IsOutline ? Opacity(T.Transparency) : QString();

    if (T.Kind == TSegmentKind::line || T.Kind == TSegmentKind::squareLine) {
        QString Element;
        if (!Bent) {
            Element = QStringLiteral("<line") + Point("x1", "y1", P1) + Point("x2", "y2", P2);
        } else {
            // The radius is Length / |Bend|; Length 10 and Bend pi/2 give about 6.37. The large
            // arc flag is set beyond a bend of pi, and the sweep flag follows the bend's sign.
            const double Radius = std::abs(Length / F.Bend);
            Element = QStringLiteral("<path d=\"M%1,%2 A%3,%3 0 %4,%5 %6,%7\" fill=\"none\"")
                          .arg(Number(P1.X), Number(P1.Y), Number(Radius))
                          .arg(std::abs(F.Bend) > Pi ? 1 : 0)
                          .arg(F.Bend > 0 ? 1 : 0)
                          .arg(Number(P2.X), Number(P2.Y));
        }
        QString Style = QStringLiteral(" style=\"stroke-width:%1").arg(Number(Width));
        // A cap is written per line only when the group does not already set round caps.
        if (IncludeCap)
            Style += T.Kind == TSegmentKind::squareLine ? QStringLiteral(";stroke-linecap:square")
                                                        : QStringLiteral(";stroke-linecap:round");
        if (!OneColour || Gradient)
            Style += QStringLiteral(";stroke:") + Paint;
        if (!SegmentOpacity.isEmpty())
            Style += QStringLiteral(";stroke-opacity:") + SegmentOpacity;
        Lines << Element + Style + QStringLiteral("\"/>");
        return;
    }
    // Circles: a stroke as wide as the circle fills it.
    TSegmentKind Kind = T.Kind;
    double Radius = Length / 2;
    double Stroke = Width;
    // When the stroke is at least as wide as the circle, or the kind is a filled circle, a disk
    // without stroke is drawn out to the stroke's outer edge. Length 4, thickness 6 and scale 1
    // give 6 >= 4, so the radius is (4 + 6) / 2 = 5.
    if (Width >= Length || Kind == TSegmentKind::circleFill) {
        Radius = Scale * (double(F.Length) + T.Thickness + (IsOutline ? 2.0 * Type.OutlineThickness : 0)) / 2;
        Stroke = 0;
        Kind = TSegmentKind::circleFill;
    }
    // SVG does not draw a circle of radius zero, so a tiny one is written instead.
    if (Radius == 0)
        Radius = 0.001;
    QString Style = QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" style=\"stroke-width:%4")
                        .arg(Number(Centre.X), Number(Centre.Y), Number(Radius), Number(Stroke));
    // An open circle is filled white and a clear circle has no fill; any other circle is filled
    // with the paint.
    if (Kind == TSegmentKind::circle)
        Style += QStringLiteral(";fill:rgb(255,255,255)");
    else if (Kind == TSegmentKind::circleClear)
        Style += QStringLiteral(";fill:none");
    else if (!OneColour || Gradient)
        Style += QStringLiteral(";fill:") + Paint;
    if (!OneColour || Gradient)
        Style += QStringLiteral(";stroke:") + Paint;
    if (!SegmentOpacity.isEmpty())
        Style += QStringLiteral(";stroke-opacity:%1;fill-opacity:%1").arg(SegmentOpacity);
    Lines << Style + QStringLiteral("\"/>");
}

void TSvgWriter::WriteSprite(const TFigure& AFigure, uint16_t ASeg) {
    const TFigureType& Type = AFigure.Type();
    const TSegment& T = Type.Segments.at(ASeg);
    // An image index past the type's pictures, an empty bitmap or a zero sprite length writes
    // nothing, and the last of these keeps the division in Scale safe.
    if (T.ImageIndex >= Type.SegImages.size())
        return;
    const TSprite& Sprite = Type.SegImages[T.ImageIndex];
    if (Sprite.Length() == 0 || Sprite.Bitmap().isNull())
        return;
    const TPointF P1 = AFigure.FigVertices.at(T.Anchor).Point;
    const TPointF P2 = AFigure.FigVertices.at(T.EndPoint).Point;
    const double Angle = AFigure.FigSegments.at(ASeg).Angle;
    // The picture is mirrored when the segment's Mirror and the figure's Flipped differ.
    const bool Mirror = T.Mirror != AFigure.Flipped;
    // Scale stretches the sprite's own length to the current distance between the segment's
    // vertices.
    const double Scale = std::hypot(double(P2.X) - P1.X, double(P2.Y) - P1.Y) / Sprite.Length();
    double Turn = Mirror ? Angle + Sprite.AngleOffset() - Pi : Angle - Sprite.AngleOffset();
    if (T.Backwards)
        Turn += Pi;
    // A backwards segment places the picture at its end point and turns it a further half turn.
    const TPointF Place = T.Backwards ? P2 : P1;
    // The picture's name joins the type's name, its slot and the image index.
    const QString File = PictureFile(QStringLiteral("%1_%2_%3")
                                         .arg(FProject.FigureTypes.Name(AFigure.FigType()))
                                         .arg(AFigure.FigType())
                                         .arg(T.ImageIndex),
                                     Sprite.Bitmap());
    // The image is offset so the sprite's anchor sits at the origin. SVG applies the transform
    // from its right end, so the picture is mirrored, scaled and turned about that anchor before
    // being moved to Place.
    QString Element = QStringLiteral("<image xlink:href=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\"")
                          .arg(Escaped(File))
                          .arg(-Sprite.Anchor().X)
                          .arg(-Sprite.Anchor().Y)
                          .arg(Sprite.Bitmap().width())
                          .arg(Sprite.Bitmap().height());
    if (T.Transparency != 0)
        Element += QStringLiteral(" style=\"opacity:%1\"").arg(Opacity(T.Transparency));
    QString Transform = QStringLiteral("translate(%1 %2)").arg(Number(Place.X), Number(Place.Y));
    // A turn or scale this close to its neutral value is left out of the transform.
    if (std::abs(Turn) > 1e-5)
        Transform += QStringLiteral(" rotate(%1)").arg(Number(Degrees(Turn)));
    if (std::abs(Scale - 1) > 1e-5)
        Transform += QStringLiteral(" scale(%1)").arg(Number(Scale, 4));
    if (Mirror)
        Transform += QStringLiteral(" scale(-1 1)");
    Lines << Element + QStringLiteral(" transform=\"%1\"/>").arg(Transform);
}

void TSvgWriter::WriteText(const TFigure& AFigure, uint16_t ASeg, bool IsOutline, bool AOutlineDrawn) {
    const TFigureType& Type = AFigure.Type();
    const TSegment& T = Type.Segments.at(ASeg);
    const TMovraText* Shown = Type.ShownText(ASeg);
    // A segment without text to show writes nothing.
    if (!Shown)
        return;
    const TMovraText& Text = *Shown;
    const TRectF Extent = Text.Extent();
    const int N = AFigure.DrawOrderIdx;
    const TPointF P1 = AFigure.FigVertices.at(T.Anchor).Point;
    const TPointF P2 = AFigure.FigVertices.at(T.EndPoint).Point;
    const bool Mirror = T.Mirror != AFigure.Flipped;
    double Turn = AFigure.FigSegments.at(ASeg).Angle;
    if (Mirror)
        Turn -= Pi;
    if (T.Backwards)
        Turn += Pi;
    const TPointF Place = T.Backwards ? P2 : P1;
    // The text's width is stretched to the distance between the vertices, while its height follows
    // the figure's scale.
    const double Sx = std::hypot(double(P2.X) - P1.X, double(P2.Y) - P1.Y) / Extent.Width();
    const double Sy = AFigure.Scale();
    QString Transform = QStringLiteral(" transform=\"translate(%1 %2)").arg(Number(Place.X), Number(Place.Y));
    if (std::abs(Turn) > 1e-5)
        Transform += QStringLiteral(" rotate(%1)").arg(Number(Degrees(Turn)));
    if (std::abs(Sx - 1) > 1e-5 || std::abs(Sy - 1) > 1e-5)
        Transform += Number(Sx, 4) == Number(Sy, 4)
                         ? QStringLiteral(" scale(%1)").arg(Number(Sx, 4))
                         : QStringLiteral(" scale(%1 %2)").arg(Number(Sx, 4), Number(Sy, 4));
    if (Mirror)
        Transform += QStringLiteral(" scale(-1 1)");
    // The glyphs are placed against the extent's top left. Moving them up by its height makes the
    // text stand on the segment line.
    Transform += QStringLiteral(" translate(0,%1)\"").arg(Number(-Extent.Height()));

    const uint8_t Strength = GetColorTag(AFigure.Color());
    const TColor Colour = IsOutline ? Type.OutlineColor : BlendColor(AFigure.Color(), T.Color, Strength);
    const TAlphaColor Main =
        IsOutline ? ColorToAlphaColor(Colour) : WithAlpha(ColorToAlphaColor(Colour), T.Transparency);
    const bool Gradient = !IsOutline && T.HasGradient() && Strength < 255;
    bool Defs = false;
    // The glyph paths are defined once per figure, in the outline pass or in the normal pass when
    // no outline ran. Each character then refers to them with use.
    if (IsOutline || !AOutlineDrawn) {
        Lines << QStringLiteral("<defs>");
        Defs = true;
        for (std::size_t I = 0; I < Text.Paths().size(); ++I)
            if (!Text.Paths()[I].IsEmpty())
                Lines << QStringLiteral("<path id=\"text%1-%2\" d=\"%3\"/>")
                             .arg(N)
                             .arg(I)
                             .arg(PathToSvgData(Text.Paths()[I]));
    }
    // The alpha byte of the main colour decides visibility; fully transparent text still writes
    // its definitions but no glyphs.
    const bool Visible = ((Main >> 24) & 0xFF) != 0;
    if (Visible && Gradient) {
        if (!Defs)
            Lines << QStringLiteral("<defs>");
        Defs = true;
        // The text gradient runs from the bottom of the glyph box (y 1) to its top (y 0).
        Lines << QStringLiteral("<linearGradient id=\"grad%1\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">").arg(N);
        WriteStops(Main, WithAlpha(ColorToAlphaColor(BlendColor(AFigure.Color(), T.ColorGrad, Strength)),
                                   T.TransparencyGrad));
        Lines << QStringLiteral("</linearGradient>");
    }
    if (Defs)
        Lines << QStringLiteral("</defs>");
    if (!Visible)
        return;
    QString Style;
    if (IsOutline) {
        Style = QStringLiteral(" style=\"stroke:%1;stroke-width:%2;fill:none\"")
                    .arg(Rgb(Colour), Number(2 * Type.OutlineThickness));
    } else {
        Style = QStringLiteral(" style=\"stroke:none;fill-rule:evenodd");
        if (T.Transparency != 0)
            Style += QStringLiteral(";fill-opacity:") + Opacity(T.Transparency);
        Style +=
            Gradient ? QStringLiteral(";fill:url(#grad%1)").arg(N) : QStringLiteral(";fill:") + Rgb(Colour);
        Style += '"';
    }
    Lines << QStringLiteral("<g") + Transform + Style + '>';
    // References to missing or empty glyph paths are skipped.
    for (const TPathRef& Ref : Text.Chars())
        if (Ref.Index < Text.Paths().size() && !Text.Paths()[Ref.Index].IsEmpty())
            Lines << QStringLiteral("<use xlink:href=\"#text%1-%2\" transform=\"translate(%3 %4)\"/>")
                         .arg(N)
                         .arg(Ref.Index)
                         .arg(Number(Ref.Pos.X - Extent.Left), Number(Ref.Pos.Y - Extent.Top));
    Lines << QStringLiteral("</g>");
}

// Drawing of a posed figure: outline, segments and polygons in draw order,
// whole-figure transparency, and the handles the user drags.

#include "model/figure/FigureUnit.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/DrawOptions.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {
// Layers beyond this many pixels are freed after use rather than kept for the next figure.
constexpr qint64 KeptLayerPixels = 4 * 1024 * 1024;

// Draws ABody opaque into an offscreen layer covering AExtent on the device, then
// lays the layer onto the canvas at the given transparency, so that overlapping
// parts of the body do not show through each other. A nonzero ATint colours the
// whole layer, as onion skins are.
void DrawThroughLayer(QPainter& ACanvas, const TRectF& AExtent, uint8_t ATrans, QImage* AKept,
                      const std::function<void(QPainter&)>& ABody, TAlphaColor ATint = 0) {
    // Without a kept layer a local image is used, so every call allocates a fresh one and frees it
    // on return.
    QImage Own;
    QImage& ALayer = AKept ? *AKept : Own;
    const QTransform Matrix = ACanvas.worldTransform();
    // The extent is mapped to device pixels and clipped to the device, so only what can show is
    // rendered; e.g. a mapped extent (-10, 5, 50, 40) on a 30-pixel-wide device becomes (0, 5, 30,
    // 40).
    TRectF Device = TransformRectF(AExtent, Matrix);
    const QSize CanvasSize(ACanvas.device()->width(), ACanvas.device()->height());
    Device = {std::max(Device.Left, 0.0f), std::max(Device.Top, 0.0f),
              std::min(Device.Right, float(CanvasSize.width())),
              std::min(Device.Bottom, float(CanvasSize.height()))};
    // Nothing of the extent is on the device, so neither the layer nor the canvas is touched.
    if (Device.Right <= Device.Left || Device.Bottom <= Device.Top)
        return;
    // Pixels' top-left corner becomes the layer's origin, both in the translation below and where
    // the layer is laid back.
    const TRect Pixels = OuterRect(Device);
    const QSize Size(Pixels.Width(), Pixels.Height());
    // The layer only ever grows, because expandedTo keeps the larger size on each side; a kept
    // layer then serves later, smaller figures, which clear and use only its Size corner.
    if (ALayer.width() < Size.width() || ALayer.height() < Size.height())
        ALayer = QImage(Size.expandedTo(ALayer.size()), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter Layer(&ALayer);
        // Source mode overwrites whatever an earlier figure left in the corner with transparency;
        // SourceOver is then restored so the parts of the body blend with each other.
        Layer.setCompositionMode(QPainter::CompositionMode_Source);
        Layer.fillRect(QRect(QPoint(0, 0), Size), Qt::transparent);
        Layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Layer.setClipRect(QRect(QPoint(0, 0), Size));
        Layer.setRenderHints(ACanvas.renderHints());
        // The canvas transform is followed by a shift of -Pixels.Left, -Pixels.Top, so the body
        // draws in its own coordinates and lands at the layer's origin.
        Layer.setWorldTransform(Matrix * QTransform::fromTranslate(-Pixels.Left, -Pixels.Top));
        ABody(Layer);
        if (ATint != 0) {
            // Every pixel drawn takes the tint, keeping its coverage.
            Layer.resetTransform();
            // With SourceIn the result takes the tint's colour, and the tint's alpha times the
            // alpha already drawn.
            Layer.setCompositionMode(QPainter::CompositionMode_SourceIn);
            Layer.fillRect(QRect(QPoint(0, 0), Size), QColor::fromRgba(ATint));
        }
    }
    ACanvas.save();
    ACanvas.resetTransform();
    // The opacity is multiplied into the canvas's current opacity, so it compounds with any
    // transparency already set on the canvas.
    ACanvas.setOpacity(ACanvas.opacity() * (255 - ATrans) * InvByte);
    // The layer is laid 1:1 in device pixels under an identity transform, so no resampling is
    // involved.
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    ACanvas.drawImage(QPointF(Pixels.Left, Pixels.Top), ALayer, QRectF(QPointF(0, 0), QSizeF(Size)));
    ACanvas.restore();
    // A layer over 4 Mi pixels is released; e.g. 2048 by 2048 (4,194,304 pixels) is kept, 2049 by
    // 2048 is not.
    if (qint64(ALayer.width()) * ALayer.height() > KeptLayerPixels)
        ALayer = QImage();
}

// Strokes an arc leaving P1 in direction A, of length L and bend B.
QPainterPath SegmentArc(TPointF P1, double L, double B, double A) {
    TPathData Path;
    Path.MoveTo(P1);
    // Arc length L over bend B gives the radius, so B acts as the angle swept; e.g. L = 100 and B
    // = π/2 give R ≈ 63.7. A negative bend gives a negative radius.
    const double R = L / B;
    AddArcPath(Path, ArcCentre(P1, L, B, A), {float(R), float(R)}, B, A - Pi / 2);
    return Path.ToPainterPath();
}

QPointF Q(TPointF P) {
    return {P.X, P.Y};
}

// A bent line is an arc; a picture or a text stays straight along its chord.
bool Arched(const TSegment& T, const TFigSegment& F) {
    // A bend below MinBend in size counts as straight, the same threshold DrawSegmentAs and the
    // hit test use.
    return std::abs(F.Bend) >= MinBend && !T.IsCircle() && T.Kind != TSegmentKind::image &&
           T.Kind != TSegmentKind::text;
}

// Whether a shape within ABox (in the painter's coordinates, its pen included)
// leaves no pixel on the device. A frame drawn in bands skips the strokes of
// other bands this way, before Qt builds their outlines.
bool OffDevice(const QPainter& ACanvas, const QRectF& ABox) {
    const QPaintDevice* Device = ACanvas.device();
    if (!Device)
        return false;
    // Smoothed edges reach a pixel past the shape.
    const QRectF Reach = ACanvas.worldTransform().mapRect(ABox).adjusted(-2, -2, 2, 2);
    return !Reach.intersects(QRectF(0, 0, Device->width(), Device->height()));
}
} // namespace

void TFigure::Draw(QPainter& ACanvas, const TDrawOptions& AOptions, uint8_t AGreyTrans,
                   TAlphaColor ATint) const {
    Guarded("TFigure.Draw", [&] {
        TDrawLayers* Layers = AOptions.Layers;
        // A nonzero AGreyTrans overrides the figure's own transparency.
        const uint8_t Trans = AGreyTrans != 0 ? AGreyTrans : FTrans;
        // Opaque and untinted draws straight onto the canvas; a transparency of 255 draws no body,
        // though the box below still shows; anything else, including opaque but tinted, goes
        // through a layer.
        if (Trans == 0 && ATint == 0)
            DrawFigureBody(ACanvas, Layers);
        else if (Trans != 255)
            DrawThroughLayer(
                ACanvas, FExtentF, Trans, Layers ? &Layers->Figure : nullptr,
                [&](QPainter& ALayer) { DrawFigureBody(ALayer, Layers); }, ATint);
        if (AOptions.ShowFigBoxes) {
            const double Scale = ACanvas.worldTransform().m11();
            ACanvas.save();
            // A pen width of 1 / m11 keeps the box about one device pixel wide at the canvas's
            // scale; a zero m11 falls back to 1.
            ACanvas.setPen(QPen(QColor::fromRgba(0xFF008000), Scale != 0 ? 1 / Scale : 1));
            ACanvas.setBrush(Qt::NoBrush);
            ACanvas.drawRect(QRectF(FExtentF.Left, FExtentF.Top, FExtentF.Width(), FExtentF.Height()));
            ACanvas.restore();
        }
    });
}

void TFigure::DrawFigureBody(QPainter& ACanvas, TDrawLayers* ALayers) const {
    const TFigureType& Type = this->Type();
    // The whole outline is drawn for every object before any body, so outlines sit under all
    // bodies; an outline transparency of 255 skips it.
    if (Type.OutlineThickness > 0) {
        if (Type.OutlineTransparency == 0)
            DrawOutlinePass(ACanvas);
        else if (Type.OutlineTransparency != 255)
            DrawThroughLayer(ACanvas, FExtentF, Type.OutlineTransparency,
                             ALayers ? &ALayers->Outline : nullptr,
                             [this](QPainter& ALayer) { DrawOutlinePass(ALayer); });
    }
    // The tag in FColor gives the strength with which the figure's colour is blended into each
    // part's own colour.
    const uint8_t Strength = GetColorTag(FColor);
    // DrawOrder is walked front to back of the list, so later objects paint over earlier ones.
    for (const TObjectRef& Ref : Type.DrawOrder) {
        if (Ref.Kind == TObjectKind::segment) {
            DrawSegment(Ref.Idx, ACanvas, false);
        } else {
            const TIdxPolygon& Polygon = Type.Polygons.at(Ref.Idx);
            Polygon.Draw(ACanvas, FigVertices, FigSegments, Type, FScale,
                         BlendColor(FColor, Polygon.Color(), Strength), true, 0, 0);
        }
    }
}

void TFigure::DrawOutlinePass(QPainter& ACanvas) const {
    const TFigureType& Type = this->Type();
    // Polygons in the outline pass get twice the outline thickness at figure scale, and the
    // outline colour.
    for (const TObjectRef& Ref : Type.DrawOrder) {
        if (Ref.Kind == TObjectKind::segment)
            DrawSegment(Ref.Idx, ACanvas, true);
        else
            Type.Polygons.at(Ref.Idx).Draw(ACanvas, FigVertices, FigSegments, Type, FScale, 0, false,
                                           2 * Type.OutlineThickness * FScale, Type.OutlineColor);
    }
}

void TFigure::AddSkeleton(std::vector<QLineF>& ALines, QPainterPath& ACurves) const {
    const TFigureType& Type = this->Type();
    // Bounded by both sizes, so posed segments and type segments that differ in count never index
    // past either list.
    for (uint16_t S = 0; S < FigSegments.size() && S < Type.Segments.size(); ++S) {
        const TSegment& T = Type.Segments[S];
        const TFigSegment& F = FigSegments[S];
        if (!T.Shows())
            continue;
        // Straight segments collect as lines; circles and arcs go into the shared path as
        // SegmentPath builds them.
        if (!T.IsCircle() && !Arched(T, F))
            ALines.emplace_back(Q(FigVertices.at(T.Anchor).Point), Q(FigVertices.at(T.EndPoint).Point));
        else
            ACurves.addPath(SegmentPath(S));
    }
}

QPainterPath TFigure::SegmentPath(uint16_t ASeg) const {
    const TSegment& T = Type().Segments.at(ASeg);
    const TFigSegment& F = FigSegments.at(ASeg);
    const TPointF P1 = FigVertices.at(T.Anchor).Point;
    const TPointF P2 = FigVertices.at(T.EndPoint).Point;
    QPainterPath Path;
    if (T.IsCircle()) {
        // The diameter is the posed length at figure scale, centred midway between anchor and end;
        // e.g. Length 20 and FScale 1.5 give R = 15.
        const double R = double(F.Length) * FScale / 2;
        Path.addEllipse((Q(P1) + Q(P2)) / 2, R, R);
    } else if (Arched(T, F)) {
        Path = SegmentArc(P1, double(F.Length) * FScale, F.Bend, F.Angle);
    } else {
        Path.moveTo(Q(P1));
        Path.lineTo(Q(P2));
    }
    return Path;
}

void TFigure::DrawSegment(uint16_t ASeg, QPainter& ACanvas, bool IsOutline) const {
    DrawSegmentAs(Type().Segments.at(ASeg), ASeg, ACanvas, IsOutline);
}

void TFigure::DrawSegmentAs(const TSegment& T, uint16_t ASeg, QPainter& ACanvas, bool IsOutline) const {
    Guarded("TFigure.DrawSegment", [&] {
        const TFigureType& Type = this->Type();
        const TFigSegment& F = FigSegments.at(ASeg);
        // Hidden segments, and any figure at zero scale, draw nothing.
        if (!T.Shows() || FScale == 0)
            return;
        const TPointF P1 = FigVertices.at(T.Anchor).Point;
        TPointF P2 = FigVertices.at(T.EndPoint).Point;
        // A segment's own mirror flag is inverted when the whole figure is flipped.
        const bool Mirror = T.Mirror != Flipped;
        if (T.Kind == TSegmentKind::image) {
            // Images have no outline, so the outline pass skips them; an image index out of range
            // draws nothing.
            if (!IsOutline && T.ImageIndex < Type.SegImages.size())
                Type.SegImages[T.ImageIndex].Draw(ACanvas, P1, P2, F.Angle, T.Backwards, Mirror,
                                                  T.Transparency);
            return;
        }
        const uint8_t Strength = GetColorTag(FColor);
        // A gradient is only drawn in the body pass, and only while Strength is below 255.
        const bool Gradient = !IsOutline && T.HasGradient() && Strength < 255;
        // The outline pass uses the outline colour and ignores the segment's colour and
        // transparency.
        const TAlphaColor Main =
            IsOutline ? ColorToAlphaColor(Type.OutlineColor)
                      : WithAlpha(ColorToAlphaColor(BlendColor(FColor, T.Color, Strength)), T.Transparency);
        const TAlphaColor End =
            WithAlpha(ColorToAlphaColor(BlendColor(FColor, T.ColorGrad, Strength)), T.TransparencyGrad);
        if (T.Kind == TSegmentKind::text) {
            // Text gets twice the outline thickness in the outline pass and -1 in the body pass.
            if (T.ImageIndex < Type.Text.size())
                Type.Text[T.ImageIndex].Draw(ACanvas, P1, P2, F.Angle, FScale, T.Backwards, Mirror, Main,
                                             IsOutline ? 2 * Type.OutlineThickness : -1, Gradient, End);
            return;
        }
        // The outline pass widens the stroke by the outline thickness on each side; e.g. thickness
        // 4, outline 1 and FScale 2 give 8 + 4 = 12.
        const float Width = T.Thickness * FScale + (IsOutline ? 2 * Type.OutlineThickness * FScale : 0);
        // Coincident ends give a flat-capped line no direction, so the end is moved a short way
        // along the segment's arc.
        if (T.Kind == TSegmentKind::squareLine && P1 == P2)
            P2 = EndOfArc(P1, F.Angle, F.Bend, 0.0051);
        // A gradient runs from the anchor to the end vertex.
        QLinearGradient Ramp(Q(P1), Q(P2));
        Ramp.setColorAt(0, QColor::fromRgba(Main));
        Ramp.setColorAt(1, QColor::fromRgba(End));
        const QBrush Stroke = Gradient ? QBrush(Ramp) : QBrush(QColor::fromRgba(Main));
        // Square lines end flat at their vertices; every other kind has round caps.
        const Qt::PenCapStyle Cap = T.Kind == TSegmentKind::squareLine ? Qt::FlatCap : Qt::RoundCap;
        const QPen Pen(Stroke, Width, Qt::SolidLine, Cap, Qt::RoundJoin);

        if (T.Kind == TSegmentKind::line || T.Kind == TSegmentKind::squareLine) {
            // Straight lines are culled by their box, widened by half the pen width; arcs are
            // stroked without that check.
            if (std::abs(F.Bend) < MinBend) {
                const double Reach = Width / 2.0;
                if (OffDevice(ACanvas,
                              QRectF(Q(P1), Q(P2)).normalized().adjusted(-Reach, -Reach, Reach, Reach)))
                    return;
                ACanvas.setPen(Pen);
                ACanvas.drawLine(Q(P1), Q(P2));
            } else {
                ACanvas.strokePath(SegmentArc(P1, double(F.Length) * FScale, F.Bend, F.Angle), Pen);
            }
            return;
        }
        TSegmentKind Kind = T.Kind;
        double Diameter = double(F.Length) * FScale;
        // A circle of almost no diameter is drawn as a filled dot so that it still shows.
        if (Kind != TSegmentKind::circleFill && std::abs(Diameter) < 0.0001)
            Kind = TSegmentKind::circleFill;
        // A filled circle has no pen, so its diameter grows by the pen width to cover what the
        // stroke would; e.g. diameter 10 and width 2 give 12.
        if (Kind == TSegmentKind::circleFill)
            Diameter += Width;
        const QPointF Centre = (Q(P1) + Q(P2)) / 2;
        const QRectF Square(Centre.x() - Diameter / 2, Centre.y() - Diameter / 2, Diameter, Diameter);
        if (OffDevice(ACanvas, Square.normalized().adjusted(-Width / 2, -Width / 2, Width / 2, Width / 2)))
            return;
        ACanvas.setPen(Kind == TSegmentKind::circleFill ? QPen(Qt::NoPen) : Pen);
        // A plain circle is filled white at the segment's alpha under its ring; the remaining
        // kinds draw only the ring.
        if (Kind == TSegmentKind::circle)
            ACanvas.setBrush(QColor(255, 255, 255, qAlpha(Main)));
        else if (Kind == TSegmentKind::circleFill)
            ACanvas.setBrush(Stroke);
        else
            ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawEllipse(Square);
        // The brush is cleared so the next object drawn with this painter starts without a fill.
        ACanvas.setBrush(Qt::NoBrush);
    });
}

void TFigure::DrawBranch(uint16_t ASeg, TPointF APoint, QPainter& ACanvas, float AScale, bool WholeBranch,
                         bool Flip) const {
    Guarded("TFigure.DrawBranch", [&] {
        const TFigureType& Type = this->Type();
        // The queue's segment and polygon flags choose what the preview draws.
        const TSegmentQueue Branch = Type.AddSegmentToQueue(ASeg, WholeBranch, true, true);
        // The anchor of ASeg is the pivot both for mirroring and for placing the preview at
        // APoint.
        const TPointF P = FigVertices.at(Type.Segments.at(ASeg).Anchor).Point;
        // A mirrored preview poses a copy of the figure.
        TFigure Mirrored;
        // Each branch segment's end vertex is reflected across the vertical line through P, x' =
        // 2·P.X − x (e.g. P.X 10 and x 14 give 6), and its bend is negated.
        if (Flip) {
            Mirrored = *this;
            for (const uint16_t S : Branch.Segments) {
                TFigVertex& End = Mirrored.FigVertices[Type.Segments[S].EndPoint];
                End.Point.X = 2 * P.X - End.Point.X;
                Mirrored.FigSegments[S].Angle = FlipAngle(false, Mirrored.FigSegments[S].Angle);
                Mirrored.FigSegments[S].Bend = -Mirrored.FigSegments[S].Bend;
            }
        }
        const TFigure& Shown = Flip ? Mirrored : *this;
        ACanvas.save();
        // The shift is applied before the canvas transform, so APoint is in the same coordinates
        // as the figure and moves the anchor there.
        ACanvas.setWorldTransform(QTransform::fromTranslate(APoint.X - P.X, APoint.Y - P.Y) *
                                  ACanvas.worldTransform());
        for (const TObjectRef& Ref : Type.DrawOrder) {
            if (Ref.Kind == TObjectKind::polygon) {
                if (Branch.PolyFlags.at(Ref.Idx))
                    Type.Polygons[Ref.Idx].Draw(ACanvas, Shown.FigVertices, Shown.FigSegments, Type, FScale,
                                                0, false, 0, 0);
                continue;
            }
            if (!Branch.SegFlags.at(Ref.Idx))
                continue;
            // A copy, so the preview's changes never reach the figure type.
            TSegment Seg = Type.Segments[Ref.Idx];
            if (Flip && Seg.Kind == TSegmentKind::image)
                Seg.Mirror = !Seg.Mirror;
            // Invisible segments get a width of 1 / AScale and a light grey colour, about one
            // pixel at that scale.
            if (Seg.Thickness == 0 && Seg.Kind != TSegmentKind::image) {
                // Invisible segments show faintly in the preview.
                Seg.Thickness = AScale != 0 ? 1 / AScale : 1;
                Seg.Color = 0x00DDDDDD;
            }
            // Drawn with Shown's vertices, so a flipped preview uses the mirrored pose.
            Shown.DrawSegmentAs(Seg, Ref.Idx, ACanvas, false);
        }
        ACanvas.restore();
    });
}

float TFigure::GetHandleRadius(uint16_t AVertex, const TDrawOptions& AOptions) const {
    const TFigureType& Type = this->Type();
    constexpr float NoLimit = 1e38f;
    float Length = NoLimit;
    float Thickness = NoLimit;
    // The segment ending at this vertex counts unless the segment below it is static; segments
    // starting here always count.
    const int16_t Incoming = Type.Vertices.at(AVertex).SegmentsEndPoint;
    if (Incoming >= 0) {
        const int16_t Parent = Type.SegmentBelow(uint16_t(Incoming));
        if (Parent < 0 || !Type.Segments[Parent].Static) {
            Length = FigSegments.at(Incoming).Length;
            Thickness = Type.Segments[Incoming].Thickness;
        }
    }
    // The handle follows the shortest and thinnest segment touching the vertex; with none, both
    // stay at NoLimit and the radius clamps to the maximum.
    for (const uint16_t S : Type.Vertices[AVertex].SegmentsAnchor) {
        Length = std::min(Length, FigSegments.at(S).Length);
        Thickness = std::min(Thickness, Type.Segments[S].Thickness);
    }
    // E.g. length 10, thickness 6, FScale 1: Reach is 7; shrinking gives 7 / 2 = 3.5, otherwise
    // max(7, 8.4) / 2 = 4.2, both within the default 2 to 5.
    const float Reach = 0.7f * Length;
    const float Size = (AOptions.ShrinkHandlesClose ? Reach : std::max(Reach, 1.4f * Thickness)) * FScale;
    return std::clamp(Size / 2, AOptions.HandleMinRadius, AOptions.HandleMaxRadius);
}

void TFigure::DrawHandleCircle(QPainter& ACanvas, uint16_t AVertex, TAlphaColor AFill,
                               const TDrawOptions& AOptions, float AZoom) const {
    // The radius is clamped in screen pixels, then divided back into canvas units; e.g. radius 3
    // at zoom 2 is 6, clamped to 5, drawn as 2.5.
    const float R = std::clamp(GetHandleRadius(AVertex, AOptions) * AZoom, AOptions.HandleMinRadius,
                               AOptions.HandleMaxRadius) /
                    AZoom;
    // A pen of 1 / AZoom stays one screen pixel wide.
    ACanvas.setPen(AOptions.OutlineHandles ? QPen(Qt::black, 1 / AZoom) : QPen(Qt::NoPen));
    ACanvas.setBrush(QColor::fromRgba(AFill));
    ACanvas.drawEllipse(Q(FigVertices.at(AVertex).Point), R, R);
    ACanvas.setBrush(Qt::NoBrush);
}

void TFigure::DrawOriginHandle(QPainter& ACanvas, TColor AColor, const TDrawOptions& AOptions,
                               float AZoom) const {
    // An attached figure shows no origin handle; vertex 0 is the origin.
    if (Attachment.Attached)
        return;
    DrawHandleCircle(ACanvas, 0, ColorToAlphaColor(AColor), AOptions, AZoom);
    if (!AOptions.ShowIDs)
        return;
    const auto Link = [](uint16_t AIndex) {
        // NoIndex shows as a dash.
        return AIndex == NoIndex ? QStringLiteral("-") : QString::number(AIndex);
    };
    const TPointF At = FigVertices[0].Point;
    ACanvas.setPen(QColor::fromRgba(0xFFE0E0E0));
    ACanvas.drawText(QRectF(At.X, At.Y, 50, 20), Qt::AlignLeft | Qt::AlignTop,
                     QString::number(ID) + ' ' + Link(Prev) + ' ' + Link(Next));
}

void TFigure::DrawHandles(QPainter& ACanvas, const TDrawOptions& AOptions, TColor AColor, TColor AMoveColor,
                          bool DrawStatic, bool DrawRotHandles) const {
    const QTransform M = ACanvas.worldTransform();
    // The length of the mapped x axis, so a rotated canvas still yields its scale; with m21 zero
    // it is just m11.
    const float Zoom = float(M.m21() == 0 ? M.m11() : std::hypot(M.m11(), M.m21()));
    Guarded("TFigure.DrawHandles", [&] {
        ACanvas.save();
        ACanvas.setRenderHint(QPainter::Antialiasing, true);
        DrawOriginHandle(ACanvas, AMoveColor, AOptions, Zoom);
        const TFigureType& Type = this->Type();
        for (const TObjectRef& Ref : Type.DrawOrder) {
            if (Ref.Kind != TObjectKind::segment)
                continue;
            const TSegment& Seg = Type.Segments[Ref.Idx];
            const bool Joined = FigVertices.at(Seg.EndPoint).NumAttach() > 0;
            // A handle shows when rotation handles are wanted or its end vertex carries
            // attachments, and when static segments are wanted or this one isn't static.
            if (!(DrawRotHandles || Joined) || !(DrawStatic || !Seg.Static))
                continue;
            TAlphaColor Fill = ColorToAlphaColor(AColor);
            if (Joined)
                Fill = Selected < 0 ? 0xFFD3D3D3 : 0xFFFFFFFF;
            DrawHandleCircle(ACanvas, Seg.EndPoint, Fill, AOptions, Zoom);
        }
        ACanvas.restore();
    });
}

// The frame on the canvas as an SVG document: at the animation's size, without
// its camera, with the selected figure's onion skins and, when asked, the handles.

#include "files/SvgWriter.h"

#include "animation/FrameListOps.h"
#include "animation/Project.h"
#include "model/figure/FigureTypeUnit.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// All handles go into one group whose stroke width is 1 / AZoom, so circle outlines are one pixel
// wide at that zoom. An unattached figure gets its origin handle, then each non-static segment's
// end point gets one, in the type's draw order.
void WriteHandles(TSvgWriter& ASvg, const TFigures& AFrame, const TDrawOptions& Options, float AZoom) {
    ASvg.Lines << QStringLiteral("<g id=\"handles\" style=\"stroke:rgb(0,0,0);stroke-width:%1\">")
                      .arg(TSvgWriter::Number(1 / AZoom));
    const auto Handle = [&](const TFigure& AFigure, uint16_t AVertex, TColor AColour, int ADigits) {
        // The radius is worked out in screen pixels, clamped to the handle limits, then divided by
        // the zoom back into drawing units. A radius of 3 at zoom 2 gives 6 pixels; with a maximum
        // of 5 it becomes 5, written as 2.5.
        const float Pixels = std::clamp(AFigure.GetHandleRadius(AVertex, Options) * AZoom,
                                        Options.HandleMinRadius, Options.HandleMaxRadius);
        const TFigVertex& Vertex = AFigure.FigVertices.at(AVertex);
        ASvg.Lines << QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" style=\"fill:%4\"/>")
                          .arg(TSvgWriter::Number(Vertex.Point.X), TSvgWriter::Number(Vertex.Point.Y),
                               TSvgWriter::Number(Pixels / AZoom, ADigits),
                               TSvgWriter::Rgb(Vertex.Attach.empty() ? AColour : 0xFFFFFF));
    };
    for (const uint16_t Fig : AFrame.DrawOrder) {
        const TFigure& Figure = AFrame.Figures[Fig];
        if (!Figure.Attachment.Attached)
            Handle(Figure, 0, Options.HandleColOrigin, 9);
        const TFigureType& Type = Figure.Type();
        for (const TObjectRef& Ref : Type.DrawOrder)
            if (Ref.Kind == TObjectKind::segment && !Type.Segments[Ref.Idx].Static)
                Handle(Figure, Type.Segments[Ref.Idx].EndPoint, Options.HandleColSeg, 3);
    }
    ASvg.Lines << QStringLiteral("</g>");
}
} // namespace

void SaveEditFrameSvg(const TProject& AProject, const TFigures& AFrame, int32_t AEditingFrame,
                      const QString& APath, const TEditFrameLook& ALook) {
    const TDocument& Doc = AProject.Doc;
    TSvgWriter Svg(AProject, QFileInfo(APath).absolutePath());
    Svg.Open(Doc.AnimWidth, Doc.AnimHeight);
    // A copy of the frame with its camera reset, so both backgrounds are written without it.
    TFigures Plain;
    Plain.Assign(AFrame, true);
    Plain.Camera.Reset();
    Svg.WriteBackground(Plain, AFrame.Background(), 1, QStringLiteral("igrad1"));
    // The second background is laid over the first at BackgroundRatio / 255 opacity, and only when
    // that ratio is above zero.
    if (AFrame.BackgroundRatio() > 0)
        Svg.WriteBackground(Plain, AFrame.Background2(), AFrame.BackgroundRatio() / 255.0,
                            QStringLiteral("igrad2"));
    const int Count = ALook.Onions;
    // Onion skins appear only when exactly one figure is selected and at least one onion is asked
    // for.
    const bool Onions = AFrame.NumSelected() == 1 && Count > 0;
    const TOnions Found =
        Onions ? FindOnions(Doc, AFrame, AEditingFrame, Count, ALook.OnionAhead) : TOnions();
    // When no frame is being edited, earlier onions are counted back from the end of the
    // animation.
    const int32_t Shown = AEditingFrame >= 0 ? AEditingFrame : Doc.NumFrames();
    for (const uint16_t Fig : AFrame.DrawOrder) {
        const TFigure& Figure = AFrame.Figures[Fig];
        // The onions are written just before the selected figure, so they lie under it in its own
        // place in the draw order.
        if (Onions && Fig == AFrame.EditSelected.front()) {
            // Nearer frames are more opaque.
            const auto Onion = [&](int32_t AFrameIndex, int AFigure, int AK) {
                if (AFigure < 0 || AFrameIndex < 0 || AFrameIndex >= Doc.NumFrames())
                    return;
                // F grows with distance. With Count 3, K = 1 gives 173 and K = 3 gives 220. For an
                // opaque figure and F = 150, Trans = 255 - 255 * 105 / 256 = 151.
                const int F = AK * 70 / Count + 150;
                const auto Trans = uint8_t(255 - ((255 - Figure.Transparency()) * (255 - F)) / 256);
                Svg.WriteFigure(Doc.Frames[std::size_t(AFrameIndex)]->Figures.at(std::size_t(AFigure)), Fig,
                                Trans);
            };
            // Counting down from the farthest onion, so nearer ones are written later and lie on
            // top; the count is capped at MaxOnions.
            for (int K = std::min(Count, TOnions::MaxOnions); K >= 1; --K) {
                Onion(Shown - K, Found.Prev[std::size_t(K - 1)], K);
                if (ALook.OnionAhead && AEditingFrame >= 0)
                    Onion(AEditingFrame + K, Found.Next[std::size_t(K - 1)], K);
            }
        }
        Svg.WriteFigure(Figure, Fig);
    }
    // Handles come last, above every figure.
    if (ALook.Handles)
        WriteHandles(Svg, AFrame, *ALook.Handles, ALook.Zoom);
    Svg.Lines << QStringLiteral("</svg>");
    Svg.Save(APath);
}

/*
 * Converts between a text object, meaning a text plus its TTextStyle, and a figure type built from
 * a single text segment. It also supplies the small rules the text dialog uses around such types.
 * Colours travel in two forms. The style keeps 0xAARRGGBB with alpha as opacity, while the figure
 * type keeps a 24-bit colour with red and blue swapped plus a separate transparency byte; the
 * three helpers in the anonymous namespace convert between these forms. TextToFigType and
 * FigTypeToText work in opposite directions over text 0 and segment 0. RescaleTextFigures updates
 * a frame's figures of one text type after that type's length changed, then repositions joined
 * children.
 */
#include "session/TextObject.h"

#include "animation/FiguresUnit.h"
#include "model/core/AnsiText.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>

namespace {
// Subtracted from the preview area's width and height before fitting the text, so the text is
// scaled to the area minus this border.
constexpr float PreviewMargin = 10;

// 0xAARRGGBB to 0x00BBGGRR.
TColor ColourOf(TAlphaColor AColor) {
    // The mask keeps only the low 24 bits, so the result carries no alpha.
    return SwapRedBlue(AColor) & 0xFFFFFF;
}

// Transparency is the inverse of alpha: alpha 255 gives 0, alpha 0 gives 255, and an alpha of 0x80
// gives 255 - 128 = 127.
uint8_t TransparencyOf(TAlphaColor AColor) {
    return uint8_t(255 - (AColor >> 24));
}

// Reverses ColourOf and TransparencyOf: transparency 0 becomes alpha 255 in the top byte, and the
// colour goes through SwapRedBlue again for the low 24 bits.
TAlphaColor AlphaColourOf(TColor AColor, uint8_t ATransparency) {
    return (TAlphaColor(255 - ATransparency) << 24) | (SwapRedBlue(AColor) & 0xFFFFFF);
}
} // namespace

// The text's extent width is handed to AddSegment as the segment's size, which RescaleTextFigures
// later treats as the type's length. The fill's colour and transparency go onto that one segment.
void TextToFigType(const TMovraText& AText, const TTextStyle& AStyle, float ASegmentThickness,
                   TFigureType& AOut) {
    AOut.SetNumText(1);
    AOut.Text[0].Assign(AText);
    AOut.AddSegment(0, AText.Extent().Width(), ASegmentThickness, 0, TSegmentKind::text, false, 0,
                    ColourOf(AStyle.Fill), TransparencyOf(AStyle.Fill));
    // An outline is written only when its alpha byte is non-zero. A fully transparent outline sets
    // thickness 0, which FigTypeToText reads back as OutlineWidth 0.
    if ((AStyle.Outline >> 24) != 0) {
        AOut.OutlineThickness = AStyle.OutlineWidth;
        AOut.OutlineColor = ColourOf(AStyle.Outline);
        AOut.OutlineTransparency = TransparencyOf(AStyle.Outline);
    } else {
        AOut.OutlineThickness = 0;
    }
    // The gradient is stored only when it is switched on and differs from the fill; otherwise
    // segment 0 keeps the gradient fields AddSegment gave it.
    if (AStyle.DoGradient && AStyle.Gradient != AStyle.Fill) {
        AOut.Segments[0].ColorGrad = ColourOf(AStyle.Gradient);
        AOut.Segments[0].TransparencyGrad = TransparencyOf(AStyle.Gradient);
    }
    // Both derived values are computed last, after every colour has been set on the segment.
    AOut.AssignVertexConnections();
    AOut.ComputeIsSingleColor();
}

// Reads only text 0 and segment 0. The outline colour is read even when the thickness is 0, so
// Style.Outline is always filled from the type.
TTextStyle FigTypeToText(const TFigureType& AType, TMovraText& AText) {
    TTextStyle Style;
    // A type with no text or no segment yields the default style and leaves AText untouched.
    if (AType.Text.empty() || AType.Segments.empty())
        return Style;
    AText.Assign(AType.Text[0]);
    const TSegment& Seg = AType.Segments[0];
    Style.Fill = AlphaColourOf(Seg.Color, Seg.Transparency);
    Style.Outline = AlphaColourOf(AType.OutlineColor, AType.OutlineTransparency);
    Style.OutlineWidth = AType.OutlineThickness;
    // Style.Gradient keeps its default unless the segment reports a gradient.
    Style.DoGradient = Seg.HasGradient();
    if (Style.DoGradient)
        Style.Gradient = AlphaColourOf(Seg.ColorGrad, Seg.TransparencyGrad);
    return Style;
}

bool HasOutlines(const TMovraText& AText) {
    // All three conditions must hold: at least one path, plus a positive width and a positive
    // height.
    return AText.PathCount() > 0 && AText.Extent().Width() > 0 && AText.Extent().Height() > 0;
}

bool IsTextType(const TFigureType& AType) {
    // A type holding a text counts even with zero segments; two or more segments exclude it.
    return !AType.Text.empty() && AType.NumSegments() <= 1;
}

QString TextTypeName(const QString& AText) {
    // The text is converted to ANSI and back. Any character lost on the way makes the result
    // differ, and the generic name is used.
    if (AnsiToString(StringToAnsi(AText)) != AText)
        return QStringLiteral("Text");
    // Texts of 15 characters or more are cut to 14 plus "..": "Hello wonderful world" (21
    // characters) gives "Hello wonderfu..".
    QString Name = AText.size() < 15 ? AText : AText.left(14) + QStringLiteral("..");
    // CRLF is replaced first, so a Windows line break becomes one blank rather than two.
    Name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    Name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    Name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return Name;
}

float PreviewScale(const TRectF& AExtent, QSize AArea) {
    const float Width = AExtent.Width(), Height = AExtent.Height();
    // An empty or degenerate extent gives scale 1 instead of dividing by zero.
    if (Width <= 0 || Height <= 0)
        return 1;
    // The smaller of the two axis ratios fits both. A 100 x 20 text in a 410 x 110 area gives
    // min(400/100, 100/20) = 4. The clamp then keeps the result within 1 to 8.
    const float Scale =
        std::min((AArea.width() - PreviewMargin) / Width, (AArea.height() - PreviewMargin) / Height);
    return std::clamp(Scale, 1.0f, 8.0f);
}

void RescaleTextFigures(TFigures& AFrame, uint16_t AType, float AOldLen, float NewLen) {
    // Runs the whole body through Guarded under this function's name.
    Guarded("RescaleTextFigures", [&] {
        bool AnyJoined = false;
        for (TFigure& Figure : AFrame.Figures) {
            if (Figure.FigType() != AType)
                continue;
            float& Length = Figure.FigSegments.at(0).Length;
            // A figure at the old length takes the new one exactly, while a stretched figure keeps
            // its ratio. With old 100, new 150 and current 120, it gets 120 * 150 / 100 = 180.
            // With AOldLen 0, a stretched figure keeps its length.
            if (Length == AOldLen)
                Length = NewLen;
            else if (AOldLen > 0)
                Length = Length * NewLen / AOldLen;
            // The figure is marked as stretched only when its length ends off the type's new
            // length.
            Figure.NumSegVarLen = Length == NewLen ? 0 : 1;
            // Points are rebuilt from the unchanged origin vertex, then the extent is rebuilt from
            // the new points.
            Figure.CalcPointsFromAngles(Figure.FigVertices.at(0).Point);
            Figure.ComputeExtent(false);
        }
        // Checks whether any figure is joined to a figure of this type; join targets past the
        // figure list are skipped. If none is joined, no child needs moving.
        for (const TFigure& Figure : AFrame.Figures)
            AnyJoined =
                AnyJoined || (Figure.Attachment.Attached && Figure.Attachment.Figure < AFrame.NumFigures() &&
                              AFrame.Figures[Figure.Attachment.Figure].FigType() == AType);
        if (!AnyJoined)
            return;
        // Only children whose parent is itself unjoined are repositioned by this loop.
        for (uint16_t I = 0; I < AFrame.NumFigures(); ++I) {
            const TAttachment& Join = AFrame.Figures[I].Attachment;
            if (Join.Attached && !AFrame.Figures[Join.Figure].Attachment.Attached)
                AFrame.PositionAttachedFigure(I);
        }
    });
}

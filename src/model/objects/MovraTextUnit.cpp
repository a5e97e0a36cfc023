/*
 * Turns a text layout into glyph outlines and draws them stretched between two points. CreatePaths
 * builds one outline per distinct character and records, for each character, its outline index and
 * position, worked out from CharCells. UpdateExtent then boxes all placed outlines. TextMatrix
 * maps that box so its width spans the anchor to the end point, and Draw, BoundingRect and
 * AtPosition all go through it. FPainterPaths is a lazily built QPainterPath cache that the
 * path-changing methods clear.
 */
#include "model/objects/MovraTextUnit.h"

#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <mutex>
#include <optional>

namespace {

bool IsLineBreak(QChar C) {
    return C == QLatin1Char('\n') || C == QLatin1Char('\r');
}

QFont LayoutFont(const TTextLayout& ALayout) {
    QFont Font(ALayout.FontFamily);
    // The pixel size is fixed here; TextMatrix does all later scaling.
    Font.setPixelSize(TTextLayout::FontSize);
    Font.setBold(ALayout.FontStyle & fsBold);
    Font.setItalic(ALayout.FontStyle & fsItalic);
    Font.setUnderline(ALayout.FontStyle & fsUnderline);
    Font.setStrikeOut(ALayout.FontStyle & fsStrikeOut);
    return Font;
}

// Where the layout puts the top-left corner of each character's cell: lines are
// broken at line breaks and aligned against each other, and each line runs in the
// direction its first strong character gives, so right-to-left text starts at the
// right. Line breaks have no cell.
struct TCharCells {
    std::vector<std::optional<QPointF>> Cells;
    // The first character's cell starts right of the line's left edge.
    bool RightToLeft = false;
};

TCharCells CharCells(const QString& AText, const QFont& AFont, TTextAlign AAlign) {
    const QFontMetricsF Metrics(AFont);
    struct TLine {
        qsizetype Start;
        QString Text;
        double Width;
    };
    std::vector<TLine> Lines;
    qsizetype Start = 0;
    // Running up to I == size adds the last line even without a trailing break, so empty text
    // still gives one empty line. Example: "ab\r\ncd" gives "ab" at 0 and "cd" at 4, and CRLF
    // counts as one break. Positions 2 and 3 get no cell.
    for (qsizetype I = 0; I <= AText.size(); ++I) {
        if (I < AText.size() && !IsLineBreak(AText[I]))
            continue;
        const QString Line = AText.mid(Start, I - Start);
        Lines.push_back({Start, Line, Metrics.horizontalAdvance(Line)});
        if (I + 1 < AText.size() && AText[I] == QLatin1Char('\r') && AText[I + 1] == QLatin1Char('\n'))
            ++I;
        Start = I + 1;
    }
    double Widest = 0;
    for (const TLine& Line : Lines)
        Widest = std::max(Widest, Line.Width);
    TCharCells Result;
    Result.Cells.resize(std::size_t(AText.size()));
    QTextOption Option;
    Option.setWrapMode(QTextOption::NoWrap);
    // Each line is laid out alone, left-aligned and unwrapped, so X is a place within the line and
    // Offset does the alignment. The 65535 line width keeps anything from wrapping.
    Option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    for (std::size_t L = 0; L < Lines.size(); ++L) {
        const TLine& Line = Lines[L];
        const double Offset = AAlign == TTextAlign::Leading  ? 0
                              : AAlign == TTextAlign::Center ? (Widest - Line.Width) / 2
                                                             : Widest - Line.Width;
        QTextLayout Layout(Line.Text, AFont);
        Layout.setTextOption(Option);
        Layout.beginLayout();
        QTextLine Laid = Layout.createLine();
        if (Laid.isValid())
            Laid.setLineWidth(65535);
        Layout.endLayout();
        for (qsizetype K = 0; K < Line.Text.size(); ++K) {
            // The glyph's own place; a code unit without a glyph of its own takes the
            // left end of its cursor span.
            double X = 0;
            const QList<QGlyphRun> Runs = Layout.glyphRuns(int(K), 1);
            if (!Runs.isEmpty() && !Runs.front().positions().isEmpty())
                X = Runs.front().positions().front().x();
            else if (Laid.isValid())
                X = std::min(Laid.cursorToX(int(K)), Laid.cursorToX(int(K + 1)));
            // Only the first character of the first line decides the direction: a cell that does
            // not start at 0 means right-to-left.
            if (L == 0 && K == 0)
                Result.RightToLeft = X > 0;
            // Y is the line index times the line spacing.
            Result.Cells[std::size_t(Line.Start + K)] =
                QPointF(Offset + X, double(L) * Metrics.lineSpacing());
        }
    }
    return Result;
}

// Glyph outlines as our own path data. A move that starts no piece (a space's
// outline has nothing but moves) adds nothing, so such outlines stay empty.
TPathData ToPathData(const QPainterPath& APath) {
    // PendingMove holds a move until a line or curve uses it, so of several moves in a row only
    // the last counts. Each new piece closes the one before.
    TPathData Result;
    bool Open = false;
    std::optional<TPointF> PendingMove;
    const auto Begin = [&] {
        if (!PendingMove)
            return;
        if (Open)
            Result.ClosePath();
        Result.MoveTo(*PendingMove);
        PendingMove.reset();
        Open = true;
    };
    for (int I = 0; I < APath.elementCount(); ++I) {
        const QPainterPath::Element E = APath.elementAt(I);
        const TPointF P{float(E.x), float(E.y)};
        switch (E.type) {
        case QPainterPath::MoveToElement:
            PendingMove = P;
            break;
        case QPainterPath::LineToElement:
            Begin();
            Result.LineTo(P);
            break;
        case QPainterPath::CurveToElement:
            // A curve needs its two data elements (second control point and end); a curve cut
            // short is skipped. I += 2 steps past the elements used.
            if (I + 2 < APath.elementCount()) {
                Begin();
                const QPainterPath::Element C2 = APath.elementAt(I + 1);
                const QPainterPath::Element End = APath.elementAt(I + 2);
                Result.CurveTo(P, {float(C2.x), float(C2.y)}, {float(End.x), float(End.y)});
                I += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (Open)
        Result.ClosePath();
    return Result;
}

// Points must match exactly; IsEqual uses SameSingle only for character positions.
bool SamePath(const TPathData& A, const TPathData& B) {
    const auto& PA = A.Points();
    const auto& PB = B.Points();
    if (PA.size() != PB.size())
        return false;
    for (std::size_t I = 0; I < PA.size(); ++I)
        if (PA[I].Kind != PB[I].Kind || !(PA[I].Point == PB[I].Point))
            return false;
    return true;
}
} // namespace

void TMovraText::SetPathCount(uint8_t ACount) {
    // New paths are empty, and the painter-path cache is rebuilt on next use.
    FPaths.resize(ACount);
    FPainterPaths.clear();
}

void TMovraText::Assign(const TMovraText& ASource) {
    Layout = ASource.Layout;
    FPaths = ASource.FPaths;
    FChars = ASource.FChars;
    FExtent = ASource.FExtent;
    FPainterPaths.clear();
}

// FExtent is not compared.
bool TMovraText::IsEqual(const TMovraText& AText) const {
    if (FPaths.size() != AText.FPaths.size() || Layout.Alignment != AText.Layout.Alignment ||
        Layout.FontStyle != AText.Layout.FontStyle || Layout.FontFamily != AText.Layout.FontFamily ||
        Layout.Text != AText.Layout.Text)
        return false;
    for (std::size_t I = 0; I < FPaths.size(); ++I)
        if (!SamePath(FPaths[I], AText.FPaths[I]))
            return false;
    if (FChars.size() != AText.FChars.size())
        return false;
    for (std::size_t I = 0; I < FChars.size(); ++I)
        if (FChars[I].Index != AText.FChars[I].Index || !SameSingle(FChars[I].Pos.X, AText.FChars[I].Pos.X) ||
            !SameSingle(FChars[I].Pos.Y, AText.FChars[I].Pos.Y))
            return false;
    return true;
}

bool TMovraText::CreatePaths() {
    return Guarded("TMovraText.CreatePaths", false, [&] {
        FPaths.clear();
        FPainterPaths.clear();
        const QString& Text = Layout.Text;
        const auto N = std::size_t(Text.size());
        // Index 255 marks a character that has no outline yet.
        FChars.assign(N, TPathRef{});
        // Empty text leaves no paths or characters and returns false before FExtent is reset.
        if (N == 0)
            return false;
        FExtent = {};
        const QFont Font = LayoutFont(Layout);
        const QFontMetricsF Metrics(Font);
        std::vector<double> Widths;
        for (std::size_t K = 0; K < N; ++K) {
            if (FChars[K].Index != 255)
                continue;
            const QChar C = Text[qsizetype(K)];
            QPainterPath Outline;
            double Width = 0;
            if (!IsLineBreak(C)) {
                Width = Metrics.horizontalAdvance(C);
                // With the baseline placed at the ascent, the outline's cell top sits at y = 0,
                // matching CharCells' top-left cells. Line breaks get an empty outline and zero
                // width but still use an index.
                Outline.addText(0, Metrics.ascent(), Font, QString(C));
            }
            const auto Index = uint8_t(FPaths.size());
            FPaths.push_back(ToPathData(Outline));
            Widths.push_back(Width);
            // Later copies of the same character share the index: "aba" gives a 0, b 1, a 0.
            for (std::size_t J = K; J < N; ++J)
                if (Text[qsizetype(J)] == C)
                    FChars[J].Index = Index;
            // Checked after the push, so the limit fails once the count passes MaxTextOutlines;
            // paths and characters are left empty and false is returned.
            if (FPaths.size() > MaxTextOutlines) {
                FPaths.clear();
                FChars.clear();
                ShowMessage(MultiLang().GetStr(TPhraseType::TCharLimit));
                return false;
            }
        }
        const TCharCells Placed = CharCells(Text, Font, Layout.Alignment);
        const auto CellX = [&](std::size_t AIdx) { return Placed.Cells[AIdx].value_or(QPointF()).x(); };
        for (std::size_t I = 0; I < N; ++I) {
            TPathRef& Ref = FChars[I];
            // A run follows on by the single characters' widths, leftwards in
            // right-to-left text. A character the layout puts on the other side of
            // the one before it (digits in right-to-left text) starts a run of its own.
            const bool Follows = I > 0 && !FPaths[FChars[I - 1].Index].IsEmpty() &&
                                 (Placed.RightToLeft ? CellX(I) < CellX(I - 1) : CellX(I) > CellX(I - 1));
            const TPointF Before = I > 0 ? FChars[I - 1].Pos : TPointF{};
            if (FPaths[Ref.Index].IsEmpty())
                Ref.Pos = {-1, -1};
            else if (!Follows)
                Ref.Pos = {float(CellX(I)), float(Placed.Cells[I].value_or(QPointF()).y())};
            else if (Placed.RightToLeft)
                Ref.Pos = {Before.X - float(Widths[Ref.Index]), Before.Y};
            else
                Ref.Pos = {Before.X + float(Widths[FChars[I - 1].Index]), Before.Y};
        }
        UpdateExtent();
        return true;
    });
}

bool TMovraText::AssignCharIndices() {
    const QString& Text = Layout.Text;
    if (Text.isEmpty())
        return false;
    FChars.assign(std::size_t(Text.size()), TPathRef{});
    uint8_t Next = 0;
    for (qsizetype K = 0; K < Text.size(); ++K) {
        if (FChars[K].Index != 255)
            continue;
        for (qsizetype J = K; J < Text.size(); ++J)
            if (Text[J] == Text[K])
                FChars[J].Index = Next;
        ++Next;
    }
    return true;
}

// Bounds are worked out once per outline and shifted by each character's position. If no outline
// is placed, FExtent keeps its old value.
void TMovraText::UpdateExtent() {
    bool First = true;
    std::vector<TRectF> Bounds;
    Bounds.reserve(FPaths.size());
    for (const TPathData& Path : FPaths)
        Bounds.push_back(BoundingBox(Path));
    for (const TPathRef& Ref : FChars) {
        if (Ref.Index >= FPaths.size() || FPaths[Ref.Index].IsEmpty())
            continue;
        const TRectF& B = Bounds[Ref.Index];
        const TRectF Placed{B.Left + Ref.Pos.X, B.Top + Ref.Pos.Y, B.Right + Ref.Pos.X, B.Bottom + Ref.Pos.Y};
        if (First) {
            FExtent = Placed;
            First = false;
        } else {
            FExtent = {std::min(FExtent.Left, Placed.Left), std::min(FExtent.Top, Placed.Top),
                       std::max(FExtent.Right, Placed.Right), std::max(FExtent.Bottom, Placed.Bottom)};
        }
    }
}

// Example: extent width 50, anchor (0,0) and end (100,0) give S = 2. Qt applies the left factor
// first: shift up by H so the text sits above the anchor line, mirror, scale by S and AFigScale,
// rotate, then move to the place. Mirroring subtracts pi; backwards adds pi and places at the end
// point. Zero width returns identity and leaves APInverse alone.
QTransform TMovraText::TextMatrix(TPointF AAnchor, TPointF AEndPoint, double AAngle, float AFigScale,
                                  bool IsBackwards, bool IsMirror, QTransform* APInverse) const {
    const double W = FExtent.Width();
    const double H = FExtent.Height();
    if (W == 0)
        return {};
    const double S = std::hypot(double(AEndPoint.X) - AAnchor.X, double(AEndPoint.Y) - AAnchor.Y) / W;
    double Turn = AAngle;
    const QTransform Mirror = QTransform::fromScale(IsMirror ? -1 : 1, 1);
    if (IsMirror)
        Turn -= Pi;
    if (IsBackwards)
        Turn += Pi;
    const TPointF Place = IsBackwards ? AEndPoint : AAnchor;
    QTransform Rotation;
    Rotation.rotateRadians(Turn);
    const QTransform Matrix = QTransform::fromTranslate(0, -H) * Mirror *
                              QTransform::fromScale(S, AFigScale) * Rotation *
                              QTransform::fromTranslate(Place.X, Place.Y);
    // The inverse applies the opposite steps in reverse order and is built only when both scales
    // are positive.
    if (APInverse && S > 0 && AFigScale > 0) {
        QTransform Unrotation;
        Unrotation.rotateRadians(-Turn);
        *APInverse = QTransform::fromTranslate(-Place.X, -Place.Y) * Unrotation *
                     QTransform::fromScale(1 / S, 1 / AFigScale) * Mirror * QTransform::fromTranslate(0, H);
    }
    return Matrix;
}

const QPainterPath& TMovraText::PainterPath(std::size_t AIndex) const {
    // A size mismatch means a method cleared the cache, so it is rebuilt in full. AIndex must be
    // below FPaths.size().
    if (FPainterPaths.size() != FPaths.size()) {
        FPainterPaths.clear();
        for (const TPathData& Path : FPaths)
            FPainterPaths.push_back(Path.ToPainterPath());
    }
    return FPainterPaths[AIndex];
}

void TMovraText::Draw(QPainter& ACanvas, TPointF AAnchor, TPointF AEndPoint, double AAngle, float AFigScale,
                      bool IsBackwards, bool IsMirror, TAlphaColor AColor, float AOutlineWidth,
                      bool DoColorGrad, TAlphaColor AColorGrad) const {
    Guarded("TMovraText.Draw", [&] {
        if (FExtent.Width() == 0)
            return;
        // Frames may be drawn in bands on two threads at once. The outline cache
        // is built on first use, and Qt's paths cache their drawing form the same
        // way, so texts are drawn one at a time.
        static std::mutex DrawLock;
        // Held for the whole draw, because PainterPath may fill the cache.
        const std::lock_guard Lock(DrawLock);
        const QTransform Placement = TextMatrix(AAnchor, AEndPoint, AAngle, AFigScale, IsBackwards, IsMirror);
        const QTransform Saved = ACanvas.worldTransform();
        const QColor Color = QColor::fromRgba(AColor);
        QBrush Fill(Color);
        if (DoColorGrad) {
            QLinearGradient Gradient(0, 1, 0, 0);
            // ObjectMode stretches the gradient over each glyph's own box: AColor at the bottom (y
            // = 1) and AColorGrad at the top.
            Gradient.setCoordinateMode(QGradient::ObjectMode);
            Gradient.setColorAt(0, Color);
            Gradient.setColorAt(1, QColor::fromRgba(AColorGrad));
            Fill = QBrush(Gradient);
        }
        for (const TPathRef& Ref : FChars) {
            if (Ref.Index >= FPaths.size() || FPaths[Ref.Index].IsEmpty())
                continue;
            // Shifting by Pos minus the extent's corner puts the extent's top-left at 0,0 for
            // Placement; the canvas's previous transform comes last.
            ACanvas.setWorldTransform(
                QTransform::fromTranslate(Ref.Pos.X - FExtent.Left, Ref.Pos.Y - FExtent.Top) * Placement *
                Saved);
            const QPainterPath& Outline = PainterPath(Ref.Index);
            // A positive outline width strokes in the plain colour and never fills, so the
            // gradient is ignored. Otherwise the glyph is filled when a gradient is on or the
            // colour is visible.
            if (AOutlineWidth > 0) {
                if (qAlpha(AColor) != 0)
                    ACanvas.strokePath(
                        Outline, QPen(Color, AOutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            } else if (DoColorGrad || qAlpha(AColor) != 0) {
                ACanvas.fillPath(Outline, Fill);
            }
        }
        // Restores the caller's transform, which each glyph replaced.
        ACanvas.setWorldTransform(Saved);
    });
}

TRectF TMovraText::BoundingRect(double AAngle, float AScale, float AFigScale, TPointF AAnchor,
                                TPointF AEndPoint, bool IsBackwards, bool IsMirror,
                                QTransform* APInverse) const {
    return Guarded("TMovraText.BoundingRect", TRectF{}, [&] {
        if (FExtent.Width() == 0)
            return TRectF{};
        QTransform Matrix =
            TextMatrix(AAnchor, AEndPoint, AAngle, AFigScale, IsBackwards, IsMirror, APInverse);
        if (AScale != 1)
            Matrix *= QTransform::fromScale(AScale, AScale);
        const QRectF Box = Matrix.mapRect(QRectF(0, 0, FExtent.Width(), FExtent.Height()));
        // The box is widened by 1 on the left and top and 2 on the right and bottom.
        return TRectF{float(Box.left() - 1), float(Box.top() - 1), float(Box.right() + 2),
                      float(Box.bottom() + 2)};
    });
}

bool TMovraText::AtPosition(double AAngle, float AScale, float AFigScale, TPointF AAnchor, TPointF AEndPoint,
                            TPointF APoint, bool IsBackwards, bool IsMirror) const {
    return Guarded("TMovraText.AtPosition", false, [&] {
        if (FExtent.Width() == 0)
            return false;
        QTransform Inverse;
        const TRectF Box =
            BoundingRect(AAngle, AScale, AFigScale, AAnchor, AEndPoint, IsBackwards, IsMirror, &Inverse);
        if (APoint.X < Box.Left || APoint.X >= Box.Right || APoint.Y < Box.Top || APoint.Y >= Box.Bottom)
            return false;
        // The point is mapped back into extent coordinates and tested against the whole extent
        // box, not the glyph shapes; the bounding box check above rejects far points first.
        const QPointF Mapped = Inverse.map(QPointF(APoint.X, APoint.Y));
        const TPoint P = RoundPoint({float(Mapped.x()), float(Mapped.y())});
        return P.X >= 0 && P.X < FExtent.Width() && P.Y >= 0 && P.Y < FExtent.Height();
    });
}

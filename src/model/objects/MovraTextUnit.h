#pragma once

// A text, possibly of several lines, turned into glyph outlines once and laid
// along a text segment: its left edge on the anchor vertex, its right edge on the
// end vertex, standing on the segment line.

#include "model/core/GlobalTypes.h"
#include "model/figure/PathDataHelper.h"

#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <vector>

class QPainter;

// One character of the text: which outline it uses and where that outline sits.
struct TPathRef {
    uint8_t Index = 255;
    TPointF Pos{-1, -1}; // (-1, -1) for a character without an outline
};

enum class TTextAlign : uint8_t { Center, Leading, Trailing };

// Font style bits as stored.
enum TFontStyleBit : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// What the text is laid out from. Every text is outlined at one size; its drawn
// size comes from its segment alone.
struct TTextLayout {
    static constexpr int FontSize = 20;
    QString Text;
    QString FontFamily = QStringLiteral("DejaVu Sans");
    uint8_t FontStyle = 0;
    TTextAlign Alignment = TTextAlign::Center;

    bool operator==(const TTextLayout&) const = default;
};

// The most distinct characters one text may hold.
inline constexpr int MaxTextOutlines = 254;

class TMovraText {
public:
    TTextLayout Layout;

    uint8_t PathCount() const { return uint8_t(FPaths.size()); }
    void SetPathCount(uint8_t ACount);
    const std::vector<TPathData>& Paths() const { return FPaths; }
    TPathData& Path(std::size_t AIndex) { return FPaths.at(AIndex); }
    const std::vector<TPathRef>& Chars() const { return FChars; }
    std::vector<TPathRef>& Chars() { return FChars; }
    // The ink box of the outlines in layout units.
    TRectF Extent() const { return FExtent; }

    void Assign(const TMovraText& ASource);
    bool IsEqual(const TMovraText& AText) const;

    // Lays the text out and rebuilds outlines, characters and extent; false when
    // nothing was built (an empty text, or more than 254 distinct characters).
    bool CreatePaths();
    // Numbers the characters by first occurrence without building outlines.
    bool AssignCharIndices();
    void UpdateExtent();

    QTransform TextMatrix(TPointF AAnchor, TPointF AEndPoint, double AAngle, float AFigScale,
                          bool IsBackwards, bool IsMirror, QTransform* APInverse = nullptr) const;
    void Draw(QPainter& ACanvas, TPointF AAnchor, TPointF AEndPoint, double AAngle, float AFigScale,
              bool IsBackwards, bool IsMirror, TAlphaColor AColor, float AOutlineWidth, bool DoColorGrad,
              TAlphaColor AColorGrad) const;
    TRectF BoundingRect(double AAngle, float AScale, float AFigScale, TPointF AAnchor, TPointF AEndPoint,
                        bool IsBackwards, bool IsMirror, QTransform* APInverse = nullptr) const;
    bool AtPosition(double AAngle, float AScale, float AFigScale, TPointF AAnchor, TPointF AEndPoint,
                    TPointF APoint, bool IsBackwards, bool IsMirror) const;

private:
    const QPainterPath& PainterPath(std::size_t AIndex) const;

    std::vector<TPathRef> FChars;
    std::vector<TPathData> FPaths;
    TRectF FExtent;
    // Drawing form of each outline, made on first use.
    mutable std::vector<QPainterPath> FPainterPaths;
};

/*
 * Builds a figure type from a simple SVG drawing by scanning trimmed lines, without an XML parser.
 * The size comes from the first width line and the height line after it. Each style line may set a
 * fill colour, and the next d line holds path data. TImporter turns each subpath into a chain of
 * static, invisible line segments and, when a chain has more than two segments, a polygon of that
 * fill. Start must run before any AddPath and Finish after the last, since Finish resizes the
 * first segment, re-aims the segments hanging from vertex 1 and installs the polygons.
 */
#include "files/SvgImport.h"

#include "model/core/Common.h"
#include "model/figure/FigureTypeUnit.h"

#include <QFile>
#include <QStringList>

#include <cmath>
#include <vector>

namespace {
// The most polygons a type may hold, as the figure builder allows.
constexpr int MaxImportedPolygons = 30000;

// The lines without blanks in front, the empty ones left out.
QStringList ReadLines(const QByteArray& AData) {
    QStringList Lines;
    for (const QByteArray& Raw : AData.split('\n')) {
        const QString Line = QString::fromUtf8(Raw).trimmed();
        if (!Line.isEmpty())
            Lines << Line;
    }
    return Lines;
}

// The first line from AFrom on that starts with APrefix, or -1.
int FindLine(const QStringList& ALines, int AFrom, const QString& APrefix) {
    for (int I = AFrom; I < ALines.size(); ++I)
        if (ALines[I].startsWith(APrefix))
            return I;
    return -1;
}

// The number of an attribute line such as width="120", when it holds exactly one.
double LineNumber(const QString& ALine) {
    // Takes the text between the first pair of quotes with px removed, so width="120px" gives 120;
    // anything unreadable or infinite gives 0.
    const QString Value = ALine.section('"', 1, 1).remove(QStringLiteral("px"));
    bool Ok = false;
    const double Number = Value.toDouble(&Ok);
    return Ok && std::isfinite(Number) ? Number : 0;
}

// One piece of path data: a command letter, or a number.
struct TToken {
    QChar Command;
    double Number = 0;
};

// Letters other than e and E are commands. Digits, signs and points start numbers, and every other
// character, comma and space among them, only separates.
std::vector<TToken> Tokens(const QString& AData) {
    std::vector<TToken> Result;
    for (int I = 0; I < AData.size();) {
        const QChar C = AData[I];
        if (C.isLetter() && C != 'e' && C != 'E') {
            Result.push_back({C});
            ++I;
            continue;
        }
        if (!(C.isDigit() || C == '-' || C == '+' || C == '.')) {
            ++I;
            continue;
        }
        // A number: a sign, digits with one point, and an exponent.
        int J = I + 1;
        // A second point ends the number, so "1.5.5" reads as 1.5 and .5.
        bool Point = C == '.';
        while (J < AData.size()) {
            const QChar D = AData[J];
            if (D.isDigit() || (D == '.' && !Point)) {
                Point = Point || D == '.';
                ++J;
            } else if ((D == 'e' || D == 'E') && J + 1 < AData.size()) {
                J += (AData[J + 1] == '-' || AData[J + 1] == '+') ? 2 : 1;
                while (J < AData.size() && AData[J].isDigit())
                    ++J;
                break;
            } else {
                break;
            }
        }
        bool Ok = false;
        const double Number = AData.mid(I, J - I).toDouble(&Ok);
        // Text that does not read as a finite number, such as a lone sign, is dropped.
        if (Ok && std::isfinite(Number))
            Result.push_back({QChar(), Number});
        I = J;
    }
    return Result;
}

class TImporter {
public:
    explicit TImporter(TFigureType& AType) : FType(AType) {}

    // Segment 0 runs from vertex 0 for AHeight at angle -pi/2. FPoints keeps each vertex's
    // position by index, vertex 1 at (0, -AHeight), because Offset and Finish read positions from
    // it.
    void Start(double AHeight) {
        FType.AddSegment(0, float(AHeight), 0, -Pi / 2, TSegmentKind::line, false, 0, 0, 0);
        FPoints = {{0, 0}, {0, float(-AHeight)}};
    }

    // One path's data under a fill colour.
    void AddPath(const QString& AData, TColor AColor) {
        // Numbers before any command count as relative line pairs.
        QChar Kind = 'l';
        std::vector<double> Numbers;
        std::vector<std::pair<TPointF, QChar>> Pairs;
        uint16_t SubpathFirst = 1;
        bool FromPrevious = false;
        const auto TakeNumbers = [&] {
            // h and v give pairs too; a curve counts as a line to its end point.
            const QChar Lower = Kind.toLower();
            // A curve takes groups of six numbers and keeps the last two as its end point, so "c 1
            // 2 3 4 5 6" gives (5,6). Horizontal and vertical steps take one number, everything
            // else two; leftover numbers short of a group are dropped.
            const std::size_t Group = Lower == 'c' ? 6 : (Lower == 'h' || Lower == 'v') ? 1 : 2;
            for (std::size_t I = 0; I + Group <= Numbers.size(); I += Group) {
                const TPointF P = Lower == 'h' ? TPointF{float(Numbers[I]), 0}
                                  : Lower == 'v'
                                      ? TPointF{0, float(Numbers[I])}
                                      : TPointF{float(Numbers[I + Group - 2]), float(Numbers[I + Group - 1])};
                // A pair of (0,0) is skipped, in absolute commands too.
                if (P.X != 0 || P.Y != 0)
                    Pairs.emplace_back(P, Kind);
            }
            Numbers.clear();
        };
        const auto FinishSubpath = [&] {
            TakeNumbers();
            // A chain starts from vertex 1, or after a relative move from the previous subpath's
            // first vertex.
            uint16_t Current = FromPrevious ? SubpathFirst : 1;
            const uint16_t Start = FType.NumSegments();
            for (const auto& [Pair, PairKind] : Pairs)
                if (!AddSegment(Current, Offset(Current, Pair, PairKind)))
                    break;
            const int Added = FType.NumSegments() - Start;
            // Segment S ends at vertex S + 1, so Start + 1 is the first new vertex, which a later
            // relative move starts from.
            if (Added > 0)
                SubpathFirst = Start + 1;
            // The new vertices become a polygon when more than two segments were added, up to the
            // polygon limit.
            if (Added > 2 && FPolygons.size() < MaxImportedPolygons) {
                TIdxPolygon Polygon;
                for (int V = 0; V < Added; ++V)
                    Polygon.VertexIdx.push_back(uint16_t(Start + 1 + V));
                Polygon.SetColor(AColor);
                FPolygons.push_back(std::move(Polygon));
            }
            Pairs.clear();
        };
        for (const TToken& Token : Tokens(AData)) {
            if (Token.Command.isNull()) {
                Numbers.push_back(Token.Number);
                continue;
            }
            const QChar C = Token.Command;
            // A close command finishes the subpath, and what follows defaults to relative lines
            // from vertex 1 again.
            if (C == 'z' || C == 'Z') {
                FinishSubpath();
                FromPrevious = false;
                Kind = 'l';
                continue;
            }
            TakeNumbers();
            if (C == 'm' || C == 'M') {
                // A move first finishes any pending subpath. Its own coordinates then become the
                // new chain's first pair, so the first segment runs from the start vertex to the
                // moved-to point.
                if (!Pairs.empty())
                    FinishSubpath();
                // A relative move starts from the previous subpath's first vertex.
                FromPrevious = C == 'm' && FType.NumSegments() > 1;
                Kind = C == 'm' ? 'l' : 'L';
            } else if (QStringLiteral("lhvcLHVC").contains(C)) {
                Kind = C;
            }
        }
        FinishSubpath();
    }

    // Vertex 1 goes to the drawing's top left corner; the first segment spans its height.
    void Finish() {
        if (FPoints.size() > 2) {
            // The box spans every imported vertex, leaving out vertices 0 and 1.
            TRectF Box{FPoints[2].X, FPoints[2].Y, FPoints[2].X, FPoints[2].Y};
            for (std::size_t I = 3; I < FPoints.size(); ++I)
                IncludePointInRect(Box, FPoints[I]);
            // Segment 0 takes the box's height, and every segment hanging from vertex 1 is
            // re-aimed from the box's top left corner to its end point.
            FType.Segments[0].Len = Box.Height();
            const TPointF Corner{Box.Left, Box.Top};
            for (uint16_t S = 1; S < FType.NumSegments(); ++S) {
                TSegment& Segment = FType.Segments[S];
                if (Segment.Anchor != 1)
                    continue;
                const TPointF End = FPoints[Segment.EndPoint];
                Segment.Len = float(std::hypot(End.X - Corner.X, End.Y - Corner.Y));
                Segment.Angle = WrapAngle(LineAngle(Corner, End));
            }
        }
        // The collected polygons replace whatever polygon count the type had.
        FType.SetNumPolygons(uint16_t(FPolygons.size()));
        for (std::size_t I = 0; I < FPolygons.size(); ++I) {
            FType.Polygons[I].VertexIdx = FPolygons[I].VertexIdx;
            FType.Polygons[I].SetColor(FPolygons[I].Color());
        }
    }

private:
    // The step from vertex ACurrent that a pair stands for.
    TPointF Offset(uint16_t ACurrent, TPointF APair, QChar AKind) const {
        // Absolute pairs are measured from vertex 1 and turned into a step from the current
        // vertex. From (2,-5), corner (0,-10) and L (3,4) give (0 + 3 - 2, -10 + 4 + 5) = (1,-1).
        // Relative pairs pass through unchanged.
        const TPointF From = FPoints[ACurrent], Corner = FPoints[1];
        if (AKind == 'H')
            return {Corner.X + APair.X - From.X, 0};
        if (AKind == 'V')
            return {0, Corner.Y + APair.Y - From.Y};
        if (AKind == 'L' || AKind == 'C')
            return Corner + APair - From;
        return APair;
    }

    // A static, invisible segment from ACurrent by AOffset; false when the type is full.
    bool AddSegment(uint16_t& ACurrent, TPointF AOffset) {
        // A full type or a non-finite step ends the chain; FinishSubpath stops at the first
        // refusal.
        if (FType.NumSegments() >= MaxSegments || !std::isfinite(AOffset.X) || !std::isfinite(AOffset.Y))
            return false;
        FType.AddSegment(ACurrent, float(std::hypot(AOffset.X, AOffset.Y)), 0, LineAngle({0, 0}, AOffset),
                         TSegmentKind::line, true, 0, 0, 0);
        FPoints.push_back(FPoints[ACurrent] + AOffset);
        // The new end vertex, numbered like its segment's count, becomes the current vertex.
        ACurrent = FType.NumSegments();
        return true;
    }

    TFigureType& FType;
    std::vector<TPointF> FPoints;
    std::vector<TIdxPolygon> FPolygons;
};
} // namespace

bool ImportSvg(const QByteArray& AData, TFigureType& AType, QString& AError) {
    // The size limit is checked before any line is read.
    if (AData.size() > MaxSvgBytes) {
        AError = QStringLiteral("The drawing is too large to import");
        return false;
    }
    const QStringList Lines = ReadLines(AData);
    double Width = 0, Height = 0;
    // The height is looked for only after the width line, and only when one was found.
    if (const int W = FindLine(Lines, 0, QStringLiteral("width=\"")); W >= 0) {
        Width = LineNumber(Lines[W]);
        if (const int H = FindLine(Lines, W + 1, QStringLiteral("height=\"")); H >= 0)
            Height = LineNumber(Lines[H]);
    }
    // A missing or zero size, or a height of 1e7 or more, falls back to a height of 100.
    if (!(Width > 0 && Height > 0 && Height < 1e7))
        Height = 100;
    TImporter Importer(AType);
    Importer.Start(Height);
    TColor Fill = 0;
    for (int Line = FindLine(Lines, 0, QStringLiteral("style=\"")); Line >= 0;
         Line = FindLine(Lines, Line + 1, QStringLiteral("style=\""))) {
        // Exactly six hex digits must follow fill:#, so a three digit colour fails the whole
        // import. A colour read here stays in force for later paths that set none.
        if (const int At = Lines[Line].indexOf(QStringLiteral("fill:#")); At >= 0) {
            bool Ok = false;
            const QString Hex = Lines[Line].mid(At + 6, 6);
            const uint Rgb = Hex.toUInt(&Ok, 16);
            if (!Ok || Hex.size() != 6) {
                AError = QStringLiteral("Could not read path colour");
                return false;
            }
            Fill = SwapRedBlue(Rgb) & 0xFFFFFF;
        }
        // Each style line takes the next d line as its path, and the search resumes after that
        // line; mid(3) drops the d and quote.
        const int Data = FindLine(Lines, Line + 1, QStringLiteral("d=\""));
        if (Data < 0)
            break;
        Importer.AddPath(Lines[Data].mid(3), Fill);
        Line = Data;
    }
    Importer.Finish();
    return true;
}

bool ImportSvgFile(const QString& APath, TFigureType& AType, QString& AError) {
    QFile File(APath);
    if (!File.open(QIODevice::ReadOnly)) {
        AError = File.errorString();
        return false;
    }
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (File.size() > MaxSvgBytes) {
        AError = QStringLiteral("The drawing is too large to import");
        return false;
    }
    return ImportSvg(File.readAll(), AType, AError);
}

// Writes one PNG per look of the renderer into a folder, for a person to inspect:
//   movra_gallery OUTPUT_FOLDER

#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureUnit.h"
#include "model/objects/BackgroundRegistry.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The registry the scenes' figure types live in.
TFigureTypeRegistry& SceneTypes() {
    // A function-local static built on first call and shared by every scene. Types the scenes add
    // stay in it until the program exits.
    static TFigureTypeRegistry Types;
    return Types;
}

// One single-segment type per kind, each 50 long, pointing down the screen.
std::vector<uint16_t> OnePerKind(std::initializer_list<TSegmentKind> AKinds, float AThickness,
                                 TColor AColor) {
    // Indices come back in the order of AKinds; all the types share one thickness and colour.
    std::vector<uint16_t> Types;
    for (const TSegmentKind Kind : AKinds) {
        auto Type = std::make_unique<TFigureType>();
        Type->AddSegment(0, 50, AThickness, Pi / 2, Kind, false, 0, AColor, 0);
        Types.push_back(SceneTypes().Add(std::move(Type)));
    }
    return Types;
}

// The type is set first, then the points are worked out from its angles with the first vertex at
// AAt, and the extent comes last.
TFigure Place(uint16_t AType, TPointF AAt) {
    TFigure Figure;
    Figure.SetFigType(SceneTypes(), AType);
    Figure.CalcPointsFromAngles(AAt);
    Figure.ComputeExtent(false);
    return Figure;
}

// Sets every segment's bend, then recomputes the points from vertex 0's current place, so the
// figure stays where Place put it.
void Bend(TFigure& AFigure, double ABend) {
    for (TFigSegment& Segment : AFigure.FigSegments)
        Segment.Bend = ABend;
    AFigure.CalcPointsFromAngles(AFigure.FigVertices[0].Point);
    AFigure.ComputeExtent(false);
}

void Write(const QDir& AFolder, const char* AName, const std::function<void(QPainter&)>& ADraw,
           QSize ASize = {320, 240}) {
    // The painter lives in its own block, so it is destroyed and painting ends before the image is
    // saved. A failed save is only reported, and main still returns 0.
    QImage Canvas(ASize, QImage::Format_ARGB32_Premultiplied);
    Canvas.fill(Qt::white);
    {
        QPainter Painter(&Canvas);
        Painter.setRenderHint(QPainter::Antialiasing);
        ADraw(Painter);
    }
    const QString Path = AFolder.filePath(QString::fromLatin1(AName) + ".png");
    if (!Canvas.save(Path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(Path));
}
} // namespace

int main(int argc, char** argv) {
    // When no platform is chosen, the offscreen one is used, so no display is needed. This must
    // happen before QGuiApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    // Exactly one argument, the folder, is accepted; anything else exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: movra_gallery OUTPUT_FOLDER\n");
        return 2;
    }
    QDir Folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder and any missing parents.
    Folder.mkpath(QStringLiteral("."));

    // Five single-segment types, one per kind, 10 thick in one colour.
    const std::vector<uint16_t> Kinds =
        OnePerKind({TSegmentKind::line, TSegmentKind::squareLine, TSegmentKind::circle,
                    TSegmentKind::circleFill, TSegmentKind::circleClear},
                   10, 0x00603010);
    // Returns a draw function that holds Kinds by reference and the bend by value. The five
    // figures stand at x 35, 97, 159, 221 and 283 on a line at y 90.
    const auto Row = [&](double ABend) {
        return [&Kinds, ABend](QPainter& P) {
            for (std::size_t I = 0; I < Kinds.size(); ++I) {
                TFigure Figure = Place(Kinds[I], {float(35 + I * 62), 90});
                Bend(Figure, ABend);
                Figure.Draw(P);
            }
        };
    };
    Write(Folder, "segments-straight", Row(0));
    Write(Folder, "segments-bent", Row(1.5));

    // Three copies of type 1 are drawn. The first is plain, with its handles drawn on top. The
    // second has two segments bent in opposite directions. The third has one angle changed and is
    // then flipped.
    Write(Folder, "stick-figures", [&](QPainter& P) {
        TFigure Plain = Place(1, {60, 140});
        Plain.Draw(P);
        Plain.DrawHandles(P, TDrawOptions{}, 0x0000FF, 0x0088FF, false, true);
        TFigure Bent = Place(1, {160, 140});
        Bent.FigSegments[4].Bend = 1.5;
        Bent.FigSegments[9].Bend = -1;
        Bent.CalcPointsFromAngles(Bent.FigVertices[0].Point);
        Bent.ComputeExtent(false);
        Bent.Draw(P);
        TFigure Flipped = Place(1, {260, 140});
        Flipped.FigSegments[4].Angle = 0.3;
        Flipped.CalcPointsFromAngles(Flipped.FigVertices[0].Point);
        Flipped.Flip(false);
        Flipped.Draw(P);
    });

    // Four figures stand across the coloured lower half with transparency 0, 70, 140 and 210, so
    // the background shows through each one differently.
    Write(Folder, "transparency", [&](QPainter& P) {
        P.fillRect(QRect(0, 120, 320, 120), QColor(255, 200, 0));
        for (int I = 0; I < 4; ++I) {
            TFigure Figure = Place(1, {float(50 + I * 75), 150});
            Figure.SetTransparency(uint8_t(I * 70));
            Figure.Draw(P);
        }
    });

    Write(Folder, "gradients-and-colour", [&](QPainter& P) {
        auto Type = std::make_unique<TFigureType>();
        // A copy of type 1 with every segment's colour set by two calls, added to the registry so
        // Place can find it. A plain type 1 tinted through SetColorTag stands beside it.
        Type->Assign(SceneTypes()[1]);
        for (uint16_t S = 0; S < Type->NumSegments(); ++S) {
            Type->SetSegmentColor(S, 0x000000FF, 0, false, false, true);
            Type->SetSegmentColor(S, 0x00FF8000, 120, false, true, true);
        }
        const uint16_t Index = SceneTypes().Add(std::move(Type));
        Place(Index, {80, 150}).Draw(P);
        TFigure Tinted = Place(1, {220, 150});
        Tinted.SetFigureColor(SetColorTag(0x0000C000, 160), 0, false, true);
        Tinted.Draw(P);
    });

    Write(Folder, "outlines-and-polygons", [&](QPainter& P) {
        auto Type = std::make_unique<TFigureType>();
        // A copy of type 1 with a 3-thick outline and one polygon through vertices 0, 9, 11, 12
        // and 10. The second copy bends two segments so the polygon follows them.
        Type->Assign(SceneTypes()[1]);
        Type->OutlineThickness = 3;
        Type->OutlineColor = 0x000000FF;
        Type->SetNumPolygons(1);
        Type->Polygons[0].VertexIdx = {0, 9, 11, 12, 10};
        Type->Polygons[0].SetColor(0x0000C0FF);
        const uint16_t Index = SceneTypes().Add(std::move(Type));
        Place(Index, {80, 140}).Draw(P);
        TFigure Bent = Place(Index, {220, 140});
        Bent.FigSegments[8].Bend = 0.8;
        Bent.FigSegments[10].Bend = -0.8;
        Bent.CalcPointsFromAngles(Bent.FigVertices[0].Point);
        Bent.ComputeExtent(false);
        Bent.Draw(P);
    });

    Write(Folder, "text", [&](QPainter& P) {
        auto Type = std::make_unique<TFigureType>();
        // The text's paths are created before the text segment is added to the type. The second
        // figure is rotated by 0.3 and drawn flipped.
        Type->SetNumText(1);
        Type->Text[0].Layout.Text = QStringLiteral("Movra\nAnimator");
        Type->Text[0].CreatePaths();
        Type->AddSegment(0, 200, 1, 0, TSegmentKind::text, false, 0, 0x00800000, 0);
        Type->SetSegmentColor(0, 0x000080FF, 0, false, true, false);
        Type->OutlineThickness = 1;
        const uint16_t Index = SceneTypes().Add(std::move(Type));
        Place(Index, {60, 100}).Draw(P);
        TFigure Turned = Place(Index, {40, 130});
        Turned.Rotate(0.3, true);
        Turned.Flipped = true;
        Turned.Draw(P);
    });

    Write(Folder, "sprites", [&](QPainter& P) {
        QImage Picture(60, 30, QImage::Format_ARGB32);
        Picture.fill(Qt::white);
        {
            QPainter Draw(&Picture);
            Draw.setBrush(QColor(200, 40, 40));
            Draw.drawEllipse(QRect(2, 2, 56, 26));
        }
        auto Type = std::make_unique<TFigureType>();
        Type->SetNumImages(1);
        // An image segment 100 long carries the drawn ellipse, and a line hangs from its end. The
        // figure is drawn plain, rotated by 0.8, and flipped.
        Type->SegImages[0].AssignFromBitmap(Picture);
        Type->AddSegment(0, 100, 0, 0, TSegmentKind::image, false, 0, 0, 0);
        Type->AddSegment(1, 60, 6, Pi / 2, TSegmentKind::line, false, 0, 0, 0);
        const uint16_t Index = SceneTypes().Add(std::move(Type));
        Place(Index, {40, 80}).Draw(P);
        TFigure Turned = Place(Index, {120, 120});
        Turned.Rotate(0.8, true);
        Turned.Draw(P);
        TFigure Mirrored = Place(Index, {180, 200});
        Mirrored.Flip(true);
        Mirrored.Draw(P);
    });

    // Draws a background of the given format and colours over the whole canvas, then a type 1
    // figure over it, so each background can be seen behind a figure.
    const auto Background = [&](const char* AName, TImageFormat AFormat, TPointF APoint1, TPointF APoint2) {
        TImageGeneral Back;
        Back.SetFormat(AFormat);
        Back.SetColor1(0xFF2060C0);
        Back.SetColor2(0xFFFFE080);
        Back.Point1 = APoint1;
        Back.Point2 = APoint2;
        Write(Folder, AName, [&](QPainter& P) {
            Back.Draw(P, {0, 0, 320, 240}, 1, nullptr);
            Place(1, {160, 150}).Draw(P);
        });
    };
    Background("background-solid", TImageFormat::ifSolid, {}, {});
    Background("background-linear", TImageFormat::ifLinear, {0, 0}, {1, 1});
    Background("background-radial", TImageFormat::ifRadial, {0.5f, 0.5f}, {0.1f, 0.6f});
    // Printed after all the Write calls, even if some of the saves failed.
    std::printf("gallery written to %s\n", qPrintable(Folder.absolutePath()));
    return 0;
}

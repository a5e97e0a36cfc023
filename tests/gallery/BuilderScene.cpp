// Opens the figure builder on a figure of circles, bent lines, a filled polygon
// and a picture, with the highlight on, for a person to look at:
//   movra_builder_scene [SECONDS] [input]
// With "input" the segment input dialog opens over it. The window closes by
// itself after the given time (default 3 seconds).

#include "builder/FigureBuilder.h"
#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/AskerUnit.h"
#include "editor/mainwindow/MainUnit.h"
#include "model/app/Settings.h"
#include "model/objects/SpriteUnit.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QTimer>

namespace {

TPointF Vertex(TFigureBuilder& B, uint16_t AVertex) {
    return B.Figure().FigVertices.at(AVertex).Point;
}

void AddSegment(TFigureBuilder& B, TSegmentKind AKind, uint16_t AFrom, TPointF AOffset) {
    B.StartSegment(AKind);
    B.Press(Vertex(B, AFrom), false, false);
    B.Release(Vertex(B, AFrom));
    B.Press(Vertex(B, AFrom) + AOffset, false, false);
    B.Release(Vertex(B, AFrom) + AOffset);
}

// A little flag, drawn here.
TSprite Flag() {
    QImage Picture(40, 28, QImage::Format_ARGB32);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.fillRect(0, 0, 40, 14, QColor(220, 40, 40));
    Painter.fillRect(0, 14, 40, 14, QColor(250, 250, 250));
    Painter.end();
    TSprite Sprite;
    Sprite.AssignFromBitmap(Picture);
    return Sprite;
}

} // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    TMainForm Form;
    InstallAsker(std::make_unique<TMessageBoxAsker>(&Form));
    Form.resize(900, 600);
    Form.show();
    QCoreApplication::processEvents();
    Form.CreateFigureType1Click();
    TFigureBuilderForm& Window = *Form.Builder;
    Window.resize(760, 560);
    QCoreApplication::processEvents();
    TFigureBuilder& B = Window.Builder();
    B.Select({0, TObjectKind::segment});
    B.ChangeThickness(4, false);
    AddSegment(B, TSegmentKind::circle, 1, {0, -50}); // head
    AddSegment(B, TSegmentKind::line, 1, {-45, 25});  // arms
    AddSegment(B, TSegmentKind::line, 1, {45, 25});
    AddSegment(B, TSegmentKind::line, 0, {-25, 55}); // legs
    AddSegment(B, TSegmentKind::line, 0, {25, 55});
    AddSegment(B, TSegmentKind::circle, 3, {-16, 0}); // a hand
    B.Figure().FigSegments[2].Bend = 0.9;
    B.Figure().FigSegments[3].Bend = -0.9;
    B.Figure().CalcPointsFromAngles(Vertex(B, 0));
    B.StoreFigTypeAttributes();
    B.Figure().ComputeExtent(false);
    B.Select({2, TObjectKind::segment});
    B.SetColor(0x00C08030, 0, false, false, false);
    // The body between the legs and the shoulders, filled.
    B.TogglePolygon();
    for (const uint16_t V : {0, 5, 1, 6})
        B.Press(Vertex(B, V), false, false);
    B.TogglePolygon();
    B.SetColor(0x0060C0F0, 80, false, false, true);
    B.ChangeOrder(false, false, false);
    B.StartImage(Flag());
    B.Press(Vertex(B, 4), false, false);
    B.Release(Vertex(B, 4));
    B.Select({2, TObjectKind::segment});
    Window.HighlightAction->setChecked(true);
    Window.Image1->ZoomToScale(2);
    QCoreApplication::processEvents();
    if (argc > 2 && QByteArray(argv[2]) == "input")
        QTimer::singleShot(300, &Window, [&Window] { Window.InputSegmentValues(); });
    const double Seconds = argc > 1 ? std::atof(argv[1]) : 3;
    QTimer::singleShot(int(Seconds * 1000), &App, [&Form] {
        Form.Session.SetSaved(true);
        Form.Builder->Builder().FigChanged = false;
        QApplication::quit();
    });
    return App.exec();
}

/*
 * Builds the scenes shared by the gallery programs. ShowWindow routes questions to message boxes
 * and shows the main form. PoseWalk adds a figure and steps through twelve frames, setting a pose
 * before each click of the next-frame button. OpenBuilderScene creates a figure type and drives
 * the builder as a user would, with presses and releases at live vertex positions, so each later
 * step depends on the vertices the earlier ones made.
 */
#include "Scenes.h"

#include "builder/FigureBuilder.h"
#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/AskerUnit.h"
#include "editor/mainwindow/BuilderLink.h"
#include "editor/mainwindow/ExportCommands.h"
#include "editor/mainwindow/FileCommands.h"
#include "editor/mainwindow/MainUnit.h"
#include "model/objects/SpriteUnit.h"

#include <QAction>
#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace {

TPointF Vertex(TFigureBuilder& B, uint16_t AVertex) {
    return B.Figure().FigVertices.at(AVertex).Point;
}

// Draws a segment as two clicks, one on vertex AFrom and one AOffset away from it; for example,
// {0, -50} puts the head's end 50 units toward negative y from vertex 1.
void AddSegment(TFigureBuilder& B, TSegmentKind AKind, uint16_t AFrom, TPointF AOffset) {
    B.StartSegment(AKind);
    B.Press(Vertex(B, AFrom), false, false);
    B.Release(Vertex(B, AFrom));
    B.Press(Vertex(B, AFrom) + AOffset, false, false);
    B.Release(Vertex(B, AFrom) + AOffset);
}

// A little flag, drawn here.
TSprite Flag() {
    // 40 x 28 pixels: red in rows 0 to 13 and near-white in rows 14 to 27; the painter is ended
    // before the sprite takes the image, so the drawing is complete.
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

void ShowWindow(TMainForm& AForm, int AWidth, int AHeight) {
    // The asker is installed before the window shows, so any question raised while the scene is
    // built goes to a message box.
    InstallAsker(std::make_unique<TMessageBoxAsker>(&AForm));
    AForm.resize(AWidth, AHeight);
    AForm.show();
    // Lets the resize and show take effect before callers pose figures or grab the window.
    QCoreApplication::processEvents();
}

void PoseWalk(TMainForm& AForm) {
    AForm.Session().Figures().AddFigure(1, {200, 200}, false, 0.8f);
    for (int Step = 0; Step < 12; ++Step) {
        for (uint16_t F = 0; F < AForm.Session().EditFrame().NumFigures(); ++F) {
            TFigure& Figure = AForm.Session().EditFrame().Figures[F];
            // Each figure's phase is shifted by its index F, so several figures are not in step;
            // at Step 2, F 0 the swing is 0.5 * sin(1.8), about 0.49.
            const double Swing = 0.5 * std::sin(Step * 0.9 + F);
            // Pairs 8/9, 10/11 and 4/5 swing in opposite directions about fixed angles, and the
            // 10/11 pair swings by only 0.6 as much.
            Figure.FigSegments[8].Angle = 1.96 + Swing;
            Figure.FigSegments[9].Angle = 1.18 - Swing;
            Figure.FigSegments[10].Angle = 1.96 + Swing * 0.6;
            Figure.FigSegments[11].Angle = 1.18 - Swing * 0.6;
            Figure.FigSegments[4].Angle = 2.36 - Swing;
            Figure.FigSegments[5].Angle = 0.79 + Swing;
            // Rebuilding from the root moved 12 units along x advances the figure 12 per frame,
            // 144 over the twelve steps.
            Figure.CalcPointsFromAngles(Figure.FigVertices[0].Point + TPointF{12, 0});
            Figure.ComputeExtent(false);
        }
        AForm.NextFrameButtonClick();
    }
    AForm.Session().EditFrame().SelectFigure(0, true);
    AForm.Canvas->DrawFigures();
}

void OpenBuilderScene(TMainForm& AForm) {
    AForm.Builder->CreateFigureType();
    TFigureBuilderForm& Window = *AForm.Builder->Builder;
    Window.resize(760, 560);
    // Lets the resize settle before the builder is driven at page positions.
    QCoreApplication::processEvents();
    TFigureBuilder& B = Window.Builder();
    B.Select({0, TObjectKind::segment});
    B.ChangeThickness(4, false);
    AddSegment(B, TSegmentKind::circle, 1, {0, -50}); // head
    AddSegment(B, TSegmentKind::line, 1, {-45, 25});  // arms
    AddSegment(B, TSegmentKind::line, 1, {45, 25});
    AddSegment(B, TSegmentKind::line, 0, {-25, 55}); // legs
    AddSegment(B, TSegmentKind::line, 0, {25, 55});
    // Vertex 3 is read after the segments above exist, so adding or reordering them moves the
    // hand.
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
    // The four presses are the polygon's corners, in this order; the second toggle ends the
    // polygon.
    for (const uint16_t V : {0, 5, 1, 6})
        B.Press(Vertex(B, V), false, false);
    B.TogglePolygon();
    B.SetColor(0x0060C0F0, 80, false, false, true);
    B.ChangeOrder(false, false, false);
    // The flag goes where the following click lands, on vertex 4.
    B.StartImage(Flag());
    B.Press(Vertex(B, 4), false, false);
    B.Release(Vertex(B, 4));
    B.Select({2, TObjectKind::segment});
    Window.HighlightAction->setChecked(true);
    Window.Image1->ZoomToScale(2);
    QCoreApplication::processEvents();
}

// Opens the editor with a dozen stored frames of a walking figure and onion skins
// on, for a person to look at:  movra_window_scene [SECONDS] [play]
// The window closes by itself after the given time (default 3 seconds). With
// "play" the walk plays in a loop, with three smooth in-betweens per frame.

#include "animation/Document.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/dialogs/AskerUnit.h"
#include "editor/mainwindow/MainUnit.h"
#include "editor/playback/PlaybackPanel.h"
#include "model/app/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include <cmath>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    Settings().NumOnion = 3;
    TMainForm Form;
    InstallAsker(std::make_unique<TMessageBoxAsker>(&Form));
    Form.resize(1100, 720);
    Form.show();
    QCoreApplication::processEvents();
    Form.Session.AddFigure(1, {200, 200}, false, 0.8f);
    for (int Step = 0; Step < 12; ++Step) {
        for (uint16_t F = 0; F < Form.Session.EditFrame.NumFigures(); ++F) {
            TFigure& Figure = Form.Session.EditFrame.Figures[F];
            const double Swing = 0.5 * std::sin(Step * 0.9 + F);
            Figure.FigSegments[8].Angle = 1.96 + Swing;
            Figure.FigSegments[9].Angle = 1.18 - Swing;
            Figure.FigSegments[10].Angle = 1.96 + Swing * 0.6;
            Figure.FigSegments[11].Angle = 1.18 - Swing * 0.6;
            Figure.FigSegments[4].Angle = 2.36 - Swing;
            Figure.FigSegments[5].Angle = 0.79 + Swing;
            Figure.CalcPointsFromAngles(Figure.FigVertices[0].Point + TPointF{12, 0});
            Figure.ComputeExtent(false);
        }
        Form.NextFrameButtonClick();
    }
    Form.Session.EditFrame.SelectFigure(0, true);
    Form.Canvas->DrawFigures();
    if (argc > 2 && QByteArray(argv[2]) == "play") {
        for (int F = 0; F < Document().NumFrames(); ++F)
            Form.Session.SetFrameTween(F, 4, false);
        Form.PlaybackPanel->RepeatCheckBox->setChecked(true);
        Form.PlayButtonClick();
    }
    const double Seconds = argc > 1 ? std::atof(argv[1]) : 3;
    // Nothing here is worth keeping: no question about saving on the way out.
    QTimer::singleShot(int(Seconds * 1000), &App, [&Form] {
        Form.Session.SetSaved(true);
        QApplication::quit();
    });
    return App.exec();
}

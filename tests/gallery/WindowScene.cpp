// Opens the editor with a dozen stored frames of a walking figure and onion skins
// on, for a person to look at:  movra_window_scene [SECONDS] [play]
// The window closes by itself after the given time (default 3 seconds). With
// "play" the walk plays in a loop, with three smooth in-betweens per frame.

#include "Scenes.h"
#include "animation/Document.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/mainwindow/MainUnit.h"
#include "editor/playback/PlaybackPanel.h"
#include "model/app/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    Settings().NumOnion = 3;
    TMainForm Form;
    ShowWindow(Form, 1100, 720);
    PoseWalk(Form);
    if (argc > 2 && QByteArray(argv[2]) == "play") {
        for (int F = 0; F < Form.Session().Project().Doc.NumFrames(); ++F)
            Form.Session().Frames().SetFrameTween(F, 4, false);
        Form.PlaybackPanel->RepeatCheckBox->setChecked(true);
        Form.PlaybackPanel->PlayButton->click();
    }
    const double Seconds = argc > 1 ? std::atof(argv[1]) : 3;
    // Nothing here is worth keeping: no question about saving on the way out.
    QTimer::singleShot(int(Seconds * 1000), &App, [&Form] {
        Form.Session().SetSaved(true);
        QApplication::quit();
    });
    return App.exec();
}

// Opens the figure builder on a figure of circles, bent lines, a filled polygon
// and a picture, with the highlight on, for a person to look at:
//   movra_builder_scene [SECONDS] [input]
// With "input" the segment input dialog opens over it. The window closes by
// itself after the given time (default 3 seconds).

#include "Scenes.h"
#include "builder/FigureBuilder.h"
#include "editor/builder/FigureBuilderForm.h"
#include "editor/mainwindow/BuilderLink.h"
#include "editor/mainwindow/ExportCommands.h"
#include "editor/mainwindow/FileCommands.h"
#include "editor/mainwindow/MainUnit.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    TMainForm Form;
    ShowWindow(Form, 900, 600);
    OpenBuilderScene(Form);
    TFigureBuilderForm& Window = *Form.Builder->Builder;
    if (argc > 2 && QByteArray(argv[2]) == "input")
        QTimer::singleShot(300, &Window, [&Window] { Window.InputSegmentValues(); });
    const double Seconds = argc > 1 ? std::atof(argv[1]) : 3;
    QTimer::singleShot(int(Seconds * 1000), &App, [&Form] {
        Form.Session().SetSaved(true);
        Form.Builder->Builder->Builder().FigChanged = false;
        QApplication::quit();
    });
    return App.exec();
}

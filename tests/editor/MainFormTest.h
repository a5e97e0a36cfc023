#pragma once

// A shown main window over a fresh document, with every question it asks
// answered by a script.

#include "ScriptedAsker.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/mainwindow/BuilderLink.h"
#include "editor/mainwindow/EditCommands.h"
#include "editor/mainwindow/ExportCommands.h"
#include "editor/mainwindow/FileCommands.h"
#include "editor/mainwindow/MainStatusBar.h"
#include "editor/mainwindow/MainUnit.h"
#include "editor/mainwindow/SceneryCommands.h"
#include "editor/mainwindow/SegmentInputLink.h"
#include "editor/mainwindow/WindowSettings.h"
#include "editor/playback/PlaybackController.h"
#include "editor/playback/PlaybackPanel.h"
#include "editor/timeline/FrameListController.h"
#include "editor/timeline/FramePanel.h"

#include "TestSupport.h"
#include "animation/Document.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

class TMainFormTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        // Not the first run: there are settings, all at their defaults.
        QDir().mkpath(Settings().AppDataDir);
        WriteWholeFile(QDir(Settings().AppDataDir).filePath(QStringLiteral("Movra.ini")),
                       "[Movra.Settings]\n");
        Form = std::make_unique<TMainForm>();
        UseProject(Form->Session().Project());
        Form->resize(1000, 700);
        Form->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        Form.reset();
        TScriptedTest::TearDown();
    }

    // Stores ACount frames, the figure moved one pixel further right in each.
    void AddFrames(int ACount) {
        for (int I = 0; I < ACount; ++I) {
            Form->Session().EditFrame().Figures[0].Move({1, 0});
            Form->NextFrameButtonClick();
        }
    }
    float StoredX(int AFrame) const {
        return Document().Frames.at(AFrame)->Figures[0].FigVertices[0].Point.X;
    }
    float EditX() const { return Form->Session().EditFrame().Figures[0].FigVertices[0].Point.X; }
    // Triggers the main window's menu item with the caption APhrase.
    void MainMenu(TPhraseType APhrase) {
        for (QAction* Action : Form->menuBar()->findChildren<QAction*>())
            if (Action->text() == Phrase(APhrase)) {
                Action->trigger();
                return;
            }
        FAIL() << "no menu item " << Phrase(APhrase).toStdString();
    }

    QWidget* Surface() const { return Form->EditImage->Surface(); }
    // The canvas pixel of a page point.
    QPoint At(TPointF APage) const {
        const TPointF P = Form->EditImage->View().PageToImage(APage);
        return QPoint(int(std::floor(P.X)), int(std::floor(P.Y)));
    }
    // Presses at one page point, moves through the others with a drag tick each, and releases.
    void Drag(std::initializer_list<TPointF> APath, Qt::MouseButton AButton = Qt::LeftButton,
              Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        auto It = APath.begin();
        QTest::mousePress(Surface(), AButton, AModifiers, At(*It));
        QPoint Last = At(*It);
        for (++It; It != APath.end(); ++It) {
            Last = At(*It);
            // The move carries the keys held, as the system's moves do.
            QMouseEvent Move(QEvent::MouseMove, Last, Surface()->mapToGlobal(Last), Qt::NoButton, AButton,
                             AModifiers);
            QCoreApplication::sendEvent(Surface(), &Move);
            Form->Canvas->Interaction->DragTick();
            Form->Canvas->Interaction->SelectBoxTick();
        }
        QTest::mouseRelease(Surface(), AButton, AModifiers, Last);
    }

    std::unique_ptr<TMainForm> Form;
};

// The mouse over the canvas, where the keys act, with the first figure selected
// and drawn at 100 % so that its handles are where the keys look for them.
class TCanvasHoverTest : public TMainFormTest {
protected:
    void SetUp() override {
        TMainFormTest::SetUp();
        Surface = Form->EditImage->Surface();
        QEvent Enter(QEvent::Enter);
        QCoreApplication::sendEvent(Surface, &Enter);
        Form->Session().EditFrame().SelectFigure(0, true);
        Form->EditImage->ZoomToScale(1);
        Form->Canvas->Redraw();
    }
    // The mouse over a page point of the canvas.
    void Hover(TPointF APage) {
        const TPointF P = Form->EditImage->View().PageToImage(APage);
        const QPointF At(std::lround(P.X), std::lround(P.Y));
        QMouseEvent Move(QEvent::MouseMove, At, Surface->mapToGlobal(At), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(Surface, &Move);
    }

    QWidget* Surface = nullptr;
};

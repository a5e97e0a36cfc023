/*
 * Drives a shown main window, which the fixture builds fresh for each test over a new document,
 * through its actions, menus, keys and mouse. Each test then checks the effect on the session, the
 * stored document, the status bar, the undo ring or the dialogs. Questions the window would ask
 * take the scripted answers set in Asked->Answers, and what it asks or tells is read back from
 * Asked->Questions and Asked->Told. Pages and documents open through the form's replaceable
 * OpenUrl, so tests record the URLs and make it return false to act as if no program could show
 * them. Drag and At turn page points into canvas pixels and call the drag ticks themselves,
 * because no timer runs during a test.
 */
#include "MainFormTest.h"
#include "ScriptedAsker.h"
#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/AboutForm.h"
#include "editor/dialogs/OptionsForm.h"
#include "editor/dialogs/TextForm.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/mainwindow/MainUnit.h"
#include "editor/mainwindow/SpinBoxUtils.h"
#include "editor/panel/TrackBarLabel.h"
#include "editor/timeline/TimelineUnit.h"

#include "TestSupport.h"
#include "animation/Document.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/app/Theme.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>

namespace {
class MainWindowTest : public TMainFormTest {
protected:
    // Returns a reference into the current edit frame. The tests call it again after each step
    // instead of keeping the reference, so every check reads the figure as it stands at that
    // moment.
    TFigure& Figure(int AIndex) { return Form->Session().EditFrame().Figures[AIndex]; }
};

} // namespace

TEST_F(MainWindowTest, StartsWithOneSelectedStickFigureInTheMiddle) {
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Untitled - Movra Animator"));
    // Load Figure Type opens on the examples.
    EXPECT_TRUE(QFileInfo::exists(QDir(Settings().StkDir).filePath(QStringLiteral("StickFigure.stk"))));
    // The new document holds one figure, with its first vertex at 320,180. The camera check
    // further down adds its offset to this same point.
    ASSERT_EQ(Form->Session().EditFrame().NumFigures(), 1);
    EXPECT_EQ(Figure(0).FigVertices[0].Point, (TPointF{320, 180}));
    EXPECT_EQ(Figure(0).ID, 0);
    EXPECT_EQ(Form->Session().EditFrame().EditSelected, TArrayOfWord{0});
    // The status names the type, the id and the z-order, then the first vertex's position. The
    // z-order reads 1 for the figure at index 0.
    EXPECT_EQ(Form->Status->FigureStatus->text(),
              QStringLiteral("Figure: Default,  id 0,  z-order 1,  x 320, y 180"));
    EXPECT_EQ(Form->Status->FrameStatus->text(), QStringLiteral("Background: White Back"));
    EXPECT_EQ(Form->Status->ZoomLabel->text(), QStringLiteral("100%"));
    EXPECT_EQ(Form->FramePanel->FrameLabel->text(), QStringLiteral("Frame 1"));
    // The added figure gets the next id, 1, and its addition becomes the named undo step.
    Form->Scenery->AddFigure();
    EXPECT_EQ(Figure(1).ID, 1);
    EXPECT_EQ(Form->Action("edit.undo")->text(), QStringLiteral("Undo Add Figure"));
    EXPECT_TRUE(Form->Action("edit.undo")->isEnabled());
    // Marking the session unsaved puts an asterisk in front of the title.
    Form->Session().SetSaved(false);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("*Untitled - Movra Animator"));
}

TEST_F(MainWindowTest, DraggingAHandleTurnsTheSegmentAndWhatHangsBelow) {
    const TPointF Shoulder = Figure(0).FigVertices[2].Point;
    const TPointF Elbow = Figure(0).FigVertices[5].Point;
    const double Forearm = Figure(0).GetRelativeAngle(6);
    // The first short move, of 5,5, starts the drag on the elbow handle. The path then ends 38
    // pixels straight below the shoulder.
    Drag({Elbow, Elbow + TPointF{5, 5}, Shoulder + TPointF{0, 38}});
    // Segment 4 now points straight down the page, which is Pi/2 because page y grows downwards.
    EXPECT_NEAR(Figure(0).FigSegments[4].Angle, Pi / 2, 0.03);
    // The segment hanging below keeps its angle relative to its parent, so it has turned together
    // with the dragged one.
    EXPECT_NEAR(Figure(0).GetRelativeAngle(6), Forearm, 1e-9);
    // The tolerance is 0.6 because At floors page points to whole canvas pixels.
    EXPECT_TRUE(PointNear(Figure(0).FigVertices[5].Point, Shoulder.X, Shoulder.Y + 38, 0.6));
    EXPECT_EQ(Form->Action("edit.undo")->text(), QStringLiteral("Undo Move"));
    EXPECT_FALSE(Form->Canvas->Interaction->Dragging());
    // The drag has ended, and the recorded handle is 4, while the vertex that moved is 5.
    EXPECT_EQ(Form->Canvas->Interaction->LastDragged().Handle, 4);
}

TEST_F(MainWindowTest, CtrlLocksTheAxisForTheWholeDrag) {
    const TPointF Hip = Figure(0).FigVertices[0].Point;
    // Ctrl is held from the press through every move. The first step, 10,2, is mostly sideways,
    // and the later steps of +60 and -40 in y must not move the figure up or down.
    Drag({Hip, Hip + TPointF{10, 2}, Hip + TPointF{20, 60}, Hip + TPointF{25, -40}}, Qt::LeftButton,
         Qt::ControlModifier);
    EXPECT_NEAR(Figure(0).FigVertices[0].Point.Y, Hip.Y, 1e-4);
    // X follows the last point, 25 to the right, within one pixel of flooring.
    EXPECT_NEAR(Figure(0).FigVertices[0].Point.X, Hip.X + 25, 1);
    // Without Ctrl the figure follows freely.
    const TPointF Now = Figure(0).FigVertices[0].Point;
    Drag({Now, Now + TPointF{2, 10}});
    EXPECT_NEAR(Figure(0).FigVertices[0].Point.Y, Now.Y + 10, 1);
}

// The figures stand with their hips at 320,180 (index 0), 150,180 (index 1) and 500,180 (index 2),
// and only figure 2 is selected beforehand.
TEST_F(MainWindowTest, RubberBandSelectsAndDeselects) {
    Form->Session().Figures().AddFigure(1, {150, 180}, false, 1);
    Form->Session().Figures().AddFigure(1, {500, 180}, false, 1);
    Form->Session().EditFrame().SelectFigure(2, true);
    // From empty canvas above the first two figures' hips, over them, then back.
    Drag({{100, 60}, {350, 250}, {200, 250}, {120, 70}});
    // The band first covered figures 0 and 1 and then shrank away from them. Only figure 2, the
    // earlier selection, remains selected.
    EXPECT_EQ(Form->Session().EditFrame().EditSelected, TArrayOfWord{2});
    // This second band is driven by hand with a single tick, so the state can be checked while the
    // box is still shown.
    QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, At({100, 60}));
    QTest::mouseMove(Surface(), At({350, 250}));
    Form->Canvas->Interaction->SelectBoxTick();
    // The band adds to the existing selection: figures 0 and 1 under it, plus figure 2 from
    // before, make 3.
    EXPECT_EQ(Form->Session().EditFrame().NumSelected(), 3);
    EXPECT_TRUE(Form->Canvas->Interaction->SelectBoxShown());
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, At({350, 250}));
    EXPECT_FALSE(Form->Canvas->Interaction->SelectBoxShown());
}

TEST_F(MainWindowTest, ClicksSelectAndDoubleClicksSelectTheGroup) {
    Form->Session().Figures().AddFigure(1, {150, 180}, false, 1);
    Form->Session().EditFrame().StartAttaching(1);
    // Attaching figure 1 to figure 0 makes the two figures one group for the double click below.
    ASSERT_TRUE(Form->Session().EditFrame().AttachFigure(1, 0, 7, false));
    Form->Session().EditFrame().SelectFigure(0, true);
    const TPointF Head = Figure(0).FigVertices[3].Point + TPointF{0, 12};
    // The first click selects figure 0 on its own. The second click, inside the double-click
    // window, selects the whole group, {0, 1}.
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, At(Head));
    EXPECT_EQ(Form->Session().EditFrame().EditSelected, TArrayOfWord{0});
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, At(Head));
    EXPECT_EQ(Form->Session().EditFrame().EditSelected, (TArrayOfWord{0, 1}));
    // Once the double-click window has closed, a click selects the figure alone again.
    Form->Canvas->Interaction->DoubleClickTimeout();
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, At(Head));
    EXPECT_EQ(Form->Session().EditFrame().EditSelected, TArrayOfWord{0});
}

TEST_F(MainWindowTest, UndoAndRedoThroughTheMenu) {
    const TPointF Hip = Figure(0).FigVertices[0].Point;
    for (int I = 1; I <= 25; ++I)
        Drag({Figure(0).FigVertices[0].Point, Figure(0).FigVertices[0].Point + TPointF{2, 0}});
    EXPECT_NEAR(Figure(0).FigVertices[0].Point.X, Hip.X + 50, 1);
    int Undone = 0;
    // Counts undos until the action disables itself. The 25 moves must give exactly 19.
    while (Form->Action("edit.undo")->isEnabled()) {
        Form->Action("edit.undo")->trigger();
        ++Undone;
    }
    EXPECT_EQ(Undone, 19);
    EXPECT_TRUE(Form->Action("edit.redo")->isEnabled());
    Form->Action("edit.redo")->trigger();
    // A fresh edit after a redo empties the redo side, and the caption falls back to plain "Redo".
    Drag({Figure(0).FigVertices[0].Point, Figure(0).FigVertices[0].Point + TPointF{0, 5}});
    EXPECT_FALSE(Form->Action("edit.redo")->isEnabled());
    EXPECT_EQ(Form->Action("edit.redo")->text(), QStringLiteral("Redo"));
}

TEST_F(MainWindowTest, DeletingUnusedTypesIsTakenBackFromTheEditMenu) {
    auto Spare = std::make_unique<TFigureType>();
    CreateStickmanType(*Spare);
    // The spare type is used by no figure, so it is the one the command removes.
    Form->Session().Registries().RegisterFigureType(std::move(Spare), QStringLiteral("Spare"));
    // Storing a frame makes Add Frame the step before the deletion, which the undo caption shows
    // once the deletion is undone.
    AddFrames(1);
    MainMenu(TPhraseType::MDelUnused);
    // The deletion drops the type count from 3 to 2.
    ASSERT_EQ(NumFigureTypes(), 2);
    EXPECT_EQ(Form->Action("edit.undo")->text(),
              Phrase(TPhraseType::Undo) + ' ' + Phrase(TPhraseType::MDelUnused));
    Form->Action("edit.undo")->trigger();
    ASSERT_EQ(NumFigureTypes(), 3);
    // Undo puts the spare type back at index 2, under its old name.
    EXPECT_EQ(FigureTypes().Name(2), QStringLiteral("Spare"));
    EXPECT_EQ(Form->Action("edit.undo")->text(),
              Phrase(TPhraseType::Undo) + ' ' + Phrase(TPhraseType::MAddFrameCap));
    Form->Action("edit.redo")->trigger();
    EXPECT_EQ(NumFigureTypes(), 2);
}

TEST_F(MainWindowTest, ThreeScaleChangesOfOneFigureAreOneStep) {
    // Each scale change is followed by AssignUndo with the same phrase. The check below expects
    // the three to make a single step.
    for (const float Scale : {1.0f, 1.2f, 1.5f}) {
        Figure(0).SetScale(Scale);
        Form->Session().AssignUndo(TPhraseType::MUndoScale);
    }
    EXPECT_EQ(Form->Session().UndoRing().UndoableSteps(), 1);
    EXPECT_EQ(Form->Action("edit.undo")->text(), QStringLiteral("Undo Scale"));
}

TEST_F(MainWindowTest, StatusFollowsTheDocument) {
    // The camera's offset of 10,-20 is shown against 320,180: 320+10 gives x 330 and 180-20 gives
    // y 160. The angle Pi/4 is shown as 45.
    Form->Session().EditFrame().Camera.Pos = {10, -20};
    Form->Session().EditFrame().Camera.Angle = Pi / 4;
    Form->Session().EditFrame().Camera.Scale = 1.5f;
    Form->Status->ShowFrame();
    EXPECT_EQ(Form->Status->FrameStatus->text(),
              QStringLiteral("Background: White Back       Camera: x 330, y 160, angle 45, scale 1.5"));
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 10, 2, 0, TSegmentKind::line, false, 0, 0, 0);
    // The 13-character name is shown as its first 10 characters and "..", as "Thirteen c..".
    FigureTypes().Add(std::move(Type), QStringLiteral("Thirteen char"));
    // A figure of the new type at index 2, placed at x 100.25, which the status shows with one
    // decimal as 100.3.
    Form->Session().Figures().AddFigure(2, {100.25f, 50}, false, 1);
    EXPECT_EQ(Form->Status->FigureStatus->text(),
              QStringLiteral("Figure: Thirteen c..,  id 1,  z-order 2,  x 100.3, y 50"));
    Form->Status->ShowSegment(0);
    EXPECT_EQ(Form->Status->SegmentStatus->text(), QStringLiteral("Segment: Angle 0,  Bend 0,  Length 10"));
    // With both figures selected, the status gives the count instead of one figure's details.
    Form->Session().EditFrame().SelectAll();
    Form->Status->ShowFigure();
    EXPECT_EQ(Form->Status->FigureStatus->text(), QStringLiteral("Figure: 2 selected"));
}

TEST_F(MainWindowTest, ZoomFromTheViewMenuAndKeys) {
    Form->EditImage->ZoomStep(1, false);
    // One step up shows 141%, about √2 times 100%. The Minus key steps back down to 100%.
    EXPECT_EQ(Form->Status->ZoomLabel->text(), QStringLiteral("141%"));
    QTest::keyClick(Form.get(), Qt::Key_Minus);
    EXPECT_EQ(Form->Status->ZoomLabel->text(), QStringLiteral("100%"));
    for (int I = 0; I < 8; ++I)
        Form->EditImage->ZoomStep(-1, false);
    EXPECT_EQ(Form->Status->ZoomLabel->text(), QStringLiteral("13%"));
    // The handle under the mouse is still found at the new zoom.
    const TPointF Foot = Figure(0).FigVertices[12].Point;
    // The foot vertex, 12, is found as handle 11 at the zoom of 13%.
    EXPECT_EQ(Form->Session()
                  .EditFrame()
                  .HandleAtPosition(Foot, Form->EditImage->View().Scale(), Form->Canvas->Renderer.Options)
                  .Handle,
              11);
}

TEST_F(MainWindowTest, NewProjectAsksBeforeDroppingFigures) {
    // A second figure makes the frame changed, so New has to ask before it drops it.
    Form->Session().Figures().AddFigure(1, {100, 100}, false, 1);
    QAction* New = nullptr;
    for (QAction* Action : Form->menuBar()->actions().first()->menu()->actions())
        if (Action->text() == QStringLiteral("New"))
            New = Action;
    ASSERT_NE(New, nullptr);
    Asked->Answers = {TAnswer::No};
    New->trigger();
    // After No, the question was asked once and both figures stay.
    EXPECT_EQ(Asked->Questions, QStringList{"Are you sure you want to lose changes to the current frame?"});
    EXPECT_EQ(Form->Session().EditFrame().NumFigures(), 2);
    Asked->Answers = {TAnswer::Yes};
    New->trigger();
    // After Yes, the new project has the single default figure and nothing to undo.
    EXPECT_EQ(Form->Session().EditFrame().NumFigures(), 1);
    EXPECT_EQ(Form->Session().UndoRing().UndoableSteps(), 0);
}

TEST_F(MainWindowTest, SanitiseSpinBoxCleansTypedText) {
    QSpinBox Box;
    Box.setRange(0, 1000);
    Box.setValue(5);
    struct TCase {
        const char* Typed;
        int Expected;
    };
    // "1,250" exceeds the range and ends at its top, 1000. The empty and the negative text both
    // end at 3, the value passed to SanitiseSpinBox, and "12" stays.
    const TCase Cases[] = {{"1,250", 1000}, {"", 3}, {"-5", 3}, {"12", 12}};
    for (const TCase& Case : Cases) {
        Box.findChild<QLineEdit*>()->setText(QString::fromLatin1(Case.Typed));
        SanitiseSpinBox(Box, 3, true);
        EXPECT_EQ(Box.value(), Case.Expected) << Case.Typed;
    }
}

// The editor's keys work from the start and whatever box last had the focus:
// the canvas has it at start, and takes it back when a value is entered.
TEST_F(MainWindowTest, KeysReachTheEditorWhereverTheFocusWas) {
    Form->activateWindow();
    // Processing events lets the activation and its focus settle before the focus is checked.
    QCoreApplication::processEvents();
    QWidget* Canvas = Form->EditImage->Surface();
    EXPECT_TRUE(Canvas->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    // A fresh document has no stored frame, so the A key stores the first one.
    EXPECT_EQ(Document().NumFrames(), 1);

    QSpinBox* Tween = Form->FramePanel->TweenSpinEdit;
    Tween->setFocus();
    QTest::keyClick(Tween, Qt::Key_A); // a letter in a number box is the editor's
    EXPECT_EQ(Document().NumFrames(), 2);
    // Selecting frame 0 makes the tween box edit that frame.
    Form->FrameList->SelectFrame(0, false);
    Tween->setFocus();
    Tween->selectAll();
    QTest::keyClicks(Tween, "3");
    QTest::keyClick(Tween, Qt::Key_Return);
    // Typing 3 and pressing Return commits the value, after which frame 0 reports a tween of 4.
    // The canvas then takes the focus back.
    EXPECT_EQ(Document().Frames[0]->FrameTween(), 4);
    EXPECT_TRUE(Canvas->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
    EXPECT_TRUE(Form->Playback->Playing());
}

// Ctrl+Z after Add Frame takes the frame away; Ctrl+Shift+Z, like Ctrl+Y, brings it back.
TEST_F(MainWindowTest, AddFrameIsUndoneFromTheKeyboard) {
    // Two stored frames, where the second has the figure one pixel further right.
    AddFrames(2);
    EXPECT_EQ(Form->Action("edit.undo")->text(), QStringLiteral("Undo Add Frame"));
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Document().NumFrames(), 1);
    // Undo removes the second frame and empties its timeline slot, which reads -1.
    EXPECT_EQ(Form->Timeline->SlotFrame(1), -1);
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Document().NumFrames(), 2);
    // The frame brought back has its figure's x one pixel above frame 0's, as AddFrames stored it.
    EXPECT_EQ(StoredX(1), StoredX(0) + 1);
    EXPECT_EQ(Form->Action("edit.redo")->text(), QStringLiteral("Redo"));
}

// What a new user noticed first: the window's size, the Quit key and a rate label that does not move the
// buttons.
TEST_F(MainWindowTest, FirstImpressions) {
    // A second window, made here to check the size a window starts with. It opens at 80% of the
    // screen's free area and centred across it, within 2 pixels of rounding.
    TMainForm Fresh;
    const QRect Area = Fresh.screen()->availableGeometry();
    EXPECT_NEAR(Fresh.width(), Area.width() * 0.8, 2);
    EXPECT_NEAR(Fresh.height(), Area.height() * 0.8, 2);
    EXPECT_NEAR(Fresh.geometry().center().x(), Area.center().x(), 2);

    QAction* Quit = nullptr;
    for (QAction* Action : Form->menuBar()->actions().first()->menu()->actions())
        if (Action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q))
            Quit = Action;
    ASSERT_NE(Quit, nullptr);
    EXPECT_EQ(Quit->text(), QStringLiteral("Exit"));

    QSlider* Rate = Form->PlaybackPanel->RateScrollBar;
    // The rate label's text changes between 33 and 6. Processing events applies the layout, and
    // the Play button's width must stay the same.
    Rate->setValue(33);
    QCoreApplication::processEvents();
    const int PlayWidth = Form->PlaybackPanel->PlayButton->width();
    Rate->setValue(6);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->PlaybackPanel->PlayButton->width(), PlayWidth);
}

// The commands come from several controllers: no key may start two of them,
// and the menus hold them in the order users know.
TEST_F(MainWindowTest, EveryKeyStartsOneCommand) {
    // The window's own: its menus and the keys without a menu item.
    std::set<const QAction*> Commands;
    // The window's own actions and every menu's actions go into a set, so an action that is in
    // both is counted once.
    for (const QAction* Action : Form->actions())
        Commands.insert(Action);
    for (const QMenu* Menu : Form->menuBar()->findChildren<QMenu*>())
        for (const QAction* Action : Menu->actions())
            Commands.insert(Action);
    std::map<QString, QString> Owner;
    for (const QAction* Action : Commands)
        for (const QKeySequence& Key : Action->shortcuts()) {
            // The map is keyed by the shortcut's text. Fresh is false when another action already
            // holds that key, and Found then names it.
            const auto [Found, Fresh] = Owner.emplace(Key.toString(), Action->text());
            EXPECT_TRUE(Fresh) << Key.toString().toStdString() << " starts both "
                               << Found->second.toStdString() << " and " << Action->text().toStdString();
        }
    // The second menu of the bar must begin with Undo and then Redo.
    const QList<QAction*> Edit = Form->menuBar()->actions().at(1)->menu()->actions();
    ASSERT_GE(Edit.size(), 2);
    EXPECT_EQ(Edit.at(0), Form->Action("edit.undo"));
    EXPECT_EQ(Edit.at(1), Form->Action("edit.redo"));
    // Asking for a name that no command has gives nullptr.
    EXPECT_EQ(Form->Action("no.such.command"), nullptr);
}

TEST_F(MainWindowTest, DarkThemeFromTheOptions) {
    EXPECT_FALSE(IsDarkTheme());
    TOptionValues Values = TOptionValues::Current(Document());
    Values.Dark = true;
    // Applying the options with Dark set switches the theme and the outside colour together.
    Form->WindowSettings->ApplyOptions(Values);
    EXPECT_TRUE(Settings().DarkMode);
    EXPECT_TRUE(IsDarkTheme());
    EXPECT_EQ(Settings().OutsideColor, 0xFF3E3E3Eu);
    // The canvas around the animation takes the theme's colour.
    const QImage Shown = Form->EditImage->Surface()->grab().toImage();
    EXPECT_EQ(Shown.pixel(2, 2), 0xFF3E3E3Eu);
    Values.Dark = false;
    // Switching back to light restores the light theme and the light outside colour.
    Form->WindowSettings->ApplyOptions(Values);
    EXPECT_FALSE(IsDarkTheme());
    EXPECT_EQ(Settings().OutsideColor, 0xFFF0F0F0u);
}

TEST_F(MainWindowTest, HelpMenuOpensTheDocumentsThatCameWithTheProgram) {
    QStringList Opened;
    // Records the local file of every URL it is given and reports success, as if a viewer had
    // shown it.
    Form->OpenUrl = [&](const QUrl& AUrl) {
        Opened << AUrl.toLocalFile();
        return true;
    };
    // Help is the last menu on the bar, with four items in a fixed order.
    QMenu* Help = Form->menuBar()->actions().constLast()->menu();
    ASSERT_NE(Help, nullptr);
    QStringList Texts;
    for (QAction* Action : Help->actions())
        Texts << Action->text();
    EXPECT_EQ(Texts, (QStringList{"User Guide", "Download Figures", "View ReadMe File", "About"}));
    // The first and third items open the guide's index and the ReadMe as local files.
    Help->actions()[0]->trigger();
    Help->actions()[2]->trigger();
    ASSERT_EQ(Opened.size(), 2);
    EXPECT_TRUE(Opened[0].endsWith(QLatin1String("/guide/index.html")));
    EXPECT_TRUE(Opened[1].endsWith(QLatin1String("/README.md")));
    // The builder and the text window open their own pages of the guide.
    Form->Builder->Builder->ShowHelp();
    Form->Builder->TextForm->ShowHelp();
    ASSERT_EQ(Opened.size(), 4);
    EXPECT_TRUE(Opened[2].endsWith(QLatin1String("/guide/figure-builder.html")));
    EXPECT_TRUE(Opened[3].endsWith(QLatin1String("/guide/getting-started.html")));
    // Every page opened must exist on disk.
    for (const QString& Path : Opened)
        EXPECT_TRUE(QFileInfo::exists(Path)) << Path.toStdString();
    // Without a program to show it, the user learns where the document is.
    Form->OpenUrl = [](const QUrl&) { return false; };
    Help->actions()[0]->trigger();
    // When opening fails, the user is told the path of the document that was found.
    EXPECT_TRUE(Asked->Told.constLast().endsWith(Opened[0] + " was found"))
        << Asked->Told.constLast().toStdString();

    // Download Figures opens the figures page of the settings in the browser.
    QList<QUrl> Pages;
    Form->OpenUrl = [&](const QUrl& AUrl) {
        Pages << AUrl;
        return true;
    };
    // Download Figures opens exactly the address held in the settings.
    Settings().FiguresUrl = QStringLiteral("https://example.org/figures/");
    Help->actions()[1]->trigger();
    EXPECT_EQ(Pages, QList<QUrl>{QUrl("https://example.org/figures/")});
    Form->OpenUrl = [](const QUrl&) { return false; };
    Help->actions()[1]->trigger();
    // When no browser starts, the message names the address it could not show.
    EXPECT_EQ(Asked->Told.constLast(),
              QStringLiteral("No web browser could be started to show https://example.org/figures/"));
}

// Help > About: the program's name, version, the libraries and the system, and
// links that open the project's pages in the browser.
TEST_F(MainWindowTest, AboutWindowTellsTheVersionsAndOpensItsLinks) {
    EXPECT_FALSE(ProgramIcon(QStringLiteral("org.movra.Movra")).isNull());
    QList<QUrl> Pages;
    bool Browser = true;
    // Records a page only while Browser is true, and returns Browser as the result of the open.
    Form->OpenUrl = [&](const QUrl& AUrl) {
        if (Browser)
            Pages << AUrl;
        return Browser;
    };
    // A known version for the About window to show. It is cleared again once the window has
    // closed.
    QCoreApplication::setApplicationVersion(QStringLiteral("5.9.9"));
    QString Title, Shown;
    QStringList Captions;
    // The zero-delay timer fires inside the About window's own event loop, after MainMenu has
    // opened it. An ASSERT that fails in here only leaves the lambda.
    QTimer::singleShot(0, Form.get(), [&] {
        const QList<TAboutForm*> Open = Form->findChildren<TAboutForm*>();
        ASSERT_EQ(Open.size(), 1);
        TAboutForm* About = Open[0];
        Title = About->windowTitle();
        Shown = About->Details->text();
        for (QLabel* Link : About->Links) {
            Captions << Link->text();
            // Each of the five links is activated with its tooltip as the address, so Pages grows
            // by one each time.
            emit Link->linkActivated(Link->toolTip());
        }
        // Without a browser the user hears why nothing opened.
        Browser = false;
        QAbstractButton* Ok = About->findChild<QAbstractButton*>();
        // With Browser now false, the first link adds no page, and the user is told why it did not
        // open.
        emit About->Links[0]->linkActivated(About->Links[0]->toolTip());
        // Clicking OK closes the window, and MainMenu then returns.
        Ok->click();
    });
    MainMenu(TPhraseType::MHAbout);
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(Title, QStringLiteral("About"));
    EXPECT_TRUE(Shown.startsWith("Version 5.9.9\n")) << Shown.toStdString();
    EXPECT_TRUE(Shown.contains("\nQt 6.")) << Shown.toStdString();
    EXPECT_TRUE(Shown.contains("\nFFmpeg ")) << Shown.toStdString();
    EXPECT_TRUE(Shown.contains("System Info: ")) << Shown.toStdString();
    ASSERT_EQ(Captions.size(), 5);
    EXPECT_TRUE(Captions[0].contains(">Website</a>")) << Captions[0].toStdString();
    EXPECT_TRUE(Captions[1].contains(">YouTube</a>")) << Captions[1].toStdString();
    ASSERT_EQ(Pages.size(), 5);
    EXPECT_EQ(Pages[0], QUrl("https://movra.org/"));
    for (const QUrl& Page : Pages)
        EXPECT_EQ(Page.scheme(), QStringLiteral("https"));
    EXPECT_EQ(Asked->Told.constLast(),
              QStringLiteral("No web browser could be started to show https://movra.org/"));
    // Once closed, no About window is left among the form's children.
    EXPECT_TRUE(Form->findChildren<TAboutForm*>().isEmpty());
}

// Onion skins follow the one selected figure: the Options window says so, and
// while they are on but none can show, the status bar says how to see them.
TEST_F(MainWindowTest, OnionSkinsSayWhatTheyFollow) {
    EXPECT_EQ(Form->WindowSettings->Options->OnionFollowsLabel->text(), Phrase(TPhraseType::MOnionFollows));
    QLabel* Hint = Form->Status->OnionStatus;
    EXPECT_TRUE(Hint->text().isEmpty());
    TOptionValues Values = TOptionValues::Current(Document());
    Values.NumOnion = 2;
    // NumOnion 2 turns two onion skins on.
    Form->WindowSettings->ApplyOptions(Values);
    // The new project's figure is selected: its skins can show.
    EXPECT_TRUE(Hint->text().isEmpty());
    // Two figures selected: whose skins would show is not clear.
    Form->Session().Figures().AddFigure(1, {150, 180}, false, 1);
    // Ctrl+A selects both figures, so it is no longer clear whose skins would show, and the hint
    // appears.
    QTest::keyClick(Form.get(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(Form->Session().EditFrame().NumSelected(), 2);
    EXPECT_EQ(Hint->text(), Phrase(TPhraseType::MOnionSelectOne));
    Values.NumOnion = 0;
    // Turning the skins off clears the hint.
    Form->WindowSettings->ApplyOptions(Values);
    EXPECT_TRUE(Hint->text().isEmpty());
}

// The earlier edition's window: its menus and keys, playing frames for their
// repeat counts, the paste commands following the system clipboard, its own
// settings file, its builder and its exports.

#include "legacy/MainUnit.h"

#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "editor/builder/FigureBuilderForm.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ToolbarFrame.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/ProgressForm.h"
#include "editor/dialogs/VideoExportRun.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/panel/FigureControls.h"
#include "editor/playback/PlaybackController.h"
#include "editor/playback/ThreadedTimer.h"
#include "editor/timeline/FrameListController.h"
#include "editor/timeline/FramePanel.h"
#include "export/video/VideoFormats.h"
#include "files/AnimationFile.h"
#include "legacy/LegacyExport.h"
#include "legacy/LegacyExportForm.h"
#include "legacy/LegacyOptionsForm.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/IniText.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// Each test builds a fresh window of the earlier edition, shown at a fixed size, after the
// settings are switched to that edition's folders and the clipboard is emptied.
class LegacyWindowTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        // Switching folders before the window exists makes it read and write its own settings
        // file, not the editor's; the settings test depends on this.
        Settings().UseLegacyFolders();
        // An empty clipboard makes the paste commands start disabled; content left by an earlier
        // test or by another program would enable them.
        QGuiApplication::clipboard()->clear();
        Form = std::make_unique<TLegacyMainForm>();
        // Hands the window's project to the shared helpers, so Document() and the settings checks
        // read this window's data.
        UseProject(Form->Session.Project());
        // Showing the window and processing events gives the canvas real geometry before any
        // drawing or click is checked.
        Form->resize(900, 680);
        Form->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The window is marked saved before it is destroyed, so tearing it down meets no unsaved
        // changes.
        Form->Session.SetSaved(true);
        Form.reset();
        TScriptedTest::TearDown();
    }

    // findChildren searches recursively, so items in submenus are found too. The match is on the
    // current language's caption, and null marks an item that is absent.
    QAction* MenuItem(TPhraseType APhrase) const {
        for (QAction* Action : Form->menuBar()->findChildren<QAction*>())
            if (Action->text() == Phrase(APhrase))
                return Action;
        return nullptr;
    }
    // Each stored frame has the figure 10 further to the side than the one before, so the frames
    // differ from one another.
    void AddFrames(int ACount) {
        for (int I = 0; I < ACount; ++I) {
            Form->Session.EditFrame().Figures[0].Move({10, 0});
            Form->AddFrameClick();
        }
    }

    std::unique_ptr<TLegacyMainForm> Form;
};
} // namespace

TEST_F(LegacyWindowTest, EveryMenuCommandHasItsKey) {
    using P = TPhraseType;
    const std::pair<P, QKeySequence> Items[] = {
        {P::MFNew, Qt::CTRL | Qt::Key_N},
        {P::MFOpen, Qt::CTRL | Qt::Key_O},
        {P::MFSave, Qt::CTRL | Qt::Key_S},
        {P::MFSaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
        {P::MFExport, Qt::CTRL | Qt::Key_E},
        {P::MFBack, Qt::CTRL | Qt::Key_B},
        {P::MFSprite, Qt::CTRL | Qt::Key_I},
        {P::MFLoadFig, Qt::CTRL | Qt::Key_F},
        {P::MFCreateFig, Qt::CTRL | Qt::SHIFT | Qt::Key_F},
        {P::MFExit, Qt::CTRL | Qt::Key_Q},
        {P::Undo, Qt::CTRL | Qt::Key_Z},
        {P::Redo, Qt::CTRL | Qt::Key_Y},
        {P::MSelectAll, Qt::CTRL | Qt::Key_A},
        {P::MDuplicateHint, Qt::CTRL | Qt::Key_D},
        {P::MCopyFigures, Qt::CTRL | Qt::Key_C},
        {P::MPasteFigures, Qt::CTRL | Qt::Key_V},
        {P::MTLDeleteSel, Qt::CTRL | Qt::ALT | Qt::Key_D},
        {P::MTLCopySel, Qt::CTRL | Qt::ALT | Qt::Key_C},
        {P::MPasteFrames, Qt::CTRL | Qt::ALT | Qt::Key_V},
        {P::MShowHandles, Qt::CTRL | Qt::Key_H},
        {P::MOptions, Qt::CTRL | Qt::SHIFT | Qt::Key_O},
        {P::MHReadMe, Qt::CTRL | Qt::SHIFT | Qt::Key_R},
        {P::MHAbout, Qt::CTRL | Qt::SHIFT | Qt::Key_A},
    };
    // The trace names the caption, so a failure says which item it was; ASSERT ends the test at
    // the first missing item, whose shortcut could not be read.
    for (const auto& [Caption, Key] : Items) {
        SCOPED_TRACE(Phrase(Caption).toStdString());
        const QAction* Action = MenuItem(Caption);
        ASSERT_NE(Action, nullptr);
        EXPECT_EQ(Action->shortcut(), Key);
    }
    // No tweening, camera, text or video in this edition.
    for (const P Absent : {P::MTweenToAnim, P::MFCreateText, P::MVCopyCamera, P::MFAVIVideo})
        EXPECT_EQ(MenuItem(Absent), nullptr) << Phrase(Absent).toStdString();
    // The strip's menu: Insert, Paste Insert and Delete.
    EXPECT_TRUE(Form->FrameList->InsertAction->isVisible());
    // Of the strip's commands, only the multi-select item is hidden in this edition.
    EXPECT_TRUE(Form->FrameList->PasteInsertAction->isVisible());
    EXPECT_TRUE(Form->FrameList->DeleteAction->isVisible());
    EXPECT_FALSE(Form->FrameList->MultiAction->isVisible());
}

// A frame held for 4 ticks shows for 4 ticks, drawn on the first only; the rate
// control is an interval, labelled in frames per second.
TEST_F(LegacyWindowTest, PlaysEachFrameForItsRepeatCount) {
    // Frame 0 is held for 4 ticks. The rate bar starts at 80 ms, and 1000 / 80 gives the 12.5 fps
    // shown.
    AddFrames(2);
    Form->Session.Frames().SetFrameTween(0, 4, false);
    Form->Session.Frames().SelectFrame(0, TFrameSelect::Single);
    EXPECT_EQ(Form->RateLabel->text(), QStringLiteral("12.5 fps"));
    EXPECT_EQ(Form->FramePanel->FrameLabel->toolTip(), QStringLiteral("min:sec.ms  00:00.400"));
    // The bar's value is the interval in milliseconds: 40 gives 1000 / 40 = 25.0 fps, and it
    // becomes the timer's interval.
    Form->RateBar->setValue(40);
    EXPECT_EQ(Form->RateLabel->text(), QStringLiteral("25.0 fps"));

    // With Loop off, playing has to stop after the last frame, which the last tick below checks.
    Form->LoopCheck->setChecked(false);
    Form->PlayClick(false);
    ASSERT_TRUE(Form->Playback->Playing());
    EXPECT_EQ(Form->Playback->Timer->Interval(), 40);
    // The frame shown before any tick is recorded too, so five entries cover the start and the
    // four ticks.
    QStringList Shown{Form->FramePanel->FrameLabel->text()};
    std::vector<bool> Repeated{Form->Playback->Player()->Repeated};
    // Ticks are driven by hand. Frame 1 stays for three more ticks with Repeated set, meaning it
    // is not drawn again; the fourth tick moves on to frame 2.
    for (int Tick = 0; Tick < 4; ++Tick) {
        Form->Playback->Timer->Timer();
        Shown << Form->FramePanel->FrameLabel->text();
        Repeated.push_back(Form->Playback->Player()->Repeated);
    }
    EXPECT_EQ(Shown, (QStringList{"Frame 1", "Frame 1", "Frame 1", "Frame 1", "Frame 2"}));
    EXPECT_EQ(Repeated, (std::vector<bool>{false, true, true, true, false}));
    // One tick past the last frame stops playing, and the interval is kept in the document.
    Form->Playback->Timer->Timer();
    EXPECT_FALSE(Form->Playback->Playing()) << "without Loop it stops after the last frame";
    EXPECT_EQ(Document().PlayInterval, 40);
}

// Paste is offered while the system clipboard holds the edition's blocks; a
// second window hears of a copy made in the first and pastes it.
TEST_F(LegacyWindowTest, PasteFollowsTheSystemClipboardInEveryWindow) {
    // A second window on the stack that shares the system clipboard with Form.
    TLegacyMainForm Other;
    EXPECT_FALSE(Form->PasteFiguresAction->isEnabled());
    EXPECT_FALSE(Other.PasteFiguresAction->isEnabled());
    Form->Session.EditFrame().SelectAll();
    // Copying figures in Form enables Paste Figures in both windows; Paste Frames stays off, since
    // figures and not frames were copied.
    MenuItem(TPhraseType::MCopyFigures)->trigger();
    EXPECT_TRUE(Form->PasteFiguresAction->isEnabled());
    EXPECT_TRUE(Other.PasteFiguresAction->isEnabled());
    EXPECT_FALSE(Other.PasteFramesAction->isEnabled());

    // Pasting in the second window adds one figure, the one copied from Form.
    const int Before = Other.Session.EditFrame().NumFigures();
    Other.PasteFiguresAction->trigger();
    EXPECT_EQ(Other.Session.EditFrame().NumFigures(), Before + 1);

    // Another program takes the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
    EXPECT_FALSE(Form->PasteFiguresAction->isEnabled());
    EXPECT_FALSE(Other.PasteFiguresAction->isEnabled());
    // The panel's Paste button stays off when the selection changes.
    Other.Session.Figures().SelectAll(false);
    EXPECT_FALSE(Other.FigureControls->PasteFigureButton->isEnabled());
    // The paste changed the second window's project, so it is marked saved before being destroyed
    // at the end of the test, as TearDown does for Form.
    Other.Session.SetSaved(true);
}

// Its FrameRate is milliseconds: its file lives in a data folder of its own.
TEST_F(LegacyWindowTest, KeepsItsSettingsApartFromTheEditor) {
    // Own comes from the edition's folders chosen in SetUp, Editors from a default TSettings, so
    // the two paths must differ.
    const QString Own = QDir(Settings().AppDataDir).filePath(QStringLiteral("Movra.ini"));
    const QString Editors = QDir(TSettings().AppDataDir).filePath(QStringLiteral("Movra.ini"));
    ASSERT_NE(Own, Editors);
    EXPECT_TRUE(QFileInfo::exists(Own)) << "written when the window first shows";
    EXPECT_EQ(Document().AnimWidth, 500);
    // The edition starts at a 500 wide page and an 80 ms interval.
    EXPECT_EQ(Form->RateBar->value(), 80);
    // Closing writes the interval as milliseconds under FrameRate, and the editor's file is never
    // created.
    Form->RateBar->setValue(120);
    Form->close();
    const TIniText Ini = TIniText::FromFile(Own);
    EXPECT_EQ(Ini.Value("Movra.Settings", "FrameRate"), QStringLiteral("120"));
    EXPECT_EQ(Ini.Value("Movra.Settings", "DimX"), QStringLiteral("500"));
    EXPECT_FALSE(QFileInfo::exists(Editors));

    // The next start takes the interval back, and a figures folder gone meanwhile
    // comes back with the examples.
    ASSERT_TRUE(QDir(Settings().StkDir).removeRecursively());
    TLegacyMainForm Again;
    Again.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(QDir(Settings().StkDir).filePath(QStringLiteral("StickFigure.stk"))));
    EXPECT_EQ(Again.RateBar->value(), 120);
    EXPECT_EQ(Again.RateLabel->text(), QStringLiteral("8.3 fps"));
}

TEST_F(LegacyWindowTest, TheBuilderOffersLinesAndCirclesOnly) {
    // The builder this window owns hides the polygon, cap, colour and layer buttons and the
    // gradient, outline and sprite actions, and keeps the line and circle tools.
    TFigureBuilderForm& Builder = *Form->Builder;
    EXPECT_EQ(Builder.windowTitle(), QStringLiteral("Stick Figure Builder"));
    for (const QToolButton* Hidden : {Builder.PolyButton, Builder.ChangeCapButton, Builder.ColorButton,
                                      Builder.RaiseButton, Builder.LowerButton})
        EXPECT_TRUE(Hidden->isHidden());
    for (const QToolButton* Shown :
         {Builder.LineButton, Builder.CircleButton, Builder.ChangeKindButton, Builder.CircleKindButton,
          Builder.DuplicateButton, Builder.ChangeStaticButton, Builder.SplitButton, Builder.DeleteButton,
          Builder.NominateButton, Builder.UpButton, Builder.DownButton})
        EXPECT_FALSE(Shown->isHidden());
    for (const QAction* Hidden :
         {Builder.GradientAction, Builder.OutlineUpAction, Builder.OutlineColorAction, Builder.SpriteAction})
        EXPECT_FALSE(Hidden->isVisible());
    EXPECT_EQ(Builder.SaveAsAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(Builder.TransparentAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(Builder.EditModeAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

// The window's exports: a GIF with a frame a stored frame, and images once a tick.
TEST_F(LegacyWindowTest, ExportsHeldFrames) {
    // Two frames, with frame 1 held for 3 ticks. Resize 20 takes the 500 by 400 page to the 100 by
    // 80 the GIF is checked for.
    AddFrames(2);
    Form->Session.Frames().SetFrameTween(1, 3, false);
    QTemporaryDir Dir;
    TLegacyExportValues Values;
    Values.Resize = 20;
    Values.Gif.Palette = TGifPalette::Netscape;
    Values.Gif.Dither = TGifDither::Burkes;
    // While the worker writes the GIF the window keeps its events: closing it is
    // refused with the reason, and the file is written whole.
    bool Closed = true;
    // On a progress step during the export, a close is tried. Once the refusal has been told, Told
    // is no longer empty, so only one close is tried.
    const QMetaObject::Connection Closing =
        QObject::connect(Form->Export->Progress->Bar, &QProgressBar::valueChanged, Form.get(), [&] {
            if (Form->Session.Exporting() && Asked->Told.isEmpty())
                Closed = Form->close();
        });
    ASSERT_TRUE(Form->Export->Export(TLegacyExportKind::Gif, Values, Dir.filePath("walk.gif")));
    // Disconnected so that the images export below does not try to close the window again.
    QObject::disconnect(Closing);
    EXPECT_FALSE(Closed);
    EXPECT_EQ(Asked->Told, QStringList{Phrase(TPhraseType::MExportClose)});
    EXPECT_TRUE(Form->isVisible());
    QImageReader Gif(Dir.filePath("walk.gif"));
    // The GIF holds one image for each stored frame, so the held frame is not repeated in it.
    EXPECT_EQ(Gif.imageCount(), 2);
    EXPECT_EQ(Gif.read().size(), QSize(100, 80));

    // The images export writes one image for each tick: three for frame 1 and one for frame 0,
    // four in all.
    ASSERT_TRUE(Form->Export->Export(TLegacyExportKind::Images, Values, Dir.filePath("walk")));
    EXPECT_EQ(QDir(Dir.path()).entryList({"walk_*.png"}).size(), 4);
}

// OK applies the size (after the question, with frames), the onion skins and the
// handles, and keeps them in the settings file; Restore Defaults brings back 500 by 400.
TEST_F(LegacyWindowTest, TheOptionsApplyAndAreKept) {
    // The frame added makes the size change ask first, and Yes answers it. The zero-delay timer
    // runs the edits inside the dialog's own event loop, which OptionsClick opens.
    AddFrames(1);
    Asked->Answers = {TAnswer::Yes};
    QTimer::singleShot(0, Form.get(), [this] {
        TLegacyOptionsForm& Options = *Form->Options;
        EXPECT_EQ(Options.WidthEdit->value(), 500);
        Options.WidthEdit->setValue(320);
        Options.HeightEdit->setValue(240);
        Options.OnionEdit->setValue(2);
        Options.ShowHandlesCheck->setChecked(false);
        Options.accept();
    });
    Form->OptionsClick();
    // One question only: the size change over existing frames.
    EXPECT_EQ(Asked->Questions.size(), 1);
    EXPECT_EQ(Document().AnimWidth, 320);
    EXPECT_EQ(Document().AnimHeight, 240);
    EXPECT_EQ(Settings().NumOnion, 2);
    EXPECT_FALSE(Settings().ShowHandles);
    // Handles off in the options also unchecks the menu item.
    EXPECT_FALSE(Form->ShowHandlesAction->isChecked());
    // OK also writes the new width and onion count to the edition's settings file.
    const TIniText Ini =
        TIniText::FromFile(QDir(Settings().AppDataDir).filePath(QStringLiteral("Movra.ini")));
    EXPECT_EQ(Ini.Value("Movra.Settings", "DimX"), QStringLiteral("320"));
    EXPECT_EQ(Ini.Value("Movra.Settings", "NumOnion"), QStringLiteral("2"));

    // Restore Defaults resets the editors to 500 by 400 with handles shown, but the dialog is then
    // cancelled, so the page stays at 320.
    QTimer::singleShot(0, Form.get(), [this] {
        TLegacyOptionsForm& Options = *Form->Options;
        Options.findChild<QPushButton*>(QStringLiteral("DefaultsButton"))->click();
        EXPECT_EQ(Options.WidthEdit->value(), 500);
        EXPECT_EQ(Options.HeightEdit->value(), 400);
        EXPECT_TRUE(Options.ShowHandlesCheck->isChecked());
        Options.reject();
    });
    Form->OptionsClick();
    EXPECT_EQ(Document().AnimWidth, 320) << "Cancel changes nothing";
}

// Every command leaves the canvas showing what a fresh drawing shows, and only
// a command that changed something marks the file.
TEST_F(LegacyWindowTest, TheCanvasFollowsEveryCommand) {
    // Marked saved after the frames are added, so the check at the end sees only what the commands
    // changed.
    AddFrames(3);
    Form->Session.SetSaved(true);
    QWidget* Surface = Form->EditImage->Surface();
    // Page points are floored to image pixels to find where to press on the surface.
    const auto At = [this](TPointF APage) {
        const TPointF P = Form->EditImage->View().PageToImage(APage);
        return QPoint(int(std::floor(P.X)), int(std::floor(P.Y)));
    };
    const std::pair<const char*, std::function<void()>> Commands[] = {
        {"frame clicked", [&] { Form->Session.Frames().SelectFrame(0, TFrameSelect::Single); }},
        {"figure added", [&] { Form->AddFigureClick(); }},
        {"Ctrl+A", [&] { QTest::keyClick(Form.get(), Qt::Key_A, Qt::ControlModifier); }},
        {"right-drag",
         [&] {
             // Selects figure 0 and redraws, so its handles are drawn where the press lands.
             Form->Session.EditFrame().SelectFigure(0, true);
             Form->Canvas->Redraw();
             const TPointF Elbow = Form->Session.EditFrame().Figures[0].FigVertices[5].Point;
             QTest::mousePress(Surface, Qt::RightButton, Qt::NoModifier, At(Elbow));
             QTest::mouseMove(Surface, At(Elbow + TPointF{20, 25}));
             // DragTick is run between the move and the release, so the drag is applied before the
             // release ends it.
             Form->Canvas->Interaction->DragTick();
             QTest::mouseRelease(Surface, Qt::RightButton, Qt::NoModifier, At(Elbow + TPointF{20, 25}));
         }},
        {"another frame clicked", [&] { Form->Session.Frames().SelectFrame(2, TFrameSelect::Single); }},
    };
    // Each command must change the canvas, and what it leaves must equal a fresh Redraw. copy()
    // takes deep copies so that the Redraw cannot alter the images being compared.
    for (const auto& [Name, Run] : Commands) {
        SCOPED_TRACE(Name);
        const QImage Before = Form->Canvas->Renderer.Canvas().copy();
        Run();
        const QImage Shown = Form->Canvas->Renderer.Canvas().copy();
        Form->Canvas->Redraw();
        EXPECT_NE(Shown, Before);
        EXPECT_EQ(Shown, Form->Canvas->Renderer.Canvas());
    }
    // The drag turned the segment without bending it: version 4 has no bends.
    const TFigure& Dragged = Document().Frames[0]->Figures[0];
    for (std::size_t S = 0; S < Dragged.FigSegments.size(); ++S)
        EXPECT_EQ(Dragged.FigSegments[S].Bend, 0) << "segment " << S;
    EXPECT_FALSE(Form->Session.Saved());

    // Clicking frames and selecting changes nothing to save.
    Form->Session.SetSaved(true);
    Form->Session.Frames().SelectFrame(1, TFrameSelect::Single);
    QTest::keyClick(Form.get(), Qt::Key_A, Qt::ControlModifier);
    Form->Session.Frames().SelectFrame(0, TFrameSelect::Single);
    EXPECT_TRUE(Form->Session.Saved());
    EXPECT_FALSE(Form->windowTitle().startsWith('*'));
}

TEST_F(LegacyWindowTest, TheBuilderDoesNotBend) {
    TFigureBuilderForm& Builder = *Form->Builder;
    // The bend tool's button index is its position in ToolButtons, and that button is hidden.
    const auto Bend = std::find(std::begin(ToolButtons), std::end(ToolButtons), ttBend);
    EXPECT_TRUE(Builder.Toolbar->Button(int(Bend - std::begin(ToolButtons)))->isHidden());
    Builder.show();
    QCoreApplication::processEvents();
    QWidget* Canvas = Builder.Image1->Surface();
    const TPointF End = Builder.Builder().Figure().FigVertices[1].Point;
    const auto Pixel = [&](TPointF APage) {
        const TPointF P = Builder.Image1->View().PageToImage(APage);
        return QPoint(int(std::floor(P.X)), int(std::floor(P.Y)));
    };
    // A right drag of 30, 10 from the first segment's end, with DragTick between the move and the
    // release; neither the figure nor its type gets a bend.
    QTest::mousePress(Canvas, Qt::RightButton, Qt::NoModifier, Pixel(End));
    QTest::mouseMove(Canvas, Pixel(End + TPointF{30, 10}));
    Builder.DragTick();
    QTest::mouseRelease(Canvas, Qt::RightButton, Qt::NoModifier, Pixel(End + TPointF{30, 10}));
    EXPECT_EQ(Builder.Builder().Figure().FigSegments[0].Bend, 0);
    EXPECT_EQ(Builder.Builder().Type().Segments[0].Bend, 0);
}

// The export windows speak the chosen language, the list of kinds included.
TEST_F(LegacyWindowTest, TheExportWindowsFollowTheLanguage) {
    AddFrames(1);
    // Languages are found and German applied before the export is opened, so every caption it
    // shows comes from that language.
    FindLanguages();
    ASSERT_TRUE(MultiLang().SetLang("Deutsch"));
    Captions().Apply();
    Asked->Choices = {1}; // the animated GIF
    QStringList Shown;
    // Runs inside the modal export dialog opened by the menu item, records its texts, then cancels
    // it.
    QTimer::singleShot(0, [&] {
        auto* Options = Form->findChild<TLegacyExportForm*>();
        ASSERT_NE(Options, nullptr);
        Shown << Options->windowTitle() << Options->RepeatCheck->text() << Options->MergeCheck->text()
              << Options->CropCheck->text() << Options->findChild<QGroupBox*>()->title();
        Options->reject();
    });
    MenuItem(TPhraseType::MFExport)->trigger();
    // One choice list, the export kinds, offered in German.
    ASSERT_EQ(Asked->ChoiceItems.size(), 1);
    EXPECT_EQ(Asked->ChoiceItems[0], (QStringList{"Bilder", "Animiertes GIF", "AVI-Video"}));
    EXPECT_EQ(Shown, (QStringList{"Animiertes GIF", "Wiederholte Bilder speichern", "Bilder zusammenfassen",
                                  "Zuschneiden", "Erweiterte Optionen"}));
}

// The export windows as the earlier edition has them: Compress asks which of
// the system's compressors to use; JPEG quality takes 0 to 100 as typed; the
// animated GIF is written on a worker and its end says where it went.
TEST_F(LegacyWindowTest, ExportsAsItsWindowsAsk) {
    AddFrames(2);
    QTemporaryDir Dir;
    const QStringList Compressors = AviCompressors();
    ASSERT_FALSE(Compressors.isEmpty());
    // The first choice picks AVI from the kinds and the second picks the last compressor. The
    // zero-delay timer ticks Compress and accepts the dialog, which leads to the compressor
    // question.
    Asked->Choices = {2, int(Compressors.size()) - 1}; // AVI, then the last compressor
    Asked->Files = {Dir.filePath("walk.avi")};
    QTimer::singleShot(0, [this] {
        Form->Export->Form->CompressCheck->setChecked(true);
        Form->Export->Form->accept();
    });
    MenuItem(TPhraseType::MFExport)->trigger();
    ASSERT_EQ(Asked->ChoiceItems.size(), 2);
    // The last question asks which compressor to use, offering the system's list as it stands.
    EXPECT_EQ(Asked->Questions.constLast(), Phrase(TPhraseType::VCompressWith));
    EXPECT_EQ(Asked->ChoiceItems[1], Compressors);
    // The video is written on a worker, so the test waits up to 60 seconds for it to stop before
    // reading the file.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->Export->VideoRun->Running(); }, 60000));
    EXPECT_GT(QFileInfo(Dir.filePath("walk.avi")).size(), 0);

    TLegacyExportValues Values;
    Values.Format = TStillFormat::Jpeg;
    Values.RepeatFrames = false;
    // Exports the frames as JPEG at the given quality and returns the size of the first image, so
    // a lower quality should give a smaller file.
    const auto Size = [&](int AQuality) {
        Values.Quality = AQuality;
        const QString Base = Dir.filePath(QStringLiteral("q%1").arg(AQuality));
        EXPECT_TRUE(Form->Export->Export(TLegacyExportKind::Images, Values, Base));
        return QFileInfo(Base + "_0000.jpg").size();
    };
    EXPECT_LT(Size(0), Size(10));

    // With RepeatFrames off the GIF holds the two frames, and the result line gives the path in
    // the platform's separators.
    ASSERT_TRUE(Form->Export->Export(TLegacyExportKind::Gif, Values, Dir.filePath("walk.gif")));
    EXPECT_EQ(QImageReader(Dir.filePath("walk.gif")).imageCount(), 2);
    EXPECT_EQ(Form->Export->Progress->Result->text(),
              "Written to " + QDir::toNativeSeparators(Dir.filePath("walk.gif")));
}

// The single-key commands of the main window, each checked by its effect.

#include "MainFormTest.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "model/app/KeyState.h"
#include "model/app/Settings.h"

#include <QAction>
#include <QTest>

#include <functional>

namespace {
class LetterKeysTest : public TMainFormTest {
protected:
    void Key(int AKey, const QString& AText = {}) {
        QTest::sendKeyEvent(QTest::Click, Form->EditImage->Surface(), Qt::Key(AKey), AText, Qt::NoModifier);
    }
};
} // namespace

TEST_F(LetterKeysTest, EachKeyByItsEffect) {
    AddFrames(3);
    TEditSession& Session = Form->Session();
    const struct {
        const char* Name;
        int Key;
        const char* Text;
        std::function<bool()> Done;
    } Cases[] = {
        // From the new frame, comma goes to the last stored frame, and on back.
        {"comma", Qt::Key_Comma, ",", [&] { return Session.EditingFrame() == 2; }},
        {"less", Qt::Key_Less, "<", [&] { return Session.EditingFrame() == 1; }},
        {"period", Qt::Key_Period, ".", [&] { return Session.EditingFrame() == 2; }},
        // After the last stored frame comes the new frame.
        {"period again", Qt::Key_Period, ".", [&] { return Session.EditingFrame() == -1; }},
        {"P plays", Qt::Key_P, "p", [&] { return Form->Playback->Playing(); }},
        {"S stops", Qt::Key_S, "s", [&] { return !Form->Playback->Playing(); }},
        {"A adds a frame", Qt::Key_A, "a", [&] { return Document().NumFrames() == 4; }},
        {"F adds a figure", Qt::Key_F, "f", [&] { return Session.EditFrame().NumFigures() == 2; }},
        {"3 zooms to the selection", Qt::Key_3, "3", [&] { return Form->EditImage->View().Scale() > 1.5f; }},
        {"M flips", Qt::Key_M, "m", [&] { return Session.EditFrame().Figures.back().Flipped; }},
    };
    for (const auto& Case : Cases) {
        Key(Case.Key, QLatin1String(Case.Text));
        EXPECT_TRUE(Case.Done()) << Case.Name;
    }
}

TEST_F(LetterKeysTest, MenuShortcutsAsTheTableHasThem) {
    // Every action of the window, menus or not, by its shortcuts.
    const auto ByKey = [this](const QKeySequence& AKey) -> QAction* {
        for (QAction* Action : Form->findChildren<QAction*>())
            if (Action->shortcuts().contains(AKey))
                return Action;
        return nullptr;
    };
    const QKeySequence Keys[] = {
        Qt::CTRL | Qt::Key_N,
        Qt::CTRL | Qt::Key_O,
        Qt::CTRL | Qt::Key_S,
        Qt::CTRL | Qt::ALT | Qt::Key_S,
        Qt::CTRL | Qt::Key_F,
        Qt::CTRL | Qt::Key_Z,
        Qt::CTRL | Qt::Key_Y,
        Qt::CTRL | Qt::Key_A,
        Qt::CTRL | Qt::SHIFT | Qt::Key_A,
        Qt::CTRL | Qt::Key_D,
        Qt::CTRL | Qt::ALT | Qt::Key_P,
        Qt::CTRL | Qt::ALT | Qt::Key_D,
        Qt::CTRL | Qt::Key_H,
        Qt::CTRL | Qt::Key_K,
        Qt::CTRL | Qt::ALT | Qt::Key_K,
        Qt::Key_F8,
        Qt::Key_F9,
        Qt::Key_F10,
        Qt::CTRL | Qt::ALT | Qt::Key_A,
    };
    for (const QKeySequence& Key : Keys)
        EXPECT_NE(ByKey(Key), nullptr) << Key.toString().toStdString();

    // Shift+Ctrl+A: every figure of the selected figure's type.
    TEditSession& Session = Form->Session();
    Session.Figures().AddFigure(1, {500, 150}, false, 1);
    Session.EditFrame().SelectFigure(0, true);
    KeyState().KeyPressed(Qt::Key_Shift);
    ByKey(Qt::CTRL | Qt::SHIFT | Qt::Key_A)->trigger();
    KeyState().KeyReleased(Qt::Key_Shift);
    EXPECT_EQ(Session.EditFrame().NumSelected(), 2);

    // Ctrl+Alt+D: the selected frames go, after the question.
    AddFrames(3);
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    Asked->Answers = {TAnswer::Yes};
    ByKey(Qt::CTRL | Qt::ALT | Qt::Key_D)->trigger();
    EXPECT_EQ(Document().NumFrames(), 2);
}

TEST_F(LetterKeysTest, FrameKeysGoRoundUnderALoopedPreview) {
    AddFrames(3);
    TEditSession& Session = Form->Session();
    Form->FrameList->SelectFrame(2, false);
    KeyState().KeyPressed(Qt::Key_Control);
    Form->PlaybackPanel->PlayButton->click();
    KeyState().KeyReleased(Qt::Key_Control);
    ASSERT_TRUE(Form->Playback->Previewing());
    // Looped, the last stored frame is followed by the first, and the new frame is left out.
    Settings().LoopPlay = true;
    Key(Qt::Key_Period, ".");
    EXPECT_EQ(Session.EditingFrame(), 0);
    Key(Qt::Key_Comma, ",");
    EXPECT_EQ(Session.EditingFrame(), 2);
    EXPECT_TRUE(Form->Playback->Previewing()) << "the preview goes on, on the new frame";

    Settings().LoopPlay = false;
    Key(Qt::Key_Period, ".");
    EXPECT_EQ(Session.EditingFrame(), -1);
    Key(Qt::Key_Period, ".");
    EXPECT_EQ(Session.EditingFrame(), -1);

    // Under a normal playback a frame key stops it and picks the frame.
    Form->PlaybackPanel->StopButton->click();
    Form->PlaybackPanel->PlayButton->click();
    ASSERT_TRUE(Form->Playback->Playing());
    Key(Qt::Key_Comma, ",");
    EXPECT_FALSE(Form->Playback->Playing());
    EXPECT_EQ(Session.EditingFrame(), 2);
}

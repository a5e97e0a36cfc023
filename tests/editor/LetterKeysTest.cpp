// The single-key commands of the main window, each checked by its effect.

#include "MainFormTest.h"
#include "editor/canvas/ZoomImageUnit.h"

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
    TEditSession& Session = Form->Session;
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
        {"P plays", Qt::Key_P, "p", [&] { return Form->Playing(); }},
        {"S stops", Qt::Key_S, "s", [&] { return !Form->Playing(); }},
        {"A adds a frame", Qt::Key_A, "a", [&] { return Document().NumFrames() == 4; }},
        {"F adds a figure", Qt::Key_F, "f", [&] { return Session.EditFrame.NumFigures() == 2; }},
        {"3 zooms to the selection", Qt::Key_3, "3", [&] { return Form->EditImage->View().Scale() > 1.5f; }},
        {"M flips", Qt::Key_M, "m", [&] { return Session.EditFrame.Figures.back().Flipped; }},
    };
    for (const auto& Case : Cases) {
        Key(Case.Key, QLatin1String(Case.Text));
        EXPECT_TRUE(Case.Done()) << Case.Name;
    }
}

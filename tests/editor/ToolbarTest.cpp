// The floating toolbar: its tools and their conflicts, and its place over the canvas.

#include "MainFormTest.h"
#include "editor/canvas/ToolbarFrame.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "model/app/Settings.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
// Works on the main form's own toolbar, so clicks go through the real buttons and reach the form's
// canvas.
class ToolbarTest : public TMainFormTest {
protected:
    TToolbarFrame& Bar() { return *Form->Toolbar; }
    // The button of a tool.
    QToolButton* ButtonOf(TTool ATool) {
        // Scans the bar's buttons in order and gives nullptr when no button carries ATool.
        for (int I = 0; I < Bar().ButtonCount(); ++I)
            if (Bar().ToolAt(I) == ATool)
                return Bar().Button(I);
        return nullptr;
    }
};
} // namespace

TEST(Tools, PressingReleasesWhatCannotWorkAlongside) {
    // Pressing Scale over Stretch and Snap drops Stretch only. Rotate drops every other tool in
    // its row, and Rotate and Scale stay together. Snap, Path and Ghosts survive each press listed
    // here, and a release (Pressed false) only clears that one tool.
    const struct {
        TTools Before;
        TTool Tool;
        bool Pressed;
        TTools After;
    } Cases[] = {
        {ttStretch | ttSnap, ttScale, true, ttScale | ttSnap},
        {ttRotate | ttScale, ttBend, true, ttBend},
        {ttStretch | ttIsolate | ttBend, ttEditMode, true, ttEditMode | ttBend},
        {ttEditMode, ttStretch, true, ttStretch},
        {ttEditMode | ttSnap, ttIsolate, true, ttIsolate | ttSnap},
        {ttRotate, ttScale, true, ttRotate | ttScale},
        {ttStretch | ttBend | ttEditMode | ttIsolate, ttRotate, true, ttRotate},
        {ttSnap | ttBend, ttBend, false, ttSnap},
        {ttStretch | ttSnap | ttPath | ttGhosts, ttReach, true, ttReach | ttSnap | ttPath | ttGhosts},
        {ttRotate | ttScale | ttIsolate, ttReach, true, ttReach},
        {ttReach | ttGhosts, ttBend, true, ttBend | ttGhosts},
        {ttReach, ttPath, true, ttReach | ttPath},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(PressTool(Case.Before, Case.Tool, Case.Pressed), Case.After)
            << "from " << Case.Before << " tool " << Case.Tool;
}

TEST_F(ToolbarTest, ScaleReleasesStretchAndKeepsSnap) {
    // The form starts with Snap alone pressed.
    EXPECT_EQ(Bar().Tools(), ttSnap);
    QTest::mouseClick(ButtonOf(ttStretch), Qt::LeftButton);
    // Spying starts after the Stretch click, so only the changes made by the Scale click are
    // recorded.
    QSignalSpy Changes(&Bar(), &TToolbarFrame::ButtonChanged);
    QTest::mouseClick(ButtonOf(ttScale), Qt::LeftButton);
    // First the tool released, then the one clicked: Stretch is button 0, Scale 6.
    ASSERT_EQ(Changes.size(), 2);
    // Each signal carries the button index and its new checked state.
    EXPECT_EQ(Changes[0], (QVariantList{0, false}));
    EXPECT_EQ(Changes[1], (QVariantList{6, true}));
    EXPECT_FALSE(ButtonOf(ttStretch)->isChecked());
    EXPECT_TRUE(ButtonOf(ttSnap)->isChecked());
    // A drag works with the tools as they are now.
    EXPECT_EQ(Form->Canvas->Interaction->Tools, ttSnap | ttScale);
}

TEST_F(ToolbarTest, ShowsHidesAndMovesAndKeepsItsPlace) {
    QWidget* Surface = Form->EditImage->Surface();
    QWidget* BarWidget = Bar().Bar();
    Bar().SetShown(true);
    Bar().SetAlign(1);
    // Alignment 1 centres the bar over the surface, so x is half the spare width.
    EXPECT_EQ(BarWidget->x(), (Surface->width() - BarWidget->width()) / 2);
    // Left, right, centre, left again.
    for (const int Expected : {0, 2, 1, 0}) {
        QTest::mouseClick(Bar().AlignButton(), Qt::LeftButton);
        EXPECT_EQ(Bar().Align(), Expected);
        EXPECT_EQ(Settings().AlignToolbarM, Expected);
    }
    EXPECT_EQ(BarWidget->x(), 0);

    // The show button slides the bar out of sight, and back.
    QTest::mouseClick(Bar().ShowToolbarButton(), Qt::LeftButton);
    EXPECT_FALSE(Settings().ShowToolbarM);
    // The slide takes time, so the test waits up to two seconds for the bar to disappear and then
    // checks that it sits one pixel above its own height.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !BarWidget->isVisible(); }, 2000));
    EXPECT_EQ(BarWidget->y(), -TToolbarFrame::BarHeight - 1);
    QTest::mouseClick(Bar().ShowToolbarButton(), Qt::LeftButton);
    EXPECT_TRUE(Settings().ShowToolbarM);
    // Showing again likewise waits until the bar is visible and back at y 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return BarWidget->isVisible() && BarWidget->y() == 0; }, 2000));

    // Playback hides the bar and its button, and brings them back.
    AddFrames(2);
    Form->PlaybackPanel->PlayButton->click();
    // Play hides both at once with no wait, and Stop brings them back just as directly.
    EXPECT_FALSE(BarWidget->isVisible());
    EXPECT_FALSE(Bar().ShowToolbarButton()->isVisible());
    Form->PlaybackPanel->StopButton->click();
    EXPECT_TRUE(BarWidget->isVisible());
    EXPECT_TRUE(Bar().ShowToolbarButton()->isVisible());
}

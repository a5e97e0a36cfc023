/*
 * Checks the timeline's arithmetic (the slider-to-tween mapping, slot counts, spacing and scroll
 * targets) and then a shown TTimeline whose callbacks count drawn thumbnails, so scrolling, wheel
 * steps, hints and focus are seen through the widget itself. The numbers of the arithmetic tests
 * come back in the widget test: ten frames over six slots give a scroll maximum of four, and
 * showing frame 12 scrolls to start frame 7.
 */
#include "editor/timeline/TimelineLogic.h"
#include "editor/timeline/TimelineUnit.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
class TimelineTest : public TModelTest {};
} // namespace

TEST(Timeline, SliderMaps) {
    // The mapping is not one-to-one: sliders 16 and 17 both give tween 9, tween 9 maps back to
    // slider 17, and tween 0 maps to -2, below slider 1.
    const std::pair<int, int> ToTween[] = {{1, 1},   {16, 9},  {17, 9},  {34, 26},
                                           {35, 27}, {49, 55}, {50, 57}, {58, 81}};
    for (const auto& [Slider, Tween] : ToTween)
        EXPECT_EQ(SliderToTween(Slider), Tween) << Slider;
    const std::pair<int, int> ToSlider[] = {{0, -2},  {1, 0},   {2, 2},   {9, 17},
                                            {27, 35}, {56, 49}, {57, 50}, {81, 58}};
    for (const auto& [Tween, Slider] : ToSlider)
        EXPECT_EQ(TweenToSlider(Tween), Slider) << Tween;
}

TEST(Timeline, SlotsAndScrolling) {
    // A slot needs 3 + 72 + 7 pixels, so 81 pixels hold none and 82 hold one; with one slot in 82
    // pixels the spacing is 7.
    EXPECT_EQ(SlotCount(3 + 72 + 6, 72), 0);
    EXPECT_EQ(SlotCount(3 + 72 + 7, 72), 1);
    EXPECT_EQ(SlotSpacing(82, 72, 1), 7);
    // Ten frames over six slots leave four start positions to scroll through; six frames fit and
    // leave none.
    EXPECT_EQ(ScrollExcess(10, 6), 4);
    EXPECT_EQ(ScrollExcess(6, 6), 0);
    // Frame 12 lies beyond slots 0 to 5, so the start moves to 7 and the frame lands in the last
    // slot (7 + 5); frame 3 is already visible, and -1 asks for no scroll.
    EXPECT_EQ(ScrollToShow(12, 0, 6), 7);
    EXPECT_EQ(ScrollToShow(3, 0, 6), -1);
}

TEST_F(TimelineTest, ShowsOnlyWhatFits) {
    TTimeline Strip;
    int Drawn = 0;
    Strip.OnDrawFrame = [&Drawn](QImage&, int) { ++Drawn; };
    Strip.GetFrameTween = [](int) { return 1; };
    Strip.IsFrameSelected = [](int AFrame) { return AFrame == 12; };
    // 3 + 6 × 79 = 477 pixels, exactly six slots by the SlotCount rule above.
    Strip.resize(3 + 6 * 79, 81); // six slots of 72 with gaps of 7
    Strip.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(Strip.NumSlots(), 6);
    Strip.SetNumFrames(10);
    Strip.Draw();
    EXPECT_EQ(Strip.ScrollBar()->minimum(), 0);
    EXPECT_EQ(Strip.ScrollBar()->maximum(), 4);
    EXPECT_TRUE(Strip.ScrollBar()->isVisible());
    Strip.SetNumFrames(20);
    Strip.Draw();
    Strip.PositionFrameBevels(12);
    EXPECT_EQ(Strip.ScrollBar()->value(), 7);
    EXPECT_EQ(Strip.StartFrame(), 7);
    // Start 7 puts frame 12, the selected one, in slot 5, which carries the bevel.
    EXPECT_TRUE(Strip.SlotBevel(5));
    // One step to the right draws one new thumbnail and shifts the others.
    Drawn = 0;
    Strip.ScrollBar()->setValue(8);
    EXPECT_EQ(Drawn, 1);
    EXPECT_EQ(Strip.SlotFrame(0), 8);
    // Going from 8 back to 2 moves six, as many as there are slots, so all six thumbnails are
    // redrawn and Drawn reaches 1 + 6 = 7.
    Strip.ScrollBar()->setValue(2);
    EXPECT_EQ(Drawn, 7);

    // A wheel notch scrolls by one thumbnail; each thumbnail's hint names its frame.
    const QPointF Over = Strip.SlotRect(1).center();
    const auto Wheel = [&](int ADelta) {
        QWheelEvent Event(Over, Strip.mapToGlobal(Over), {}, {0, ADelta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&Strip, &Event);
    };
    // A negative delta moves the start right, from 2 to 3; two positive notches then bring it to
    // 1.
    Wheel(-120);
    EXPECT_EQ(Strip.StartFrame(), 3);
    Wheel(120);
    Wheel(120);
    EXPECT_EQ(Strip.StartFrame(), 1);
    // At start 1, slot 1 holds frame index 2, and its hint counts from one.
    EXPECT_EQ(Strip.HintAt(Over.toPoint()), QStringLiteral("Frame 3"));
    EXPECT_TRUE(Strip.HintAt({1, 1}).isEmpty());

    // Pointing at the scroll bar gives the timeline the focus, never the bar.
    Strip.activateWindow();
    QCoreApplication::processEvents();
    QEvent Enter(QEvent::Enter);
    QCoreApplication::sendEvent(Strip.ScrollBar(), &Enter);
    EXPECT_TRUE(Strip.hasFocus());
    EXPECT_EQ(Strip.ScrollBar()->focusPolicy(), Qt::NoFocus);
}

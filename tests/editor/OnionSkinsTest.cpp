// Onion skins on the canvas: tinted red before the edit frame and green after it,
// fading with distance, or grey as before; the Options window keeps the choice.

#include "MainFormTest.h"
#include "animation/FrameListOps.h"
#include "editor/dialogs/OptionsForm.h"

#include <QComboBox>
#include <QToolButton>

namespace {
class OnionSkinsTest : public TMainFormTest {};
} // namespace

// With seven frames and frame 3 edited, three skins on each side are frames 0, 1 and 2 before it
// and 4, 5 and 6 after it, six in all; the expected list puts each side's farthest skin first.
TEST_F(OnionSkinsTest, BeforeAndAfterTakeTheirTintsFarthestFirst) {
    AddFrames(7);
    Settings().NumOnion = 3;
    Settings().OnionAhead = true;
    Form->Session().Frames().SelectFrame(3, TFrameSelect::Single);
    Form->Session().EditFrame().SelectFigure(0, true);
    Form->Canvas->Redraw();
    // A reference into the renderer, so it sees the list that each later Redraw rebuilds.
    const auto& Onions = Form->Canvas->Renderer.Onions;
    ASSERT_EQ(Onions.size(), 6u);
    const std::vector<TAlphaColor> Expected{
        OnionTint(Settings().OnionColourBefore, 3, true), OnionTint(Settings().OnionColourBefore, 2, true),
        OnionTint(Settings().OnionColourBefore, 1, true), OnionTint(Settings().OnionColourAfter, 3, true),
        OnionTint(Settings().OnionColourAfter, 2, true),  OnionTint(Settings().OnionColourAfter, 1, true)};
    for (std::size_t I = 0; I < Onions.size(); ++I) {
        EXPECT_EQ(Onions[I].Tint, Expected[I]) << I;
        // Tinted skins carry no grey transparency.
        EXPECT_EQ(Onions[I].GreyTrans, 0) << I;
    }
    // Onions[2] is the nearest skin before the edit frame, and Onions[5] the nearest after it.
    EXPECT_EQ(qRed(Onions[2].Tint), 0xE0) << "red before";
    EXPECT_EQ(qGreen(Onions[5].Tint), 0xA0) << "green after";

    // Grey, as the earlier look: no tint, and the grey transparency.
    Settings().OnionTinted = false;
    Form->Canvas->Redraw();
    // Turning tinting off keeps the same six skins, only drawn differently.
    ASSERT_EQ(Onions.size(), 6u);
    EXPECT_EQ(Onions[0].Tint, 0u);
    EXPECT_EQ(Onions[0].GreyTrans, OnionGreyTrans(3, 3, 0));
}

TEST_F(OnionSkinsTest, TheOptionsWindowKeepsTheColoursAndTheFading) {
    TOptionsForm Options(Form.get());
    TOptionValues Values = TOptionValues::Current(Document());
    EXPECT_TRUE(Values.OnionTinted);
    Values.OnionTinted = false;
    Values.OnionBefore = 0x123456;
    Values.OnionFades = false;
    // Fill loads the values together with the list of languages to offer.
    Options.Fill(Values, {"English"});
    EXPECT_FALSE(Options.OnionBeforeButton->isEnabled()) << "the colours are for tinted skins";
    // Values reads the controls back, so the round trip must give what was filled in.
    EXPECT_EQ(Options.Values(), Values);
    // Index 1 of the colours box is the tinted choice, as the checks below require.
    Options.OnionColoursBox->setCurrentIndex(1);
    EXPECT_TRUE(Options.OnionBeforeButton->isEnabled());
    EXPECT_TRUE(Options.Values().OnionTinted);
}

// The colour dialog: its swatches and custom colours, the value boxes, and the
// picker that takes a colour from a picture of the screen.

#include "editor/dialogs/ColorForm.h"
#include "editor/dialogs/PickerForm.h"

#include "ScriptedAsker.h"
#include "model/app/Settings.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {
using ColorFormTest = TScriptedTest;

// Runs AAct on the picker once its modal loop runs.
void WithPicker(const std::function<void(TPickerForm&)>& AAct) {
    // Retries every 10 ms until the picker is the active modal widget, since PickFromScreen runs
    // its own modal loop and blocks the caller.
    QTimer::singleShot(10, [AAct] {
        if (auto* Picker = qobject_cast<TPickerForm*>(QApplication::activeModalWidget()))
            AAct(*Picker);
        else
            WithPicker(AAct);
    });
}
} // namespace

TEST(ColorChoiceTest, AddToCustomFillsTheFreeSwatchesThenTheFirst) {
    TColorChoice Choice;
    Choice.Color = 0x80123456;
    EXPECT_EQ(Choice.AddToCustom(), 0);
    // The colour's 0x80 alpha becomes 0xFF: custom swatches hold opaque colours, and the first
    // free one is slot 0.
    EXPECT_EQ(Choice.Custom[0], 0xFF123456u);
    Choice.Color = 0xFF654321;
    EXPECT_EQ(Choice.AddToCustom(), 1);
    for (int I = 2; I < 16; ++I)
        Choice.Custom[std::size_t(I)] = 0xFF111111;
    // With all 16 swatches full, Add goes back to slot 0.
    EXPECT_EQ(Choice.AddToCustom(), 0);
    // A clicked swatch is where Add puts the colour.
    Choice.PickCustom(5);
    Choice.Color = 0xFFABCDEF;
    EXPECT_EQ(Choice.AddToCustom(), 5);
    EXPECT_EQ(Choice.Custom[5], 0xFFABCDEFu);
}

TEST(ColorChoiceTest, HexNeedsExactlySixDigitsAndKeepsTheOpacity) {
    TColorChoice Choice;
    Choice.Color = 0x40000000;
    for (const char* Bad : {"12345", "1234567", "GG0000", ""})
        EXPECT_FALSE(Choice.SetHex(Bad)) << Bad;
    // Rejected strings leave the colour untouched.
    EXPECT_EQ(Choice.Color, 0x40000000u);
    EXPECT_TRUE(Choice.SetHex("00ff00"));
    // Only the red, green and blue bytes change; the 0x40 opacity stays.
    EXPECT_EQ(Choice.Color, 0x4000FF00u);
    EXPECT_EQ(Choice.Hex(), "00FF00");
    Choice.PickBasic(8);
    // A basic swatch also keeps the opacity.
    EXPECT_EQ(Choice.Color, 0x40FF0000u);
}

TEST_F(ColorFormTest, BoxesFeedEachOtherAndCustomColoursAreKeptInTheSettings) {
    TColorForm Form(nullptr);
    Form.SetColor(0xFF808080);
    Form.LumBox->setValue(255);
    // Grey 0x80 raised to luminance 255 gives white.
    EXPECT_EQ(Form.Color(), 0xFFFFFFFFu);
    EXPECT_EQ(Form.LumBox->value(), 255);
    Form.RedBox->setValue(0);
    // Red set to 0 in white leaves 00FFFF.
    EXPECT_EQ(Form.HexEdit->text(), "00FFFF");
    Form.HexEdit->setText("12345");
    emit Form.HexEdit->editingFinished();
    // Five hex digits are refused, so the colour stays 00FFFF.
    EXPECT_EQ(Form.Color(), 0xFF00FFFFu);
    Form.OpacityBox->setValue(0x20);
    EXPECT_EQ(Form.Color(), 0x2000FFFFu);

    // Right click on a custom swatch stores the colour, opaque, and the settings keep it.
    QTimer::singleShot(0, &Form, [&Form] {
        // Runs inside Ask's modal loop; the right click at (30, 5) lands on custom swatch 1.
        Form.SetColor(0x20FF8000);
        QTest::mouseRelease(Form.CustomSwatches, Qt::RightButton, Qt::NoModifier, QPoint(30, 5));
        Form.accept();
    });
    const auto Chosen = Form.Ask(QColor(Qt::black), true);
    ASSERT_TRUE(Chosen.has_value());
    EXPECT_EQ(Chosen->rgba(), 0x20FF8000u);
    // The settings keep 0x0080FF with no alpha byte, while the choice keeps 0xFFFF8000.
    EXPECT_EQ(Settings().CustomColors[1], 0x0080FFu);
    EXPECT_EQ(Form.Choice().Custom[1], 0xFFFF8000u);
}

TEST_F(ColorFormTest, ThePickerTakesTheColourUnderThePointerAndAKeyTakesNothing) {
    // Left half red, right half blue; the click at (150, 50) is in the blue half.
    QImage Screen(200, 100, QImage::Format_ARGB32);
    Screen.fill(Qt::red);
    for (int Y = 0; Y < 100; ++Y)
        for (int X = 100; X < 200; ++X)
            Screen.setPixel(X, Y, 0xFF0000FF);
    TColorForm Form(nullptr);
    Form.Capture = [Screen] { return Screen; };
    Form.SetColor(0x80000000);
    WithPicker([](TPickerForm& APicker) {
        APicker.resize(200, 100);
        QTest::mousePress(&APicker, Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));
        QTest::mouseRelease(&APicker, Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));
    });
    Form.PickFromScreen();
    // The picked blue takes the form's 0x80 opacity.
    EXPECT_EQ(Form.Color(), 0x800000FFu);
    WithPicker([](TPickerForm& APicker) { QTest::keyClick(&APicker, Qt::Key_Escape); });
    Form.PickFromScreen();
    // Escape closes the picker and leaves the colour as it was.
    EXPECT_EQ(Form.Color(), 0x800000FFu);
}

// The text dialog from the main window: Create Text Object adds a text figure
// at the preview's size, the preview is drawn only when what it shows changed,
// and text types open in it.

#include "MainFormTest.h"

#include "editor/dialogs/FontSelector.h"
#include "editor/dialogs/TextForm.h"
#include "files/StkFile.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
class TextFormTest : public TMainFormTest {
protected:
    void SetUp() override {
        TMainFormTest::SetUp();
        // Counts every request. An empty queue acts as a cancelled picker, an invalid QColor in
        // the queue keeps the starting colour, and any other colour is taken.
        Form->Builder->TextForm->AskColor = [this](QColor AInitial) -> std::optional<QColor> {
            ++ColoursAsked;
            if (Colours.empty())
                return std::nullopt;
            const QColor Chosen = Colours.front();
            Colours.pop_front();
            return Chosen.isValid() ? Chosen : AInitial;
        };
    }
    // Runs the main window's command; AInDialog acts while the dialog is open.
    void WithTextDialog(TPhraseType AMenu, const std::function<void(TTextForm&)>& AInDialog) {
        // Runs once the menu command has opened the dialog inside its event loop. If AInDialog
        // left the dialog open, it is rejected so MainMenu can return.
        QTimer::singleShot(0, Form.get(), [this, AInDialog] {
            AInDialog(*Form->Builder->TextForm);
            if (Form->Builder->TextForm->isVisible())
                Form->Builder->TextForm->reject();
        });
        MainMenu(AMenu);
    }

    int ColoursAsked = 0;
    std::deque<QColor> Colours;
};
} // namespace

TEST_F(TextFormTest, CreateTextObjectAddsAFigureAtThePreviewsSize) {
    const int Figures = Form->Session().EditFrame().NumFigures();
    float Scale = 0;
    WithTextDialog(TPhraseType::MFCreateText, [&](TTextForm& ADialog) {
        ADialog.mText->setPlainText("Hi");
        // Read before Add, while the preview still shows "Hi", so the added figure's scale can be
        // compared with it.
        Scale = ADialog.PreviewScaleNow();
        ADialog.Add();
    });
    ASSERT_EQ(Form->Session().EditFrame().NumFigures(), Figures + 1);
    const TFigure& Added = Form->Session().EditFrame().Figures.back();
    EXPECT_EQ(FigureTypes().Name(Added.FigType()), "Hi");
    EXPECT_GT(Scale, 1);
    EXPECT_FLOAT_EQ(Added.Scale(), Scale);
    EXPECT_FALSE(Form->Builder->TextForm->isVisible());
}

TEST_F(TextFormTest, ThePreviewIsDrawnOnlyWhenWhatItShowsChanged) {
    TTextForm& Dialog = *Form->Builder->TextForm;
    Dialog.mText->setPlainText("Preview");
    // With live update on, the new text is already on the preview, so this call finds nothing to
    // draw.
    EXPECT_FALSE(Dialog.DrawPreview());
    Dialog.cbBold->setChecked(true);
    // Ticking bold is also drawn as soon as it changes.
    EXPECT_FALSE(Dialog.DrawPreview());
    Dialog.cbBold->setChecked(false);
    Dialog.cbLiveUpdate->setChecked(false);
    // With live update off, the edit does not reach the text: the layout still holds "Preview"
    // until Controls2Text copies the controls over, and only then does the preview differ and get
    // drawn.
    Dialog.mText->setPlainText("Preview!");
    EXPECT_FALSE(Dialog.DrawPreview());
    EXPECT_EQ(Dialog.Text().Layout.Text, "Preview");
    Dialog.Controls2Text();
    EXPECT_TRUE(Dialog.DrawPreview());
}

TEST_F(TextFormTest, AGradientToTheFillColourAsksForItsColourAtOnce) {
    TTextForm& Dialog = *Form->Builder->TextForm;
    Dialog.mText->setPlainText("Grad");
    // Holds an invalid colour, which would keep the current one if asked; the count staying 0
    // shows that ticking with the default colours asks nothing.
    Colours = {QColor()};
    Dialog.GradCheckBox->setChecked(true);
    EXPECT_EQ(ColoursAsked, 0);
    // With the gradient colour equal to the fill, ticking the box asks at once;
    // choosing the fill colour again unticks it.
    Dialog.GradCheckBox->setChecked(false);
    Colours = {QColor::fromRgba(0xFF808080)};
    Dialog.FillColorButton->click();
    EXPECT_EQ(Dialog.Style().Fill, 0xFF808080u);
    Colours = {QColor::fromRgba(0xFF808080)};
    Dialog.GradCheckBox->setChecked(true);
    // One request came from the fill button and one from the tick. The picker returned the fill
    // colour again, so the gradient stayed equal to the fill and the box was unticked.
    EXPECT_EQ(ColoursAsked, 2);
    EXPECT_FALSE(Dialog.GradCheckBox->isChecked());
}

TEST_F(TextFormTest, OpenTakesOnlyTextTypesAndAMissingFontFallsBack) {
    QTemporaryDir Dir;
    SaveFigureTypeFile(Dir.filePath("stick.stk"), FigureTypes()[1]);
    TFigureType Sign;
    TMovraText Text;
    Text.Layout.Text = "Sign";
    Text.Layout.FontFamily = "No Such Font At All";
    Text.CreatePaths();
    TextToFigType(Text, {}, 10, Sign);
    SaveFigureTypeFile(Dir.filePath("sign.stk"), Sign);
    TTextForm& Dialog = *Form->Builder->TextForm;
    // Each Open takes the next file from the queue.
    Asked->Files = {Dir.filePath("stick.stk"), Dir.filePath("sign.stk")};
    Dialog.Open();
    // stick.stk holds no text, so it is refused with the figure-loading phrase.
    EXPECT_EQ(Asked->Told, QStringList{Phrase(TPhraseType::TFigLoad)});
    Dialog.Open();
    EXPECT_EQ(Dialog.mText->toPlainText(), "Sign");
    EXPECT_EQ(Dialog.FontSelector->Font(), TFontSelector::Fallback);
    ASSERT_EQ(Asked->Told.size(), 2);
    EXPECT_TRUE(Asked->Told[1].startsWith("No Such Font At All " + Phrase(TPhraseType::TFontMissing)));
    // A text opened from a file edits no existing type, so this stays 0.
    EXPECT_EQ(Dialog.FigTypeEdit(), 0);
}

TEST_F(TextFormTest, EOnATextFigureOpensItsTextAndModifyRewritesTheType) {
    TMovraText Text;
    Text.Layout.Text = "Old";
    Text.CreatePaths();
    ASSERT_TRUE(Form->Session().Registries().AddTextObject(Text, {}, {200, 100}, 1));
    TFigures& Frame = Form->Session().EditFrame();
    const uint16_t Type = Frame.Figures.back().FigType();
    Frame.SelectFigure(Frame.NumFigures() - 1, true);
    QString Opened;
    // Runs inside the dialog that the E key opens on the selected text figure; Modify writes
    // "Newer" back into that figure's type and closes the dialog.
    QTimer::singleShot(0, Form.get(), [&] {
        TTextForm& Dialog = *Form->Builder->TextForm;
        Opened = Dialog.mText->toPlainText();
        EXPECT_EQ(Dialog.FigTypeEdit(), Type);
        Dialog.mText->setPlainText("Newer");
        Dialog.Modify();
    });
    Asked->Answers.push_back(TAnswer::No); // the project's changes are not saved first
    QTest::keyClick(Form.get(), Qt::Key_E);
    EXPECT_EQ(Opened, "Old");
    // The same type index now holds the new text: the type was rewritten in place, not added anew.
    EXPECT_EQ(FigureTypes()[Type].Text[0].Layout.Text, "Newer");
    EXPECT_FALSE(Form->Builder->TextForm->isVisible());
}

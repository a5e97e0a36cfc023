// The figure and background selectors: the thumbnail grid, and the windows as
// the main window opens them; the background colour dialog and its labelled slider.

#include "MainFormTest.h"

#include "editor/dialogs/BackgroundColorForm.h"
#include "editor/dialogs/NameForm.h"
#include "editor/dialogs/OptionsForm.h"
#include "editor/panel/TrackBarLabel.h"
#include "editor/selectors/ImageSelector.h"
#include "editor/selectors/SelectorForm.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Fixture with a temporary folder for pictures and a helper that clicks grid entries.
class SelectorsTest : public TMainFormTest {
protected:
    // Loads sprite pictures named after ANames through the menu.
    void LoadSprites(const QStringList& ANames) {
        // Each picture is a 20 by 10 blue PNG in Dir, and its path is queued on Asked->Files to
        // answer the file question. The sprite command then runs once with all the queued paths.
        for (const QString& Name : ANames) {
            QImage Picture(20, 10, QImage::Format_ARGB32);
            Picture.fill(Qt::blue);
            const QString Path = Dir.filePath(Name + ".png");
            ASSERT_TRUE(Picture.save(Path));
            Asked->Files.push_back(Path);
        }
        MainMenu(TPhraseType::MFSprite);
    }
    void ClickEntry(TSelectorForm& AForm, int AEntry) {
        TImageSelector& Grid = *AForm.ImageSelector;
        // Region gives the entry's place in the grid's content; subtracting the vertical scroll
        // offset turns it into viewport coordinates, where the click must land.
        const QPoint At = Grid.Region(AEntry).center() - QPoint(0, Grid.verticalScrollBar()->value());
        QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::NoModifier, At);
    }

    // QTemporaryDir removes the folder and its pictures when the fixture ends.
    QTemporaryDir Dir;
};
} // namespace

TEST(ImageSelectorTest, GridMarginsNamesAndSearch) {
    TImageSelector Grid;
    // Adding twice the frame width makes the viewport exactly 300 pixels wide, which the positions
    // below depend on.
    Grid.resize(300 + Grid.frameWidth() * 2, 200);
    Grid.show();
    // Append returns the name it gave: a repeated name gets "(2)", then "(3)". Entries 0 to 2 are
    // cats and entries 3 to 7 are dogs.
    EXPECT_EQ(Grid.Append("cat", "", false, true), "cat");
    EXPECT_EQ(Grid.Append("cat", "", false, true), "cat(2)");
    EXPECT_EQ(Grid.Append("cat", "", false, true), "cat(3)");
    for (int I = 0; I < 5; ++I)
        Grid.Append(QStringLiteral("Dog %1").arg(I), "", false, false);
    Grid.Arrange();
    // Four columns fit the 300 pixels.
    EXPECT_EQ(Grid.NumX(), 4);
    // The cell of entry 5 (row 1, column 1) and the margins round it.
    EXPECT_EQ(Grid.MemberAtPos(8 + 68 + 30, 8 + 88 + 30), 5);
    EXPECT_EQ(Grid.MemberAtPos(8 + 68 + 30, 88 + 4), -1);
    EXPECT_EQ(Grid.MemberAtPos(68 + 4, 8 + 88 + 30), -1);
    EXPECT_EQ(Grid.MemberAtPos(8 + 4 * 68 + 30, 30), -1);
    // The search ignores case. Only the three cats stay, all in row 0 of four columns, so the
    // point in row 1, column 0 now finds nothing.
    Grid.SetSearch("CAT");
    EXPECT_TRUE(Grid.IsShown(1));
    EXPECT_FALSE(Grid.IsShown(4));
    EXPECT_EQ(Grid.MemberAtPos(8 + 30, 8 + 88 + 30), -1);
}

TEST(ImageSelectorTest, PicturesAreMadeOnlyForTheRowsOnScreen) {
    TImageSelector Grid;
    // At 88 pixels a row, a 200 pixel view shows at most three rows of four; the bound of 16
    // leaves room for one more row.
    Grid.resize(300, 200);
    Grid.show();
    int Made = 0;
    // Counts each picture made; the grid calls this for an entry when it needs that entry's
    // picture.
    Grid.Thumbnail = [&Made](int) {
        ++Made;
        QImage Picture(120, 60, QImage::Format_ARGB32_Premultiplied);
        Picture.fill(Qt::red);
        return Picture;
    };
    for (int I = 0; I < 400; ++I)
        Grid.Append(QStringLiteral("%1").arg(I), "", false, false);
    Grid.Arrange();
    // grab paints the widget, and painting is what makes the pictures.
    Grid.grab();
    EXPECT_GT(Made, 0);
    EXPECT_LE(Made, 4 * 4);
    EXPECT_TRUE(Grid.HasImage(0));
    EXPECT_FALSE(Grid.HasImage(399));
    // A second paint makes no new ones, since pictures already made are kept.
    Grid.grab();
    EXPECT_LE(Made, 4 * 4);
}

TEST_F(SelectorsTest, AddFigureOpensTheSelectorWhoseClicksAddAndWhoseRenameRenames) {
    LoadSprites({"cat", "dog"});
    // Figures are counted first, so the click can be checked to add exactly one.
    const int Figures = Form->Session().EditFrame().NumFigures();
    Form->AddFigureButton->click();
    TFigureSelectorForm& Selector = *Form->Scenery->FigureSelector;
    ASSERT_TRUE(Selector.isVisible());
    // The grid lists one figure type fewer than the project holds, and entry N is figure type N +
    // 1: entry 2 is "dog", and entry 1 is type 2.
    ASSERT_EQ(Selector.ImageSelector->Count(), NumFigureTypes() - 1);
    EXPECT_EQ(Selector.ImageSelector->GetName(2), "dog");
    ClickEntry(Selector, 2);
    ASSERT_EQ(Form->Session().EditFrame().NumFigures(), Figures + 1);
    EXPECT_EQ(FigureTypes().Name(Form->Session().EditFrame().Figures.back().FigType()), "dog");
    // A quick second click on the same entry only closes the window.
    ClickEntry(Selector, 2);
    // A quick second click on the same entry closes the window, and the figure count is unchanged.
    EXPECT_FALSE(Selector.isVisible());
    EXPECT_EQ(Form->Session().EditFrame().NumFigures(), Figures + 1);

    Form->AddFigureButton->click();
    // Ends the double-click wait at once, so the clicks below are not taken as the second of a
    // pair.
    Selector.DoubleClickTimeout();
    Selector.RenameButton->click();
    // In rename mode the button stays disabled until an entry is clicked.
    EXPECT_FALSE(Selector.RenameButton->isEnabled());
    // The first entry is never renamed.
    ClickEntry(Selector, 0);
    EXPECT_TRUE(Asked->NameKinds.empty());
    Selector.RenameButton->click();
    // Queued answer for the name question that the click on entry 1 asks; the new name goes to
    // figure type 2 and to the grid.
    Asked->Names.push_back("Kitten");
    ClickEntry(Selector, 1);
    EXPECT_EQ(FigureTypes().Name(2), "Kitten");
    EXPECT_EQ(Selector.ImageSelector->GetName(1), "Kitten");
    EXPECT_TRUE(Selector.RenameButton->isEnabled());
    // Typing over the grid searches.
    QTest::keyClicks(Selector.ImageSelector, QStringLiteral("Do"));
    // Keys typed into the grid go to the search box, and "Do" keeps only the dog.
    EXPECT_EQ(Selector.SearchEdit->text(), QStringLiteral("Do"));
    EXPECT_TRUE(Selector.ImageSelector->IsShown(2));
    EXPECT_FALSE(Selector.ImageSelector->IsShown(1));
    // The first Escape goes to the search box, the second to the window, which then closes.
    QTest::keyClick(Selector.SearchEdit, Qt::Key_Escape);
    QTest::keyClick(&Selector, Qt::Key_Escape);
    EXPECT_FALSE(Selector.isVisible());
}

TEST_F(SelectorsTest, TheBackgroundButtonNeedsABackgroundAndItsSelectorSetsIt) {
    // With only the built-in background, B tells the user there is none and opens no selector.
    QTest::keyClick(Form.get(), Qt::Key_B);
    EXPECT_EQ(Asked->Told, QStringList{Phrase(TPhraseType::MBackNoneMsg)});
    EXPECT_FALSE(Form->Scenery->BackgroundSelector->isVisible());
    QImage Picture(64, 36, QImage::Format_ARGB32);
    Picture.fill(Qt::green);
    ASSERT_TRUE(Picture.save(Dir.filePath("field.png")));
    Asked->Files.push_back(Dir.filePath("field.png"));
    // Loading a picture adds a second background, and the frame switches to it at index 1.
    MainMenu(TPhraseType::MFBack);
    ASSERT_EQ(NumBackgrounds(), 2);
    EXPECT_EQ(Form->Session().EditFrame().Background(), 1);
    Form->BackgroundButton->click();
    TBackgroundSelectorForm& Selector = *Form->Scenery->BackgroundSelector;
    ASSERT_TRUE(Selector.isVisible());
    // Entry 0 is the built-in background, index 0.
    ClickEntry(Selector, 0);
    EXPECT_EQ(Form->Session().EditFrame().Background(), 0);
}

TEST(BackgroundColorFormTest, SwitchingKindsCarriesTheColoursOverAndGripsStoreTheGradient) {
    TBackgroundColorForm Form(nullptr);
    TImageGeneral White;
    White.SetFormat(TImageFormat::ifSolid);
    White.SetColor1(0xFF102030);
    // The preview keeps the picture's shape at 200 pixels high: 640 * 200 / 360 = 355.6, taken as
    // 355.
    Form.Setup(White, 640, 360);
    EXPECT_EQ(Form.PreviewSize(), QSize(355, 200));
    Form.LinearButton->setChecked(true);
    // Switching from solid to linear moves the solid colour into the second slot and gives the
    // first slot a fixed colour; Point2 is stored as a fraction of the preview height, 199 / 200.
    EXPECT_EQ(Form.Color1(), 0xFF87CEEBu);
    EXPECT_EQ(Form.Color2(), 0xFF102030u);
    EXPECT_NEAR(Form.Geometry().Point2.Y, 199.0 / 200, 1e-6);
    // Back to solid, the colour carried into the second slot becomes the only one again.
    Form.SolidButton->setChecked(true);
    EXPECT_EQ(Form.Color1(), 0xFF102030u);

    // Radial grips laid together keep the smallest radius.
    Form.RadialButton->setChecked(true);
    // Laying grip 1 on grip 2 still leaves a radius of 0.01 pixel, stored as 0.01 / 200.
    Form.MoveGrip(1, Form.Grips().Grip2);
    EXPECT_FLOAT_EQ(Form.Geometry().Point2.Y, 0.01f / 200);
    // Grips 50 pixels apart on the 200 pixel preview give 0.25; the offset of 50 reads back as 0.5
    // below, and X = 0.25 * 0.5 = 0.125.
    Form.MoveGrip(1, {Form.Grips().Grip2.X, Form.Grips().Grip2.Y - 50});
    Form.SetOffset(50);
    EXPECT_FLOAT_EQ(Form.Geometry().Point2.Y, 0.25f);
    EXPECT_FLOAT_EQ(Form.Geometry().Point2.X, 0.125f);

    // A stored gradient comes back exactly.
    const auto Stored = Form.Background(640, 360);
    TBackgroundColorForm Again(nullptr);
    Again.Setup(*Stored, 640, 360);
    EXPECT_EQ(Again.Format(), TImageFormat::ifRadial);
    EXPECT_TRUE(Again.Background(640, 360)->IsEqual(*Stored));
    EXPECT_NEAR(Again.Grips().Offset, 0.5, 1e-9);
}

TEST(TrackBarLabelTest, TheValueShowsThenFadesAndKeysStepTheBar) {
    QWidget Window;
    // The window owns the bar, so the bar is freed with it.
    auto* Bar = new TTrackBarLabel(Qt::Horizontal, &Window);
    Bar->setRange(0, 100);
    Bar->Suffix = "%";
    Bar->ValueToString = [](int AValue) { return QString::number(AValue); };
    Window.show();
    // A new value shows the label with ValueToString's text plus the Suffix.
    Bar->setValue(40);
    EXPECT_TRUE(Bar->Label()->isVisible());
    EXPECT_EQ(Bar->Label()->text(), "40%");
    // Ten fade ticks leave the label shown; the eleventh hides it and ends the fading.
    for (int Tick = 0; Tick < 10; ++Tick)
        Bar->FadeTick();
    EXPECT_TRUE(Bar->Label()->isVisible());
    Bar->FadeTick();
    EXPECT_FALSE(Bar->Label()->isVisible());
    EXPECT_FALSE(Bar->Fading());
    // End and Home jump to the ends of the range, and Left steps down by one.
    QTest::keyClick(Bar, Qt::Key_End);
    EXPECT_EQ(Bar->value(), 100);
    QTest::keyClick(Bar, Qt::Key_Left);
    EXPECT_EQ(Bar->value(), 99);
    QTest::keyClick(Bar, Qt::Key_Home);
    EXPECT_EQ(Bar->value(), 0);
}

TEST_F(SelectorsTest, SetBackgroundColourAddsANamedBackgroundOnce) {
    const auto AddSky = [this] {
        // Queued before the menu command, so it runs inside the colour dialog once that is open,
        // sets the colour and accepts it.
        QTimer::singleShot(0, Form.get(), [this] {
            Form->Scenery->BackgroundColorForm->SetColor1(0xFF87CEEB);
            Form->Scenery->BackgroundColorForm->accept();
        });
        MainMenu(TPhraseType::MFBackColor);
    };
    // The name question is answered with "Sky"; the new background takes index 1 and becomes the
    // frame's background.
    Asked->Names.push_back("Sky");
    AddSky();
    ASSERT_EQ(NumBackgrounds(), 2);
    EXPECT_EQ(Backgrounds().Name(1), "Sky");
    EXPECT_EQ(Form->Session().EditFrame().Background(), 1);
    // The same colour again is the same background, and no name is asked.
    AddSky();
    EXPECT_EQ(NumBackgrounds(), 2);
    // NameKinds still holds the first run's single entry, because the same colour needs no new
    // name.
    EXPECT_EQ(Asked->NameKinds.size(), 1u);
}

// The name asked for a new figure type or background: typed, left empty for
// the default, or cancelled by the button or Escape.
class NameFormTest : public TModelTest {};

TEST_F(NameFormTest, OkGivesTheNameAndCancelGivesNothing) {
    TNameForm Form(nullptr);
    const struct {
        const char* Name;
        QString Typed;
        std::function<void(TNameForm&)> Close;
        QString Expected;
    } Cases[] = {
        {"typed", "Runner", [](TNameForm& F) { F.accept(); }, "Runner"},
        {"left empty", "", [](TNameForm& F) { F.accept(); }, "Fig 7"},
        {"Cancel", "Runner",
         [](TNameForm& F) { F.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); },
         ""},
        {"Escape", "Runner", [](TNameForm& F) { QTest::keyClick(&F, Qt::Key_Escape); }, ""},
    };
    // The same form is reused; each case's timer fills Edit1 and closes the form from within Ask,
    // which then returns.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QTimer::singleShot(0, &Form, [&] {
            Form.Edit1->setText(Case.Typed);
            Case.Close(Form);
        });
        // Empty text gives the third argument, "Fig 7"; Cancel and Escape both give an empty
        // string.
        EXPECT_EQ(Form.Ask(TNameKind::NewFigure, QStringLiteral("Fig 3"), QStringLiteral("Fig 7")),
                  Case.Expected);
    }
}

// In the dark theme the figures' black lines still show: each cell is the white
// of the page they are drawn for.
TEST_F(SelectorsTest, TheFigureListDrawsFiguresOnThePageColourInTheDarkTheme) {
    TOptionValues Values = TOptionValues::Current(Document());
    // Dark mode is applied through ApplyOptions, the same call the options tests use.
    Values.Dark = true;
    Form->WindowSettings->ApplyOptions(Values);
    // With a second type the button opens the list; the stick figure is first.
    LoadSprites({"cat"});
    Form->AddFigureButton->click();
    TImageSelector* Grid = Form->Scenery->FigureSelector->ImageSelector;
    ASSERT_EQ(Grid->Count(), 2);
    const QImage Shown = Grid->viewport()->grab().toImage();
    // The cell is CellSize square from the region's top left; the pixel one step in from its
    // corner shows the page's white.
    const QRect Cell(Grid->Region(0).topLeft(), QSize(TImageSelector::CellSize, TImageSelector::CellSize));
    EXPECT_EQ(Shown.pixelColor(Cell.topLeft() + QPoint(1, 1)), QColor(Qt::white));
    // The stick figure's black is in the cell.
    bool Black = false;
    // Any pixel with a lightness below 60 counts as the stick figure's black.
    for (int Y = Cell.top(); Y <= Cell.bottom(); ++Y)
        for (int X = Cell.left(); X <= Cell.right(); ++X)
            Black = Black || Shown.pixelColor(X, Y).lightness() < 60;
    EXPECT_TRUE(Black);
}

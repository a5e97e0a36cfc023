// The builder's menus and its tool panel, each item bound to its command.

#include "editor/builder/FigureBuilderForm.h"

#include "editor/canvas/ToolbarFrame.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/panel/CommandButton.h"
#include "model/app/Captions.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"

#include <QAction>
#include <QGridLayout>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>

// Builds the figure builder window's menu bar and its side panel of tool buttons, binding each
// menu item and button to a call on the form's FBuilder or on a form method. BuildMenus creates
// one TActionTable and passes it through the File, Edit and View builders before it adds Help.
// Each menu comes from AddMenu, which titles it from the phrase table. Several entries hand their
// QAction back into form fields, and the connects below, RefreshState and UseVersion4Subset use
// those fields, so BuildMenus must run before any of them. The thickness buttons share a timer
// with ThicknessTick so that holding one repeats its step.
QMenu* TFigureBuilderForm::AddMenu(TPhraseType ACaption) {
    QMenu* Added = menuBar()->addMenu(Phrase(ACaption));
    BindTitle(Added, ACaption);
    return Added;
}

void TFigureBuilderForm::BuildMenus() {
    TActionTable Table;
    BuildFileMenu(Table);
    BuildEditMenu(Table);
    BuildViewMenu(Table);
    // Help comes last. Shift+F1 opens the guide only when a ShowHelp callback has been set, and
    // does nothing otherwise.
    Table.Add(*AddMenu(TPhraseType::MHelp),
              {{TPhraseType::MUserGuide, QKeySequence(Qt::Key_F1 | Qt::SHIFT),
                [this] {
                    if (ShowHelp)
                        ShowHelp();
                }}},
              this);
}

void TFigureBuilderForm::BuildFileMenu(TActionTable& ATable) {
    TFigureBuilder& B = FBuilder;
    // Each entry gives a caption, a shortcut and a command, then optionally flags and a form field
    // that keeps the item's action for later code such as UseVersion4Subset.
    ATable.Add(*AddMenu(TPhraseType::BFile),
               {{TPhraseType::BNew, QKeySequence(Qt::CTRL | Qt::Key_N), [&B] { B.New(); }},
                {TPhraseType::BOpen, QKeySequence(Qt::CTRL | Qt::Key_O), [&B] { B.Open(); }},
                {TPhraseType::BSave, QKeySequence(Qt::CTRL | Qt::Key_S), [&B] { B.Save(); }},
                {TPhraseType::BSaveAs, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), [&B] { B.SaveAs(); }, 0,
                 &SaveAsAction},
                {},
                {TPhraseType::BAddToAnim, QKeySequence(Qt::CTRL | Qt::Key_A),
                 [this] {
                     // Without an AnimationPoint callback the figure goes to (320, 180), the
                     // centre of the 640 by 360 page the constructor sets up.
                     FBuilder.AddToAnimation(AnimationPoint ? AnimationPoint() : TPointF{320, 180});
                 }},
                {TPhraseType::BEditTypeCap, QKeySequence(Qt::CTRL | Qt::Key_U),
                 [&B] { B.ModifyFigureType(); }, 0, &EditFigureTypeAction},
                {TPhraseType::MFSprite, QKeySequence(Qt::CTRL | Qt::Key_I), [this] { LoadSpriteImage(); }, 0,
                 &SpriteAction},
                {},
                {TPhraseType::BClose, {}, [this] { hide(); }}},
               this);
}

void TFigureBuilderForm::BuildEditMenu(TActionTable& ATable) {
    TFigureBuilder& B = FBuilder;
    ATable.Add(
        *AddMenu(TPhraseType::Edit),
        {{TPhraseType::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z), [&B] { B.Undo(); }, 0, &UndoAction},
         {TPhraseType::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y), [&B] { B.Redo(); }, 0, &RedoAction},
         {},
         {TPhraseType::BOutlineUp, QKeySequence(Qt::CTRL | Qt::Key_W), [&B] { B.ChangeOutline(true); }, 0,
          &OutlineUpAction},
         {TPhraseType::BOutlineDown, QKeySequence(Qt::CTRL | Qt::Key_Q), [&B] { B.ChangeOutline(false); }, 0,
          &OutlineDownAction},
         {TPhraseType::BOutlineColor, {}, [this] { OutlineColor(); }, 0, &OutlineColorAction},
         {TPhraseType::BSegGradient, QKeySequence(Qt::CTRL | Qt::Key_H),
          [this] {
              // A selected segment that already has a gradient loses it, with Shift passed on to
              // RemoveGradient. In every other case the colour dialog opens for the gradient
              // colour. The check mark is not kept here: RefreshState sets it from HasGradient.
              if (FBuilder.SegmentSelected() &&
                  FBuilder.Type().Segments.at(FBuilder.SelectedObject.Idx).HasGradient())
                  FBuilder.RemoveGradient(KeyState().IsShiftDown());
              else
                  ColorCommand(true);
          },
          afCheckable, &GradientAction},
         {},
         {TPhraseType::MInputSegment, QKeySequence(Qt::Key_I), [this] { InputSegmentValues(); }, 0,
          &InputSegmentAction},
         {TPhraseType::BEditMode, QKeySequence(Qt::CTRL | Qt::Key_E), nullptr, afCheckable, &EditModeAction}},
        this);
    // Edit mode has no command. Its toggled signal copies the state into FBuilder.EditMode and
    // presses or releases the toolbar's edit-mode tool. The toolbar is touched only when it
    // disagrees, because the toolbar's ButtonChanged handler triggers this action again whenever
    // the two differ.
    connect(EditModeAction, &QAction::toggled, this, [this](bool AOn) {
        FBuilder.EditMode = AOn;
        const TTools Tools = Toolbar->Tools();
        if (bool(Tools & ttEditMode) != AOn)
            Toolbar->SetTools(PressTool(Tools, ttEditMode, AOn));
        RefreshState();
    });
}

void TFigureBuilderForm::BuildViewMenu(TActionTable& ATable) {
    // The zoom in and out items carry their keys only as caption text after a tab and get no
    // QKeySequence. F3 zooms to the selection only when its rectangle has both width and height,
    // and F4 fits the whole figure; both use a margin of 5. Ctrl+T switches the overlay between
    // level 0 and level 4.
    ATable.Add(
        *AddMenu(TPhraseType::MView),
        {{{TPhraseType::MVZoomIn, "\t+"}, {}, [this] { Image1->ZoomStep(1, false); }},
         {{TPhraseType::MVZoomOut, "\t-"}, {}, [this] { Image1->ZoomStep(-1, false); }},
         {TPhraseType::MVZoom100, QKeySequence(Qt::Key_F1), [this] { Image1->ZoomToScale(1); }},
         {TPhraseType::MVZoom200, QKeySequence(Qt::Key_F2), [this] { Image1->ZoomToScale(2); }},
         {TPhraseType::MVZoom50, QKeySequence(Qt::Key_F5), [this] { Image1->ZoomToScale(0.5f); }},
         {TPhraseType::MVZoomSelected, QKeySequence(Qt::Key_F3),
          [this] {
              const TRectF R = FBuilder.SelectionRect(FPaint.BranchHighlighted);
              if (R.Right > R.Left && R.Bottom > R.Top)
                  Image1->ZoomToRect(R, 5);
          }},
         {TPhraseType::BZoomFigure, QKeySequence(Qt::Key_F4),
          [this] { Image1->ZoomToRect(FBuilder.Figure().ExtentF(), 5); }},
         {},
         {TPhraseType::BHighlightSeg, QKeySequence(Qt::Key_F12), nullptr, afCheckable, &HighlightAction},
         {TPhraseType::TPreviewCap, QKeySequence(Qt::CTRL | Qt::Key_P),
          [this] { SetPreview(!FPaint.Preview); }, afCheckable, &PreviewAction},
         {TPhraseType::MFBackColor, QKeySequence(Qt::Key_F9), [this] { ChooseBackgroundColor(); }},
         {TPhraseType::BTransparent, QKeySequence(Qt::CTRL | Qt::Key_T),
          [this] { SetOverlayLevel(FOverlayLevel > 0 ? 0 : 4); }, afCheckable, &TransparentAction},
         {TPhraseType::BMatchZoom, QKeySequence(Qt::Key_F8), nullptr, afCheckable, &MatchZoomAction}},
        this);
    // Highlight has no command. Its toggle stores the choice in Settings, and Redraw copies
    // BuildHighlight into FPaint on each call.
    connect(HighlightAction, &QAction::toggled, this, [this](bool AOn) {
        Settings().BuildHighlight = AOn;
        Redraw();
    });
    // The choice is stored and AlignCanvases is emitted at once, rather than waiting for the next
    // move, resize or zoom.
    connect(MatchZoomAction, &QAction::toggled, this, [this](bool AOn) {
        Settings().BuildMatchZoom = AOn;
        emit AlignCanvases();
    });
}

void TFigureBuilderForm::BuildPanel(QWidget* APanel) {
    auto* Grid = new QGridLayout(APanel);
    Grid->setContentsMargins(0, 0, 0, 0);
    Grid->setSpacing(2);
    int Index = 0;
    // Button lays each new button into a two-column grid in creation order: Index 0 and 1 fill row
    // 0, and Index 4 lands at row 2, column 0. UseVersion4Subset later repacks the same grid with
    // the same arithmetic.
    const auto Button = [&](const char* AGlyph, TPhraseType AHint, auto ARun) {
        QToolButton* Made = CommandButton(AGlyph, AHint, APanel);
        Grid->addWidget(Made, Index / 2, Index % 2);
        ++Index;
        connect(Made, &QToolButton::clicked, this, ARun);
        return Made;
    };
    TFigureBuilder& B = FBuilder;
    // Shift and Ctrl are lambdas rather than values, so the modifier state is read when a button
    // is clicked, not once here.
    const auto Shift = [] { return KeyState().IsShiftDown(); };
    const auto Ctrl = [] { return KeyState().IsCtrlDown(); };
    CircleButton = Button("\u25EF", TPhraseType::BCircleHint, [&B] { B.StartSegment(TSegmentKind::circle); });
    LineButton = Button("\u2571", TPhraseType::BLineHint, [&B] { B.StartSegment(TSegmentKind::line); });
    PolyButton = Button("\u2B1F", TPhraseType::BPolyHint, [&B] { B.TogglePolygon(); });
    PolyButton->setCheckable(true);
    ChangeKindButton = Button("\u21C4", TPhraseType::BToggleHint, [&B] { B.ToggleKind(); });
    CircleKindButton =
        Button("\u25D0", TPhraseType::BCircleFillHint, [&B, Shift] { B.ToggleCircleFill(Shift()); });
    DuplicateButton = Button("\u274F", TPhraseType::BDuplicateHint, [this, Shift, Ctrl] {
        // No preview until the pointer comes back over the canvas.
        FPaint.Mouse = {-10000, -10000};
        FBuilder.StartDuplicate(Shift(), Ctrl());
    });
    // Up and Down do nothing on click; their work is bound to pressed and released in the loop at
    // the end.
    UpButton = Button("\u25B2", TPhraseType::BThicknessHint, [] {});
    DownButton = Button("\u25BC", TPhraseType::BThicknessHint, [] {});
    ChangeCapButton = Button("\u25D6", TPhraseType::BLineCapHint, [&B, Shift] { B.ToggleLineCap(Shift()); });
    ChangeStaticButton = Button("\u2693", TPhraseType::BStaticHint, [&B, Shift] { B.ToggleStatic(Shift()); });
    NominateButton = Button("\u2299", TPhraseType::BOriginHint, [&B] { B.NominateOrigin(); });
    SplitButton = Button("\u2702", TPhraseType::BSplitHint, [&B, Shift] { B.Split(Shift()); });
    DeleteButton =
        Button("\u2715", TPhraseType::BDeleteHint, [&B, Shift, Ctrl] { B.Delete(Shift(), Ctrl()); });
    // The colour button has no glyph; RefreshState draws the selected object's colour into its
    // 28-pixel icon. Holding Ctrl when clicking picks the gradient colour instead.
    ColorButton = Button("", TPhraseType::BColorHint, [this, Ctrl] { ColorCommand(Ctrl()); });
    ColorButton->setIconSize(QSize(28, 28));
    FlipButton = Button("\u21CB", TPhraseType::BFlipHint, [&B, Shift, Ctrl] { B.Flip(Shift(), Ctrl()); });
    RaiseButton = Button("\u2191", TPhraseType::BOrderHint,
                         [&B, Shift, Ctrl] { B.ChangeOrder(true, Shift(), Ctrl()); });
    LowerButton = Button("\u2193", TPhraseType::BOrderHint,
                         [&B, Shift, Ctrl] { B.ChangeOrder(false, Shift(), Ctrl()); });
    // The thickness buttons repeat while held.
    for (QToolButton* Thickness : {UpButton, DownButton}) {
        const bool Up = Thickness == UpButton;
        // Pressing applies one step at once and starts FThicknessTimer, and releasing stops the
        // timer, so the repeats in ThicknessTick run only while the button is held.
        connect(Thickness, &QToolButton::pressed, this, [this, Up] { ThicknessButton(Up); });
        connect(Thickness, &QToolButton::released, this, [this] { FThicknessTimer.stop(); });
    }
}

// Handles a press on Up or Down. It remembers the direction for ThicknessTick, resets the tick
// count, applies one step (5 with Ctrl, else 1, negated for Down) with Shift passed through, and
// then starts the repeat timer.
void TFigureBuilderForm::ThicknessButton(bool AUp) {
    FThicknessUp = AUp;
    FThicknessDelay = 0;
    const float Step = KeyState().IsCtrlDown() ? 5 : 1;
    FBuilder.ChangeThickness(AUp ? Step : -Step, KeyState().IsShiftDown());
    FThicknessTimer.start();
}

// Runs on each timer tick while a thickness button is held. The first four ticks only count, which
// gives a pause before repeating: with the 100 ms interval the constructor sets, the first repeat
// comes on the fifth tick, 500 ms after the press. Modifiers are read afresh on each tick, so
// pressing Ctrl during a hold switches to steps of 5.
void TFigureBuilderForm::ThicknessTick() {
    if (++FThicknessDelay <= 4)
        return;
    const float Step = KeyState().IsCtrlDown() ? 5 : 1;
    FBuilder.ChangeThickness(FThicknessUp ? Step : -Step, KeyState().IsShiftDown());
}

// Cuts the window down to the tools that version 4 figures support. It also sets FVersion4, which
// stops MousePress from ever asking for a bend.
void TFigureBuilderForm::UseVersion4Subset() {
    FVersion4 = true;
    QToolButton* const Hidden[] = {PolyButton, ChangeCapButton, ColorButton,
                                   FlipButton, RaiseButton,     LowerButton};
    // The tools that stay close up, two to a row, in their order.
    auto* Grid = static_cast<QGridLayout*>(CircleButton->parentWidget()->layout());
    int Index = 0;
    // Every tool button is taken out of the grid. Kept buttons go back at the next free slot, so
    // the panel closes up without gaps, and hidden buttons stay out.
    for (QToolButton* Button : CircleButton->parentWidget()->findChildren<QToolButton*>()) {
        Grid->removeWidget(Button);
        if (std::find(std::begin(Hidden), std::end(Hidden), Button) == std::end(Hidden)) {
            Grid->addWidget(Button, Index / 2, Index % 2);
            ++Index;
        } else {
            Button->hide();
        }
    }
    // These items are both hidden and disabled, so their shortcuts stop triggering them too.
    for (QAction* Action :
         {EditFigureTypeAction, SpriteAction, OutlineUpAction, OutlineDownAction, OutlineColorAction,
          GradientAction, InputSegmentAction, HighlightAction, PreviewAction, MatchZoomAction}) {
        Action->setVisible(false);
        Action->setEnabled(false);
    }
    // In this mode Save As moves from Ctrl+Alt+S to Ctrl+Shift+S.
    SaveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Version 4 figures have no bends.
    const auto Bend = std::find(std::begin(ToolButtons), std::end(ToolButtons), ttBend);
    // The toolbar button's index is the bend tool's position in ToolButtons.
    Toolbar->Button(int(Bend - std::begin(ToolButtons)))->hide();
}

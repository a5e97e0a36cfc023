#pragma once

// The figure builder's window: its menus, the tool panel left of the canvas, the
// canvas with its floating toolbar, and the status line. Everything it does is the
// TFigureBuilder's; the window turns the pointer and the keys into its calls and
// draws what they leave.

#include "builder/FigureBuilder.h"
#include "editor/builder/BuilderPainter.h"

#include <QColor>
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TActionTable;
class TEditSession;
class TSegmentInputForm;
class TSpriteForm;
class TToolbarFrame;
class TZoomImage;

class TFigureBuilderForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TFigureBuilderForm(TEditSession& ASession, QWidget* AParent = nullptr);

    TFigureBuilder& Builder() { return FBuilder; }
    TZoomImage* Image1;
    TToolbarFrame* Toolbar;
    QLabel* StatusLabel;
    QLabel* ZoomLabel;

    // The tool panel, in the order of the builder's keys.
    QToolButton* CircleButton;
    QToolButton* LineButton;
    QToolButton* PolyButton;
    QToolButton* ChangeKindButton;
    QToolButton* CircleKindButton;
    QToolButton* DuplicateButton;
    QToolButton* UpButton;
    QToolButton* DownButton;
    QToolButton* ChangeCapButton;
    QToolButton* ChangeStaticButton;
    QToolButton* NominateButton;
    QToolButton* SplitButton;
    QToolButton* DeleteButton;
    QToolButton* ColorButton;
    QToolButton* FlipButton;
    QToolButton* RaiseButton;
    QToolButton* LowerButton;

    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    QAction* EditFigureTypeAction = nullptr;
    QAction* GradientAction = nullptr;
    QAction* EditModeAction = nullptr;
    QAction* HighlightAction = nullptr;
    QAction* PreviewAction = nullptr;
    QAction* TransparentAction = nullptr;
    QAction* MatchZoomAction = nullptr;
    QAction* OutlineUpAction = nullptr;
    QAction* OutlineDownAction = nullptr;
    QAction* OutlineColorAction = nullptr;
    QAction* SpriteAction = nullptr;
    QAction* InputSegmentAction = nullptr;
    QAction* SaveAsAction = nullptr;

    // Where Add To Animation puts the new figure: the page point at the middle of the main canvas.
    std::function<TPointF()> AnimationPoint;
    // The main canvas's zoom, which the builder takes when it opens on a type.
    std::function<float()> MainZoom;
    // Shows the user guide's part on making figures.
    std::function<void()> ShowHelp;
    // Asks for a colour (with its alpha); a test may replace it.
    std::function<std::optional<QColor>(QColor)> AskColor;

    // The earlier edition's builder: lines and circles only, without polygons,
    // pictures, colours, gradients, caps, drawing order or outlines.
    void UseVersion4Subset();
    // Opens on registered type AType (the main window's Edit Figure Type).
    void EditFigureType(uint16_t AType);
    // Opens on joined figures merged into one type, which no registry entry holds.
    void EditMergedType(const TFigureType& AType);
    // The canvas's page takes the animation's size while the canvases are aligned.
    void SetPageSize(int AWidth, int AHeight);
    // The overlay level, 0 (an ordinary window) to 8 (almost see-through).
    void SetOverlayLevel(int ALevel);
    int OverlayLevel() const;
    bool Previewing() const { return FPaint.Preview; }
    // "Input Segment Values" (I) for the selected segment.
    void InputSegmentValues();
    TSegmentInputForm* SegmentInput;
    TSpriteForm* SpriteForm;

    // One tick of the drag timer: the pose follows the pointer.
    void DragTick();
    // One tick of a held thickness button: after half a second it repeats.
    void ThicknessTick();
    bool ThicknessRepeating() const { return FThicknessTimer.isActive(); }

signals:
    // The overlay level or the builder's zoom changed: the main canvas may follow.
    void AlignCanvases();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    // While see-through the window has no title bar: the menu bar drags it.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Shows a type just loaded: the figure in the middle, at the main canvas's zoom.
    void ShowLoaded();
    bool FVersion4 = false;
    // The menus and the tool panel (BuilderMenus.cpp).
    // The menus, a table of rows for each.
    void BuildMenus();
    void BuildFileMenu(TActionTable& ATable);
    void BuildEditMenu(TActionTable& ATable);
    void BuildViewMenu(TActionTable& ATable);
    QMenu* AddMenu(TPhraseType ACaption);
    // A see-through window needs the X11 compositor's help; elsewhere the
    // window stays an ordinary one.
    void ApplyTranslucency();
    void BuildPanel(QWidget* APanel);
    void RefreshState();
    void Redraw();
    void ZoomChanged();
    void SetPreview(bool AValue);
    void ColorCommand(bool AGradient);
    void OutlineColor();
    void ChooseBackgroundColor();
    void LoadSpriteImage();
    void MousePress(QMouseEvent* AEvent);
    void MouseMove(QMouseEvent* AEvent);
    void MouseRelease(QMouseEvent* AEvent);
    TPointF PageAt(QPointF APos) const;
    // The character commands of the keyboard (BuilderKeys.cpp).
    bool CharacterCommand(QChar AChar, bool ACtrl);
    bool ArrowKey(int AKey);
    void ThicknessButton(bool AUp);

    TFigureBuilder FBuilder;
    TBuilderPaint FPaint;
    QTimer FDragTimer;
    QTimer FShiftTimer;
    QTimer FThicknessTimer;
    int FThicknessDelay = 0;
    bool FThicknessUp = true;
    QPointF FMousePixel;
    int16_t FHandleArrowKey = -2;
    unsigned FKeyCount = 0;
    TPointF FArrowKeyDir;
    bool FKeyMove = false;
    bool FSpaceDown = false;
    bool FPlaced = false;
    // The window changed size since the segment input dialog was placed.
    bool FResizedSinceInput = true;
    int FOverlayLevel = 0;
    // Where the figure was last painted, so that a drag step repaints only the
    // figure's old and new places.
    QRect FFigurePixels;
    QRect FigurePixels() const;
    QString FCaption;
    QToolButton* FXButton;
    QPoint FMenuPos;
    bool FMenuDrag = false;
    bool FMenuDragged = false;
    qint64 FLastMenuClick = 0;
};

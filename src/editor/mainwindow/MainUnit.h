#pragma once

// The editor's main window: menus, the frame and control panels, the place of the
// timeline, the canvas and the status bar. It holds the edit frame, the working
// copy of the frame on the canvas, and the open project's identity.

#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasRenderer.h"
#include "animation/FrameListOps.h"
#include "animation/FiguresUnit.h"
#include "animation/Player.h"
#include "animation/UndoRing.h"
#include "editor/canvas/ZoomView.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QSlider;
class TThreadedTimer;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class TTimeline;
class TZoomImage;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* AParent = nullptr);
    ~TMainForm() override;

    // Project lifecycle. New asks about unsaved work first; Destroy drops the project as it is.
    void NewProject();
    void DestroyProject();
    bool Saved() const { return FSaved; }
    void SetSaved(bool AValue);
    void SetAnimationDimensions(int AX, int AY);

    void AddFigure(uint16_t AFigureType, TPointF APos, bool AddingMultiple, float AScale);
    void AddFigureButtonClick();

    // Canvas drawing
    void DrawFigures();
    void ReDrawFigure(uint16_t AFig, const TRect& AOldExtent);
    void DrawGhostEdit();

    // Status bar and frame label
    void SetFrameStatus();
    void SetFigureStatus();
    void SetSegmentStatus(int16_t ASeg);
    void SetFrameNumber();

    void AssignUndo(TPhraseType APhrase);
    void InitUndo();

    // Frame list editing
    void SetEditingFrame(int AValue);
    void SetEditFrame(int AFrame);
    void NextFrameButtonClick();
    void StoreEditedFrame(bool GoToLastFrame, bool SetSelectedAsEdited);
    // Asks before unstored edits are lost; true cancels the caller.
    bool CheckUnstoredFrame(int AFrame);
    void SelectFrame(int AFrame, bool MultiSelect);
    void Insert1Click();
    void Delete1Click();
    void DeleteSelFrameButtonClick();
    void MultiSelect1Click();
    void SetFrameTween(int AFrame, int ATweenCount, bool SetSelected, bool DrawTimeline);
    void DrawFrameNumber(QImage& ABitmap, int AFrame);
    // The in-between box's value after cleaning what was typed.
    int CommitTweenBox();

    // Animation files
    void LoadProject(const QString& APath);
    void OpenAnimation1Click();
    void Save1Click();
    void SaveAs1Click();
    // Offers to save unsaved work first (Save, Don't Save, Cancel); false when the
    // project must stay: the user cancelled, or the save did not happen.
    bool ConfirmDiscardProject();
    bool AddRecentFile(const QString& APath);
    // Adds the figure types of the files, one figure of each at APos (page coordinates).
    void LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos);
    void LoadFigure1Click();
    void SaveSelected1Click();
    void BatchLoadSave1Click();
    void BatchLoadSaveStkClick();
    void ShowHiddenCommands();

    // Playback
    void PlayButtonClick();
    void PlayTimerTimer();
    void StopButtonClick();
    void RateScrollBarChange(int AValue);
    void EnableControlsPlaying(bool AEnable);
    // "Turn Inbetweens into Frames": the selected frames' in-betweens become frames.
    void TweenToTimelineClick();
    bool Playing() const { return Player != nullptr; }
    // Ctrl+Play shows the edit frame through its camera until stopped.
    bool Previewing() const { return !PreviewFrames.empty(); }

    // The commands of the Edit and View menus, reachable from tests.
    void Undo1Click();
    void Redo1Click();
    void SelectAll1Click();
    void ZoomIn(bool Fine);
    void ZoomOut(bool Fine);
    void ZoomChange();

    TFigures EditFrame;
    int FEditingFrame = -1;
    QString MvxPath;
    QString FrameNumberText = QStringLiteral("1");
    TZoomImage* EditImage = nullptr;
    TCanvasRenderer Renderer;
    TUndoRing UndoRing;
    TCanvasInteraction* Interaction = nullptr;
    QLabel* FrameStatus = nullptr;
    QLabel* FigureStatus = nullptr;
    QLabel* SegmentStatus = nullptr;
    QLabel* ZoomLabel = nullptr;
    QLabel* FrameLabel = nullptr;
    TTimeline* Timeline = nullptr;
    QSpinBox* TweenSpinEdit = nullptr;
    QPushButton* AddFrameButton = nullptr;
    QPushButton* DeleteSelFrameButton = nullptr;
    QMenu* FramePopupMenu = nullptr;
    int TLLastFrameClicked = -1;
    bool ForceMultiSelect = false;
    QAction* UndoAction = nullptr;
    QPushButton* AddFigureButton = nullptr;
    QPushButton* PlayButton = nullptr;
    QPushButton* StopButton = nullptr;
    QCheckBox* RepeatCheckBox = nullptr;
    QSlider* RateScrollBar = nullptr;
    QLabel* RateLabel = nullptr;
    TThreadedTimer* PlayTimer = nullptr;
    std::unique_ptr<TPlayer> Player;
    TFrameSequence PreviewFrames; // the edit frame while previewing
    QAction* SaveSelectedAction = nullptr;
    QAction* TweenToTimelineAction = nullptr;
    QAction* SaveV4Action = nullptr; // checked: saves write version 4
    std::vector<QAction*> HiddenActions;
    // Commands that change the edit frame or the frame list, off while playing.
    std::vector<QAction*> EditActions;
    QAction* RedoAction = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildMenus();
    QWidget* BuildPlaybackControls(QWidget* AParent);
    // The rate bar shows the document's frame rate.
    void SyncRateControl();
    bool PlayClearBackground = false;
    TZoomState PlayZoomState; // the zoom to go back to after playing
    // The whole animation area in view.
    void FitZoom();
    QWidget* BuildLeftPanel();
    void BuildStatusBar();
    void ConnectCanvas();
    void SetEditingArea();
    void EndDragAndStop();
    void UpdateUndoMenu();
    void AfterUndoRedo();
    void UpdateCanvasDim(bool ARedraw);
    void ZoomRect(const TRectF& ARect, float APadding);
    void PaintCanvas(QPainter& APainter);
    QString TypeName(uint16_t AType) const;
    void BuildFramePopup();
    void RefreshFrameButtons();
    void UpdateOnions();
    // Saves to APath (ending in .mvx); false when it failed and was reported.
    bool WriteAnimation(const QString& APath);
    // The save dialog and the replace question; the .mvx path, or empty.
    QString AskSavePath();
    void UpdateRecentMenu();
    QMenu* RecentMenu = nullptr;

    bool FSaved = false;
    bool FFirstActivate = true;
public:
    bool FFrameEditedSinceSelected = false;
};

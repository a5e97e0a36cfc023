#pragma once

// The editor's main window: menus, the frame and control panels, the place of the
// timeline, the canvas and the status bar. What is edited lives in its session;
// the window forwards commands to it and shows what it signals.

#include "animation/FiguresUnit.h"
#include "animation/FrameListOps.h"
#include "animation/Player.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasRenderer.h"
#include "editor/canvas/ZoomView.h"
#include "session/EditSession.h"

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

    // What is being edited, and every operation on it.
    TEditSession Session;

    // Project commands: each ends a drag and stops playback first.
    void NewProject();
    void LoadProject(const QString& APath);
    void OpenAnimation1Click();
    void Save1Click();
    void SaveAs1Click();
    void SaveSelected1Click();
    void BatchLoadSave1Click();
    void BatchLoadSaveStkClick();
    void LoadFigure1Click();
    // Adds the figure types of the files, one figure of each at APos (page coordinates).
    void LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos);
    void ShowHiddenCommands();
    // The user's new animation size; a project with frames becomes unsaved.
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

    // Frame list commands
    void NextFrameButtonClick();
    void SelectFrame(int AFrame, bool MultiSelect);
    void Insert1Click();
    void Delete1Click();
    void DeleteSelFrameButtonClick();
    void MultiSelect1Click();
    // A frame's tween count; a running playback starts the key frame over.
    void SetFrameTween(int AFrame, int ATweenCount, bool SetSelected);
    void DrawFrameNumber(QImage& ABitmap, int AFrame);
    // "Turn Inbetweens into Frames": the selected frames' in-betweens become frames.
    void TweenToTimelineClick();

    // Playback
    void PlayButtonClick();
    void PlayTimerTimer();
    void StopButtonClick();
    void RateScrollBarChange(int AValue);
    void EnableControlsPlaying(bool AEnable);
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

    TZoomImage* EditImage = nullptr;
    TCanvasRenderer Renderer;
    TFrameRenderer Thumbnails; // the timeline's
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
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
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

protected:
    void showEvent(QShowEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildMenus();
    QWidget* BuildLeftPanel();
    QWidget* BuildPlaybackControls(QWidget* AParent);
    void BuildStatusBar();
    void BuildFramePopup();
    void ConnectCanvas();
    void ConnectSession();
    // The window follows the session.
    void EditFrameChanged();
    void EditingFrameChanged();
    void FramesChanged();
    void ProjectReplaced();
    void UpdateTitle();
    void UpdateUndoMenu();
    void UpdateRecentMenu();
    // The rate bar shows the document's frame rate.
    void SyncRateControl();
    // The view takes the document's animation size.
    void ApplyAnimationSize();
    // The whole animation area in view.
    void FitZoom();
    void SetEditingArea();
    void EndDragAndStop();
    void UpdateCanvasDim(bool ARedraw);
    void ZoomRect(const TRectF& ARect, float APadding);
    void PaintCanvas(QPainter& APainter);
    void UpdateOnions();
    // The canvas draws as the settings say.
    void SyncDrawOptions();
    // The in-between box's value after cleaning what was typed, handed to the session.
    void CommitTweenBox();

    QMenu* RecentMenu = nullptr;
    bool PlayClearBackground = false;
    TZoomState PlayZoomState; // the zoom to go back to after playing
    bool FFirstActivate = true;
};

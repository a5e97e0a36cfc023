#pragma once

// The editor's main window: menus, the frame and control panels, the timeline,
// the canvas and the status bar. What is edited lives in its session, the canvas
// and playback are objects of their own; the window builds the widgets, forwards
// commands and shows what they signal.

#include "editor/canvas/ZoomView.h"
#include "export/video/VideoFormats.h"
#include "model/core/GlobalTypes.h"
#include "session/EditSession.h"
#include "session/SegmentInputCommand.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QUrl;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class TArrowKeys;
class TBackgroundColorForm;
class TBackgroundSelectorForm;
class TEditCanvas;
class TFigureBuilderForm;
class TFigureControls;
class TFigureSelectorForm;
class TFrameListController;
class TImageOptionsForm;
class TOptionsForm;
struct TOptionValues;
class TProgressForm;
class TSegmentInputForm;
class TTextForm;
class TFramePanel;
class TMainStatusBar;
class TPlaybackController;
class TPlaybackPanel;
class TTimeline;
class TToolbarFrame;
class TVideoExportRun;
class TVideoForm;
class TZoomImage;

class TAutosave;
struct TActionEntry;
struct TActionTable;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* AParent = nullptr);
    ~TMainForm() override;

    // What is being edited, and every operation on it.
    TEditSession Session;
    // Keeps a recovery copy of unsaved work; made when the window first shows.
    std::unique_ptr<TAutosave> Autosave;

    // Project commands: each ends a drag and stops playback first.
    void NewProject();
    void LoadProject(const QString& APath);
    void OpenAnimation1Click();
    // The file named on the command line.
    void OpenStartupFile(const QString& APath);
    // Offers the recovery copies that sessions which ended without saving left;
    // called once the window is up.
    void OfferRecovery();
    void Save1Click();
    void SaveAs1Click();
    void SaveSelected1Click();
    void BatchLoadSave1Click();
    void BatchLoadSaveStkClick();
    void LoadFigure1Click();
    // Adds the figure types of the files, one figure of each at APos (page coordinates).
    void LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos);
    void ShowHiddenCommands();
    // Light or dark, as the setting DarkMode says.
    void ApplyTheme();
    // Takes the language for every caption and keeps it in the settings; false
    // when it is the one in use or cannot be found.
    bool SetLanguage(const QString& ALang);
    // The settings file gets the preferences and the window's place.
    void SaveSettings();
    // Edit > Options, and what its OK brings, in order: a new size (after the
    // warning for existing frames; No drops everything), speed, easing, onion
    // skins, language, handles and theme; then the settings are saved.
    void Options1Click();
    void ApplyOptions(const TOptionValues& AValues);
    // Opens a document in the desktop's viewer; tests put their own in.
    std::function<bool(const QUrl&)> OpenUrl;
    // A document that came with the program (README.md, a page of the guide,
    // with "#place" for a place on it), or
    // the message that it is missing.
    void OpenHelpFile(const QString& AName);
    // The user's new animation size; a project with frames becomes unsaved.
    void SetAnimationDimensions(int AX, int AY);
    void AddFigureButtonClick();
    // The background selector, or a message when only the plain background is loaded.
    void BackgroundButtonClick();
    // Set Background Colour.
    void BackgroundColor1Click();
    // File > Export Animation > Separate Images.
    void ExportImagesClick();
    // File > Export Animation > Animated GIF, Animated PNG and Video.
    void ExportVideoClick(TExportFormat AFormat);
    // One file of every format, beside a chosen path.
    void ExportTestClick();

    // Frame list commands
    void NextFrameButtonClick();
    // "Add Selected Inbetweens to Timeline": the selected frames' in-betweens become frames.
    void TweenToTimelineClick();

    // Playback: P, the Play button (Ctrl for the preview) and Stop.
    void PlayButtonClick();
    void StopButtonClick();
    bool Playing() const;

    void Undo1Click();
    void Redo1Click();
    // I: exact values for the segment, position or camera under the pointer,
    // or for what was dragged or selected last (MainSegmentInput.cpp).
    void InputSegmentValuesClick();

    TZoomImage* EditImage;
    TEditCanvas* Canvas;
    TToolbarFrame* Toolbar;
    TPlaybackController* Playback;
    TPlaybackPanel* PlaybackPanel;
    TFramePanel* FramePanel;
    TFigureControls* FigureControls;
    TFrameListController* FrameList;
    TMainStatusBar* Status;
    TTimeline* Timeline;
    QPushButton* AddFrameButton;
    QPushButton* AddFigureButton;
    QPushButton* BackgroundButton;
    TFigureSelectorForm* FigureSelector;
    TBackgroundSelectorForm* BackgroundSelector;
    TBackgroundColorForm* BackgroundColorForm;
    TTextForm* TextForm;
    std::vector<QWidget*> Selectors() const;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    QAction* SaveSelectedAction = nullptr;
    QAction* TweenToTimelineAction = nullptr;
    QAction* SaveV4Action = nullptr; // checked: saves write version 4
    QAction* ShowHandlesAction = nullptr;
    QAction* ShowCameraAction = nullptr;
    QAction* FitZoomAction = nullptr;
    QAction* SelectAllAction = nullptr;
    QAction* InputSegmentAction = nullptr;
    QAction* ExitAction = nullptr;
    std::vector<QAction*> HiddenActions;
    // Commands that change the edit frame or the frame list, off while playing.
    std::vector<QAction*> EditActions;
    TImageOptionsForm* ImageOptions;
    TOptionsForm* Options;
    TVideoForm* VideoOptions;
    TProgressForm* Progress;
    TVideoExportRun* VideoRun;
    TSegmentInputForm* SegmentInput;
    TFigureBuilderForm* Builder;

    // The figure builder (MainBuilder.cpp): Create Figure Type shows it as it was
    // left; Edit Figure Type (E) opens it on the selected figure's type.
    void CreateFigureType1Click();
    void EditTypeButtonClick();
    // Edit Joined Figures (Ctrl+E): the selected figure and those joined with it,
    // merged into one new type in the builder.
    void EditJoinedFiguresClick();
    // The text dialog, for a new text (0) or on text type AType.
    void TextMenuItemClick(uint16_t AType);

protected:
    void showEvent(QShowEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    // The settings file, read once at the first activation: the preferences,
    // the window's place and the language (asked for on the very first run).
    void LoadSettings();
    // Captions made of several pieces follow a new language.
    void LanguageChanged();
    QWidget* BuildLeftPanel();
    // The menus, a table of rows for each.
    void BuildMenus();
    void BuildFileMenu(TActionTable& ATable);
    std::vector<TActionEntry> CuriousFileRows();
    void BuildEditMenu(TActionTable& ATable);
    void BuildViewMenu(TActionTable& ATable);
    void BuildHelpMenu(TActionTable& ATable);
    // A menu command that first ends any drag and stops playback.
    std::function<void()> EditCommand(std::function<void()> ACommand);
    // The same for a camera command; the canvas then takes in where the camera went.
    std::function<void()> CameraCommand(std::function<void()> ACommand);
    void ConnectCanvas();
    void ConnectSession();
    void EnableControlsPlaying(bool AEnable);
    // Off while an export runs: the other exports.
    void EnableControlsExport(bool AEnable);
    // No export runs and there are frames: stops playback and any drag.
    bool ReadyToExport();
    QString AskExportPath(const QString& AFilter, const QString& AExtension);
    // The window follows the session.
    void EditFrameChanged();
    void EditingFrameChanged();
    void FramesChanged();
    void ProjectReplaced();
    void UpdateTitle();
    void UpdateUndoMenu();
    void UpdateRecentMenu();
    void ShowEditingFrameNumber();
    void EndDragAndStop();
    // Parts of the key handling; each answers whether it took the key.
    bool StepFrameKey(const QString& ATyped);
    bool ZoomKey(const QKeyEvent& AEvent, Qt::KeyboardModifiers AMods);
    bool LetterKey(const QKeyEvent& AEvent);
    bool FigureKey(int AKey, Qt::KeyboardModifiers AMods);
    // What was typed in the frame panel reaches the session before a frame command.
    void CommitTweenBox();
    // What Input Segment Values would take; the pointer counts with AUnderMouse.
    std::optional<TSegmentInputTarget> SegmentInputTarget(bool AUnderMouse) const;
    // The menu item names what the command would take.
    void ShowInputSegmentCaption();

    void BuildBuilder();
    void StartAutosave();
    // With the builder see-through over the canvas and Match Canvas Pan/Zoom on,
    // the canvas shows the page where the builder shows it; otherwise its own view.
    void AlignBuilderCanvas();

    QMenu* RecentMenu = nullptr;
    TZoomState FCanvasZoomSave;
    bool FCanvasAligned = false;
    std::unique_ptr<TArrowKeys> ArrowKeys;
    bool FFirstActivate = true;
    // A frame change by key is running.
    bool FProcessingKeyDown = false;
    bool FSelectFrameWithKeysPreviewing = false;
};

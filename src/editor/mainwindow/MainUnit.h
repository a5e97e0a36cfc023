#pragma once

// The editor's main window: the frame and control panels, the timeline, the
// canvas and the status bar, and menus laid out from the commands its
// controllers contribute. What is edited lives in its session; the canvas,
// playback and every group of commands are objects of their own, and the
// window builds them, ties them together and shows what they signal.

#include "editor/mainwindow/MainParts.h"
#include "session/EditSession.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QKeyEvent;
class QPushButton;
class TActionTable;
class TBuilderLink;
class TEditCanvas;
class TEditCommands;
class TExportCommands;
class TFigureControls;
class TFileCommands;
class TFrameListController;
class TFramePanel;
class TMainKeys;
class TMainStatusBar;
class TPlaybackController;
class TPlaybackPanel;
class TSceneryCommands;
class TSoundCommands;
class TSegmentInputLink;
class TTimeline;
class TToolbarFrame;
class TViewCommands;
class TWindowSettings;
class TZoomImage;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* AParent = nullptr);
    ~TMainForm() override;

    // What is being edited, and every operation on it.
    TEditSession& Session() { return FSession; }
    // The file named on the command line.
    void OpenStartupFile(const QString& APath);
    // Add Frame (A, the space bar and the button), or Store Frame.
    void NextFrameButtonClick();
    // The user's new animation size; a project with frames becomes unsaved.
    void SetAnimationDimensions(int AX, int AY);
    // Shift+Ctrl+click on Add Frame shows the commands for the curious.
    void ShowHiddenCommands();

    // A menu command by the name its controller gave it; null for none.
    QAction* Action(const QString& AName) const;
    const std::vector<QAction*>& HiddenActions() const { return FHiddenActions; }
    // Commands that change the edit frame or the frame list, off while playing.
    const std::vector<QAction*>& EditActions() const { return FEditActions; }

    // Opens a document in the desktop's viewer; tests put their own in.
    std::function<bool(const QUrl&)> OpenUrl;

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

    // The window's groups of commands.
    TFileCommands* Files;
    TEditCommands* Edits;
    TViewCommands* View;
    TSceneryCommands* Scenery;
    TSoundCommands* Sounds;
    TExportCommands* Exports;
    TBuilderLink* Builder;
    TSegmentInputLink* SegmentInput;
    TWindowSettings* WindowSettings;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    QWidget* BuildLeftPanel();
    void BuildControllers();
    // The menus, laid out from what the controllers contribute.
    void BuildMenus();
    void ConnectCanvas();
    void ConnectSession();
    void ConnectToolbar();
    void EnableControlsPlaying(bool AEnable);
    // Captions made of several pieces follow a new language.
    void LanguageChanged();
    // The window follows the session.
    void EditFrameChanged();
    void EditingFrameChanged();
    void ProjectReplaced();
    void ShowEditingFrameNumber();
    // The settings were read or the options applied.
    void SettingsChanged();

    TEditSession FSession;
    std::optional<TMainParts> FParts;
    std::unique_ptr<TActionTable> FActions;
    TMainKeys* FKeys = nullptr;
    std::vector<QAction*> FHiddenActions;
    std::vector<QAction*> FEditActions;
    bool FFirstActivate = true;
};

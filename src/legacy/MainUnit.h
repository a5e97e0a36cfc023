#pragma once

// The main window of the earlier edition: the canvas, the frame strip, the frame
// and figure panels and the play controls, over an editing session that keeps
// the version 4 model. Its own settings file, its own clipboard blocks, and
// exports of images, animated GIF and AVI.

#include "session/EditSession.h"

#include <QMainWindow>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QUrl;
struct TActionTable;
class TBackgroundSelectorForm;
class TEditCanvas;
class TFigureBuilderForm;
class TFigureControls;
class TFigureSelectorForm;
class TFrameListController;
class TFramePanel;
class TLegacyExport;
class TLegacyOptionsForm;
class TPlaybackController;
class TTimeline;
class TZoomImage;

class TLegacyMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TLegacyMainForm(QWidget* AParent = nullptr);
    ~TLegacyMainForm() override;

    TEditSession Session{TEdition::Legacy};

    // The file named on the command line.
    void OpenStartupFile(const QString& APath);

    // Commands with a button or key of their own.
    void NewProject();
    void AddFrameClick();
    void AddFigureClick();
    void BackgroundClick();
    void PlayClick(bool APreview);
    void StopClick();
    void CreateFigureTypeClick();
    void EditFigureTypeClick();
    void OptionsClick();
    // The play interval in milliseconds, 30 to 150.
    void SetPlayInterval(int AMilliseconds);
    // The settings file of this edition: read and written back when the window
    // first shows, written again after the options and at closing.
    void LoadSettings();
    void SaveSettings();
    // Opens a document in the desktop's viewer; tests put their own in.
    std::function<bool(const QUrl&)> OpenUrl;

    TZoomImage* EditImage;
    TEditCanvas* Canvas;
    TTimeline* Timeline;
    TFrameListController* FrameList;
    TFramePanel* FramePanel;
    TFigureControls* FigureControls;
    TPlaybackController* Playback;
    QPushButton* AddFrameButton;
    QPushButton* AddFigureButton;
    QPushButton* BackgroundButton;
    QPushButton* PlayButton;
    QPushButton* StopButton;
    QCheckBox* LoopCheck;
    QSlider* RateBar;
    QLabel* RateLabel;
    QAction* PasteFiguresAction = nullptr;
    QAction* PasteFramesAction = nullptr;
    QAction* ShowHandlesAction = nullptr;
    std::vector<QAction*> HiddenActions;
    TFigureSelectorForm* FigureSelector;
    TBackgroundSelectorForm* BackgroundSelector;
    TFigureBuilderForm* Builder;
    TLegacyOptionsForm* Options;
    TLegacyExport* Export;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;

private:
    QWidget* BuildLeftPanel();
    // The menus and the keys of the buttons (LegacyMenus.cpp).
    // The menus, a table of rows for each, and the keys of the buttons.
    void BuildMenus();
    void BuildFileMenu(TActionTable& ATable);
    void BuildEditMenu(TActionTable& ATable);
    void BuildHelpMenu(TActionTable& ATable);
    void BuildButtonKeys();
    QMenu* AddMenu(TPhraseType ACaption);
    // A command that changes the project: it waits for playback to stop and any drag to end.
    std::function<void()> EditCommand(std::function<void()> ACommand);
    // The paste commands follow what the system clipboard holds.
    void ClipboardChanged();
    void EndDragAndStop();
    void UpdateTitle();
    void PlayingChanged(bool APlaying);
    bool FSettingsWritten = false;
};

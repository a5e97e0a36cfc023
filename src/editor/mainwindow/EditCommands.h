#pragma once

// The Edit menu's commands on the edit frame and the frame list, the keys that
// copy and paste without a menu item, and the hidden commands that tidy a
// project up or go through SVG.

#include "editor/mainwindow/MainParts.h"

#include <QObject>

#include <functional>

class QAction;
class TActionTable;
class TFramePanel;

class TEditCommands : public QObject {
    Q_OBJECT
public:
    TEditCommands(const TMainParts& AParts, TFramePanel& AFramePanel);

    void Undo();
    void Redo();
    // "Add Selected Inbetweens to Timeline": the selected frames' in-betweens become frames.
    void TweenToTimeline();
    // The Undo and Redo items name the step they would take.
    void UpdateUndoMenu();

    void Contribute(TActionTable& ATable);
    void Attach(const TActionTable& ATable);

private:
    // A command that first ends any drag and stops playback.
    std::function<void()> EditCommand(std::function<void()> ACommand) const;
    void ContributeHidden(TActionTable& ATable);
    // Commands with a key but no menu item: the panels' buttons and the timeline's menu show them.
    void AddKeyCommands();

    const TMainParts& FParts;
    TFramePanel& FFramePanel;
    QAction* FUndo = nullptr;
    QAction* FRedo = nullptr;
    QAction* FSelectAll = nullptr;
    QAction* FTweenToTimeline = nullptr;
};

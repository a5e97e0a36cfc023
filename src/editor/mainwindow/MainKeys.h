#pragma once

// The main window's keys: the single-letter commands, the frame keys, the space
// bar and the arrow keys over the canvas. Menu shortcuts are the menus' own.

#include "editor/mainwindow/MainParts.h"

#include <QObject>

#include <functional>
#include <memory>

class QKeyEvent;
class TArrowKeys;
class TBuilderLink;
class TFigureControls;
class TFrameListController;
class TSceneryCommands;
class TSegmentInputLink;
class TViewCommands;

class TMainKeys : public QObject {
    Q_OBJECT
public:
    // The controllers whose commands have keys of their own.
    struct TCommands {
        TSceneryCommands& Scenery;
        TViewCommands& View;
        TBuilderLink& Builder;
        TSegmentInputLink& SegmentInput;
        TFigureControls& FigureControls;
        TFrameListController& FrameList;
        // Add Frame, or Store Frame.
        std::function<void()> AddFrame;
        // The in-between ghosts on or off, as the toolbar's button.
        std::function<void()> ToggleGhosts;
    };

    TMainKeys(const TMainParts& AParts, TCommands ACommands);
    ~TMainKeys() override;

    // Each answers whether it took the key.
    bool KeyPress(const QKeyEvent& AEvent);
    bool KeyRelease(const QKeyEvent& AEvent);
    // Ctrl with the wheel picks the figure before (turned down) or after, as Ctrl+Left and Ctrl+Right.
    void CtrlWheel(int ADirection);
    // The frame keys step through frames under a running preview, which stays on.
    bool SteppingUnderPreview() const { return FSelectFrameWithKeysPreviewing; }

private:
    bool StepFrameKey(const QString& ATyped);
    bool ZoomKey(const QKeyEvent& AEvent, Qt::KeyboardModifiers AMods);
    bool LetterKey(const QKeyEvent& AEvent);
    bool FigureKey(int AKey, Qt::KeyboardModifiers AMods);

    const TMainParts& FParts;
    TCommands FCommands;
    std::unique_ptr<TArrowKeys> FArrowKeys;
    // A frame change by key is running.
    bool FProcessingKeyDown = false;
    bool FSelectFrameWithKeysPreviewing = false;
};

#pragma once

// What the main window's controllers share: the session they command, the
// canvas and playback, the status bar, the window, and the step every command
// starts with.

#include <QString>

#include <functional>

class QUrl;
class QWidget;
class TEditCanvas;
class TEditSession;
class TMainStatusBar;
class TPlaybackController;
class TZoomImage;

struct TMainParts {
    TEditSession& Session;
    TZoomImage& EditImage;
    TEditCanvas& Canvas;
    TPlaybackController& Playback;
    TMainStatusBar& Status;
    QWidget& Window;
    // Opens a document in the desktop's viewer; tests put their own in.
    const std::function<bool(const QUrl&)>& OpenUrl;

    // Ends any drag and stops playback: the first step of a command.
    void EndDragAndStop() const;
    bool Playing() const;
    // The window's title: saved or not, the file's name, and whether an export runs.
    void ShowTitle() const;
    // A page of the guide that came with the program, or the message that it is missing.
    void OpenHelpFile(const QString& AName) const;
};

#pragma once

// The View menu: zoom steps and fixed zooms, what the canvas shows (handles,
// camera), and the frame camera's commands.

#include "editor/mainwindow/MainParts.h"

#include <QObject>

#include <functional>

class QAction;
class TActionTable;

class TViewCommands : public QObject {
    Q_OBJECT
public:
    explicit TViewCommands(const TMainParts& AParts);

    // The selected figures fill the canvas (F3 and 3).
    void ZoomToSelected();

    void Contribute(TActionTable& ATable);
    // The checked items follow the settings.
    void SyncFromSettings();

private:
    void ContributeCamera(TActionTable& ATable);
    // A camera command ends any drag and stops playback first; the canvas then
    // takes in where the camera went.
    std::function<void()> CameraCommand(std::function<void()> ACommand) const;

    const TMainParts& FParts;
    QAction* FFitZoom = nullptr;
    QAction* FShowHandles = nullptr;
    QAction* FShowCamera = nullptr;
};

#pragma once

// File > Export Animation and the hidden Export Test: the dialogs that ask how,
// and the runs that write. The menu stays off while an export runs.

#include "editor/mainwindow/MainParts.h"
#include "export/video/VideoFormats.h"

#include <QObject>

class QMenu;
class TActionTable;
class TImageOptionsForm;
class TProgressForm;
class TVideoExportRun;
class TVideoForm;

class TExportCommands : public QObject {
    Q_OBJECT
public:
    explicit TExportCommands(const TMainParts& AParts);

    void ExportImages();
    // Animated GIF, Animated PNG and Video.
    void ExportVideo(TExportFormat AFormat);
    // Lottie, or a chat sticker for a name ending in .tgs.
    void ExportLottie();
    // One file of every format, beside a chosen path.
    void ExportTest();

    void Contribute(TActionTable& ATable);
    // The built menu, which an export turns off.
    void Attach(const TActionTable& ATable);

    // The option windows are made when first shown: the video one asks the video
    // layer which encoders there are, which loads it.
    TImageOptionsForm* ImageOptions();
    TVideoForm* VideoOptions();
    TProgressForm* Progress;
    TVideoExportRun* VideoRun;

private:
    // No export runs and there are frames: stops playback and any drag.
    bool ReadyToExport();
    QString AskExportPath(const QString& AFilter, const QString& AExtension);
    void EnableMenu(bool AEnable);

    const TMainParts& FParts;
    QMenu* FMenu = nullptr;
    TImageOptionsForm* FImageOptions = nullptr;
    TVideoForm* FVideoOptions = nullptr;
};

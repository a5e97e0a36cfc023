#pragma once

// The main window's file commands, forwarded to the session; the recent
// animations menu; the recovery copy kept while the window is open and the
// copies of other sessions offered at start; and whether the window may close.

#include "editor/mainwindow/MainParts.h"
#include "model/core/GlobalTypes.h"

#include <QObject>

#include <memory>

class QAction;
class QMenu;
class TActionTable;
class TAutosave;
class TBuilderLink;
class TFramePanel;

class TFileCommands : public QObject {
    Q_OBJECT
public:
    TFileCommands(const TMainParts& AParts, TFramePanel& AFramePanel, TBuilderLink& ABuilder);
    ~TFileCommands() override;

    // Project commands: each ends a drag and stops playback first.
    void NewProject();
    void LoadProject(const QString& APath);
    void OpenAnimation();
    // The file named on the command line; a figure type opens in the builder.
    void OpenStartupFile(const QString& APath);
    void Save();
    void SaveAs();
    void SaveSelected();
    void BatchLoadSave();
    void BatchLoadSaveStk();
    void LoadFigure();
    // Adds the figure types of the files, one figure of each at APos (page coordinates).
    void LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos);

    // Starts the recovery copy, and offers what sessions that ended without
    // saving left once the window is up.
    void StartAutosave();
    void OfferRecovery();
    // No export runs and the user let any unsaved work go; the copy of work
    // let go is dropped.
    bool CloseProject();

    void Contribute(TActionTable& ATable);
    void Attach(const TActionTable& ATable);
    void UpdateRecentMenu();

    // Keeps a recovery copy of unsaved work; made when the window first shows.
    std::unique_ptr<TAutosave> Autosave;

private:
    // New asks first when figures or types were added without a frame stored.
    bool ConfirmNew() const;

    const TMainParts& FParts;
    TFramePanel& FFramePanel;
    TBuilderLink& FBuilder;
    QMenu* FRecentMenu = nullptr;
    QAction* FSaveSelected = nullptr;
    QAction* FSaveV4 = nullptr;
};

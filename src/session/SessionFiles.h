#pragma once

// The session's project files: new, open, recover, save, the save question,
// the recent animations, figure type files and the frame as SVG. New and Open
// ask about unsaved work first and answer whether the project was replaced.

#include "files/RecoveryFiles.h"
#include "model/core/GlobalTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class TEditSession;
struct TDrawOptions;
struct TEditState;

class TSessionFiles {
public:
    TSessionFiles(TEditSession& ASession, TEditState& AState) : FSession(ASession), FState(AState) {}

    bool NewProject();
    bool OpenProject(const QString& APath);
    // Opens ACopy, a recovery copy, as the unsaved project it was, under
    // AOriginalPath (empty for a project never saved), with the sound it names.
    bool RecoverProject(const QString& ACopy, const QString& AOriginalPath,
                        const std::optional<TRecoverySound>& ASound = std::nullopt);
    // Open: asks for an animation (or its backup) and opens it.
    bool OpenAnimation();
    // A file named on the command line, relative to the current folder: an
    // animation is opened, a figure type file loaded with its figure at APos, and
    // anything else refused.
    void OpenStartupFile(const QString& APath, TPointF APos);
    // A recent animation; one that is gone leaves the list.
    bool OpenRecent(const QString& APath);
    // Before the project goes (New, Open, closing): asks before a pose in the
    // new frame after the last is lost, as no save would keep it, then offers to
    // save unsaved work (Save, Don't Save, Cancel); false when the project must
    // stay: the user cancelled, or the save did not happen.
    bool ConfirmDiscardProject();
    // After opening a file of more than 5,000,000 bytes with 41 or more such
    // figures, asks whether to delete them.
    void OfferLargeFileOptimisation(qint64 AFileSize);
    void Save();
    void SaveAs();
    // The selected frames to a file of their own; the project stays as it is.
    void SaveSelected();
    // Asks for animations, opens each and saves it back in the current version.
    void BatchLoadSave();
    // Load Figure: asks for figure type files and adds them, one figure of each at APos.
    void LoadFigures(TPointF APos);
    // Adds the figure types of the files, one figure of each at APos (page coordinates).
    void LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos);
    // Saves every figure type added from AFirst on as a file of its own in the figure folder.
    void SaveFigureTypes(uint16_t AFirst);
    // Adds a path to the recent animations; false for anything but an .mvx.
    bool AddRecentFile(const QString& APath);
    // "SVG handles" and "SVG no handles": the edit frame as a drawing; with
    // AHandles, its handles as the canvas draws them with those options at AZoom.
    void SaveSvgFrame(const TDrawOptions* AHandles, float AZoom);

private:
    void DestroyProject();
    // Offers to save unsaved work: Save, Don't Save or Cancel; false when the project must stay.
    bool OfferSave();
    // Saves to APath (ending in .mvx); false when it failed and was reported.
    bool WriteAnimation(const QString& APath, bool AsV4 = false);
    // The save dialog and the replace question; the .mvx path, or empty.
    QString AskSavePath();
    // Reads APath and, once the user let the open project go, puts it in its
    // place; false when it could not be read or the user kept the project.
    bool ReplaceProject(const QString& APath);
    // The folder of a file just saved or opened is where the next dialog starts.
    void RememberFolder(const QString& APath);

    TEditSession& FSession;
    TEditState& FState;
};

#pragma once

// The timeline bound to the session. A click selects a frame (Ctrl adds or takes
// away, Shift takes a run), the popup inserts, deletes and multi-selects, a tween
// count set on a frame goes to the session, and the thumbnails are drawn by the
// frame renderer. The timeline stays usable while playing; only the commands that
// change the frame list wait.

#include "animation/FrameRenderer.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class TEditSession;
class TTimeline;

class TFrameListController : public QObject {
    Q_OBJECT
public:
    TFrameListController(TTimeline& ATimeline, TEditSession& ASession, QObject* AParent = nullptr);

    // Runs before every command: the window ends a drag and takes what was typed.
    std::function<void()> BeforeCommand;
    std::function<bool()> Playing;

    QMenu* PopupMenu;
    QAction* InsertAction;
    QAction* DeleteAction;
    QAction* MultiAction;
    QAction* CopyAction;
    QAction* PasteAction;
    QAction* PasteInsertAction;
    // Whether there is something to paste; without it Paste Insert is always offered.
    std::function<bool()> CanPaste;

    // The earlier edition's menu: Insert, Paste Insert and Delete only.
    void UseEarlierEditionMenu();
    void SelectFrame(int AFrame, bool MultiSelect);
    // The frame keys: ADirection 1 for the next frame (after the last stored
    // one comes the new frame), -1 for the one before (from the new frame, the
    // last stored one). With AWrap the stored frames go round in a ring.
    void StepFrame(int ADirection, bool AWrap);
    // The popup's commands, on the frame it opened over.
    void MultiSelect();
    void Insert();
    void Delete();

private:
    void BuildPopup();
    void DrawThumbnail(QImage& ABitmap, int AFrame);
    void ProjectReplaced();
    // The sound's waveform under frame AFrame, in AColumns columns.
    void SoundPeaks(int AFrame, int AColumns, std::vector<std::pair<int16_t, int16_t>>& AOut);
    // The waveform dragged by ADistance slots from frame AFrame's: the sound
    // follows, and moves for good, one undo step, when the button is let go.
    void SoundDragged(double ADistance, int AFrame, bool AEnd);
    void ShowSound();
    const std::vector<int64_t>& PlayedStarts();

    TTimeline& FTimeline;
    TEditSession& FSession;
    TFrameRenderer FThumbnails;
    std::vector<int64_t> FPlayedStarts;
    bool FStartsStale = true;
    // How far a drag has moved the sound so far, in played frames.
    int64_t FSoundDrag = 0;
};

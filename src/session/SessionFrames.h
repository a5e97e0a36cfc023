#pragma once

// The session's frame list: which frame the edit frame stands for, storing it
// back, selecting, inserting and deleting frames, and tween counts. Each
// command stores the edit frame first where the user would expect it.

#include <vector>

class TEditSession;
struct TEditState;

// How a click picks frames: alone, added or taken away, or a run from the last one clicked.
enum class TFrameSelect { Single, Toggle, Range };

class TSessionFrames {
public:
    TSessionFrames(TEditSession& ASession, TEditState& AState) : FSession(ASession), FState(AState) {}

    // The edit frame becomes a copy of stored frame AFrame, or of the last for -1.
    void SetEditFrame(int AFrame);
    // Add Frame: stores the edit frame back, or appends a copy of it. True when a frame was appended.
    bool AddFrame();
    void StoreEditedFrame(bool GoToLastFrame, bool SetSelectedAsEdited);
    // Asks before unstored edits are lost; true cancels the caller.
    bool CheckUnstoredFrame(int AFrame);
    void SelectFrame(int AFrame, TFrameSelect AHow);
    void InsertFrame(int AFrame);
    // Both ask first.
    void DeleteFrame(int AFrame);
    void DeleteSelectedFrames();
    void SetFrameTween(int AFrame, int ATweenCount, bool SetSelected);
    // "Add Selected Inbetweens to Timeline" for the selected frames.
    void TweenToTimeline();

private:
    TEditSession& FSession;
    TEditState& FState;
};

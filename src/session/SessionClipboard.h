#pragma once

// Copy and paste, through the clipboard files that every running copy shares
// and the system clipboard. A paste of damaged data or of another version
// changes nothing and says so; each paste answers whether anything was pasted.

#include <cstdint>

class TEditSession;
struct TEditState;

class TSessionClipboard {
public:
    TSessionClipboard(TEditSession& ASession, TEditState& AState) : FSession(ASession), FState(AState) {}

    // The selected figures, joined among themselves.
    void CopyFigures();
    // Into the edit frame, and into every selected frame when the user agrees.
    bool PasteFigures();
    // The selected frames, the edit frame stored first.
    void CopyFrames();
    // Before frame AFramePos; the frame count appends. One undo step.
    bool PasteFrames(int32_t AFramePos);
    // Paste Frames: at the end, once the user has said what becomes of unstored edits.
    bool PasteFramesAtEnd();
    void CopyCamera();
    // Into the edit frame, and into every selected frame when the user agrees.
    bool PasteCamera();

private:
    TEditSession& FSession;
    TEditState& FState;
};

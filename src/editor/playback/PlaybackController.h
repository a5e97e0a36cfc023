#pragma once

// Playback on the edit canvas: the player's frames drawn on the timer's ticks,
// looping as the settings say, and the preview of the edit frame through its
// camera. While it plays the canvas is frozen; the edit frame, the undo history
// and the saved state stay as they were.

#include "animation/FiguresUnit.h"
#include "animation/Player.h"
#include "editor/canvas/ZoomView.h"

#include <QObject>

#include <memory>

class TEditCanvas;
class TEditSession;
class TThreadedTimer;

class TPlaybackController : public QObject {
    Q_OBJECT
public:
    TPlaybackController(TEditCanvas& ACanvas, TEditSession& ASession, QObject* AParent = nullptr);

    // The ticks; tests tick it by hand.
    TThreadedTimer* Timer;

    bool Playing() const { return FPlayer != nullptr; }
    // Showing the edit frame through its camera until stopped.
    bool Previewing() const { return !FPreviewFrames.empty(); }
    const TPlayer* Player() const { return FPlayer.get(); }

    // The stored frames from the edited one on; APreview shows the edit frame instead.
    void Play(bool APreview);
    void Stop();
    void Tick();
    // The preview shows the edit frame as it is now.
    void UpdatePreview();
    // Frames per second, kept in the document.
    void SetRate(int AFramesPerSecond);
    // The earlier edition's rate: milliseconds per tick, kept in the document.
    void SetPlayInterval(int AMilliseconds);

signals:
    void PlayingChanged(bool APlaying);
    // The stored frame being shown, from 1, while playing.
    void FrameShown(int ANumber);

private:
    int CurrentInterval() const;
    void CopyEditFrameToPreview();
    // The played frame is drawn again at the new zoom.
    void ZoomChanged();

    TEditCanvas& FCanvas;
    TEditSession& FSession;
    std::unique_ptr<TPlayer> FPlayer;
    TFrameSequence FPreviewFrames;
    bool FClearBackground = false;
    bool FEnded = false;    // the last frame is showing for its tick
    TZoomState FZoomBefore; // the zoom to go back to after playing
};

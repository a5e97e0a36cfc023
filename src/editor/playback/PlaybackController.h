#pragma once

// Playback on the edit canvas: the player's frames drawn on the timer's ticks,
// looping as the settings say, and the preview of the edit frame through its
// camera. While it plays the canvas is frozen; the edit frame, the undo history
// and the saved state stay as they were.

#include "animation/FiguresUnit.h"
#include "animation/Player.h"
#include "editor/canvas/ZoomView.h"
#include "editor/playback/SoundPlayer.h"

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
    // Where the sound goes: the computer's sound output, unless a test gives its own.
    TSoundSinkFactory SoundSinks;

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
    // Whether the sound is heard with the picture, which then follows its clock.
    bool SoundRunning() const { return FSound.Running(); }
    // The played frame showing, counted from the first of the animation; -1 before the first.
    int64_t ShownPlayedFrame() const { return FShown; }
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
    // Starts the sound at played frame AFirst, for ACount of them or (-1) on;
    // says once when there is no sound output.
    void StartSound(int64_t AFirst, int64_t ACount);
    // A key frame was selected: the sound under it and its in-betweens.
    void Scrub();
    // Moves the player on without drawing until the next tick shows what the
    // sound has reached; false when the sound is behind the picture.
    bool CatchUpWithSound();

    TEditCanvas& FCanvas;
    TEditSession& FSession;
    std::unique_ptr<TPlayer> FPlayer;
    TFrameSequence FPreviewFrames;
    bool FClearBackground = false;
    bool FEnded = false;    // the last frame is showing for its tick
    TZoomState FZoomBefore; // the zoom to go back to after playing
    TSoundPlayer FSound;
    int64_t FShown = -1;
    bool FToldNoOutput = false;
};

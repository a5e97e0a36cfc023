/*
 * Plays the animation, or a one-frame preview of the edit frame, on a threaded timer, keeping the
 * picture in step with the sound. Play builds a TPlayer over the document's frames or over a copy
 * of the edit frame, starts the sound at the edited frame's first played frame, freezes the canvas
 * and ticks once. Each Tick draws the next frame; in full playback with sound it waits or skips so
 * that FShown, the count of played frames shown, tracks the frame the sound has reached. Stop
 * undoes all of it. Outside playback, choosing a frame plays that frame's stretch of sound.
 */
#include "editor/playback/PlaybackController.h"

#include "animation/FrameListOps.h"
#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/playback/ThreadedTimer.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "session/EditSession.h"

#include <algorithm>

TPlaybackController::TPlaybackController(TEditCanvas& ACanvas, TEditSession& ASession, QObject* AParent)
    : QObject(AParent), Timer(new TThreadedTimer(this)), FCanvas(ACanvas), FSession(ASession),
      FSound([this]() -> std::unique_ptr<TSoundSink> {
          // SoundSinks, when set, supplies the sink instead of the device; the device's error text
          // is not used here.
          if (SoundSinks)
              return SoundSinks();
          QString Error;
          return NewDeviceSoundSink(Error);
      }) {
    Timer->OnTimer = [this] { Tick(); };
    connect(&FSession, &TEditSession::EditingFrameChanged, this, &TPlaybackController::Scrub);
    connect(&FCanvas, &TEditCanvas::ZoomChanged, this, &TPlaybackController::ZoomChanged);
    connect(&FCanvas, &TEditCanvas::StopRequested, this, &TPlaybackController::Stop);
    // A tween count changed under the player: the key frame starts over with it.
    connect(&FSession, &TEditSession::TweensChanged, this, [this] {
        if (!FPlayer || Previewing())
            return;
        FPlayer->ForceTweenRestart();
        // The sound starts again with it, where the key frame now begins.
        if (FSound.Running()) {
            const std::vector<int64_t> Starts = PlayedFrameStarts(FSession.Project().Doc.Frames);
            // The player's frame is clamped to 0 and to the last index of Starts.
            const auto Frame = std::min(std::size_t(std::max(FPlayer->FrameNumber(), 0)), Starts.size() - 1);
            FShown = Starts[Frame] - 1;
            StartSound(FShown + 1, -1);
        }
    });
}

void TPlaybackController::Play(bool APreview) {
    if (Playing())
        return;
    FCanvas.Interaction->EndDrag();
    if (APreview) {
        FPreviewFrames.push_back(std::make_unique<TFigures>());
        CopyEditFrameToPreview();
        FPlayer = std::make_unique<TPlayer>(FPreviewFrames);
    } else {
        if (FSession.Project().Doc.NumFrames() == 0)
            return;
        FPlayer = std::make_unique<TPlayer>(FSession.Project().Doc.Frames);
        FPlayer->SetForceLinear(FSession.Project().Doc.TweenLinear);
        if (FSession.Edition() == TEdition::Legacy)
            FPlayer->Mode = TPlayMode::Held;
        FPlayer->SetFrameNumber(std::max(FSession.EditingFrame(), 0));
    }
    // The sound starts at the first played frame of the frame edited, for the preview too.
    const std::vector<int64_t> Starts = PlayedFrameStarts(FSession.Project().Doc.Frames);
    const int Editing = FSession.EditingFrame();
    // With Starts {0, 4, 10} and frame 1 edited, FShown is 3 and the sound starts at 4; with no
    // frame edited, it starts at the last entry.
    FShown = (Editing >= 0 ? Starts[std::size_t(Editing)] : Starts.back()) - 1;
    StartSound(FShown + 1, -1);
    FClearBackground = true;
    Timer->SetInterval(CurrentInterval());
    Timer->SetEnabled(true);
    FCanvas.SetFrozen(true);
    emit PlayingChanged(true);
    // The zoom is kept for Stop to restore when PlayFitZoom fits the view during playback.
    FZoomBefore = FCanvas.Image.View().GetState();
    if (Settings().PlayFitZoom)
        FCanvas.Image.ZoomFit();
    // The first frame is drawn at once rather than on the first timer tick.
    Tick();
}

void TPlaybackController::Tick() {
    // A preview draws its one frame only at frame 0; later ticks do nothing until UpdatePreview or
    // a zoom change resets it.
    if (!FPlayer || (Previewing() && FPlayer->FrameNumber() > 0))
        return;
    if (FEnded) {
        // The last frame has had its tick.
        FEnded = false;
        // Without looping, playback stops one tick after the last frame was drawn; with it, frame,
        // count and sound start again from zero.
        if (!Settings().LoopPlay) {
            Stop();
            return;
        }
        FPlayer->SetFrameNumber(0);
        FShown = -1;
        if (FSound.Running())
            StartSound(0, -1);
    }
    // In full playback with sound, a tick draws nothing while the picture is ahead of the sound.
    if (FSound.Running() && !Previewing() && !CatchUpWithSound())
        return;
    if (!Previewing())
        emit FrameShown(FPlayer->FrameNumber() + 1);
    TCanvasRenderer& Renderer = FCanvas.Renderer;
    Renderer.SetView(FCanvas.Image.View().Transform());
    // PlayTick returning false marks the end; a preview never ends this way.
    FEnded = !Renderer.PlayTick(*FPlayer, FClearBackground) && !Previewing();
    ++FShown;
    // The background is cleared only on the first tick after a start, a restart or a zoom change.
    FClearBackground = false;
    FCanvas.Image.Surface()->update();
}

void TPlaybackController::CopyEditFrameToPreview() {
    FPreviewFrames.front()->Assign(FSession.EditFrame(), false);
    FPreviewFrames.front()->SetFrameTween(1);
}

void TPlaybackController::UpdatePreview() {
    if (!Previewing())
        return;
    CopyEditFrameToPreview();
    FPlayer->SetFrameNumber(0);
    FClearBackground = true;
    Tick();
}

void TPlaybackController::Stop() {
    if (!Playing())
        return;
    Timer->SetEnabled(false);
    FSound.Stop();
    FEnded = false;
    FShown = -1;
    FPlayer.reset();
    FPreviewFrames.clear();
    FCanvas.SetFrozen(false);
    // Either restoring the zoom from before Play or a plain redraw puts the edit view back.
    if (Settings().PlayFitZoom)
        FCanvas.Image.SetZoomState(FZoomBefore); // which redraws
    else
        FCanvas.Redraw();
    emit PlayingChanged(false);
}

void TPlaybackController::SetRate(int AFramesPerSecond) {
    FSession.Project().Doc.FrameRate = AFramesPerSecond;
    Timer->SetInterval(CurrentInterval());
}

void TPlaybackController::SetPlayInterval(int AMilliseconds) {
    FSession.Project().Doc.PlayInterval = AMilliseconds;
    Timer->SetInterval(CurrentInterval());
}

int TPlaybackController::CurrentInterval() const {
    // Legacy uses the document's interval in milliseconds; other editions derive it from the frame
    // rate.
    return FSession.Edition() == TEdition::Legacy ? FSession.Project().Doc.PlayInterval
                                                  : PlayInterval(FSession.Project().Doc.FrameRate);
}

void TPlaybackController::ZoomChanged() {
    if (!Playing())
        return;
    FClearBackground = true;
    // A preview is redrawn at once, since its ticks otherwise do nothing after frame 0.
    if (Previewing()) {
        FPlayer->SetFrameNumber(0);
        Tick();
    }
}

void TPlaybackController::StartSound(int64_t AFirst, int64_t ACount) {
    const TSoundTrack& Track = FSession.Sound().Track();
    // Any earlier sound stops first, even when the new one does not start.
    FSound.Stop();
    if (Track.Empty() || Track.Muted || FSession.Edition() == TEdition::Legacy)
        return;
    QString Error;
    // A failure is reported only the first time, with the error text in brackets when there is
    // one.
    if (!FSound.Start(Track, FSession.Project().Doc.FrameRate, AFirst, ACount, Error) && !FToldNoOutput) {
        FToldNoOutput = true;
        Asker().Inform(Phrase(TPhraseType::SNoOutput) +
                       (Error.isEmpty() ? QString() : QStringLiteral(" (") + Error + ')'));
    }
}

void TPlaybackController::Scrub() {
    const int Frame = FSession.EditingFrame();
    if (Playing() || Frame < 0)
        return;
    const std::vector<int64_t> Starts = PlayedFrameStarts(FSession.Project().Doc.Frames);
    const int64_t First = Starts[std::size_t(Frame)];
    // With Starts {0, 4, 10}, frame 1 plays 6 frames of sound from 4; a frame with a count of 0
    // plays no sound.
    const int64_t Count = Starts[std::size_t(Frame) + 1] - First;
    if (Count > 0)
        StartSound(First, Count);
}

bool TPlaybackController::CatchUpWithSound() {
    const int64_t Heard = FSound.PlayedFrame();
    // The picture is ahead: it waits for the sound.
    if (Heard <= FShown)
        return false;
    // The picture fell behind: the frames the sound has passed are skipped, undrawn.
    FPlayer->DoDraw = false;
    while (FShown + 1 < Heard && !FEnded) {
        FEnded = !FPlayer->NextFrame();
        if (!FEnded)
            ++FShown;
    }
    FPlayer->DoDraw = true;
    return true;
}

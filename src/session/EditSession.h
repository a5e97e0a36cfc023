#pragma once

// The editing session behind a main window. It owns the shared edit state (the
// project, the edit frame on the canvas and the stored frame it stands for, the
// undo histories, whether and where the project is saved) and the parts that
// edit it, one for each kind of thing edited: files, frames, figures, camera,
// registries and clipboard. It asks the user through the asker and never
// touches a widget; windows call the parts and redraw when it signals.

#include "session/EditState.h"
#include "session/SessionCamera.h"
#include "session/SessionClipboard.h"
#include "session/SessionFigures.h"
#include "session/SessionFiles.h"
#include "session/SessionFrames.h"
#include "session/SessionRegistries.h"
#include "session/SessionSound.h"

#include "model/app/PhraseType.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TEditSession : public QObject {
    Q_OBJECT
public:
    explicit TEditSession(TEdition AEdition = TEdition::Current, QObject* AParent = nullptr);

    TSessionFiles& Files() { return FFiles; }
    TSessionFrames& Frames() { return FFrames; }
    TSessionFigures& Figures() { return FFigures; }
    const TSessionFigures& Figures() const { return FFigures; }
    TSessionCamera& Camera() { return FCamera; }
    TSessionRegistries& Registries() { return FRegistries; }
    TSessionClipboard& Clipboard() { return FClipboard; }
    TSessionSound& Sound() { return FSound; }
    const TSessionSound& Sound() const { return FSound; }

    // The open project: its document and registries. It stays in one place for
    // the session's life; New and Open fill it anew.
    TProject& Project() { return FState.Project; }
    const TProject& Project() const { return FState.Project; }

    // An export draws from a copy of the project, so the user goes on editing
    // while it runs. Whoever runs one holds a lock from its start to its end:
    // closing asks to stop it first, and the title says that it runs.
    class TExportLock {
    public:
        explicit TExportLock(TEditSession& ASession);
        ~TExportLock();
        TExportLock(const TExportLock&) = delete;
        TExportLock& operator=(const TExportLock&) = delete;

    private:
        TEditSession& FSession;
    };
    bool Exporting() const { return FState.Exports > 0; }

    // One command on the stored frames and the registries: one undo step, however
    // many changes it makes. A step opened within another joins it.
    class TFrameStep {
    public:
        TFrameStep(TEditSession& ASession, TPhraseType APhrase);
        ~TFrameStep();
        TFrameStep(const TFrameStep&) = delete;
        TFrameStep& operator=(const TFrameStep&) = delete;

    private:
        TEditSession& FSession;
    };

    // The frame on the canvas. Edits to it are the window's (through the canvas
    // interaction); each ends with AssignUndo.
    TFigures& EditFrame() { return FState.EditFrame; }
    const TFigures& EditFrame() const { return FState.EditFrame; }
    const TUndoRing& UndoRing() const { return FState.UndoRing; }
    // Undo takes back the edit frame's steps since the last change to the stored
    // frames, then those changes, one command at a time.
    bool CanUndo() const { return FState.UndoRing.CanUndo() || FState.History.CanUndo(); }
    bool CanRedo() const { return FState.UndoRing.CanRedo() || FState.History.CanRedo(); }
    // "Undo", or "Undo <step>"; the same for Redo.
    QString UndoCaption() const;
    QString RedoCaption() const;
    void InitUndo();
    void AssignUndo(TPhraseType APhrase);
    bool Undo();
    bool Redo();

    // The stored frame the edit frame stands for; -1 for the new frame after the last.
    int EditingFrame() const { return FState.EditingFrame; }
    // The frame number the window shows for it, from 1.
    int EditingFrameNumber() const;
    bool FrameEditedSinceSelected() const { return FState.FrameEdited; }
    // The frame a range selection starts from, or -1.
    int LastFrameClicked() const { return FState.LastFrameClicked; }
    // The in-between box: the edit frame's tween count less one, -1 to 65535.
    int TweenBox() const { return FState.TweenBox; }
    void SetTweenBox(int AValue) { FState.TweenBox = AValue; }

    bool Saved() const { return FState.Saved; }
    const QString& MvxPath() const { return FState.MvxPath; }
    void SetSaved(bool AValue);
    // "Save As V4 MVX": Save As writes version 4.
    bool SaveAsV4() const { return FState.SaveAsV4; }
    void SetSaveAsV4(bool AValue) { FState.SaveAsV4 = AValue; }
    // The earlier edition opens versions 2 to 4 as they stand, writes version 4
    // with its backgrounds, and offers to thin out large files.
    TEdition Edition() const { return FState.Edition; }
    // What closing would lose: unsaved changes, and edits to the edit frame not
    // stored yet, whether it stands for a stored frame or the new one after the
    // last. The title's "*" shows it.
    bool HasUnsavedWork() const { return !FState.Saved || FState.FrameEdited; }
    // What a recovery copy can hold: unsaved changes, counting edits to a stored
    // frame not stored back yet.
    bool HasWorkToRecover() const {
        return !FState.Saved || (FState.EditingFrame >= 0 && FState.FrameEdited);
    }
    // The edit frame as storing it would make it, without storing it; null when
    // it stands for no stored frame.
    std::unique_ptr<TFigures> EditFrameAsStored() const;

    // For the parts. Another stored frame is edited, with nothing unstored yet.
    void SetEditingFrame(int AValue);
    // Whether the edit frame holds edits not stored yet; the title follows.
    void SetFrameEdited(bool AValue);
    // Whether a command on the edit frame's figures should reach the selected
    // frames too: asked when another frame than the new one is selected.
    bool AskApplyToSelectedFrames(TPhraseType APhrase) const;
    // Runs AAction on the edit frame. When the user agrees it also runs on each
    // selected frame, with the same figures selected there; then it is all one
    // frame undo step, and the frames are relinked.
    void EditSelectedFigures(TPhraseType APhrase, const std::function<void(TFigures&)>& AAction);
    // The same, asking AAsk and naming the undo step AStep. Without
    // ACarrySelection the action runs on each selected frame as it is.
    void EditFrames(TPhraseType AAsk, TPhraseType AStep, bool ACarrySelection,
                    const std::function<void(TFigures&)>& AAction);
    // The user agreed: one frame step in which AEditAction (when given) runs on
    // the edit frame and AFrameAction on each selected frame.
    void ChangeSelectedFrames(TPhraseType AStep, bool ACarrySelection,
                              const std::function<void(TFigures&)>& AEditAction,
                              const std::function<void(TFigures&)>& AFrameAction);

signals:
    // The edit frame was replaced as a whole (another frame, undo, a new project).
    void EditFrameChanged();
    // Only AFig of the edit frame changed; it covered AOldExtent before.
    void OneFigureChanged(uint16_t AFig, const TRect& AOldExtent);
    // The frame list changed: its length, the selection or a tween count.
    void FramesChanged();
    // Another frame is edited, or the edit frame's tween count changed.
    void EditingFrameChanged();
    // A frame's tween count was set.
    void TweensChanged();
    void SavedChanged();
    void UndoChanged();
    // A new or opened project replaced the old one: its size and rate are new.
    void ProjectReplaced();
    void RecentFilesChanged();
    // Entries of the figure type or background registry came, went or changed.
    void FigureTypesChanged();
    // An export began, or the last one ended.
    void ExportingChanged();
    // Figure type AType left the registry; the types after it moved down one place.
    void FigureTypeRemoved(uint16_t AType);
    // Undo or redo put figure type AType back; the types from there moved up one place.
    void FigureTypeInserted(uint16_t AType);
    void BackgroundsChanged();
    // The project's sound track came, went or was moved, turned or muted.
    void SoundChanged();

private:
    TFrameHistory::TEditing CurrentEditing() const;
    // Edits what an undone or redone frame step says.
    void ApplyEditing(const TFrameHistory::TEditing& AEditing, const TRegistryEffects& AEffects);
    // Undo (ABack) or Redo: the edit frame's ring first, then the frame history.
    bool TakeStep(bool ABack);

    TEditState FState;
    TSessionFiles FFiles{*this, FState};
    TSessionFrames FFrames{*this, FState};
    TSessionFigures FFigures{*this, FState};
    TSessionCamera FCamera{*this, FState};
    TSessionRegistries FRegistries{*this, FState};
    TSessionClipboard FClipboard{*this, FState};
    TSessionSound FSound{*this, FState};
};

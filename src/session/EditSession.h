#pragma once

// The editing session behind a main window: the edit frame on the canvas, the
// stored frame it stands for, the undo history, and whether and where the project
// is saved, with every operation on them. It asks the user through the asker and
// never touches a widget; windows forward commands here and redraw when it signals.

#include "animation/FiguresUnit.h"
#include "animation/Project.h"
#include "animation/TypeCommit.h"
#include "animation/UndoRing.h"
#include "files/Edition.h"
#include "model/app/Asker.h"
#include "model/app/PhraseType.h"
#include "session/FrameHistory.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// How a click picks frames: alone, added or taken away, or a run from the last one clicked.
enum class TFrameSelect { Single, Toggle, Range };

class TImageGeneral;
class TMovraText;
struct TTextStyle;

class TEditSession : public QObject {
    Q_OBJECT
public:
    explicit TEditSession(TEdition AEdition = TEdition::Current, QObject* AParent = nullptr);

    // The open project: its document and registries. It stays in one place for
    // the session's life; New and Open fill it anew.
    TProject& Project() { return FProject; }
    const TProject& Project() const { return FProject; }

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
    bool Exporting() const { return FExports > 0; }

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
    TFigures& EditFrame() { return FEditFrame; }
    const TFigures& EditFrame() const { return FEditFrame; }
    const TUndoRing& UndoRing() const { return FUndoRing; }
    // Undo takes back the edit frame's steps since the last change to the stored
    // frames, then those changes, one command at a time.
    bool CanUndo() const { return FUndoRing.CanUndo() || FFrameHistory.CanUndo(); }
    bool CanRedo() const { return FUndoRing.CanRedo() || FFrameHistory.CanRedo(); }
    // "Undo", or "Undo <step>"; the same for Redo.
    QString UndoCaption() const;
    QString RedoCaption() const;

    // The stored frame the edit frame stands for; -1 for the new frame after the last.
    int EditingFrame() const { return FEditingFrame; }
    // The frame number the window shows for it, from 1.
    int EditingFrameNumber() const;
    bool FrameEditedSinceSelected() const { return FFrameEditedSinceSelected; }
    // The frame a range selection starts from, or -1.
    int LastFrameClicked() const { return FLastFrameClicked; }
    // The in-between box: the edit frame's tween count less one, -1 to 65535.
    int TweenBox() const { return FTweenBox; }
    void SetTweenBox(int AValue) { FTweenBox = AValue; }

    bool Saved() const { return FSaved; }
    const QString& MvxPath() const { return FMvxPath; }
    void SetSaved(bool AValue);
    // "Save As V4 MVX": Save As writes version 4.
    bool SaveAsV4() const { return FSaveAsV4; }
    void SetSaveAsV4(bool AValue) { FSaveAsV4 = AValue; }
    // The earlier edition opens versions 2 to 4 as they stand, writes version 4
    // with its backgrounds, and offers to thin out large files.
    TEdition Edition() const { return FEdition; }

    // Frames. Each stores the edit frame first where the user would expect it.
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

    // The edit frame.
    void AddFigure(uint16_t AFigureType, TPointF APos, bool AddingMultiple, float AScale);
    // Edit menu commands; all but the selection are one undo step each.
    void DuplicateSelected(float AOffset);
    // Deletes the selected figures, offering to remove the figure types that no
    // figure holds any more.
    void DeleteSelected();
    // Deletes, in every stored frame, the figures no one can see: outside the
    // animation area, or invisible and joined to nothing. AProgress hears the
    // share done, in percent.
    void DeleteFiguresOutsideArea(const std::function<void(int)>& AProgress);
    // After opening a file of more than 5,000,000 bytes with 41 or more such
    // figures, asks whether to delete them.
    void OfferLargeFileOptimisation(qint64 AFileSize);
    // Removes every figure type that no figure holds, as one undo step, and says how many went.
    void DeleteUnusedTypes();
    void ResetSelectedPose();
    // ASameType: every figure of a selected figure's type.
    void SelectAll(bool ASameType);

    // The selected-figure controls. The commands that can also change the same
    // figures in the other selected frames ask whether to.
    // To the middle of the animation, or to AInView (the middle of the view).
    void CenterSelected(std::optional<TPointF> AInView);
    void FlipSelected(bool AVertical);
    void ChangeFigOrder(bool ARaise, bool AOneStep);
    // Absolute: the first selected figure gets AScale (1.5 for 150 %), the others
    // keep their sizes relative to it.
    void ScaleSelected(float AScale);
    // Enter in the scale box: the same figures in the other selected frames
    // change by as much, when the user agrees.
    void ScaleSelectedFrames();
    // After a drag that moved figures by their origin or moved the camera: the
    // same move in the other selected frames, when the user agrees.
    void ApplyDragToSelectedFrames(bool AOriginMoved, bool ACameraMoved);
    // 0 opaque to 255 invisible; AFinal when the user let go of the bar.
    void SetSelectedTransparency(uint8_t ATransparency, bool AFinal);
    struct TFigureColor {
        TColor Color = 0;
        uint8_t Transparency = 0;
    };
    // Without a colour the figures take their type's own colours again.
    void SetSelectedColor(std::optional<TFigureColor> AColor);

    // Joining: one selected figure, and at least one other in the frame.
    bool CanJoin() const;
    // The selected figure is joined, or join mode is armed (the Join button shows it).
    bool JoinShown() const;
    // J: arms join mode, or cancels it, unjoining a joined figure.
    void ToggleJoin();
    void CancelJoin();
    // A handle pressed while join mode is armed joins the selected figure at its
    // vertex. True when the press is taken for that, whether the join worked or not.
    bool TryJoinToHandle(THandleRef AHandle, bool AMoveOrigin);

    // The camera commands of the View menu (EditSessionCamera.cpp), each in the
    // other selected frames too when the user agrees.
    void ResetCamera();
    void CenterCameraOverSelected();
    void ApplyCameraToFigures();
    // The camera covers what the canvas shows: AViewSize page units around ACentre.
    void AlignCameraWithCanvas(TPointF ACentre, TPointF AViewSize);
    void InitUndo();
    void AssignUndo(TPhraseType APhrase);
    bool Undo();
    bool Redo();

    // The project. New and Open ask about unsaved work first and answer whether
    // the project was replaced.
    bool NewProject();
    bool OpenProject(const QString& APath);
    // Opens ACopy, a recovery copy, as the unsaved project it was, under
    // AOriginalPath (empty for a project never saved).
    bool RecoverProject(const QString& ACopy, const QString& AOriginalPath);
    // What closing would lose: unsaved changes, and edits to the edit frame not
    // stored yet, whether it stands for a stored frame or the new one after the
    // last. The title's "*" shows it.
    bool HasUnsavedWork() const { return !FSaved || FFrameEditedSinceSelected; }
    // What a recovery copy can hold: unsaved changes, counting edits to a stored
    // frame not stored back yet.
    bool HasWorkToRecover() const { return !FSaved || (FEditingFrame >= 0 && FFrameEditedSinceSelected); }
    // The edit frame as storing it would make it, without storing it; null when
    // it stands for no stored frame.
    std::unique_ptr<TFigures> EditFrameAsStored() const;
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
    // A figure type changed in the builder: every figure of it, in every frame and
    // the edit frame, is posed again in the new type, which then takes the old
    // one's place in the registry unless it has a place of its own. One undo step,
    // with whatever else runs within an open TFrameStep.
    void UpdateFramesForType(const TTypeChange& AChange);
    // Figure types and backgrounds, as the selectors show them.
    // Appends a figure type under AName, or under "AName(2)" and so on when taken.
    uint16_t RegisterFigureType(std::unique_ptr<TFigureType> AType, const QString& AName);
    // Renames an entry; false, with a message, when another entry has that name.
    bool RenameFigureType(uint16_t AType, const QString& AName);
    bool RenameBackground(uint16_t ABack, const QString& AName);
    // Makes ABack the edit frame's background. The one it replaces goes, when the
    // user agrees, if no other frame uses it any more; then the choice is a step of
    // the frame history rather than of the edit frame's.
    void SetBackground(uint16_t ABack);
    // Set Background Colour: an equal background is chosen again; a new one is
    // named by the user and added.
    void AddColorBackground(std::unique_ptr<TImageGeneral> ABack);
    // Load Background Image: asks for a picture file and loads it.
    void LoadBackground();
    void LoadBackgroundImage(const QString& APath);
    // Load Sprite Image: asks for picture files and loads them.
    void LoadSprites(TPointF APos);
    // Makes a figure type of each picture file and adds one figure of each at APos,
    // all as one addition; the files that failed are told once for each reason.
    void LoadSpriteImages(const QStringList& AFiles, TPointF APos);

    // A text object: a new figure type of it, and a figure of that at APos drawn at
    // AScale; refused when the registry is full. False when nothing was added.
    bool AddTextObject(const TMovraText& AText, const TTextStyle& AStyle, TPointF APos, float AScale);
    // Rewrites text type AType in place, as one undo step; every figure of it
    // follows the new text's length. False when nothing changed.
    bool ModifyTextType(uint16_t AType, const TMovraText& AText, const TTextStyle& AStyle);

    // Copy and paste (EditSessionClipboard.cpp), through the clipboard files that
    // every running copy shares and the system clipboard. A paste of damaged data
    // or of another version changes nothing and says so; each answers whether
    // anything was pasted.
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

    // "Import SVG (beta)": a figure type from a drawing the user picks, named after
    // its file, and one figure of it at APos.
    void ImportSvgFigure(TPointF APos);
    // "SVG handles" and "SVG no handles": the edit frame as a drawing; with
    // AHandles, its handles as the canvas draws them with those options at AZoom.
    void SaveSvgFrame(const TDrawOptions* AHandles, float AZoom);

    // What a new figure type or background is called when the user gives no
    // name: "Fig " or "Back " and the count of its registry.
    QString DefaultEntryName(TNameKind AKind) const;

    // Adds a path to the recent animations; false for anything but an .mvx.
    bool AddRecentFile(const QString& APath);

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

private:
    TFrameHistory::TEditing CurrentEditing() const;
    // Edits what an undone or redone frame step says.
    void ApplyEditing(const TFrameHistory::TEditing& AEditing, const TRegistryEffects& AEffects);
    // Undo (ABack) or Redo: the edit frame's ring first, then the frame history.
    bool TakeStep(bool ABack);
    bool AskApplyToSelectedFrames(TPhraseType APhrase) const;
    // A figure type still held by some figure (the built-in ones always are).
    bool TypeInUse(uint16_t AType) const;
    // Removes each of ATypes that no figure holds any more, asking first (with
    // Yes to All and No to All for one of several) or not at all, and renumbers
    // the later types everywhere, as one undo step. True when one was removed.
    enum class TRemoval { AskOne, AskEachOfSeveral, All };
    bool RemoveUnusedTypes(std::vector<uint16_t> ATypes, TRemoval AHow);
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
    std::vector<std::pair<uint16_t, uint8_t>> FTransparencyBefore;
    bool FAddFigureDoMultiFrame = false;

    void SetEditingFrame(int AValue);
    // Whether the edit frame holds edits not stored yet; the title follows.
    void SetFrameEdited(bool AValue);
    void DestroyProject();
    // Offers to save unsaved work: Save, Don't Save or Cancel; false when the project must stay.
    bool OfferSave();
    bool BackgroundInUse(uint16_t ABack) const;
    // Saves to APath (ending in .mvx); false when it failed and was reported.
    bool WriteAnimation(const QString& APath, bool AsV4 = false);
    // The save dialog and the replace question; the .mvx path, or empty.
    QString AskSavePath();
    // Reads APath and, once the user let the open project go, puts it in its
    // place; false when it could not be read or the user kept the project.
    bool ReplaceProject(const QString& APath);
    // The folder of a file just saved or opened is where the next dialog starts.
    void RememberFolder(const QString& APath);

    TProject FProject;
    TFigures FEditFrame;
    TUndoRing FUndoRing;
    TFrameHistory FFrameHistory{FProject};
    int FEditingFrame = -1;
    bool FFrameEditedSinceSelected = false;
    int FLastFrameClicked = -1;
    int FTweenBox = 0;
    bool FSaved = true;
    QString FMvxPath;
    int FExports = 0;
    const TEdition FEdition;
    bool FSaveAsV4 = false;
};

// The session's shared edit state: its flags, the export lock, the frame step,
// and the commands that reach the selected frames when the user agrees.

#include "session/EditSession.h"

#include "animation/FrameListOps.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <algorithm>

// The edit state is built with the edition before InitUndo runs, so the edit frame's undo ring is
// set up before any edit can reach it.
TEditSession::TEditSession(TEdition AEdition, QObject* AParent) : QObject(AParent), FState(AEdition) {
    InitUndo();
}

// Locks nest, and only the first lock raises ExportingChanged. With two exports, the count goes
// 0→1 and signals, then 1→2 quietly; ending them goes 2→1 quietly, then 1→0 and signals again.
TEditSession::TExportLock::TExportLock(TEditSession& ASession) : FSession(ASession) {
    if (FSession.FState.Exports++ == 0)
        emit FSession.ExportingChanged();
}

TEditSession::TExportLock::~TExportLock() {
    if (--FSession.FState.Exports == 0)
        emit FSession.ExportingChanged();
}

// The history step begins with what is edited now, and the destructor ends it with what is edited
// then, so the step holds both ends. A step nested in another still emits UndoChanged when it
// ends.
TEditSession::TFrameStep::TFrameStep(TEditSession& ASession, TPhraseType APhrase) : FSession(ASession) {
    FSession.FState.History.Begin(APhrase, FSession.CurrentEditing());
}

TEditSession::TFrameStep::~TFrameStep() {
    FSession.FState.History.End(FSession.CurrentEditing());
    emit FSession.UndoChanged();
}

// A stored frame shows its index plus one: frame 2 shows as 3. The new frame after the last shows
// as the frame count plus one: with 10 frames, -1 shows as 11.
int TEditSession::EditingFrameNumber() const {
    return FState.EditingFrame >= 0 ? FState.EditingFrame + 1 : FState.Project.Doc.NumFrames() + 1;
}

// Setting the value it already has emits nothing.
void TEditSession::SetSaved(bool AValue) {
    if (AValue == FState.Saved)
        return;
    FState.Saved = AValue;
    emit SavedChanged();
}

// Choosing another frame clears the edited flag, which may emit SavedChanged through
// SetFrameEdited.
void TEditSession::SetEditingFrame(int AValue) {
    FState.EditingFrame = AValue;
    SetFrameEdited(false);
}

// The signal follows HasUnsavedWork, not the flag. When the project is already unsaved, the title
// shows "*" either way, so turning FrameEdited on or off emits nothing.
void TEditSession::SetFrameEdited(bool AValue) {
    if (AValue == FState.FrameEdited)
        return;
    const bool WasUnsaved = HasUnsavedWork();
    FState.FrameEdited = AValue;
    if (HasUnsavedWork() != WasUnsaved)
        emit SavedChanged();
}

// The user is not asked, and false comes back, when the new frame is edited or fewer than two
// frames are selected. True needs both conditions and a confirmation.
bool TEditSession::AskApplyToSelectedFrames(TPhraseType APhrase) const {
    if (FState.EditingFrame < 0 || FState.Project.Doc.SelectedFrames.size() < 2)
        return false;
    return Confirm(Phrase(APhrase) + QStringLiteral(": ") + Phrase(TPhraseType::MOverwriteDef));
}

// The question and the undo step share one phrase, and the selection is carried to each frame.
void TEditSession::EditSelectedFigures(TPhraseType APhrase, const std::function<void(TFigures&)>& AAction) {
    EditFrames(APhrase, APhrase, true, AAction);
}

void TEditSession::EditFrames(TPhraseType AAsk, TPhraseType AStep, bool ACarrySelection,
                              const std::function<void(TFigures&)>& AAction) {
    // When the user is not asked or declines, only the edit frame changes, as one step of its own
    // undo ring.
    if (!AskApplyToSelectedFrames(AAsk)) {
        AAction(FState.EditFrame);
        AssignUndo(AStep);
        emit EditFrameChanged();
        return;
    }
    // One action serves both the edit frame and the stored frames.
    ChangeSelectedFrames(AStep, ACarrySelection, AAction, AAction);
}

// Needs a non-empty SelectedFrames, because front and back are read. EditFrames only reaches here
// after AskApplyToSelectedFrames found at least two.
void TEditSession::ChangeSelectedFrames(TPhraseType AStep, bool ACarrySelection,
                                        const std::function<void(TFigures&)>& AEditAction,
                                        const std::function<void(TFigures&)>& AFrameAction) {
    TDocument& Doc = FState.Project.Doc;
    // The sorted copy gives First and Last from its ends and lets binary_search below test for a
    // neighbour.
    std::vector<int32_t> Frames = Doc.SelectedFrames;
    std::sort(Frames.begin(), Frames.end());
    std::vector<int32_t> IDs;
    // The selection is carried by figure ID, because a figure's index can differ from frame to
    // frame.
    for (const uint16_t Fig : FState.EditFrame.EditSelected)
        IDs.push_back(FState.EditFrame.Figures[Fig].ID);
    // One frame step holds the edit frame and the stored frames, with the links
    // to the frames around them.
    const int32_t First = std::max(Frames.front() - 1, 0);
    // Example: frames {5, 3} selected out of 10 sort to {3, 5}, giving First 2 and Last 6, so
    // Change covers 5 frames from frame 2. With {0, 9}, the clamps give 0 and 9.
    const int32_t Last = std::min(Frames.back() + 1, Doc.NumFrames() - 1);
    {
        // The inner scope ends the frame step, with its UndoChanged, before InitUndo and the
        // signals below.
        const TFrameStep Step(*this, AStep);
        if (AEditAction)
            AEditAction(FState.EditFrame);
        FState.History.Change(First, Last - First + 1, [&] {
            for (const int32_t F : Frames) {
                TFigures& Frame = *Doc.Frames[F];
                // Without carrying the selection, each frame takes the action as its selection
                // stands.
                if (!ACarrySelection) {
                    AFrameAction(Frame);
                    continue;
                }
                // Each ID found anywhere in the frame is selected there.
                Frame.SelectNone();
                for (const int32_t ID : IDs)
                    if (const int Fig = Frame.FindID(ID, 0, 0, Frame.NumFigures() - 1); Fig >= 0)
                        Frame.SelectFigure(Fig, false);
                // A frame holding none of the edit frame's selected figures is not acted on.
                if (Frame.NumSelected() > 0)
                    AFrameAction(Frame);
                // Each frame is left with its last figure selected alone.
                if (Frame.NumFigures() > 0)
                    Frame.SelectFigure(Frame.NumFigures() - 1, true);
            }
            // Each selected frame is linked to the one before it. It is linked to the one after
            // only when that frame is not selected, since that frame links back itself. Example:
            // with {3, 4} selected, 3 links 2–3, and 4 links 3–4 and 4–5, so 3–4 is linked once.
            for (const int32_t F : Frames) {
                if (F > 0)
                    LinkFrames(*Doc.Frames[F - 1], *Doc.Frames[F]);
                if (F + 1 < Doc.NumFrames() && !std::binary_search(Frames.begin(), Frames.end(), F + 1))
                    LinkFrames(*Doc.Frames[F], *Doc.Frames[F + 1]);
            }
        });
    }
    // The edit frame's own undo steps would stand in front of the frame step.
    InitUndo();
    // The stored frames changed, so the project is unsaved whatever the edit frame holds.
    SetSaved(false);
    emit FramesChanged();
    emit EditFrameChanged();
}

// The copy takes its tween count from the in-between box, so a box value not yet stored shows in
// the result.
std::unique_ptr<TFigures> TEditSession::EditFrameAsStored() const {
    if (FState.EditingFrame < 0)
        return nullptr;
    auto Stored = std::make_unique<TFigures>();
    Stored->Assign(FState.EditFrame, true);
    Stored->SetFrameTween(TweenFromBox(FState.TweenBox));
    return Stored;
}

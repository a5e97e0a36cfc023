#pragma once

// Undo and redo by whole snapshots: a ring of at most ACapacity states, each
// labelled with the step that made it. The oldest state falls off when the ring
// is full; a new step after an undo drops what could have been redone.

#include <cassert>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <typename T, typename TLabel> class TSnapshotRing {
public:
    // How a state is copied into a snapshot and back.
    using TCopy = std::function<void(T& ATarget, const T& ASource)>;

    TSnapshotRing(int ACapacity, TCopy ACopy)
        : FSnapshots(std::size_t(ACapacity)), FLabels(std::size_t(ACapacity)), FCopy(std::move(ACopy)) {
        assert(ACapacity >= 2);
    }

    // A new history whose only state is AState.
    void Reset(const T& AState, TLabel ALabel) {
        FStart = 0;
        FCount = 0;
        FRedo = 0;
        Push(AState, std::move(ALabel));
    }

    // Records the state after a step.
    void Push(const T& AState, TLabel ALabel) {
        if (FCount < Capacity())
            ++FCount;
        else
            FStart = (FStart + 1) % Capacity();
        Store(FCount - 1, AState, std::move(ALabel));
        FRedo = 0;
    }

    // Folds a step into the newest one, which then holds AState.
    void ReplaceNewest(const T& AState, TLabel ALabel) {
        assert(FCount > 0);
        Store(FCount - 1, AState, std::move(ALabel));
        FRedo = 0;
    }

    bool CanUndo() const { return FCount > 1; }
    bool CanRedo() const { return FRedo > 0; }
    int UndoableSteps() const { return FCount - 1; }

    // Copies the previous (next) state into AState; false when there is none.
    bool Undo(T& AState) {
        if (!CanUndo())
            return false;
        --FCount;
        ++FRedo;
        FCopy(AState, *FSnapshots[Slot(FCount - 1)]);
        return true;
    }
    bool Redo(T& AState) {
        if (!CanRedo())
            return false;
        ++FCount;
        --FRedo;
        FCopy(AState, *FSnapshots[Slot(FCount - 1)]);
        return true;
    }

    // The step that Undo would take back, and the one that Redo would bring back.
    const TLabel& UndoLabel() const { return FLabels[Slot(FCount - 1)]; }
    const TLabel& RedoLabel() const { return FLabels[Slot(FCount)]; }

    // Changes every stored state alike, as when what they all refer to moves.
    template <typename TVisit> void ForEachStored(TVisit AVisit) {
        for (auto& Snapshot : FSnapshots)
            if (Snapshot)
                AVisit(*Snapshot);
    }

private:
    int Capacity() const { return int(FSnapshots.size()); }
    int Slot(int AOffset) const { return (FStart + AOffset) % Capacity(); }

    void Store(int AOffset, const T& AState, TLabel ALabel) {
        auto& Snapshot = FSnapshots[Slot(AOffset)];
        if (!Snapshot)
            Snapshot = std::make_unique<T>();
        FCopy(*Snapshot, AState);
        FLabels[Slot(AOffset)] = std::move(ALabel);
    }

    std::vector<std::unique_ptr<T>> FSnapshots; // made when first needed
    std::vector<TLabel> FLabels;
    TCopy FCopy;
    int FStart = 0; // the oldest state's slot
    int FCount = 0; // states from the oldest up to the current one
    int FRedo = 0;  // states after the current one that Redo brings back
};

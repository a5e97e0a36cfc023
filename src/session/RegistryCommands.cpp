/*
 * Builds the registry commands that the frame history can undo and redo, plus helpers that
 * renumber frame contents. A type presence command takes a figure type out of the registry or puts
 * it back, and shifts every stored frame's figure type indices by one to match. A background
 * removal takes a background out, moves later numbers down in each stored frame and remembers the
 * frames it changed. A type rewrite swaps the registry entry with a kept copy. Each command
 * reports what it touched through TRegistryEffects.
 */
#include "session/RegistryCommands.h"

void MoveTypesFrom(TFigures& AFrame, uint16_t AFrom, int ABy) {
    for (TFigure& Figure : AFrame.Figures)
        if (Figure.FigType() >= AFrom)
            Figure.MoveToTypeIndex(uint16_t(Figure.FigType() + ABy));
}

// Numbers at or above the removed one move down by one, and 0 never moves: removing 3 turns 5 into
// 4 and 3 into 2, and leaves 2 as it is.
uint16_t BackgroundAfterRemoval(uint16_t AIndex, uint16_t ARemoved) {
    return uint16_t(AIndex >= ARemoved && AIndex > 0 ? AIndex - 1 : AIndex);
}

namespace {
void RenumberTypes(TDocument& ADoc, uint16_t AFrom, int ABy) {
    for (const auto& Frame : ADoc.Frames)
        MoveTypesFrom(*Frame, AFrom, ABy);
}

// A whole copy of a type, with what Assign leaves out.
void CopyType(TFigureType& ATo, const TFigureType& AFrom) {
    ATo.Assign(AFrom);
    ATo.SingleColor = AFrom.SingleColor;
}
} // namespace

// The constructor is private, so these factories are the only way to make the command. A removal
// is absent afterwards, so its Redo takes the type out and its Undo puts it back.
std::unique_ptr<TTypePresence> TTypePresence::Removal(uint16_t AType) {
    return std::unique_ptr<TTypePresence>(new TTypePresence(AType, false));
}

std::unique_ptr<TTypePresence> TTypePresence::Addition(uint16_t AType) {
    return std::unique_ptr<TTypePresence>(new TTypePresence(AType, true));
}

void TTypePresence::Take(TProject& AProject, TRegistryEffects& AEffects) {
    // The entry and its name are held until Put. The types after FType then move down, so removing
    // type 2 turns a figure of type 5 into 4.
    FHeld = AProject.FigureTypes.Take(FType, FName);
    RenumberTypes(AProject.Doc, uint16_t(FType + 1), -1);
    AEffects.TypeMoves.emplace_back(FType, false);
    AEffects.Types = true;
}

void TTypePresence::Put(TProject& AProject, TRegistryEffects& AEffects) {
    // Renumbering first lifts figures of FType and later before the entry is inserted at FType,
    // the mirror of Take's order.
    RenumberTypes(AProject.Doc, FType, +1);
    AProject.FigureTypes.Insert(FType, std::move(FHeld), FName);
    AEffects.TypeMoves.emplace_back(FType, true);
    AEffects.Types = true;
}

void TTypePresence::Undo(TProject& AProject, TRegistryEffects& AEffects) {
    if (FPresentAfter)
        Take(AProject, AEffects);
    else
        Put(AProject, AEffects);
}

void TTypePresence::Redo(TProject& AProject, TRegistryEffects& AEffects) {
    if (FPresentAfter)
        Put(AProject, AEffects);
    else
        Take(AProject, AEffects);
}

void TBackgroundRemoval::Redo(TProject& AProject, TRegistryEffects& AEffects) {
    // FChanged is rebuilt on every Redo, so it matches the frames as they are now.
    FHeld = AProject.Backgrounds.Take(FBack, FName);
    FChanged.clear();
    const TFrameSequence& Frames = AProject.Doc.Frames;
    for (int32_t F = 0; F < int32_t(Frames.size()); ++F) {
        TFigures& Frame = *Frames[std::size_t(F)];
        const TFrameBacks Was{F, Frame.Background(), Frame.Background2()};
        Frame.SetBackground(BackgroundAfterRemoval(Was.Background, FBack));
        Frame.SetBackground2(BackgroundAfterRemoval(Was.Background2, FBack));
        // Only frames whose numbers moved are kept for Undo to restore.
        if (Frame.Background() != Was.Background || Frame.Background2() != Was.Background2)
            FChanged.push_back(Was);
    }
    AEffects.Backgrounds = true;
}

void TBackgroundRemoval::Undo(TProject& AProject, TRegistryEffects& AEffects) {
    // After reinserting at FBack, the recorded numbers are restored exactly, including frames that
    // pointed at FBack itself.
    AProject.Backgrounds.Insert(FBack, std::move(FHeld), FName);
    for (const TFrameBacks& Was : FChanged) {
        TFigures& Frame = *AProject.Doc.Frames.at(std::size_t(Was.Frame));
        Frame.SetBackground(Was.Background);
        Frame.SetBackground2(Was.Background2);
    }
    AEffects.Backgrounds = true;
}

TTypeRewrite::TTypeRewrite(uint16_t AType, const TFigureType& ANew) : FType(AType) {
    // FOther starts as the new version, which is not yet in the registry.
    CopyType(FOther, ANew);
}

// Exchanges the registry entry with FOther, so the same call serves Undo and Redo: after Redo
// FOther holds the old version, and after Undo it holds the new one.
void TTypeRewrite::Swap(TProject& AProject, TRegistryEffects& AEffects) {
    TFigureType& Entry = AProject.FigureTypes[FType];
    TFigureType Current;
    CopyType(Current, Entry);
    CopyType(Entry, FOther);
    CopyType(FOther, Current);
    AEffects.Types = true;
}

void TTypeRewrite::Undo(TProject& AProject, TRegistryEffects& AEffects) {
    Swap(AProject, AEffects);
}

void TTypeRewrite::Redo(TProject& AProject, TRegistryEffects& AEffects) {
    Swap(AProject, AEffects);
}

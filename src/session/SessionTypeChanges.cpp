// A figure type changed in the builder, and the names new entries get.

#include "session/EditSession.h"
#include "session/SessionRegistries.h"

#include "animation/CameraUnit.h"
#include "animation/FrameListOps.h"
#include "files/AnimationFile.h"
#include "files/SafeFile.h"
#include "files/StkFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

void TSessionRegistries::UpdateFramesForType(const TTypeChange& AChange) {
    // The frame changes and the type rewrite below all fall into this one undo step.
    const TEditSession::TFrameStep Step(FSession, TPhraseType::BEditTypeCap);
    TTypeCommit Commit(AChange);
    TDocument& Doc = FState.Project.Doc;
    bool FrameChanged = false;
    // Stored frames holding the old index are updated through History.Change, which makes them
    // undoable; the edit frame is updated directly after.
    for (int32_t F = 0; F < Doc.NumFrames(); ++F)
        if (Doc.Frames[F]->HoldsType(AChange.OldIndex)) {
            FState.History.Change(F, 1, [&] { Commit.UpdateFrame(*Doc.Frames[F]); });
            FrameChanged = true;
        }
    Commit.UpdateFrame(FState.EditFrame);
    // When the index stays the same, the registry entry is rewritten in place and its
    // Correspondence cleared; a new index already has its own entry.
    if (AChange.NewIndex == AChange.OldIndex) {
        FState.History.Do(std::make_unique<TTypeRewrite>(AChange.NewIndex, AChange.New));
        FState.Project.FigureTypes[AChange.NewIndex].Correspondence.clear();
    }
    FSession.InitUndo();
    // Only a change to a stored frame marks the animation unsaved.
    if (FrameChanged)
        FSession.SetSaved(false);
    emit FSession.FigureTypesChanged();
    emit FSession.FramesChanged();
    emit FSession.EditFrameChanged();
}

QString TSessionRegistries::DefaultEntryName(TNameKind AKind) const {
    // The registry's count fills the phrase, so with 5 backgrounds it is given 5.
    return AKind == TNameKind::Background
               ? Phrase(TPhraseType::MBackName).arg(FState.Project.BackgroundCount())
               : Phrase(TPhraseType::MFigName).arg(FState.Project.TypeCount());
}

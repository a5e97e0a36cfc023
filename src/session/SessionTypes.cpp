// The figure type registry's clean-up: removing the types no figure holds any
// more, each with the later types renumbered in every frame, as one undo step.

#include "session/EditSession.h"
#include "session/SessionRegistries.h"

#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"

void TSessionRegistries::DeleteUnusedTypes() {
    // A type no figure holds has nothing to lose: they all go without a question.
    std::vector<uint16_t> Unused;
    for (uint16_t Type = FState.Project.TypeCount(); Type-- > 2;)
        if (!TypeInUse(Type))
            Unused.push_back(Type);
    if (!Unused.empty())
        RemoveUnusedTypes(Unused, TRemoval::All);
    Asker().Inform(QString::number(Unused.size()) + QStringLiteral(" ") + Phrase(TPhraseType::MTypesRemoved));
}

bool TSessionRegistries::TypeInUse(uint16_t AType) const {
    if (AType <= 1)
        return true;
    if (FState.EditFrame.HoldsType(AType))
        return true;
    const TDocument& Doc = FState.Project.Doc;
    for (int32_t F = 0; F < Doc.NumFrames(); ++F)
        if (F != FState.EditingFrame && Doc.Frames[F]->HoldsType(AType))
            return true;
    return false;
}

bool TSessionRegistries::RemoveUnusedTypes(std::vector<uint16_t> ATypes, TRemoval AHow) {
    const TEditSession::TFrameStep Step(FSession, TPhraseType::MDelUnused);
    bool YesToAll = AHow == TRemoval::All;
    bool Removed = false;
    for (std::size_t I = 0; I < ATypes.size(); ++I) {
        const uint16_t Type = ATypes[I];
        if (TypeInUse(Type))
            continue;
        TAnswer Answer = TAnswer::Yes;
        if (!YesToAll)
            Answer = Asker().Ask(
                Phrase(TPhraseType::MFigType) + QStringLiteral(" '") + FState.Project.FigureTypes.Name(Type) +
                    QStringLiteral("' ") + Phrase(TPhraseType::MRemoveFigType),
                AHow == TRemoval::AskEachOfSeveral ? TQuestion::YesNoCancelAll : TQuestion::YesNo);
        if (Answer == TAnswer::NoToAll || Answer == TAnswer::Cancel)
            break;
        YesToAll = YesToAll || Answer == TAnswer::YesToAll;
        if (Answer != TAnswer::Yes && Answer != TAnswer::YesToAll)
            continue;
        // The edited frame's stored copy takes the edit frame first, so that no
        // stored frame holds a type that goes.
        if (!Removed)
            FSession.Frames().StoreEditedFrame(false, false);
        // The types after it move down one place, in every frame and in the list still to ask about.
        FState.History.Do(TTypePresence::Removal(Type));
        MoveTypesFrom(FState.EditFrame, uint16_t(Type + 1), -1);
        for (uint16_t& Later : ATypes)
            if (Later > Type)
                --Later;
        Removed = true;
        emit FSession.FigureTypeRemoved(Type);
    }
    if (!Removed)
        return false;
    FSession.InitUndo();
    FSession.SetSaved(false);
    emit FSession.FigureTypesChanged();
    emit FSession.FramesChanged();
    return true;
}

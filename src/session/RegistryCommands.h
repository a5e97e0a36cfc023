#pragma once

// Changes to a project's registries that the frame history can take back and
// bring back: a figure type or background that went or came, and a type
// rewritten in place. Each records what it changed, not the project: a removal
// keeps the entry and renumbers the frames back, a rewrite keeps the other version.

#include "animation/Project.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// What an undone or redone step did to the registries, for the windows that show them.
struct TRegistryEffects {
    // Figure types that went (false) or came (true) at an index, in the order it happened.
    std::vector<std::pair<uint16_t, bool>> TypeMoves;
    bool Types = false;
    bool Backgrounds = false;
    bool Sound = false;
};

// Moves every figure of AFrame whose type is AFrom or later by ABy places.
void MoveTypesFrom(TFigures& AFrame, uint16_t AFrom, int ABy);
// A background number once background ARemoved has left the registry.
uint16_t BackgroundAfterRemoval(uint16_t AIndex, uint16_t ARemoved);

class TProjectCommand {
public:
    virtual ~TProjectCommand() = default;
    virtual void Undo(TProject& AProject, TRegistryEffects& AEffects) = 0;
    virtual void Redo(TProject& AProject, TRegistryEffects& AEffects) = 0;
};

// A figure type that no stored frame holds leaves the registry (or, with
// AddedAtEnd, one that was appended comes): the types after it move, and the
// stored frames' figures with them.
class TTypePresence : public TProjectCommand {
public:
    static std::unique_ptr<TTypePresence> Removal(uint16_t AType);
    static std::unique_ptr<TTypePresence> Addition(uint16_t AType);
    void Undo(TProject& AProject, TRegistryEffects& AEffects) override;
    void Redo(TProject& AProject, TRegistryEffects& AEffects) override;

private:
    TTypePresence(uint16_t AType, bool APresentAfter) : FType(AType), FPresentAfter(APresentAfter) {}
    void Take(TProject& AProject, TRegistryEffects& AEffects);
    void Put(TProject& AProject, TRegistryEffects& AEffects);

    uint16_t FType;
    bool FPresentAfter;
    // The entry while it is out of the registry.
    std::unique_ptr<TFigureType> FHeld;
    QString FName;
};

// A background that no stored frame shows leaves the registry; the later ones move down.
class TBackgroundRemoval : public TProjectCommand {
public:
    explicit TBackgroundRemoval(uint16_t ABack) : FBack(ABack) {}
    void Undo(TProject& AProject, TRegistryEffects& AEffects) override;
    void Redo(TProject& AProject, TRegistryEffects& AEffects) override;

private:
    struct TFrameBacks {
        int32_t Frame = 0;
        uint16_t Background = 0;
        uint16_t Background2 = 0;
    };
    uint16_t FBack;
    std::unique_ptr<TImageGeneral> FHeld;
    QString FName;
    // The stored frames whose background numbers the removal changed, as they were.
    std::vector<TFrameBacks> FChanged;
};

// A figure type rewritten in place, with the version that is not in the registry.
class TTypeRewrite : public TProjectCommand {
public:
    // Rewrites type AType as ANew once carried out.
    TTypeRewrite(uint16_t AType, const TFigureType& ANew);
    void Undo(TProject& AProject, TRegistryEffects& AEffects) override;
    void Redo(TProject& AProject, TRegistryEffects& AEffects) override;

private:
    void Swap(TProject& AProject, TRegistryEffects& AEffects);

    uint16_t FType;
    TFigureType FOther;
};

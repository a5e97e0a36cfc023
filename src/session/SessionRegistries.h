#pragma once

// The session's figure types and backgrounds, as the selectors show them:
// adding them (pictures, colours, sprites, text objects, SVG drawings),
// renaming, choosing a background, the builder's changed types, and removing
// what no frame uses any more, each removal one undo step.

#include "animation/TypeCommit.h"
#include "model/app/Asker.h"
#include "model/core/GlobalTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TEditSession;
class TFigureType;
class TImageGeneral;
class TMovraText;
struct TEditState;
struct TTextStyle;

class TSessionRegistries {
public:
    TSessionRegistries(TEditSession& ASession, TEditState& AState) : FSession(ASession), FState(AState) {}

    // Appends a figure type under AName, or under "AName(2)" and so on when taken.
    uint16_t RegisterFigureType(std::unique_ptr<TFigureType> AType, const QString& AName);
    // Renames an entry; false, with a message, when another entry has that name.
    bool RenameFigureType(uint16_t AType, const QString& AName);
    bool RenameBackground(uint16_t ABack, const QString& AName);
    // What a new figure type or background is called when the user gives no
    // name: "Fig " or "Back " and the count of its registry.
    QString DefaultEntryName(TNameKind AKind) const;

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
    // "Import SVG (beta)": a figure type from a drawing the user picks, named after
    // its file, and one figure of it at APos.
    void ImportSvgFigure(TPointF APos);

    // A text object: a new figure type of it, and a figure of that at APos drawn at
    // AScale; refused when the registry is full. False when nothing was added.
    bool AddTextObject(const TMovraText& AText, const TTextStyle& AStyle, TPointF APos, float AScale);
    // Rewrites text type AType in place, as one undo step; every figure of it
    // follows the new text's length. False when nothing changed.
    bool ModifyTextType(uint16_t AType, const TMovraText& AText, const TTextStyle& AStyle);

    // A figure type changed in the builder: every figure of it, in every frame and
    // the edit frame, is posed again in the new type, which then takes the old
    // one's place in the registry unless it has a place of its own. One undo step,
    // with whatever else runs within an open frame step.
    void UpdateFramesForType(const TTypeChange& AChange);
    // Removes every figure type that no figure holds, as one undo step, and says how many went.
    void DeleteUnusedTypes();
    // Removes each of ATypes that no figure holds any more, asking first (with
    // Yes to All and No to All for one of several) or not at all, and renumbers
    // the later types everywhere, as one undo step. True when one was removed.
    enum class TRemoval { AskOne, AskEachOfSeveral, All };
    bool RemoveUnusedTypes(std::vector<uint16_t> ATypes, TRemoval AHow);

private:
    // A figure type still held by some figure (the built-in ones always are).
    bool TypeInUse(uint16_t AType) const;
    bool BackgroundInUse(uint16_t ABack) const;

    TEditSession& FSession;
    TEditState& FState;
};

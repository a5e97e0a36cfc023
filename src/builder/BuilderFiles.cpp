// The builder's files, and what it hands to the animation: a new figure type,
// or a changed one over the type it was opened on.

#include "builder/FigureBuilder.h"

#include "animation/TypeCommit.h"
#include "files/StkFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"
#include "session/EditSession.h"
#include "session/FigureTypeFiles.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// True when there is no unsaved work, or when the user confirms losing it.
bool ConfirmLosingWork(bool AChanged) {
    return !AChanged || Confirm(Phrase(TPhraseType::BFigUnsaved), TTone::Warning);
}

// The vertices in segment order; the pose follows when they moved.
void SortTypeVertices(TFigureBuilder& ABuilder) {
    // Retype runs only when SortVertices reports that vertices moved.
    if (ABuilder.Type().SortVertices())
        ABuilder.Retype();
}

} // namespace

void TFigureBuilder::New() {
    if (!ConfirmLosingWork(FigChanged))
        return;
    Initialize();
}

void TFigureBuilder::Open() {
    if (!ConfirmLosingWork(FigChanged))
        return;
    const QString Path = AskFigureTypeOpenPath();
    if (!Path.isEmpty())
        OpenFigure(Path);
}

// The body runs under Guarded, with false as its fallback result.
bool TFigureBuilder::OpenFigure(const QString& APath) {
    return Guarded("TFigureBuilder.OpenFigure", false, [&] {
        if (!QFileInfo::exists(APath)) {
            Asker().Inform(Phrase(TPhraseType::MFileNotExist));
            return false;
        }
        TFigureType Loaded;
        const TFileResult Result = LoadFigureTypeFile(APath, Loaded);
        if (!Result.Ok()) {
            Asker().Inform(Result.TextFor(APath), TTone::Warning);
            return false;
        }
        // A type that carries text is refused, and the builder is left unchanged.
        if (!Loaded.Text.empty()) {
            Asker().Inform(Phrase(TPhraseType::BTextLoad));
            return false;
        }
        // The current mode is left before the type is replaced. Index 0 links the builder to no
        // registered type, as in EditUnregisteredType.
        LeaveMode();
        Type().Assign(Loaded);
        FiguresPath = APath;
        SelectedObject = {};
        Retype(PageCentre);
        FigChanged = false;
        SetFigTypeEdit(0);
        AssignUndo(TPhraseType::BUndoOpen);
        emit Changed();
        return true;
    });
}

// Falls back to Save As when there is no path or the file has gone. A plain save uses the
// edition's default version.
void TFigureBuilder::Save() {
    if (!FiguresPath.isEmpty() && QFileInfo::exists(FiguresPath))
        SaveFigureTypeAs(FiguresPath, DefaultStkVersion(FSession.Edition()));
    else
        SaveAs();
}

void TFigureBuilder::SaveAs() {
    int Version = 0;
    const QString Path = AskFigureTypeSavePath(Version, FSession.Edition());
    if (Path.isEmpty())
        return;
    // The folder is remembered before saving, even if the save then fails.
    Settings().StkDir = QFileInfo(Path).absolutePath();
    SaveFigureTypeAs(Path, Version);
}

bool TFigureBuilder::SaveFigureTypeAs(const QString& APath, int AStkVer) {
    StoreFigTypeAttributes();
    SortTypeVertices(*this);
    // The old layouts keep the colour of a one-colour figure only.
    Type().ComputeIsSingleColor();
    try {
        // An older layout may not hold everything the type has.
        if (SaveFigureTypeFile(APath, Type(), AStkVer, FSession.Edition()))
            Asker().Inform(Phrase(TPhraseType::BMovra2StkConv));
    } catch (const std::exception& E) {
        // An exception becomes a warning; the path and the unsaved flag stay as they were.
        Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
        return false;
    }
    FiguresPath = APath;
    FigChanged = false;
    emit StateChanged();
    return true;
}

// Refused at MaxFigureTypes. The name is the file's base name (for example, "/a/walk.stk" gives
// "walk"). With no file, the user is asked, with a default name offered. A blank or all-space name
// refuses.
bool TFigureBuilder::Registering(QString& AName) const {
    if (FSession.Project().TypeCount() >= MaxFigureTypes) {
        Asker().Inform(Phrase(TPhraseType::NoMoreFigType));
        return false;
    }
    AName = FiguresPath.isEmpty()
                ? Asker().AskName(TNameKind::NewFigure, {},
                                  FSession.Registries().DefaultEntryName(TNameKind::NewFigure))
                : QFileInfo(FiguresPath).completeBaseName();
    return !AName.trimmed().isEmpty();
}

// Unused images are cleared from the builder's own type first. Only the registered copy loses its
// Correspondence.
uint16_t TFigureBuilder::RegisterType(const QString& AName) {
    StoreFigTypeAttributes();
    Type().ClearUnusedImages();
    auto Entry = std::make_unique<TFigureType>();
    Entry->Assign(Type());
    Entry->ComputeIsSingleColor();
    Entry->Correspondence.clear();
    return FSession.Registries().RegisterFigureType(std::move(Entry), AName);
}

// Vertices are sorted before registering, so the registered copy holds them in segment order. One
// figure of the new type is then added at APos.
bool TFigureBuilder::AddToAnimation(TPointF APos) {
    SortTypeVertices(*this);
    QString Name;
    if (!Registering(Name))
        return false;
    const uint16_t Index = RegisterType(Name);
    SetFigTypeEdit(Index);
    FigChanged = false;
    FSession.Figures().AddFigure(Index, APos, false, 1);
    emit Finished();
    return true;
}

// Index 0 and indices past the last type are refused. When every Correspondence entry is NoIndex
// (an empty list counts), the user must confirm that poses will be lost.
bool TFigureBuilder::ModifyFigureType() {
    const uint16_t Target = FFigTypeEdit;
    if (Target < 1 || Target >= FSession.Project().TypeCount())
        return false;
    const TArrayOfWord& Cor = Type().Correspondence;
    if (std::all_of(Cor.begin(), Cor.end(), [](uint16_t C) { return C == NoIndex; }) &&
        !Confirm(Phrase(TPhraseType::BPoseLost), TTone::Warning))
        return false;
    // The stock figure stays: its figures move to a new type, named before any frame changes.
    QString Name;
    // Only type 1 needs a name, and it is asked before the frame step opens.
    if (Target == 1 && !Registering(Name))
        return false;
    StoreFigTypeAttributes();
    Type().ClearUnusedImages();
    Type().ComputeIsSingleColor();
    // A copy of the type as it is in the animation, taken before UpdateFramesForType changes it.
    TFigureType Old;
    Old.Assign(FSession.Project().FigureTypes[Target]);
    // The new type and its figures' new poses are one undo step of the animation.
    const TEditSession::TFrameStep Step(FSession, TPhraseType::BEditTypeCap);
    // Type 1 is kept and a new type is registered; any other type is updated at its own index.
    const uint16_t NewIndex = Target == 1 ? RegisterType(Name) : Target;
    FSession.Registries().UpdateFramesForType({Type(), Figure(), Old, Target, NewIndex});
    SetFigTypeEdit(NewIndex);
    // The undo history starts again, now tied to NewIndex.
    InitUndo();
    FigChanged = false;
    emit Finished();
    return true;
}

// Only registered indices from 1 upward can be edited; index 0 is refused.
bool TFigureBuilder::EditType(uint16_t AType) {
    if (AType < 1 || AType >= FSession.Project().TypeCount())
        return false;
    return Load(FSession.Project().FigureTypes[AType], AType);
}

bool TFigureBuilder::EditUnregisteredType(const TFigureType& AType) {
    return Load(AType, 0);
}

// Nothing changes when the user declines to lose unsaved work.
bool TFigureBuilder::Load(const TFigureType& AType, uint16_t AIndex) {
    if (!ConfirmLosingWork(FigChanged))
        return false;
    LeaveMode();
    Type().Assign(AType);
    SelectedObject = {};
    FiguresPath.clear();
    SetFigTypeEdit(AIndex);
    Retype(PageCentre);
    FigChanged = false;
    InitUndo();
    emit Changed();
    return true;
}
